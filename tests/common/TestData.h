#pragma once
// Paths and bytes of the committed fixtures under tests/data/.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestData {

inline QString path(const QString& relative)
{
    return QStringLiteral(TEST_DATA_DIR "/") + relative;
}

// The file's bytes, or an empty array when it cannot be read (tests then fail on content).
inline QByteArray read(const QString& relative)
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}
