// Font records on their own: loading by kind, substitution, widths, the CID-to-glyph
// table, the font box, the encodings, and the decoding of strings into glyphs with their
// Unicode values, glyph indices, origins and advances.
//
// Each font dictionary is object 5 of a small file; object 6 is the DejaVu Sans subset
// tests/data/text/dejavu-ascii.ttf, object 7 dejavu-no-box.ttf (no head box), object 8
// free for a test's own stream.

#include "FontSubstitutionTable.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfFontResource.h"
#include "PdfGraphicsState.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfTextRun.h"
#include "ProgramDirectory.h"
#include "TestData.h"

#include <QTemporaryDir>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace {

const QByteArray kEmbedded = "/FontDescriptor << /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 6 0 R >>";
// Left open on purpose of reuse: each user appends further entries, such as /FontBBox, and the
// closing ">>".
const QByteArray kNoBox = "/FontDescriptor << /Type /FontDescriptor /FontName /NoBox /Flags 32 /FontFile2 7 0 R ";

// Keeps a font together with what it was built from. The record gets raw pointers to the parser
// and the dictionary, and members are destroyed in reverse order, so it must stay declared after
// both.
struct Font
{
    std::unique_ptr<PdfParser> reader;
    PdfObjectHolder dictionary;
    // Stays null when object 5 is not a dictionary; the two operators below dereference it without
    // a check, so a test looks at loaded or at record first.
    std::unique_ptr<PdfFontResource> record;
    bool loaded = false;

    PdfFontResource& operator*() const { return *record; }
    PdfFontResource* operator->() const { return record.get(); }
};

// Writes a one-page file around the font dictionary, parses it and loads the font. Objects 6 and 7
// are present in every file, so a dictionary can refer to them without further setup.
Font loadFont(const QByteArray& dictionary, const QByteArray& stream8 = QByteArray(),
              const QByteArray& stream8Entries = QByteArray(), const QString& directory = programDirectory())
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    b.object(5, dictionary);
    b.stream(6, QByteArray(), TestData::read("text/dejavu-ascii.ttf"));
    b.stream(7, QByteArray(), TestData::read("text/dejavu-no-box.ttf"));
    // Tests for null and not for empty, so a caller can still ask for an object 8 with no bytes in
    // it.
    if (!stream8.isNull())
        b.stream(8, stream8Entries, stream8);
    // The cross-reference table comes after all objects, when their positions in the file are
    // known.
    b.classicXRef("/Root 1 0 R");
    Font font;
    font.reader = std::make_unique<PdfParser>(b.data());
    font.dictionary.reset(font.reader->GetObject(5));
    if (font.dictionary.kind() != PdfObject::KindDictionary)
        return font;
    font.record = std::make_unique<PdfFontResource>(font.reader.get(), font.dictionary.as<PdfDictionary>());
    // Must be set before Load(), which looks for substitute fonts below this directory.
    font.record->programDirectory = directory;
    font.loaded = font.record->Load();
    // Returning the struct moves the unique_ptr but not the parser it points to, so the pointer
    // held by the record stays good.
    return font;
}

// Builds a simple font's dictionary; entries is raw PDF text placed before the closing brackets,
// and it can hold several keys.
QByteArray simple(const QByteArray& subtype, const QByteArray& base, const QByteArray& entries = QByteArray())
{
    return "<< /Type /Font /Subtype /" + subtype + " /BaseFont /" + base + " " + entries + " >>";
}

// Builds a Type0 font with one descendant. The descendant is passed without its brackets, because
// they are added here; entries go to the outer dictionary, where /ToUnicode belongs.
QByteArray composite(const QByteArray& encoding, const QByteArray& descendant, const QByteArray& entries = QByteArray())
{
    // /DescendantFonts must directly follow the encoding: compositeCodes searches for the text "8
    // 0 R /DescendantFonts" to tell whether object 8 is the encoding or the ToUnicode map.
    return "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding " + encoding + " /DescendantFonts [<< /Type /Font "
        + descendant + " >>] " + entries + " >>";
}

// A descendant with an embedded program and the ordering Identity. Extra entries such as /W, /DW
// or /CIDToGIDMap come last.
QByteArray cidTrueType(const QByteArray& entries = QByteArray())
{
    return "/Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
           "/Supplement 0 >> " + kEmbedded + " " + entries;
}

// The descriptor names no font file, so loading has to substitute, and the ordering Japan1 selects
// a predefined map for the Unicode values.
QByteArray cidJapan1(const QByteArray& entries = QByteArray())
{
    return "/Subtype /CIDFontType0 /BaseFont /KozMinPr6N-Regular /CIDSystemInfo << /Registry (Adobe) /Ordering "
           "(Japan1) /Supplement 6 >> /FontDescriptor << /Type /FontDescriptor /FontName /KozMinPr6N-Regular /Flags 4 >> "
        + entries;
}

// Wraps ranges and mappings in the frame of a CMap program. The blocks bring their own counts, as
// in "1 beginbfchar", while begincodespacerange is written without one.
QByteArray cmapStream(const QByteArray& codespace, const QByteArray& blocks)
{
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\nbegincodespacerange\n" + codespace
        + "\nendcodespacerange\n" + blocks + "\nendcmap end end\n";
}

