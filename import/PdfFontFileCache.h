#pragma once
// The bytes of the substitute font files, each read once for a whole import and shared:
// every font record opened from a file and every font-table entry registered from it
// hold the same bytes (a CJK fallback file is megabytes).

#include <QByteArray>
#include <QHash>
#include <QString>

class PdfFontFileCache
{
public:
    // The file's bytes; empty when it cannot be read (remembered too).
    QByteArray bytes(const QString& path);
    int size() const { return m_files.size(); }
    void clear() { m_files.clear(); }

private:
    QHash<QString, QByteArray> m_files;
};
