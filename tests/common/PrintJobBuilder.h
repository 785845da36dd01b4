#pragma once
// Writes print jobs as the virtual printer does, for the print-job import's tests and its
// benchmark: the description file's lines in the printer's order ("[START   DOC]", then per
// page "[START  PAGE]", "[BMPFILENAME]" and the header lines, then bands and text records)
// with the chosen line end, and each band as a one-colour BMP named prefix + "_" + n +
// ".bmp", n counted from 1 in the order of the job's "[IMGFILENAME]" lines.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QVector>

class PrintJobBuilder
{
public:
    // The values of one text record; a null value leaves its line out, so the values of
    // the record before stay in force.
    struct TextRecord
    {
        QByteArray style;          // "[FONT  STYLE]", e.g. "fsBold fsItalic"
        QByteArray name;           // "[FONT   NAME]"
        QByteArray rect;           // "[FONT   RECT]", "left top right bottom"
        QByteArray glyphPositions; // "[GlyphPos ]", "0 31 62"
        QByteArray size;           // "[FONT   SIZE]"
        QByteArray colour;         // "[FONT  COLOR]", 0xRRGGBB in decimal
        QByteArray text;           // "[UNICODETEXT]", UTF-8; never left out
    };

    explicit PrintJobBuilder(const QByteArray& lineEnd = "\n");

    // One line: the tag, then a space and the value unless the value is null.
    PrintJobBuilder& line(const QByteArray& tag, const QByteArray& value = QByteArray());
    PrintJobBuilder& startDocument();
    PrintJobBuilder& startPage(int dpi, int width, int height);
    // "[Y]" and "[IMGFILENAME]"; the bitmap is width x height pixels of the colour.
    PrintJobBuilder& band(int top, int width, int height, const QColor& colour);
    PrintJobBuilder& text(const TextRecord& record);

    const QByteArray& jobBytes() const { return m_job; }
    int bandCount() const { return m_bands.size(); }
    // The job file and every band; false when a file could not be written.
    bool write(const QString& jobFile, const QString& bandPrefix) const;
    bool writeBands(const QString& bandPrefix) const;
    static bool writeBand(const QString& path, const QSize& size, const QColor& colour);
    static QString bandPath(const QString& prefix, int n);

private:
    struct Band
    {
        QSize size;
        QColor colour;
    };

    QByteArray m_lineEnd;
    QByteArray m_job;
    QVector<Band> m_bands;
};