// Decodes with Tm [1 0 0 1 100 700], size 12 on a page 792 high.
PdfTextRun decode(PdfFontResource& font, const QByteArray& bytes, PdfGraphicsState state = PdfGraphicsState(),
                  PdfMatrix* textMatrix = nullptr)
{
    // A negative size counts as not set; a state that comes with its own size keeps it.
    if (state.fontSize < 0)
        state.fontSize = 12;
    // The 700 is measured from the bottom of the page, so on a page 792 high the glyphs get y =
    // 92.
    PdfMatrix tm { { 1, 0, 0, 1, 100, 700 } };
    PdfTextRun run;
    // DecodeText moves tm past the string it decodes, and the optional textMatrix hands that
    // result to the caller.
    font.DecodeText(run, bytes.constData(), bytes.size(), state, tm, 792);
    if (textMatrix)
        *textMatrix = tm;
    return run;
}

// Takes one 16-bit unit per glyph, so the text has as many characters as the run has glyphs.
QString unicodes(const PdfTextRun& run)
{
    QString text;
    for (const PdfTextGlyph& g : run.glyphs)
        text += QChar(g.unicode);
    return text;
}

QVector<int> glyphIndices(const PdfTextRun& run)
{
    QVector<int> ids;
    for (const PdfTextGlyph& g : run.glyphs)
        ids << g.glyphIndex;
    return ids;
}

// Looks a character up in the font's own FreeType face. The charmap selected here stays selected
// on that face, so later lookups on it are affected; simpleCodes calls this only after decoding.
// An absent character gives 0.
int dejaVuGlyph(const PdfFontResource& font, uint unicode)
{
    FT_Face face = font.Face();
    // There is no break, so with several Unicode charmaps the last one is used.
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE)
            FT_Set_Charmap(face, face->charmaps[i]);
    return int(FT_Get_Char_Index(face, unicode));
}

} // namespace

// Each row builds its own file and font through loadFont, so no width table, charmap choice or
// reported error carries over from one row to the next.
class tst_PdfFontResource : public QObject
{
    Q_OBJECT

private slots:
    void loadsByKind_data();
    void loadsByKind();
    void unreadableSubstitute();
    void substitution_data();
    void substitution();
    void substitutionTable();
    void simpleWidths_data();
    void simpleWidths();
    void cidWidths_data();
    void cidWidths();
    void cidToGidMap_data();
    void cidToGidMap();
    void boundingBox_data();
    void boundingBox();
    void glyphNamesOfEncodings_data();
    void glyphNamesOfEncodings();
    void simpleCodes_data();
    void simpleCodes();
    void unmappedCodeReportedOncePerFont();
    void originsAndAdvances();
    void wordSpacingOnlyForTheByte32_data();
    void wordSpacingOnlyForTheByte32();
    void compositeCodes_data();
    void compositeCodes();
    void predefinedMapsOnlyByTheirNames_data();
    void predefinedMapsOnlyByTheirNames();
};

void tst_PdfFontResource::loadsByKind_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("substituted");
    QTest::addColumn<int>("codeLength");
    QTest::newRow("Type1 without a descriptor") << simple("Type1", "Helvetica") << true << true << 1;
    QTest::newRow("MMType1") << simple("MMType1", "Helvetica") << true << true << 1;
    QTest::newRow("TrueType embedded") << simple("TrueType", "DejaVuSans", kEmbedded) << true << false << 1;
    // For fonts that do not load, the last two columns are placeholders, as loadsByKind returns
    // before it reads them against the record.
    QTest::newRow("Type3") << QByteArray("<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] >>") << false
                           << false << 1;
    QTest::newRow("unknown subtype") << simple("Type9", "Helvetica") << false << false << 1;
    // Without a /Subtype, the presence of /DescendantFonts is enough to treat the font as
    // composite, with codes of two bytes.
    QTest::newRow("no subtype, descendants") << QByteArray("<< /Type /Font /DescendantFonts [<< /Type /Font "
                                                           + cidTrueType() + " >>] /Encoding /Identity-H >>")
                                             << true << false << 2;
    QTest::newRow("composite over CIDFontType2") << composite("/Identity-H", cidTrueType()) << true << false << 2;
    // The embedded program does not help here: the kind of the descendant alone rules the font
    // out.
    QTest::newRow("composite over another descendant")
        << composite("/Identity-H", "/Subtype /CIDFontType1 " + kEmbedded) << false << false << 2;
    QTest::newRow("composite without a descriptor")
        << composite("/Identity-H", "/Subtype /CIDFontType2 /BaseFont /X") << false << false << 2;
    QTest::newRow("composite without a program: substituted") << composite("/Identity-H", cidJapan1()) << true << true
                                                              << 2;
    // Object 3 is the page dictionary and not a font stream, so the program cannot be read and a
    // simple font falls back to a substitute.
    QTest::newRow("simple font, program refused: substituted")
        << simple("TrueType", "DejaVuSans", "/FontDescriptor << /FontName /X /FontFile2 3 0 R >>") << true << true << 1;
    // A composite font whose program is named but unusable stays unloaded, while the Japan1 row
    // above, which names no program, gets a substitute. The difference matters because CIDs index
    // the glyphs of a particular program.
    QTest::newRow("composite font, program refused: not loaded")
        << composite("/Identity-H", "/Subtype /CIDFontType2 /FontDescriptor << /FontName /X /FontFile2 3 0 R >>")
        << false << false << 2;
}

