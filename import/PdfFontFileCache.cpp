/*
 * Reads a font file at the first request for its path and answers later ones from memory; an empty
 * array stands for a file that is unreadable, empty, too large or cut short.
 */
#include "PdfFontFileCache.h"

#include "ImportLimits.h"

#include <QFile>

QByteArray PdfFontFileCache::bytes(const QString& path)
{
    const auto found = m_files.constFind(path);
    if (found != m_files.cend())
        return *found;
    QByteArray data;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0
        && file.size() <= ImportLimits::kMaxFontFileBytes) {
        data = file.readAll();
        if (data.size() != file.size())
            data.clear();
    }
    m_files.insert(path, data);
    return data;
}
