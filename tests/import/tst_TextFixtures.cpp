// The committed fixtures of tests/data/text against what outside tools made of them when
// the fixtures were written (make-fixtures.py): the kind of every font as pdffonts names
// it, the glyph each shown code draws as mutool trace names it, and the origin and size
// of every glyph as mutool's stext places it.

#include "DocPage.h"
#include "Document.h"
#include "PdfDictionary.h"
#include "PdfFontResource.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "TextFixtures.h"

#include <QXmlStreamReader>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cmath>

using namespace TextFixtures;

namespace {

// One row of a pdffonts table. The object number is what leads from the row back to the font's
// dictionary in the PDF, and the page only helps to name the test row.
struct PdffontsLine
{
    int page = 0;
    QString name;
    QString type;
    bool embedded = false;
    int object = 0;
};

// pdffonts output with "page N" lines before each page's table.
QVector<PdffontsLine> pdffonts(const QString& relative)
{
    QVector<PdffontsLine> lines;
    // Carried from one line to the next: a font row takes the number of the last "page N" line
    // above it, or 0 if none came before.
    int page = 0;
    for (const QByteArray& raw : TestData::read(relative).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("page "))) {
            page = line.mid(5).toInt();
            continue;
        }
        if (line.startsWith(QLatin1String("name")) || line.startsWith(QLatin1String("---")) || line.isEmpty())
            continue;
        // name, type (may hold spaces), encoding, emb, sub, uni, object, generation
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // A full row has at least 8 fields, and more when the type holds spaces: "CID TrueType"
        // makes it 9.
        if (fields.size() < 8)
            continue;
        PdffontsLine l;
        l.page = page;
        l.name = fields[0];
        // The type is cut out by its columns, 17 characters from column 37, because splitting at
        // spaces would break "CID TrueType" in two. This needs a name that stays within the
        // columns before it.
        l.type = line.mid(37, 17).trimmed();
        // Counted from the end, so that words in the type do not shift the index: of 9 fields, emb
        // is number 4 and the object number 7, counting from 0.
        l.embedded = fields[fields.size() - 5] == QLatin1String("yes");
        l.object = fields[fields.size() - 2].toInt();
        lines << l;
    }
    return lines;
}

// The name pdffonts gives what the record loaded.
QString pdffontsType(const PdfFontResource& font)
{
    // Without a face the format is an empty string, which is not "CFF", so the font counts as
    // having no CFF program.
    const char* format = font.Face() ? FT_Get_Font_Format(font.Face()) : "";
    const bool cff = qstrcmp(format, "CFF") == 0;
    if (font.Subtype() == QLatin1String("Type0")) {
        // A CIDFontType2 descendant settles the name alone, substituted or not. For other
        // descendants the name depends on whether the file's own program was loaded.
        if (font.DescendantSubtype() == QLatin1String("CIDFontType2"))
            return QStringLiteral("CID TrueType");
        return font.IsSubstituted() ? QStringLiteral("CID Type 0") : QStringLiteral("CID Type 0C");
    }
    if (font.Subtype() == QLatin1String("TrueType"))
        return QStringLiteral("TrueType");
    // A CFF program counts only when it came from the file: a substitute that happens to be CFF
    // still gives "Type 1", as pdffonts describes the font in the file.
    return !font.IsSubstituted() && cff ? QStringLiteral("Type 1C") : QStringLiteral("Type 1");
}

// One char as mutool places it. The used mark is set once a glyph has been matched to it, so that
// no char answers for two glyphs.
struct StextChar
{
    QChar c;
    QPointF origin;
    double size = 0;
    bool used = false;
};

// Every char of every page of mutool's stext, with the size of its font.
std::vector<std::vector<StextChar>> stextPages(const QString& relative)
{
    std::vector<std::vector<StextChar>> pages;
    QXmlStreamReader xml(TestData::read(relative));
    // Holds the size of the last font element read, and each char after it takes that size until
    // the next font element. Chars do not carry a size themselves.
    double size = 0;
    while (!xml.atEnd()) {
        // End tags, text and the like are passed over. Malformed XML also ends the loop, with the
        // pages read so far, which is why the caller checks the page count.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("font")) {
            size = a.value(QLatin1String("size")).toDouble();
        } else if (xml.name() == QLatin1String("char") && !pages.empty()) {
            // Only the first UTF-16 unit is kept, and an empty attribute becomes a null QChar.
            const QString c = a.value(QLatin1String("c")).toString();
            pages.back().push_back({ c.isEmpty() ? QChar() : c.at(0),
                                     QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble()),
                                     size });
        }
    }
    return pages;
}

// The font size times the square root of the matrix's determinant, taken without its sign, so
// turning and mirroring do not change it. A size of 10 under [2 0 0 2] gives 20; a size of 12
// under [2 0 0 0.5] stays 12, the geometric mean of both stretches.
double drawnSize(const PdfTextRun& run)
{
    const auto& m = run.matrix;
    return run.fontSize * std::sqrt(std::abs(double(m[0]) * m[3] - double(m[1]) * m[2]));
}

} // namespace