void tst_PdfFontResource::loadsByKind()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(bool, loaded);
    QFETCH(bool, substituted);
    QFETCH(int, codeLength);
    Font font = loadFont(dictionary);
    // The record exists even for a font that fails to load; it is missing only when object 5 is
    // not a dictionary.
    QVERIFY(font.record);
    QCOMPARE(font.loaded, loaded);
    QCOMPARE(font->IsLoaded(), loaded);
    if (!loaded)
        return;
    QCOMPARE(font->IsSubstituted(), substituted);
    QCOMPARE(font->CodeLength(), codeLength);
    QVERIFY(font->Face());
    // The count is stored beside the bytes, so both have to agree for embedded and substituted
    // programs alike.
    QCOMPARE(font->FontBytes().size(), font->FontByteCount());
}

void tst_PdfFontResource::unreadableSubstitute()
{
    QTemporaryDir empty;
    // The temporary directory is empty, so the substitute for Helvetica is chosen but cannot be
    // opened. The slash is added because file names are appended to the directory directly.
    Font font = loadFont(simple("Type1", "Helvetica"), QByteArray(), QByteArray(), empty.path() + '/');
    QVERIFY(!font.loaded);
    // A count of -1 marks a program that could not be read, which keeps it distinct from a file of
    // zero bytes.
    QCOMPARE(font->FontByteCount(), -1);
}

void tst_PdfFontResource::substitution_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QString>("file");
    // Ends in the middle of the name, so each row completes it and closes the dictionary.
    const QByteArray descriptorOf = "/FontDescriptor << /Type /FontDescriptor /Flags 32 /FontName /";
    QTest::newRow("Arial,Bold") << simple("TrueType", "Arial,Bold", descriptorOf + "Arial,Bold >>") << "NimbusSanL-Bold";
    QTest::newRow("Helvetica-Bold, one of the standard 14")
        << simple("Type1", "Helvetica-Bold", descriptorOf + "Helvetica-Bold >>") << "NimbusSanL-Bold";
    QTest::newRow("Courier") << simple("Type1", "Courier") << "NimbusMonL-Regu";
    QTest::newRow("Times-BoldItalic") << simple("Type1", "Times-BoldItalic") << "NimbusRomNo9L-MediItal";
    QTest::newRow("Symbol") << simple("Type1", "Symbol") << "StandardSymL";
    QTest::newRow("ZapfDingbats") << simple("Type1", "ZapfDingbats") << "Dingbats";
    // A tag is six capital letters and a plus sign. Once it is removed, ABCDEF+Arial is looked up
    // as Arial.
    QTest::newRow("subset tag stripped") << simple("TrueType", "ABCDEF+Arial", descriptorOf + "ABCDEF+Arial >>")
                                         << "NimbusSanL-Regu";
    QTest::newRow("subset of a standard 14 font") << simple("Type1", "QWERTY+Helvetica-Oblique") << "NimbusSanL-ReguItal";
    // The name keeps its prefix and is not found in the table, so the word Bold in it decides. Had
    // the prefix been removed, Arial,Bold would have given NimbusSanL-Bold.
    QTest::newRow("lower-case tag is no tag") << simple("TrueType", "abcdef+Arial,Bold") << "droid/DroidSans-Bold.ttf";
    QTest::newRow("five-letter tag is no tag") << simple("TrueType", "ABCDE+Arial") << "NimbusSanL-Regu";
    QTest::newRow("bold in the base font, any case") << simple("Type1", "Frutiger-BOLD") << "droid/DroidSans-Bold.ttf";
    // The base font says nothing of a weight here; the name in the descriptor is searched for it
    // as well.
    QTest::newRow("bold in the descriptor's name")
        << simple("Type1", "Frutiger", descriptorOf + "Frutiger-Bold >>") << "droid/DroidSans-Bold.ttf";
    QTest::newRow("other simple font: a Latin face") << simple("Type1", "Frutiger") << "NimbusSanL-Regu";
    // A composite font does not end at the Latin face as the row above does, since its text may
    // need CJK glyphs.
    QTest::newRow("other composite font: the CJK fallback") << composite("/Identity-H", cidJapan1())
                                                           << "droid/DroidSansFallback.ttf";
}

void tst_PdfFontResource::substitution()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QString, file);
    Font font = loadFont(dictionary);
    QVERIFY(font.loaded);
    QVERIFY(font->IsSubstituted());
    // Compares the whole path, so the table's file names must include the subdirectory and the
    // extension where there is one.
    QCOMPARE(font->SubstituteFile(), programDirectory() + "fonts/" + file);
}

