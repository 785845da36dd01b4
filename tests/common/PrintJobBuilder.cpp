/*
 * Assembles a print job's description in memory, line by line, and writes it out together with the
 * bitmaps it refers to. The chained calls append to m_job in the order made, which nothing checks,
 * while band also remembers a size and colour in m_bands. No file is touched until write or
 * writeBands.
 */
#include "PrintJobBuilder.h"

#include <QFile>
#include <QImage>

PrintJobBuilder::PrintJobBuilder(const QByteArray& lineEnd)
    : m_lineEnd(lineEnd)
{
}

PrintJobBuilder& PrintJobBuilder::line(const QByteArray& tag, const QByteArray& value)
{
    m_job += tag;
    // Null and empty differ: a null value gives the bare tag, an empty one the tag and a trailing
    // space.
    if (!value.isNull())
        m_job += ' ' + value;
    m_job += m_lineEnd;
    return *this;
}

PrintJobBuilder& PrintJobBuilder::startDocument()
{
    return line("[START   DOC]");
}

PrintJobBuilder& PrintJobBuilder::startPage(int dpi, int width, int height)
{
    line("[START  PAGE]");
    line("[BMPFILENAME]", "C:\\spool\\page.bmp");
    line("[FONT   PICX]", QByteArray::number(dpi));
    line("[Width]", QByteArray::number(width));
    return line("[Height]", QByteArray::number(height));
}

PrintJobBuilder& PrintJobBuilder::band(int top, int width, int height, const QColor& colour)
{
    // Appended first, so that the count used in the name below starts at 1 and matches the n of
    // bandPath. The size goes only into the bitmap, as the job lines give just the top.
    m_bands.append({ QSize(width, height), colour });
    line("[Y]", QByteArray::number(top));
    // The printer names its own spool file here; the reader counts bands instead.
    return line("[IMGFILENAME]", "C:\\spool\\band" + QByteArray::number(m_bands.size()) + ".bmp");
}

PrintJobBuilder& PrintJobBuilder::text(const TextRecord& record)
{
    const std::pair<const char*, const QByteArray*> lines[] = {
        { "[FONT  STYLE]", &record.style },
        { "[FONT   NAME]", &record.name },
        { "[FONT   RECT]", &record.rect },
        { "[GlyphPos ]", &record.glyphPositions },
        { "[FONT   SIZE]", &record.size },
        { "[FONT  COLOR]", &record.colour },
    };
    for (const auto& l : lines)
        if (!l.second->isNull())
            line(l.first, *l.second);
    // Comes last, after the attributes that apply to it. A null text is turned into an empty one
    // to keep the tag's trailing space.
    return line("[UNICODETEXT]", record.text.isNull() ? QByteArray("") : record.text);
}

bool PrintJobBuilder::write(const QString& jobFile, const QString& bandPrefix) const
{
    QFile file(jobFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_job) != m_job.size())
        return false;
    file.close();
    return writeBands(bandPrefix);
}

bool PrintJobBuilder::writeBands(const QString& bandPrefix) const
{
    // Stops at the first failure; bitmaps already written stay on disk.
    for (int i = 0; i < m_bands.size(); ++i)
        if (!writeBand(bandPath(bandPrefix, i + 1), m_bands.at(i).size, m_bands.at(i).colour))
            return false;
    return true;
}

bool PrintJobBuilder::writeBand(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named, so it doesn't depend on the path's suffix. An empty size makes a null
    // image, whose save returns false.
    return image.save(path, "BMP");
}

QString PrintJobBuilder::bandPath(const QString& prefix, int n)
{
    return prefix + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bmp");
}