// Each test slot runs once per row of the _data slot of the same name. Page columns count from 1
// as the tools do, while the importer's pages count from 0, hence the "page - 1" in the tests.
class tst_TextFixtures : public QObject
{
    Q_OBJECT

private slots:
    void fontKindsAsPdffontsNamesThem_data();
    void fontKindsAsPdffontsNamesThem();
    void glyphNamesAsMutoolTracesThem_data();
    void glyphNamesAsMutoolTracesThem();
    void glyphsWhereMutoolPlacesThem_data();
    void glyphsWhereMutoolPlacesThem();
    void textOfEveryFontKind_data();
    void textOfEveryFontKind();
};

void tst_TextFixtures::fontKindsAsPdffontsNamesThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("embedded");
    // The rows come from the listings themselves, so a font listed on two pages is tested once for
    // each.
    for (const char* file : { "fonts", "cairo-fonts" }) {
        const QVector<PdffontsLine> lines = pdffonts(QStringLiteral("text/%1.pdffonts").arg(QLatin1String(file)));
        for (const PdffontsLine& l : lines)
            QTest::addRow("%s page %d %s", file, l.page, qPrintable(l.name))
                << QStringLiteral("text/%1.pdf").arg(QLatin1String(file)) << l.object << l.type << l.embedded;
    }
}

void tst_TextFixtures::fontKindsAsPdffontsNamesThem()
{
    QFETCH(QString, file);
    QFETCH(int, object);
    QFETCH(QString, type);
    QFETCH(bool, embedded);
    PdfParser reader(TestData::read(file));
    QVERIFY(reader.IsLoaded());
    PdfObjectHolder dictionary(reader.GetObject(object));
    // Checked before the cast below: a wrong object number ends the test here instead of treating
    // another kind of object as a dictionary.
    QCOMPARE(dictionary.kind(), int(PdfObject::KindDictionary));
    PdfFontResource font(&reader, dictionary.as<PdfDictionary>());
    font.programDirectory = programDirectory();
    QVERIFY(font.Load());
    QCOMPARE(pdffontsType(font), type);
    // Holds both ways: an embedded font must not be replaced, and one that is not embedded must
    // be.
    QCOMPARE(font.IsSubstituted(), !embedded);
    QCOMPARE(font.ProgramKind(), fontKindOfFace(font.Face()));
    QCOMPARE(font.CodeLength(), font.Subtype() == QLatin1String("Type0") ? 2 : 1);
    QVERIFY(font.FontByteCount() > 0);
}

void tst_TextFixtures::glyphNamesAsMutoolTracesThem_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("TrueType, WinAnsi") << 1;
    QTest::newRow("TrueType, (3, 0) map, symbolic") << 2;
    QTest::newRow("Type 1 with /Differences") << 3;
    QTest::newRow("Type 1, WinAnsi over StandardEncoding") << 4;
}

// The glyph the document draws, named by the program the document holds.
void tst_TextFixtures::glyphNamesAsMutoolTracesThem()
{
    QFETCH(int, page);
    QStringList expected;
    for (const QByteArray& line : TestData::read("text/fonts.glyphs").split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && fields[0].toInt() == page)
            expected << QString::fromLatin1(fields[1]);
    }
    // Without this, a page with no lines in the list would match a page that drew nothing.
    QVERIFY(!expected.isEmpty());
    Document document(nullptr, 612, 792);
    RecordingDocumentBuilder builder(&document);
    builder.keepCalls = false;
    QPDFParser parser;
    parser.SetDocument(&builder);
    parser.programDirectory = programDirectory();
    QCOMPARE(parser.OpenData(TestData::read("text/fonts.pdf"), QString()), 0);
    parser.LoadRemainingPages();
    QStringList names;
    for (const Shape& shape : document.page(page - 1)->shapes()) {
        // Glyph ids mean something only within their own program, so each shape's ids are looked
        // up in the face of that shape's font.
        const FT_Face face = document.fonts().at(shape.fontIndex()).face;
        for (int id : shape.glyphIds()) {
            // Starts empty, so a glyph whose name cannot be read adds an empty entry and fails the
            // comparison instead of dropping out of the list.
            char name[64] = "";
            FT_Get_Glyph_Name(face, FT_UInt(id), name, sizeof name);
            names << QString::fromLatin1(name);
        }
    }
    QCOMPARE(names, expected);
}

void tst_TextFixtures::glyphsWhereMutoolPlacesThem_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("TJ, Tc, Tw, Tz, Ts, 9.9626, Tm scale, T* and '") << 1;
    QTest::newRow("scaled, flipped, turned, mirrored, stretched CTMs") << 2;
    QTest::newRow("/Rotate 90") << 3;
    QTest::newRow("/Rotate 180") << 4;
    QTest::newRow("/Rotate 270") << 5;
}