void tst_PdfFontResource::substitutionTable()
{
    // The 56 pairs in their order, then the standard 14 fonts they lacked.
    QCOMPARE(FontSubstitutionTable::size(), 66);
    QCOMPARE(FontSubstitutionTable::fontNameAt(0), QStringLiteral("Arial"));
    // Index 55 is the last of the first 56 pairs; the ten added fonts fill 56 to 65.
    QCOMPARE(FontSubstitutionTable::fontNameAt(55), QStringLiteral("ZapfDingbats"));
    QCOMPARE(FontSubstitutionTable::fileNameAt(55), QStringLiteral("Dingbats"));
    QStringList standard14 { "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique", "Helvetica",
                             "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman",
                             "Times-Bold", "Times-Italic", "Times-BoldItalic", "Symbol", "ZapfDingbats" };
    for (const QString& name : standard14)
        QVERIFY2(!FontSubstitutionTable::lookup(name).isEmpty(), qPrintable(name));
    // The lookup is exact in case and answers with an empty string when it finds nothing, so
    // callers test for empty.
    QVERIFY(FontSubstitutionTable::lookup("arial").isEmpty());
    QVERIFY(FontSubstitutionTable::lookup(QString()).isEmpty());
    // The index one past the end gives an empty name and no out-of-range access.
    QCOMPARE(FontSubstitutionTable::fontNameAt(66), QString());
    // Every file the table names is one the data directory has.
    for (int i = 0; i < FontSubstitutionTable::size(); ++i)
        QVERIFY(QFile::exists(programDirectory() + "fonts/" + FontSubstitutionTable::fileNameAt(i)));
}

void tst_PdfFontResource::simpleWidths_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<QVector<float>>("widths");
    // Builds the widths 100 to 194, so code c has the width 100 + (c - 32) and any shift in the
    // index shows: 126 must give 194.
    QByteArray widths95;
    for (int i = 0; i < 95; ++i)
        widths95 += QByteArray::number(100 + i) + ' ';
    QTest::newRow("FirstChar 32, LastChar 126, 95 widths")
        << "/FirstChar 32 /LastChar 126 /Widths [" + widths95 + "]" << QVector<int> { 31, 32, 126, 127 }
        << QVector<float> { 7, 100, 194, 7 };
    // A first code of 300 cannot be reached by a byte, so the widths are assigned from code 0 on
    // and stay in use.
    QTest::newRow("FirstChar 300 starts at 0") << QByteArray("/FirstChar 300 /LastChar 301 /Widths [250 260]")
                                               << QVector<int> { 0, 1, 2 } << QVector<float> { 250, 260, 7 };
    QTest::newRow("LastChar below FirstChar starts at 0") << QByteArray("/FirstChar 40 /LastChar 39 /Widths [250]")
                                                          << QVector<int> { 0, 40 } << QVector<float> { 250, 7 };
    // The array's length decides how many codes have a width: starting at 65, the third element
    // belongs to 67.
    QTest::newRow("every element counts, whatever LastChar says")
        << QByteArray("/FirstChar 65 /LastChar 65 /Widths [1 2 3]") << QVector<int> { 65, 67 } << QVector<float> { 1, 3 };
    QTest::newRow("fractions kept") << QByteArray("/FirstChar 65 /LastChar 65 /Widths [556.5]") << QVector<int> { 65 }
                                    << QVector<float> { 556.5f };
    // An element that is not a number counts as 0 but keeps its place, so 66 still gets 600.
    QTest::newRow("not a number") << QByteArray("/FirstChar 65 /LastChar 66 /Widths [/x 600]")
                                  << QVector<int> { 65, 66 } << QVector<float> { 0, 600 };
    // Without /Widths, the program's advances: DejaVu's A is 1401 of 2048 units.
    QTest::newRow("widths of the program") << QByteArray() << QVector<int> { 65, 32 }
                                           << QVector<float> { 1401000.0f / 2048, 651000.0f / 2048 };
}

void tst_PdfFontResource::simpleWidths()
{
    QFETCH(QByteArray, entries);
    QFETCH(QVector<int>, codes);
    QFETCH(QVector<float>, widths);
    // /MissingWidth is 7, a value none of the arrays holds, so a 7 in the results can only come
    // from the descriptor.
    Font font = loadFont(simple("TrueType", "DejaVuSans",
                                entries + " /Encoding /WinAnsiEncoding /FontDescriptor << /FontName /DejaVuSans "
                                          "/MissingWidth 7 /Flags 32 /FontFile2 6 0 R >>"));
    QVERIFY(font.loaded);
    for (int i = 0; i < codes.size(); ++i) {
        const char byte = char(codes[i]);
        const float width = font->DecodeCode(&byte, 1).width;
        // The tolerance is there for the program's advances, such as 1401 * 1000 / 2048 = 684.08,
        // which pass through a division.
        QVERIFY2(std::abs(width - widths[i]) < 0.01f, qPrintable(QStringLiteral("%1: %2").arg(codes[i]).arg(width)));
    }
}

void tst_PdfFontResource::cidWidths_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QVector<int>>("cids");
    QTest::addColumn<QVector<float>>("widths");
    // The two forms of /W side by side: a first CID with a list (1 is 500, 2 is 600), and first,
    // last and one width for all (10 to 20 are 700). CIDs in neither, such as 3 and 21, take /DW.
    QTest::newRow("an array and a range") << QByteArray("/W [1 [500 600] 10 20 700] /DW 300")
                                          << QVector<int> { 1, 2, 3, 10, 20, 21 }
                                          << QVector<float> { 500, 600, 300, 700, 700, 300 };
    // Without /DW a full em, with or without /W.
    QTest::newRow("no /W, no /DW") << QByteArray() << QVector<int> { 1 } << QVector<float> { 1000 };
    QTest::newRow("/W without /DW") << QByteArray("/W [5 [250]]") << QVector<int> { 5, 6 } << QVector<float> { 250, 1000 };
    QTest::newRow("/DW of a fraction") << QByteArray("/DW 333.5") << QVector<int> { 1 } << QVector<float> { 333.5f };
    QTest::newRow("/DW alone") << QByteArray("/DW 1000") << QVector<int> { 3 } << QVector<float> { 1000 };
    // CID 5 lies in the range 1 to 9 and also has its own entry later. The earlier entry decides,
    // so the order in /W must be kept.
    QTest::newRow("first range of a CID wins") << QByteArray("/W [1 9 400 5 [900]]") << QVector<int> { 5 }
                                               << QVector<float> { 400 };
    // The range 1 to 2 is complete but for its width, which reads as 0; the range still counts, so
    // /DW does not apply to it.
    QTest::newRow("missing width at the end") << QByteArray("/W [1 2] /DW 300") << QVector<int> { 1, 2 }
                                              << QVector<float> { 0, 0 };
    // A code with nothing after it starts no range and is dropped, so 7 falls back to /DW.
    QTest::newRow("lone first code") << QByteArray("/W [1 [100] 7] /DW 300") << QVector<int> { 1, 7 }
                                     << QVector<float> { 100, 300 };
}

