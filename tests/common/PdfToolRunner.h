#pragma once
// Runs an outside program (python3, openssl) for optional cross-checks: feeds it bytes
// on standard input and returns its standard output. A program that is not installed or
// fails gives false, and the test skips instead of failing.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

inline bool PdfRunTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                       QByteArray* output)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForStarted(5000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    *output = process.readAllStandardOutput();
    return true;
}
