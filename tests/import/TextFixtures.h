#pragma once
// Small documents for the text tests, written by PdfFixtureBuilder, and an import of them
// that keeps every text run handed to the document.
//
// Pages are 612 x 792 and share one resource dictionary (object 10) holding the fonts:
// F1 embeds tests/data/text/dejavu-ascii.ttf (TrueType, WinAnsiEncoding, every width 500,
// so each glyph advances half the font size), F2 embeds the same program under another
// dictionary, F3 is a Type 3 font, F4 a composite font whose program FreeType refuses,
// F5 embeds dejavu-no-box.ttf (a program without a box). Objects from 100 on are the
// test's own (extra fonts, ExtGStates).

#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfTextRun.h"
#include "ProgramDirectory.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "TestData.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QVector>

namespace TextFixtures {

struct Page
{
    QByteArray content;
    QByteArray entries; // extra page entries, e.g. "/Rotate 90"
};

inline QByteArray widths500()
{
    return "/FirstChar 32 /LastChar 126 /Widths [" + QByteArray("500 ").repeated(95) + "]";
}

inline QByteArray document(const QVector<Page>& pages, const QByteArray& extraResources = QByteArray(),
                           const QMap<int, QByteArray>& objects = {},
                           const QMap<int, QPair<QByteArray, QByteArray>>& streams = {})
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    const int firstPage = 20;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    b.object(10, "<< /Font << /F1 11 0 R /F2 12 0 R /F3 13 0 R /F4 14 0 R /F5 17 0 R >> " + extraResources + " >>");
    const QByteArray program = TestData::read("text/dejavu-ascii.ttf");
    b.object(11, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
                     + widths500() + " /FontDescriptor 15 0 R >>");
    b.object(12, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
                     + widths500() + " /FontDescriptor 15 0 R >>");
    b.object(13, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.001 0 0 0.001 0 0] "
                 "/CharProcs << >> /Encoding << /Differences [65 /A] >> /FirstChar 65 /LastChar 65 /Widths [500] >>");
    b.object(14, "<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H /DescendantFonts "
                 "[<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Broken /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type /FontDescriptor /FontName "
                 "/Broken /Flags 4 /FontFile2 18 0 R >> >>] >>");
    b.object(15, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
                 "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 87 /FontFile2 16 0 R >>");
    b.stream(16, "/Length1 " + QByteArray::number(program.size()), program);
    b.object(17, "<< /Type /Font /Subtype /TrueType /BaseFont /NoBox /Encoding /WinAnsiEncoding " + widths500()
                     + " /FontDescriptor << /Type /FontDescriptor /FontName /NoBox /Flags 32 /FontFile2 19 0 R >> >>");
    b.stream(18, QByteArray(), QByteArray(2000, 'x'));
    const QByteArray noBox = TestData::read("text/dejavu-no-box.ttf");
    b.stream(19, "/Length1 " + QByteArray::number(noBox.size()), noBox);
    for (int i = 0; i < pages.size(); ++i) {
        const int page = firstPage + 2 * i;
        b.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 10 0 R /Contents "
                           + QByteArray::number(page + 1) + " 0 R " + pages[i].entries + " >>");
        b.stream(page + 1, QByteArray(), pages[i].content);
    }
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        b.object(it.key(), it.value());
    for (auto it = streams.cbegin(); it != streams.cend(); ++it)
        b.stream(it.key(), it.value().first, it.value().second);
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

// One page, its content wrapped in nothing: the content says BT and ET itself.
inline QByteArray onePage(const QByteArray& content, const QByteArray& entries = QByteArray())
{
    return document({ { content, entries } });
}

struct ImportedRun
{
    int page = 0;
    PdfTextRun run;

    QString text() const
    {
        QString t;
        for (const PdfTextGlyph& g : run.glyphs)
            t += QChar(g.unicode);
        return t;
    }
};

// Opens the bytes and imports every page on this thread, keeping the runs in order.
struct Import
{
    RecordingDocumentBuilder builder;
    QPDFParser parser;
    QVector<ImportedRun> runs;
    int result = -2;

    explicit Import(const QByteArray& bytes, const QString& directory = programDirectory())
    {
        builder.keepCalls = false;
        builder.onTextRun = [this](const PdfTextRun& run, int page) { runs.append({ page, run }); };
        parser.SetDocument(&builder);
        parser.programDirectory = directory;
        result = parser.OpenData(bytes, QString());
        if (result == 0)
            parser.LoadRemainingPages();
    }

    // The runs' texts joined by "|".
    QString texts() const
    {
        QStringList out;
        for (const ImportedRun& r : runs)
            out << r.text();
        return out.join('|');
    }
};

} // namespace TextFixtures