void tst_PdfFontResource::cidWidths()
{
    QFETCH(QByteArray, entries);
    QFETCH(QVector<int>, cids);
    QFETCH(QVector<float>, widths);
    Font font = loadFont(composite("/Identity-H", cidTrueType(entries)));
    QVERIFY(font.loaded);
    for (int i = 0; i < cids.size(); ++i) {
        // Identity-H reads two bytes, high byte first, and takes the code as the CID: 300 would be
        // 0x01 0x2C.
        const char bytes[2] = { char(cids[i] >> 8), char(cids[i] & 0xFF) };
        QCOMPARE(font->DecodeCode(bytes, 2).width, widths[i]);
        // The direct lookup and the one made while decoding must agree, or the advances would
        // differ from the widths reported elsewhere.
        QCOMPARE(font->GetWidth(quint32(cids[i]), 0xFFFF), widths[i]);
    }
}

void tst_PdfFontResource::cidToGidMap_data()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QVector<int>>("cids");
    QTest::addColumn<QVector<int>>("glyphs");
    // The stream holds 16-bit glyph numbers, high byte first: 00 00 for CID 0 and 00 05 for CID 1.
    // CID 2 is past its end and keeps its own number as the glyph.
    QTest::newRow("stream: CID 0 to 0, CID 1 to 5") << QByteArray("8 0 R") << QVector<int> { 0, 1, 2 }
                                                    << QVector<int> { 0, 5, 2 };
    QTest::newRow("Identity") << QByteArray("/Identity") << QVector<int> { 0, 1, 300 } << QVector<int> { 0, 1, 300 };
    QTest::newRow("none") << QByteArray() << QVector<int> { 7 } << QVector<int> { 7 };
}

void tst_PdfFontResource::cidToGidMap()
{
    QFETCH(QByteArray, map);
    QFETCH(QVector<int>, cids);
    QFETCH(QVector<int>, glyphs);
    // An odd last byte is ignored.
    Font font = loadFont(composite("/Identity-H", cidTrueType(map.isEmpty() ? QByteArray() : "/CIDToGIDMap " + map)),
                         QByteArray("\x00\x00\x00\x05\x07", 5));
    QVERIFY(font.loaded);
    // Five bytes make two entries. The table stays empty for /Identity and for no map, where the
    // CID is the glyph index.
    QCOMPARE(font->GlyphTable().size(), size_t(map == "8 0 R" ? 2 : 0));
    QCOMPARE(font->CidToGidMapName(), map == "/Identity" ? QStringLiteral("Identity") : QString());
    for (int i = 0; i < cids.size(); ++i) {
        const char bytes[2] = { char(cids[i] >> 8), char(cids[i] & 0xFF) };
        QCOMPARE(font->DecodeCode(bytes, 2).glyphIndex, glyphs[i]);
    }
}

void tst_PdfFontResource::boundingBox_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QVector<float>>("box");
    // 2048 units per em: -166 gives -81 (truncated toward zero).
    QTest::newRow("from the program") << simple("TrueType", "DejaVuSans", kEmbedded)
                                      << QVector<float> { -81, -462, 1793, 1232 };
    // The corners come in the wrong order, and each pair is sorted: 900 and 10 become left 10 and
    // right 900, 800 and -20 become bottom -20 and top 800.
    QTest::newRow("program without a box, descriptor's /FontBBox ordered")
        << simple("TrueType", "NoBox", kNoBox + "/FontBBox [900 800 10 -20] >>") << QVector<float> { 10, -20, 900, 800 };
    // A missing box is no reason to refuse the font: it loads and reports four zeros.
    QTest::newRow("no box anywhere") << simple("TrueType", "NoBox", kNoBox + ">>") << QVector<float> { 0, 0, 0, 0 };
    QTest::newRow("/FontBBox of three numbers") << simple("TrueType", "NoBox", kNoBox + "/FontBBox [1 2 3] >>")
                                                << QVector<float> { 0, 0, 0, 0 };
}

void tst_PdfFontResource::boundingBox()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QVector<float>, box);
    Font font = loadFont(dictionary);
    QVERIFY(font.loaded);
    const auto& b = font->BoundingBox();
    // The extra parentheses are needed because QCOMPARE is a macro, and the commas in the braces
    // would otherwise split its arguments.
    QCOMPARE((QVector<float> { b[0], b[1], b[2], b[3] }), box);
}