// Every glyph within 1 unit of the char mutool places for it, drawn within 2 % of the
// size mutool gives its font; no char of mutool's left over but the spaces it adds.
void tst_TextFixtures::glyphsWhereMutoolPlacesThem()
{
    QFETCH(int, page);
    // Parsed once and shared by all rows. Each row marks chars as used, so it works on its own
    // copy of its page.
    static const std::vector<std::vector<StextChar>> stext = stextPages("text/geometry.stext");
    // One page per row, which also keeps the index below in range.
    QCOMPARE(stext.size(), size_t(5));
    std::vector<StextChar> chars = stext[size_t(page - 1)];
    Import import(TestData::read("text/geometry.pdf"));
    QCOMPARE(import.result, 0);
    int glyphs = 0;
    for (const ImportedRun& r : import.runs) {
        if (r.page != page - 1)
            continue;
        const double size = drawnSize(r.run);
        for (const PdfTextGlyph& g : r.run.glyphs) {
            ++glyphs;
            StextChar* best = nullptr;
            double distance = 1e9;
            for (StextChar& c : chars) {
                const double d = std::hypot(c.origin.x() - g.x, c.origin.y() - g.y);
                // The nearest unclaimed char with the same character wins. In a word with a double
                // letter, the second glyph cannot take the char already matched to the first.
                if (!c.used && c.c == QChar(g.unicode) && d < distance) {
                    distance = d;
                    best = &c;
                }
            }
            // The macro returns from the test on failure, so best is not null in the lines after
            // it.
            QVERIFY2(best && distance <= 1.0,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(QChar(g.unicode)).arg(g.x).arg(g.y)));
            best->used = true;
            // For a mutool size of 12, the drawn size may be off by up to 0.24.
            QVERIFY2(std::abs(size - best->size) <= 0.02 * best->size,
                     qPrintable(QStringLiteral("%1 drawn at %2, mutool %3").arg(QChar(g.unicode)).arg(size).arg(best->size)));
        }
    }
    // Makes sure that glyphs were compared at all, since a page without runs would pass through
    // the loop untested.
    QVERIFY(glyphs > 20);
    // The opposite direction: the loop above finds glyphs that mutool lacks, this one finds chars
    // that the importer lost.
    for (const StextChar& c : chars)
        QVERIFY2(c.used || c.c.isSpace(), qPrintable(QString(c.c)));
}

void tst_TextFixtures::textOfEveryFontKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("page");
    // The page's runs in import order, joined by '|', so a run split or merged differently fails
    // even when the letters are right.
    QTest::addColumn<QString>("text");
    QTest::newRow("TrueType, WinAnsi") << "text/fonts.pdf" << 1 << QStringLiteral("Hello \u201cquoted\u201d \u20acuro");
    QTest::newRow("symbolic TrueType: names of its glyphs") << "text/fonts.pdf" << 2 << QStringLiteral("AB\u03b1\u03b2");
    // Omega, Delta and dotlessj take the list's first values (the program has no Omega
    // and no dotlessj: their codes draw what mutool draws, see fonts.glyphs).
    QTest::newRow("Type 1 /Differences, ligatures")
        << "text/fonts.pdf" << 3 << QStringLiteral("\ufb01\ufb02\u20acBCc\u2126\u2206\uf6be");
    QTest::newRow("Type 1 WinAnsi") << "text/fonts.pdf" << 4 << QStringLiteral("A'\u2019\u20ac\u00e9`");
    QTest::newRow("CIDFontType2, map stream, ToUnicode") << "text/fonts.pdf" << 5 << QStringLiteral("Hello");
    QTest::newRow("substitutes") << "text/fonts.pdf" << 6
                                 << QStringLiteral("Bold|Mono|Italic \u201cq\u201d|\u03b1\u03b2\u03b3|!\"|Subset|Arial bold");
    // Adobe-Japan1 CIDs 0x020E and 0x020F through cmaps/Adobe-Japan1-UCS2.
    QTest::newRow("Japan1 without ToUnicode") << "text/fonts.pdf" << 7 << QStringLiteral("\u3042\u3044");
    QTest::newRow("cairo: Type1C and CIDFontType0C") << "text/cairo-fonts.pdf" << 1 << QStringLiteral("Hello fi |\u03a9|x");
    QTest::newRow("cairo: TrueType and CIDFontType2") << "text/cairo-fonts.pdf" << 2 << QStringLiteral("Hello fi |\u03a9|x");
}

void tst_TextFixtures::textOfEveryFontKind()
{
    QFETCH(QString, file);
    QFETCH(int, page);
    QFETCH(QString, text);
    // Created before the import, so that messages raised while it runs are recorded.
    PdfErrorRecorder errors;
    Import import(TestData::read(file));
    QStringList runs;
    for (const ImportedRun& r : import.runs)
        if (r.page == page - 1)
            runs << r.text();
    QCOMPARE(runs.join('|'), text);
    // Correct text is not enough: a "can not find" message fails the row. Messages are not sorted
    // by page, so one raised for another page of the same file counts too.
    QVERIFY(errors.messages().filter(QStringLiteral("can not find")).isEmpty());
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(tst_TextFixtures)
#include "tst_TextFixtures.moc"
