#pragma once
// The command line the reader's tools share: [--password PW] [--stream N] FILE...
// (--stream only where the tool takes it). False for a usage error.

#include <QString>
#include <QStringList>

struct ToolArguments
{
    QString password;
    QStringList files;
    int streamNumber = -1;   // -1 when not given

    bool Parse(int argc, char** argv, bool acceptsStream)
    {
        for (int i = 1; i < argc; ++i) {
            const QString argument = QString::fromLocal8Bit(argv[i]);
            if (argument == QLatin1String("--password")) {
                if (++i >= argc)
                    return false;
                password = QString::fromLocal8Bit(argv[i]);
            } else if (acceptsStream && argument == QLatin1String("--stream")) {
                bool ok = false;
                if (++i >= argc || (streamNumber = QString::fromLocal8Bit(argv[i]).toInt(&ok), !ok) || streamNumber < 0)
                    return false;
            } else if (argument.startsWith(QLatin1String("--"))) {
                return false;
            } else {
                files.append(argument);
            }
        }
        return !files.isEmpty();
    }
};