void tst_PdfFontResource::glyphNamesOfEncodings_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<QStringList>("names");
    // Code 0x1F has no character in this encoding; its entry is there but empty.
    QTest::newRow("WinAnsiEncoding") << QByteArray("/WinAnsiEncoding") << QVector<int> { 0x80, 0x41, 0x1F }
                                     << QStringList { "Euro", "A", "" };
    // The number sets the code of the next name and each further name takes the one after it: 128,
    // then 129. Codes not listed keep their base name, here A for 0x41.
    QTest::newRow("Differences after a code") << QByteArray("<< /Differences [128 /Adieresis /Aring] >>")
                                              << QVector<int> { 128, 129, 0x41 }
                                              << QStringList { "Adieresis", "Aring", "A" };
    QTest::newRow("Differences from code 0") << QByteArray("<< /Differences [/A /B] >>") << QVector<int> { 0, 1 }
                                             << QStringList { "A", "B" };
    // The position stops at 255, so b is written there and then replaced by c, and nothing is
    // written past the table.
    QTest::newRow("names past 255 overwrite 255") << QByteArray("<< /Differences [254 /a /b /c] >>")
                                                  << QVector<int> { 254, 255 } << QStringList { "a", "c" };
    // The differences are laid over the named base: 0x41 changes from A to B, while 0x80 keeps its
    // MacRoman name.
    QTest::newRow("base encoding of the dictionary")
        << QByteArray("<< /BaseEncoding /MacRomanEncoding /Differences [65 /B] >>") << QVector<int> { 0x41, 0x80 }
        << QStringList { "B", "Adieresis" };
    // An unknown name does not fall back to the base that the rows with only /Differences get;
    // 0x41 stays without a name.
    QTest::newRow("unknown base encoding") << QByteArray("/NoSuchEncoding") << QVector<int> { 0x41 } << QStringList { "" };
}

void tst_PdfFontResource::glyphNamesOfEncodings()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QVector<int>, codes);
    QFETCH(QStringList, names);
    Font font = loadFont(simple("TrueType", "DejaVuSans", "/Encoding " + encoding + " " + kEmbedded));
    QVERIFY(font.loaded);
    // The table has an entry for every byte value, so a code can index it without a range check.
    QCOMPARE(font->GlyphNames().size(), 256);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(QString::fromLatin1(font->GlyphNames().at(codes[i])), names[i]);
}

void tst_PdfFontResource::simpleCodes_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A value of -2 skips the comparison with DejaVu's glyph, for rows where a substitute is
    // loaded and its glyph numbers depend on that file.
    QTest::addColumn<int>("firstGlyph"); // -1: the glyph of the text's first character in DejaVu
    QTest::newRow("embedded program: the glyph of the code") << simple("TrueType", "DejaVuSans", kEmbedded)
                                                             << QByteArray("A") << "A" << -1;
    QTest::newRow("embedded WinAnsi quotes") << simple("TrueType", "DejaVuSans", "/Encoding /WinAnsiEncoding " + kEmbedded)
                                             << QByteArray("\x93\x94") << QStringLiteral("\u201c\u201d") << -1;
    // A glyph keeps 16 bits of a value beyond them; a name the program lacks keeps the
    // code's glyph.
    QTest::newRow("u name beyond 16 bits")
        << simple("TrueType", "DejaVuSans", "/Encoding << /Differences [65 /u1F600] >> " + kEmbedded)
        << QByteArray("A") << QStringLiteral("\uf600") << -1;
    // The map gives 0x41 the value x and has no entry for 0x42, so B comes from WinAnsiEncoding:
    // the encoding fills in for each code the map leaves out.
    QTest::newRow("ToUnicode first")
        << simple("TrueType", "DejaVuSans", "/ToUnicode 8 0 R /Encoding /WinAnsiEncoding " + kEmbedded)
        << QByteArray("AB") << "xB" << -1;
    // A substitute's encoding is not the file's: an unnamed code stands for itself.
    QTest::newRow("substituted, no encoding") << simple("Type1", "Frutiger") << QByteArray("\xe9") << QStringLiteral("\u00e9")
                                              << -2;
    QTest::newRow("substituted, WinAnsi") << simple("Type1", "Helvetica", "/Encoding /WinAnsiEncoding")
                                          << QByteArray("\x93Q\x94") << QStringLiteral("\u201cQ\u201d") << -2;
    // Without an encoding in the dictionary, the codes are read by the encoding of Symbol itself,
    // in which a, b and g are the Greek letters.
    QTest::newRow("Symbol without an encoding") << simple("Type1", "Symbol") << QByteArray("abg")
                                                << QStringLiteral("\u03b1\u03b2\u03b3") << -2;
}

void tst_PdfFontResource::simpleCodes()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, firstGlyph);
    // The map is placed in every file, but only the row with /ToUnicode 8 0 R refers to it.
    Font font = loadFont(dictionary, cmapStream("<00> <FF>", "1 beginbfchar <41> <0078> endbfchar"));
    QVERIFY(font.loaded);
    const PdfTextRun run = decode(*font, bytes);
    QCOMPARE(unicodes(run), text);
    QCOMPARE(run.glyphCount, bytes.size());
    // For the byte A the glyph is looked up by the code and not by the text: in the ToUnicode row
    // the text starts with x, yet the glyph drawn is still that of A.
    if (firstGlyph == -1)
        QCOMPARE(run.glyphs.front().glyphIndex, dejaVuGlyph(*font, bytes.at(0) == 'A' ? 'A' : text.at(0).unicode()));
    // Every glyph the program has is drawn by its index, never left to the document.
    for (int id : glyphIndices(run))
        QVERIFY(id > 0);
}

void tst_PdfFontResource::unmappedCodeReportedOncePerFont()
{
    // A symbolic program's code without ToUnicode, encoding name or glyph name.
    Font font = loadFont(simple("TrueType", "DejaVuSans",
                                "/FontDescriptor << /FontName /DejaVuSans /Flags 4 /FontFile2 6 0 R >>"));
    QVERIFY(font.loaded);
    // Created after the font has loaded, so it collects only what decoding reports.
    PdfErrorRecorder errors;
    const PdfTextRun run = decode(*font, QByteArray("\x01\x02\x01", 3));
    // A code with no known value is shown as a question mark and not left out, so the run keeps
    // one glyph per code.
    QCOMPARE(unicodes(run), QStringLiteral("???"));
    // The first failing code reports three messages, with its number in the middle; codes 2 and 1
    // after it add none.
    QCOMPARE(errors.messages(), (QStringList { "DejaVuSans - can not find cid", "1", "DejaVuSans - can not find cid" }));
    // Code 3 has not been seen before and is silent too, so the limit is per font and not per code
    // or per call.
    decode(*font, QByteArray("\x03", 1));
    QCOMPARE(errors.messages().size(), 3);
}

void tst_PdfFontResource::originsAndAdvances()
{
    // At size 12, a width of 500 moves the text by 500 / 1000 * 12 = 6 and one of 250 by 3.
    Font font = loadFont(simple("TrueType", "DejaVuSans", "/FirstChar 65 /LastChar 66 /Widths [500 250] " + kEmbedded));
    QVERIFY(font.loaded);
    PdfMatrix tm {};
    const PdfTextRun run = decode(*font, "AB", PdfGraphicsState(), &tm);
    QCOMPARE(run.glyphs.at(0).x, 100.0f);
    // The text matrix has y = 700 from the bottom; the glyph's y counts from the top, 792 - 700.
    QCOMPARE(run.glyphs.at(0).y, 92.0f);
    QCOMPARE(run.glyphs.at(1).x, 106.0f);
    // The text matrix moves past the string: 6 + 3.
    QCOMPARE(tm[4], 109.0f);
    QCOMPARE(tm[5], 700.0f);
}

void tst_PdfFontResource::wordSpacingOnlyForTheByte32_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("secondX");
    // Every code has the width 500, so the second glyph stands at 106 without word spacing and at
    // 110 with it.
    const QByteArray toUnicode = "/ToUnicode 8 0 R /FirstChar 0 /LastChar 255 /Widths [" + QByteArray("500 ").repeated(256)
        + "] ";
    QTest::newRow("simple font, code 32") << simple("TrueType", "DejaVuSans", toUnicode + kEmbedded) << QByteArray(" A")
                                          << 110.0f;
    // Code 3 shows a space (its ToUnicode value) but is no byte 32.
    QTest::newRow("simple font, space by ToUnicode") << simple("TrueType", "DejaVuSans", toUnicode + kEmbedded)
                                                     << QByteArray("\x03" "A") << 106.0f;
    // The code 0x0020 has the value 32 but takes two bytes, so no word spacing is added. /DW gives
    // it the same 500 units as the simple rows.
    QTest::newRow("composite font, two-byte 0x0020")
        << composite("/Identity-H", cidTrueType("/DW 500"), "/ToUnicode 8 0 R") << QByteArray("\x00\x20\x00\x41", 4)
        << 106.0f;
}

void tst_PdfFontResource::wordSpacingOnlyForTheByte32()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QByteArray, bytes);
    QFETCH(float, secondX);
    // Maps both the one-byte code 03 and the two-byte code 0020 to a space, so one map serves all
    // the rows.
    Font font = loadFont(dictionary, cmapStream("<00> <FF>", "2 beginbfchar <03> <0020> <0020> <0020> endbfchar"));
    QVERIFY(font.loaded);
    PdfGraphicsState state;
    state.wordSpacing = 4;
    const PdfTextRun run = decode(*font, bytes, state);
    QCOMPARE(run.glyphs.size(), size_t(2));
    // The first glyph is a space in every row, which proves that the spacing depends on the code
    // in the string and not on the character shown.
    QCOMPARE(run.glyphs.at(0).unicode, quint16(0x20));
    QCOMPARE(run.glyphs.at(1).x, secondX);
}

void tst_PdfFontResource::compositeCodes_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QByteArray>("bytes");
    // code:unicode:glyph; "u" for the glyph the substitute's Unicode map gives the value
    QTest::addColumn<QString>("codes");
    // Object 8 is the ToUnicode map here. With /CIDToGIDMap /Identity the code, the CID and the
    // glyph are the same number.
    const QByteArray identity = composite("/Identity-H", cidTrueType("/CIDToGIDMap /Identity"), "/ToUnicode 8 0 R");
    // The bytes 0x41 0x42 form the code 0x4142, or 16706, which the map turns into A.
    QTest::newRow("Identity: two bytes a code") << identity << QByteArray("AB") << "16706:A:16706";
    QTest::newRow("Identity: an odd last byte is dropped") << identity << QByteArray("ABC") << "16706:A:16706";
    // The literal is split because \x00A would be read as the single byte 0x0A. The code is
    // 0x0041, which the map turns into B; reading the bytes one by one would give two codes.
    QTest::newRow("Identity: no one-byte fallback") << identity << QByteArray("\x00" "A", 2) << "65:B:65";
    // Object 8 is the encoding itself here, and no ToUnicode map is given, so the values show as
    // question marks. The CID is also the glyph: byte 0x41 is 65 and its range starts at CID 1,
    // which gives 66.
    const QByteArray shiftJis = composite("8 0 R", cidTrueType());
    // Codes 00-7F one byte, 8140-FFFF two; CIDs of the cidrange.
    QTest::newRow("one-byte codespace") << shiftJis << QByteArray("A\x81\x40" "B") << "65:?:66|33088:?:3|66:?:67";
    // Unlike under Identity-H, a lone byte is a complete code here, because it falls in the
    // one-byte range 00 to 7F, and so it is not dropped.
    QTest::newRow("odd last byte in one-byte codespace") << shiftJis << QByteArray("A") << "65:?:66";
    // The code is 0x9041, or 36929. No cidrange covers it, so it gets CID 0, but both bytes are
    // consumed and the reading stays in step.
    QTest::newRow("two bytes outside both ranges read as two") << shiftJis << QByteArray("\x90\x41") << "36929:?:0";
    // The bytes 30 42 are the code 12354, which is U+3042 itself, so no table is needed for the
    // value.
    QTest::newRow("UniJIS-UCS2-H: the code is the value")
        << composite("/UniJIS-UCS2-H", cidJapan1()) << QByteArray("\x30\x42", 2) << QStringLiteral("12354:\u3042:u");
    // Here the code is CID 526 (0x020E), and the predefined Japan1 map leads from it to the same
    // character.
    QTest::newRow("Japan1 by its predefined map") << composite("/Identity-H", cidJapan1()) << QByteArray("\x02\x0e", 2)
                                                  << QStringLiteral("526:\u3042:u");
}

void tst_PdfFontResource::compositeCodes()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codes);
    // One object number serves two purposes, so its content is chosen by how the dictionary refers
    // to it.
    const QByteArray stream = dictionary.contains("8 0 R /DescendantFonts")
        ? cmapStream("<00> <7F> <8140> <FFFF>", "2 begincidrange <00> <7F> 1 <8140> <8140> 3 endcidrange")
        : cmapStream("<0000> <FFFF>", "2 beginbfchar <4142> <0041> <0041> <0042> endbfchar");
    Font font = loadFont(dictionary, stream);
    QVERIFY(font.loaded);
    QStringList seen;
    // The step is the length the decoder returns, as codes of one and two bytes can be mixed in a
    // string.
    for (int i = 0; i < bytes.size();) {
        const PdfFontResource::DecodedCode d = font->DecodeCode(bytes.constData() + i, bytes.size() - i);
        // A length of 0 means that the bytes left make no whole code. Without this exit the loop
        // would stay at the same position forever.
        if (d.length == 0)
            break;
        i += d.length;
        // For a substitute, a glyph that its charmap gives for the decoded value is written as
        // "u", so the expected text does not depend on the glyph numbering of the font file. Glyph
        // 0 is excluded, because a failed lookup returns it too.
        const bool byUnicode = font->IsSubstituted() && d.glyphIndex > 0
            && d.glyphIndex == int(FT_Get_Char_Index(font->Face(), d.unicode));
        const QString glyph = byUnicode ? QStringLiteral("u") : QString::number(d.glyphIndex);
        seen << QStringLiteral("%1:%2:%3").arg(d.code).arg(d.unicode ? QString(QChar(d.unicode)) : "?").arg(glyph);
    }
    QCOMPARE(seen.join('|'), codes);
}

void tst_PdfFontResource::predefinedMapsOnlyByTheirNames_data()
{
    QTest::addColumn<QByteArray>("ordering");
    QTest::addColumn<bool>("read");
    QTest::newRow("Japan1") << QByteArray("Japan1") << true;
    QTest::newRow("GB1") << QByteArray("GB1") << true;
    // The ordering comes from the document and would form part of a file name. Only known
    // orderings lead to a map, so this one gives none although the path might exist.
    QTest::newRow("a path in the ordering") << QByteArray("../cmaps/Adobe-Japan1") << false;
    QTest::newRow("Identity") << QByteArray("Identity") << false;
}

void tst_PdfFontResource::predefinedMapsOnlyByTheirNames()
{
    QFETCH(QByteArray, ordering);
    QFETCH(bool, read);
    // The descriptor has no font file, so every row loads through a substitute, whatever its
    // ordering says.
    Font font = loadFont(composite("/Identity-H", "/Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry "
                                                  "(Adobe) /Ordering (" + ordering + ") >> /FontDescriptor << /FontName /X >>"));
    QVERIFY(font.loaded);
    // The string is reported just as the document gives it, even when no map belongs to it;
    // callers cannot take it as a sign that a map was read.
    QCOMPARE(font->RegistryOrdering(), QStringLiteral("Adobe-") + QString::fromLatin1(ordering));
    QCOMPARE(!font->PredefinedCMap().isEmpty(), read);
}

QTEST_MAIN(tst_PdfFontResource)
#include "tst_PdfFontResource.moc"
