// Text runs and their embedded fonts, read back by the tools a reader of the file uses:
// pdffonts sees every font as an embedded CID TrueType subset with a Unicode map,
// pdftotext gives the runs' lines back (it spaces words by the widths, so a wrong /W
// splits them), pdftoppm draws the runs where the model paints them, and pikepdf reads
// the font objects. Runs are laid out with FreeType as the model lays out text.

#include "QPdfStream.h"

#include "PdfValidator.h"
#include "Shape.h"
#include "TestFace.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The tests need these fonts installed at these paths; initTestCase stops the run if one of them
// cannot be loaded.
const QString dejaVuSerif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
const QString dejaVuMono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString nimbusType1 = QStringLiteral("/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1");
const QString droidFallback = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");

const QString latin = QStringLiteral("Sphinx of black quartz, judge my vow.");
const QString cyrillic = QStringLiteral("Съешь же ещё этих мягких французских булок.");
const QString ideographs = QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张");

// One run as the model keeps it.
struct Run
{
    // Borrowed from a TestFace member of the test class, so copies of a run share one face and
    // must not outlive it.
    FT_Face face = nullptr;
    // Passed to the writer along with the face. Runs in one document that use the same face are
    // given the same index, and different faces get different ones.
    int fontIndex = 0;
    QString text;
    QVector<int> glyphIds;
    QVector<QPointF> positions;   // relative to the origin
    int size = 12;
    // The model's matrix for a y axis pointing down. The writer puts it into the text matrix as a,
    // -b, c, -d, so the identity comes out as 1 0 0 -1.
    float a = 1, b = 0, c = 0, d = 1;
    QPointF origin;
    QColor color = Qt::black;
};

// The face's advances at the size, along the run's direction (a, -b) from start.
Run layout(FT_Face face, int fontIndex, const QString& text, int size, QPointF origin,
           QPointF start = QPointF(), float a = 1, float b = 0, float c = 0, float d = 1)
{
    Run run{ face, fontIndex, text, {}, {}, size, a, b, c, d, origin, Qt::black };
    // Distance along the baseline before the matrix is applied. It adds up unrounded, so positions
    // carry no accumulated rounding error.
    double pen = 0;
    for (QChar ch : text) {
        // One glyph for each UTF-16 unit keeps the glyph list as long as the text, which
        // drawTextRun's lists have to be. A character the face lacks gives glyph 0. Text with
        // surrogate pairs is unsuitable here, as each half would be looked up by itself.
        const int glyph = int(FT_Get_Char_Index(face, ch.unicode()));
        run.glyphIds.append(glyph);
        // The minus turns b into an upward direction on a page whose y grows downwards: with a = 0
        // and b = 1 the run climbs straight up. With a = 2 the steps double, as the glyphs do.
        run.positions.append(start + pen * QPointF(a, -b));
        // Without scaling the advance comes in font units and does not depend on the size last set
        // on the shared face. An H of 1540 units at size 12 and 2048 units per em advances 1540 *
        // 12 / 2048 = 9.02.
        FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_SCALE);
        pen += double(face->glyph->metrics.horiAdvance) * size / face->units_per_EM;
    }
    return run;
}

void draw(QPdfStream& writer, const Run& run)
{
    // The colour is not an argument of drawTextRun, so it has to be set before each run; otherwise
    // the run would take the colour of the one before.
    writer.setFillColor(run.color);
    writer.drawTextRun(run.origin, run.glyphIds, run.positions, run.size, run.face, run.fontIndex,
                       run.text, run.a, run.b, run.c, run.d);
}

struct SaveOptions
{
    QSize page{ 600, 400 };
    // Sets the passwords "user" and "owner"; whoever reads the file back has to pass one of them.
    bool encrypted = false;
    bool fixed = false;   // clock and ID
};

bool save(const QString& file, const QVector<Run>& runs, const SaveOptions& options = {})
{
    // The order matters: encryption, clock and ID source are set before begin(), then come the
    // page, the runs and the outlines, and close() ends the file and reports success.
    QPdfStream writer(file);
    if (options.encrypted)
        writer.setEncryption(QStringLiteral("user"), QStringLiteral("owner"));
    if (options.fixed) {
        // The time and the ID are the inputs that would otherwise differ between two saves. Both
        // are replaced by constants, so equal documents can give equal bytes.
        writer.setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC); });
        writer.setIdSource([] { return QByteArray(16, '\x5A'); });
    }
    writer.begin();
    const float rect[4] = { 0, 0, float(options.page.width()), float(options.page.height()) };
    writer.newPage(rect, rect);
    for (const Run& run : runs)
        draw(writer, run);
    writer.writeOutlines();
    const bool closed = writer.close();
    // The caller sees just a bool, so the writer's own messages are printed here to explain a
    // failed save.
    if (!closed)
        qWarning() << writer.errors();
    return closed;
}

struct Output
{
    // Stays at -1 when the program cannot be started or does not finish in time, so a comparison
    // with 0 fails in those cases too.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Output run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Output o;
    // Waits for at most 60 seconds. On failure the default result is returned, with both outputs
    // empty.
    if (!process.waitForFinished(60000))
        return o;
    o.exitCode = process.exitCode();
    o.out = process.readAllStandardOutput();
    o.err = process.readAllStandardError();
    return o;
}

Shape textShape(const Run& run, const QRect& rect)
{
    // Builds the model's counterpart of a run, so that both sides draw the same glyphs at the same
    // places.
    Shape shape(Shape::Text, run.color, run.text, rect);
    shape.setGlyphIds(run.glyphIds);
    QVector<QPointF> relative;
    // Run positions are relative to the run's origin, shape positions to the top left corner of
    // its rectangle. With the origin and the corner both at (10, 10), a glyph at (0, 20) stays at
    // (0, 20).
    for (const QPointF& p : run.positions)
        relative.append(p + run.origin - rect.topLeft());
    shape.setGlyphPositions(relative);
    shape.setFontSize(run.size);
    shape.setFace(run.face);
    // The translation is zero because the glyph positions already hold the placement.
    shape.setMatrix(run.a, run.b, run.c, run.d, 0, 0);
    return shape;
}

// The page as the model paints it: white, then each text shape's image at its rectangle.
QImage paintModel(const QVector<Shape>& shapes, QSize size)
{
    // The white background counts as zero ink in compareInk, as does the blank paper of the
    // rendered page.
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (const Shape& shape : shapes)
        painter.drawImage(shape.rect().topLeft(), shape.image());
    return page;
}

// How alike two renderings of one run are: shared ink over combined ink (1 for the same
// picture), the distance between the two ink centroids, and the ratio of ink.
struct Likeness
{
    double overlap = 0;
    double centroidDistance = 0;
    double inkRatio = 0;
};

Likeness compareInk(const QImage& first, const QImage& second)
{
    // Both images must have the same size: the loops take their bounds from the first one and read
    // the second at the same coordinates.
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    double shared = 0, combined = 0, inkA = 0, inkB = 0;
    QPointF sumA, sumB;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Ink is darkness from 0 for white to 1 for black, so antialiased edges count in part.
            // A pixel with 0.8 in one image and 0.6 in the other adds 0.6 to the shared and 0.8 to
            // the combined ink.
            const double ia = 1 - qGray(a.pixel(x, y)) / 255.0;
            const double ib = 1 - qGray(b.pixel(x, y)) / 255.0;
            shared += qMin(ia, ib);
            combined += qMax(ia, ib);
            inkA += ia;
            inkB += ib;
            sumA += ia * QPointF(x, y);
            sumB += ib * QPointF(x, y);
        }
    }
    // A blank image has no centroid and would lead to a division by zero. The zeros returned
    // instead fail the overlap limit of 0.85, so a run that was not drawn cannot pass.
    if (inkA <= 0 || inkB <= 0)
        return {};
    // Each sum of coordinates is weighted by ink, so dividing it by the total ink gives the
    // centroid, to a fraction of a pixel.
    const QPointF offset = sumA / inkA - sumB / inkB;
    return { shared / combined, std::hypot(offset.x(), offset.y()), inkA / inkB };
}

QByteArray pageContent(const QString& file, QString* error, const QString& password = QString())
{
    // Latin-1 maps the 256 byte values to the first 256 characters and back, so the content
    // survives the trip through a string unchanged. It reads the first page, whose Contents has to
    // be a single stream.
    return PdfValidator::pikepdf(file, QStringLiteral("emit(pdf.pages[0].Contents.read_bytes().decode('latin-1'))"),
                                 error, password).toString().toLatin1();
}

// The text objects of the content, from BT to ET.
QByteArray textObjects(const QByteArray& content)
{
    QByteArray text;
    int from = 0;
    // Content without a text object gives an empty result, which is what the rows of runContent
    // that write nothing compare with.
    while ((from = content.indexOf("BT\n", from)) >= 0) {
        const int end = content.indexOf("ET\n", from);
        // The 3 takes in "ET" and its line feed; the next search then starts right behind the
        // object.
        text += content.mid(from, end + 3 - from);
        from = end + 3;
    }
    return text;
}

}

// Lets QtTest carry a whole Run as a column of runContent_data. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Run)

class tst_PdfTextRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontsAndText_data();
    void fontsAndText();
    void fontObjects();
    void runContent_data();
    void runContent();
    void longRunsDoNotDrift();
    void drawnWhereTheModelPaints_data();
    void drawnWhereTheModelPaints();
    void paintingAfterSave();
    void savesAreRepeatable_data();
    void savesAreRepeatable();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Removed with its files at the end, unless a failed picture comparison switches that off to
    // keep the evidence.
    QTemporaryDir m_dir;
    // These members own the faces that the runs and shapes borrow. They live as long as the test
    // object, and the tests share them, so a change left on a face would reach later tests.
    std::unique_ptr<TestFace> m_sans;
    std::unique_ptr<TestFace> m_serif;
    std::unique_ptr<TestFace> m_type1;
    std::unique_ptr<TestFace> m_cjk;
    std::unique_ptr<TestFace> m_mono;
};

void tst_PdfTextRuns::initTestCase()
{
    // A failure here makes QtTest skip the other tests, which saves a long list of errors with the
    // same cause.
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
    m_sans = std::make_unique<TestFace>(TestFace::dejaVuSans());
    m_serif = std::make_unique<TestFace>(dejaVuSerif);
    m_type1 = std::make_unique<TestFace>(nimbusType1);
    m_cjk = std::make_unique<TestFace>(droidFallback);
    m_mono = std::make_unique<TestFace>(dejaVuMono);
    // The list holds pointers because an initializer list copies its elements, and a unique_ptr
    // cannot be copied.
    for (const auto* face : { &m_sans, &m_serif, &m_type1, &m_cjk, &m_mono })
        QVERIFY((*face)->face());
}

void tst_PdfTextRuns::fontsAndText_data()
{
    QTest::addColumn<bool>("encrypted");
    // These rows also serve savesAreRepeatable, so both tests run with and without encryption.
    QTest::newRow("plain") << false;
    QTest::newRow("encrypted") << true;
}

// Latin in three faces, Cyrillic and CJK: every font an embedded CID TrueType subset
// with Identity-H and a Unicode map, every line extracted as it was drawn.
void tst_PdfTextRuns::fontsAndText()
{
    QFETCH(bool, encrypted);
    // The lines lie 50 points apart, so pdftotext reports them as separate lines from top to
    // bottom.
    const QVector<Run> runs{
        layout(m_sans->face(), 0, latin, 18, { 20, 40 }),
        layout(m_serif->face(), 1, latin, 18, { 20, 90 }),
        layout(m_type1->face(), 2, latin, 18, { 20, 140 }),
        layout(m_sans->face(), 0, cyrillic, 16, { 20, 190 }),
        layout(m_cjk->face(), 3, ideographs, 20, { 20, 240 }),
    };
    const QString file = path(encrypted ? "fonts-encrypted.pdf" : "fonts.pdf");
    SaveOptions options;
    options.encrypted = encrypted;
    QVERIFY(save(file, runs, options));
    const QString password = encrypted ? QStringLiteral("user") : QString();
    const QString problems = PdfValidator::check(file, password);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The poppler tools take the user password with -upw; for the plain file the list stays empty.
    QStringList passwordArguments;
    if (encrypted)
        passwordArguments << "-upw" << password;
    const Output fonts = run("pdffonts", passwordArguments + QStringList{ file });
    QCOMPARE(fonts.exitCode, 0);
    // The first two lines of pdffonts are the column titles and a row of dashes.
    const QStringList lines = QString::fromUtf8(fonts.out).split('\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(lines.size(), 4);   // the Cyrillic run shares the first subset
    // The name starts with a tag of six capitals and a plus sign, the first being Q. The three yes
    // columns stand for embedded, subset and Unicode map; the object number and its generation 0
    // close the line.
    const QRegularExpression embedded(QStringLiteral(
        "^Q[A-Z]{5}\\+(\\S+)\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes\\s+\\d+\\s+0$"));
    QStringList names;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = embedded.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        names << match.captured(1);
    }
    // The names come in the order of the font indexes 0 to 3. The Type 1 face has to match the
    // pattern above as well, so it too is embedded as TrueType.
    QCOMPARE(names, (QStringList{ "DejaVuSans", "DejaVuSerif", "NimbusRoman-Regular", "DroidSansFallback" }));

    const Output text = run("pdftotext", passwordArguments + QStringList{ "-enc", "UTF-8", file, "-" });
    QCOMPARE(text.exitCode, 0);
    QStringList extracted;
    for (const QString& line : QString::fromUtf8(text.out).split('\n')) {
        // pdftotext ends a page with a form feed, which must not show up as a line of its own.
        const QString trimmed = line.trimmed().remove(QChar('\f'));
        if (!trimmed.isEmpty())
            extracted << trimmed;
    }
    QCOMPARE(extracted, (QStringList{ latin, latin, latin, cyrillic, ideographs }));
}

// The objects of one font: BaseFont and FontName with the subset tag, widths in 1000
// units per em, the descriptor's metrics scaled from the face.
void tst_PdfTextRuns::fontObjects()
{
    // Both runs use the same two letters, so each subset holds .notdef, H and m, and the expected
    // widths can be written out.
    const QString file = path("font-objects.pdf");
    QVERIFY(save(file, { layout(m_sans->face(), 0, QStringLiteral("Hm"), 12, { 10, 30 }),
                         layout(m_mono->face(), 1, QStringLiteral("Hm"), 12, { 10, 60 }) }));
    QString error;
    // The script gathers the fonts in numeric order of their resource names, so the result does
    // not depend on the dictionary's order. An absent /W gives an empty list and an absent /DW
    // gives -1.
    const QJsonArray fonts = PdfValidator::pikepdf(file, QStringLiteral(
        "out = []\n"
        "for name, f in sorted(pdf.pages[0].Resources.Font.items(), key=lambda kv: int(kv[0][2:])):\n"
        "    cid = f.DescendantFonts[0]\n"
        "    fd = cid.FontDescriptor\n"
        "    out.append({'base': str(f.BaseFont), 'cidBase': str(cid.BaseFont), 'fontName': str(fd.FontName),\n"
        "        'encoding': str(f.Encoding), 'subtype': str(cid.Subtype), 'map': str(cid.CIDToGIDMap),\n"
        "        'registry': str(cid.CIDSystemInfo.Registry), 'ordering': str(cid.CIDSystemInfo.Ordering),\n"
        "        'W': [int(x) if not isinstance(x, pikepdf.Array) else [int(y) for y in x] for x in cid.get('/W', [])],\n"
        "        'DW': int(cid.get('/DW', -1)), 'ascent': int(fd.Ascent), 'descent': int(fd.Descent),\n"
        "        'bbox': [int(x) for x in fd.FontBBox], 'flags': int(fd.Flags),\n"
        "        'length1': int(fd.FontFile2.Length1), 'file': len(fd.FontFile2.read_bytes()),\n"
        "        'unicode': '/ToUnicode' in f})\n"
        "emit(out)\n"), &error).toArray();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fonts.size(), 2);
    const QJsonObject sans = fonts.at(0).toObject();
    QVERIFY(QRegularExpression("^/Q[A-Z]{5}\\+DejaVuSans$").match(sans.value("base").toString()).hasMatch());
    // BaseFont of the outer font, BaseFont of the CID font and FontName of the descriptor have to
    // agree, tag included.
    QCOMPARE(sans.value("cidBase").toString(), sans.value("base").toString());
    QCOMPARE(sans.value("fontName").toString(), sans.value("base").toString());
    QCOMPARE(sans.value("encoding").toString(), QStringLiteral("/Identity-H"));
    QCOMPARE(sans.value("subtype").toString(), QStringLiteral("/CIDFontType2"));
    QCOMPARE(sans.value("map").toString(), QStringLiteral("/Identity"));
    QCOMPARE(sans.value("registry").toString(), QStringLiteral("Adobe"));
    QCOMPARE(sans.value("ordering").toString(), QStringLiteral("Identity"));
    QCOMPARE(sans.value("flags").toInt(), 4);
    QVERIFY(sans.value("unicode").toBool());
    // Length1 is the size of the font program after decoding, so it is compared with the decoded
    // stream and not with the stored length.
    QCOMPARE(sans.value("length1").toInt(), sans.value("file").toInt());
    // DejaVu Sans: .notdef 1229, H 1540, m 1995 of 2048 units per em.
    QCOMPARE(sans.value("W").toArray(), (QJsonArray{ 0, QJsonArray{ 600, 752, 974 } }));
    // The descriptor's metrics are truncated towards zero, so 928.2 gives 928 and -235.8 gives
    // -235. The widths above are rounded instead: H is 1540 * 1000 / 2048 = 751.95 and is written
    // as 752.
    QCOMPARE(sans.value("ascent").toInt(), int(1901 * 1000.0 / 2048));
    QCOMPARE(sans.value("descent").toInt(), int(-483 * 1000.0 / 2048));
    const FT_BBox& box = m_sans->face()->bbox;
    QCOMPARE(sans.value("bbox").toArray(), (QJsonArray{ int(box.xMin * 1000.0 / 2048), int(box.yMin * 1000.0 / 2048),
                                                         int(box.xMax * 1000.0 / 2048), int(box.yMax * 1000.0 / 2048) }));
    // Every glyph of the monospaced face is 1233 units wide: one default width.
    const QJsonObject mono = fonts.at(1).toObject();
    // 1233 * 1000 / 2048 is 602.05. With this default width, /W has nothing left to list.
    QCOMPARE(mono.value("DW").toInt(), 602);
    QVERIFY(mono.value("W").toArray().isEmpty());
}

void tst_PdfTextRuns::runContent_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QByteArray>("text");   // the text object; %F is the font's number

    // The base row that the others vary. It has no face and no glyphs yet; runContent fills them
    // in, as they depend on the loaded font.
    Run upright{ nullptr, 0, QStringLiteral("ABA"), {}, { { 0, 0 }, { 7.5, 0 }, { 15.333, 0.25 } }, 12, 1, 0, 0, 1, { 10, 20 }, Qt::black };
    // Codes count the subset's glyphs by first use, so the second A is 0001 again. Steps are taken
    // between rounded positions: 10 + 15.333 becomes 25.33, less 17.50 leaves 7.83. The y values
    // are negated because text space points up.
    const QByteArray uprightText = "BT\n/F%F 12 Tf\n1 0 0 -1 0 0 Tm\n10.00 -20.00  Td <0001>Tj\n"
                                   "7.50 0.00  Td<0002>Tj\n7.83 -0.25  Td<0001>Tj\nET\n";
    QTest::newRow("upright") << upright << false << uprightText;
    // With the printer flag the font size grows by one, while the positions stay as they were.
    QTest::newRow("printer: size + 1") << upright << true << QByteArray(uprightText).replace(" 12 Tf", " 13 Tf");
    // d < 0 draws upside down; the steps keep their sign in its text space.
    Run flipped = upright;
    flipped.d = -1;
    QTest::newRow("upside down: d < 0")
        << flipped << false
        << QByteArray("BT\n/F%F 12 Tf\n1 0 0 1 0 0 Tm\n10.00 20.00  Td <0001>Tj\n"
                      "7.50 0.00  Td<0002>Tj\n7.83 0.25  Td<0001>Tj\nET\n");
    Run halfTurn = upright;
    halfTurn.a = -1;
    halfTurn.d = -1;
    QTest::newRow("turned by 180: a = d = -1")
        << halfTurn << false
        << QByteArray("BT\n/F%F 12 Tf\n-1 0 0 1 0 0 Tm\n-10.00 20.00  Td <0001>Tj\n"
                      "-7.50 0.00  Td<0002>Tj\n-7.83 0.25  Td<0001>Tj\nET\n");
    // Without b and c a position is divided by the scale to reach text space: x is 10 / 2 = 5 and
    // y is -20 / 0.5 = -40. The last x, 25.333 / 2, rounds to 12.67, and less 8.75 it gives the
    // step 3.92.
    Run scaled = upright;
    scaled.a = 2;
    scaled.d = 0.5f;
    QTest::newRow("scaled: steps in text space")
        << scaled << false
        << QByteArray("BT\n/F%F 12 Tf\n2 0 0 -0.500000000 0 0 Tm\n5.00 -40.00  Td <0001>Tj\n"
                      "3.75 0.00  Td<0002>Tj\n3.92 -0.50  Td<0001>Tj\nET\n");
    // When b or c is not zero, simple steps along x and y no longer do, so each glyph gets a full
    // matrix that ends in its page position. The second one stands at 20 - 7.5 = 12.5, written in
    // the real form.
    Run turned = upright;
    turned.a = 0;
    turned.b = 1;
    turned.c = -1;
    turned.d = 0;
    turned.positions = { { 0, 0 }, { 0, -7.5 }, { 0, -15 } };
    QTest::newRow("turned: a matrix per glyph")
        << turned << false
        << QByteArray("BT\n/F%F 12 Tf\n0 -1 -1 0 10 20 Tm <0001>Tj\n0 -1 -1 0 10 12.5000000 Tm <0002>Tj\n"
                      "0 -1 -1 0 10 5 Tm <0001>Tj\nET\n");
    // The shear uses the nine decimal form: 0.0996 as a float is 0.099600002. The short form would
    // cut it to 0.09 and visibly change the slant.
    Run sheared = upright;
    sheared.c = 0.0996f;
    sheared.positions.resize(1);
    sheared.text = QStringLiteral("A");
    QTest::newRow("sheared: real form keeps small values")
        << sheared << false << QByteArray("BT\n/F%F 12 Tf\n1 0 0.099600002 -1 10 20 Tm <0001>Tj\nET\n");
    // 2 * 2 equals 1 * 4, so the determinant is zero and the glyphs would collapse into a line.
    // The run is left out, and no font is listed for the page.
    Run singular = upright;
    singular.a = 2;
    singular.b = 1;
    singular.c = 4;
    singular.d = 2;   // a d = b c
    QTest::newRow("singular matrix writes nothing") << singular << false << QByteArray();
    // The value is not zero as a float, but nine decimals turn it into 0. What counts is the
    // matrix as it is written.
    Run tiny = upright;
    tiny.a = 1e-10f;
    QTest::newRow("a written as 0 is singular") << tiny << false << QByteArray();
    Run noFace = upright;
    QTest::newRow("no face writes nothing") << noFace << false << QByteArray();
    // Three characters with two positions: the whole run is dropped, not just its last glyph.
    Run shortList = upright;
    shortList.positions.resize(2);
    QTest::newRow("glyph lists shorter than the text") << shortList << false << QByteArray();
}

void tst_PdfTextRuns::runContent()
{
    QFETCH(Run, run);
    QFETCH(bool, printer);
    QFETCH(QByteArray, text);
    // The row is recognised by its tag, because every row arrives with a null face. Renaming that
    // row means changing this text too.
    const bool withFace = QByteArray(QTest::currentDataTag()) != "no face writes nothing";
    run.face = withFace ? m_sans->face() : nullptr;
    run.glyphIds = { m_sans->glyphFor('A'), m_sans->glyphFor('B'), m_sans->glyphFor('A') };
    // Cuts the glyph list to the text, one glyph for the sheared row. The positions are left
    // alone, so the row with too few of them keeps its mismatch.
    run.glyphIds.resize(run.text.size());
    const QString file = path("content.pdf");
    QPdfStream writer(file);
    writer.setPrinterFlag(printer);
    writer.begin();
    const float rect[4] = { 0, 0, 200, 200 };
    writer.newPage(rect, rect);
    draw(writer, run);
    writer.writeOutlines();
    QVERIFY(writer.close());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QString error;
    const QByteArray content = pageContent(file, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonValue fonts = PdfValidator::pikepdf(file, QStringLiteral(
        "emit([k for k in pdf.pages[0].Resources.Font.keys()])"), &error);
    const QJsonArray names = fonts.toArray();
    // A run that writes nothing must not leave an unused font in the page's resources either.
    QCOMPARE(names.size(), text.isEmpty() ? 0 : 1);
    // Drops the leading "/F" of the resource name and puts the remaining number into the expected
    // text, so the rows do not depend on how fonts are numbered.
    if (!text.isEmpty())
        text.replace("%F", names.at(0).toString().mid(2).toLatin1());
    QCOMPARE(textObjects(content), text);
}

// Steps are differences of rounded positions: however many glyphs, each one stands
// within half a hundredth of where it belongs.
void tst_PdfTextRuns::longRunsDoNotDrift()
{
    Run run = layout(m_sans->face(), 0, QString(400, QChar('i')), 7, { 3.3, 50 });
    // The slope is chosen off the grid of hundredths. If each step were rounded by itself, 0.013
    // would become 0.01, and the last of the 400 glyphs would be 399 * 0.003 = 1.2 points off.
    for (int i = 0; i < run.positions.size(); ++i)
        run.positions[i].ry() += 0.013 * i;   // a slanting baseline
    const QString file = path("drift.pdf");
    QVERIFY(save(file, { run }, { QSize(2000, 100), false, false }));
    QString error;
    const QByteArray content = textObjects(pageContent(file, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Matches the first Td, which is measured from the origin, as well as the steps that follow
    // it.
    const QRegularExpression td(QStringLiteral("(-?\\d+\\.\\d\\d) (-?\\d+\\.\\d\\d)  Td"));
    double x = 0;
    double y = 0;
    int glyph = 0;
    for (auto it = td.globalMatch(QString::fromLatin1(content)); it.hasNext(); ++glyph) {
        const QRegularExpressionMatch m = it.next();
        // Adding up the steps repeats what a reader of the file does to find the glyph's place.
        x += m.captured(1).toDouble();
        y += m.captured(2).toDouble();
        QVERIFY(glyph < run.positions.size());
        // Half a hundredth is the rounding error allowed; the extra 0.0001 takes up floating-point
        // noise in the sum.
        QVERIFY2(std::fabs(x - (run.origin.x() + run.positions.at(glyph).x())) < 0.0051, qPrintable(QString::number(glyph)));
        QVERIFY2(std::fabs(-y - (run.origin.y() + run.positions.at(glyph).y())) < 0.0051, qPrintable(QString::number(glyph)));
    }
    // Without this, content with missing steps, or with none that match, would pass.
    QCOMPARE(glyph, run.positions.size());
}

void tst_PdfTextRuns::drawnWhereTheModelPaints_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::addColumn<float>("d");
    QTest::addColumn<QPointF>("start");
    QTest::newRow("horizontal") << 1.0f << 0.0f << 0.0f << 1.0f << QPointF(20, 60);
    QTest::newRow("scaled by 2") << 2.0f << 0.0f << 0.0f << 2.0f << QPointF(20, 80);
    QTest::newRow("wide and low") << 1.5f << 0.0f << 0.0f << 0.75f << QPointF(20, 80);
    QTest::newRow("upside down (d < 0)") << 1.0f << 0.0f << 0.0f << -1.0f << QPointF(20, 60);
    // The run goes left from its start, so it begins near the right edge of the 400 point wide
    // page.
    QTest::newRow("turned by 180 (a page rotated by 180)") << -1.0f << 0.0f << 0.0f << -1.0f << QPointF(380, 240);
    QTest::newRow("sheared, upside down") << 1.0f << 0.0f << 0.4f << -1.0f << QPointF(20, 60);
    QTest::newRow("turned by 30 degrees, mirrored") << 0.866025f << 0.5f << 0.5f << -0.866025f << QPointF(40, 200);
    QTest::newRow("sheared") << 1.0f << 0.0f << 0.4f << 1.0f << QPointF(20, 60);
    // The run climbs from its start, so it begins low on the page.
    QTest::newRow("turned by 90 degrees") << 0.0f << 1.0f << -1.0f << 0.0f << QPointF(120, 240);
    QTest::newRow("turned by 30 degrees") << 0.866025f << 0.5f << -0.5f << 0.866025f << QPointF(40, 220);
}

// pdftoppm at 72 dpi against the model's painting of the same run, one run a page, in a
// TrueType and a Type 1 face. Glyph origins are whole pixels, where the model's painting
// (which truncates them) is exact too; what is left are the two rasterisers' edges.
// Tolerance: shared ink at least 0.85 of the combined ink (the same run one pixel off
// scores 0.3 to 0.7), ink centroids within 0.4 pixels, ink within 3 %.
void tst_PdfTextRuns::drawnWhereTheModelPaints()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    QFETCH(float, d);
    QFETCH(QPointF, start);
    const QSize pageSize(400, 300);
    const QRect page(QPoint(0, 0), pageSize);
    // The origin stays at zero and the start is part of the positions, so rounding them below puts
    // the glyph origins on whole pixels.
    QVector<Run> runs{ layout(m_sans->face(), 0, QStringLiteral("Sphinx of black"), 16, QPointF(), start, a, b, c, d),
                       layout(m_type1->face(), 1, QStringLiteral("quartz, judge"), 18, QPointF(), start, a, b, c, d) };
    // The second run also tests the colour: its ink is about 0.68 a pixel, so painting it black
    // would give an ink ratio near 1.47 and fail.
    runs[1].color = QColor(180, 30, 30);
    const QString file = path(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "-") + ".pdf");
    {
        // The block ends the writer's life before other tools open the file.
        QPdfStream writer(file);
        writer.begin();
        const float rect[4] = { 0, 0, float(pageSize.width()), float(pageSize.height()) };
        // Taken by reference, so the rounded positions stay in runs and the model paints from the
        // same values further down.
        for (Run& run : runs) {
            for (QPointF& p : run.positions)
                p = QPointF(std::round(p.x()), std::round(p.y()));
            writer.newPage(rect, rect);
            draw(writer, run);
        }
        writer.writeOutlines();
        QVERIFY(writer.close());
    }
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    for (int i = 0; i < runs.size(); ++i) {
        QString error;
        // Run i was written to page i + 1, as pages count from 1. At 72 dpi a point is a pixel, so
        // the picture has exactly the page's size and needs no scaling.
        const QImage rendered = PdfValidator::render(file, i + 1, 72, &error);
        QVERIFY2(!rendered.isNull(), qPrintable(error));
        QCOMPARE(rendered.size(), pageSize);
        Shape shape = textShape(runs.at(i), page);
        // Has to come before paintModel, which takes the finished image from the shape.
        shape.renderText();
        const QImage painted = paintModel({ shape }, pageSize);
        const Likeness likeness = compareInk(rendered, painted);
        const QString figures = QStringLiteral("run %1: overlap %2, centroids %3 px apart, ink ratio %4 (%5)")
            .arg(i).arg(likeness.overlap).arg(likeness.centroidDistance).arg(likeness.inkRatio).arg(file);
        const bool alike = likeness.overlap >= 0.85 && likeness.centroidDistance <= 0.4
            && std::fabs(likeness.inkRatio - 1) <= 0.03;
        if (!alike) {
            // On failure the directory is kept, so the PDF and both pictures can be looked at
            // afterwards.
            m_dir.setAutoRemove(false);
            rendered.save(file + QStringLiteral(".%1.rendered.png").arg(i));
            painted.save(file + QStringLiteral(".%1.painted.png").arg(i));
        }
        QVERIFY2(alike, qPrintable(figures));
    }
}

// The writer sets the shared face to its em square; the page paints the same after it.
void tst_PdfTextRuns::paintingAfterSave()
{
    const Run run = layout(m_sans->face(), 0, latin, 15, { 10, 10 }, { 0, 20 });
    Shape shape = textShape(run, QRect(10, 10, 380, 40));
    shape.renderText();
    // Keeps the first painting as a value of its own, for the comparison after the second
    // renderText.
    const QImage before = shape.image();
    QVERIFY(save(path("shared-face.pdf"), { run }));
    // Paints again with the same face the writer has just used. A size left behind by the save
    // would change the glyphs and break the exact comparison.
    shape.renderText();
    QCOMPARE(shape.image(), before);
}

void tst_PdfTextRuns::savesAreRepeatable_data()
{
    // Both tests fetch a column called "encrypted", so its name must stay the same for both.
    fontsAndText_data();
}

// With the clock and the ID fixed, a document saves to the same bytes every time: fonts
// follow their first use, not a hash order.
void tst_PdfTextRuns::savesAreRepeatable()
{
    QFETCH(bool, encrypted);
    QVector<Run> runs;
    int fontIndex = 0;
    for (const auto* face : { &m_cjk, &m_serif, &m_sans, &m_type1, &m_mono })
        runs << layout((*face)->face(), fontIndex++, ideographs + latin, 14, { 10, 30.0 + 25 * fontIndex });
    SaveOptions options;
    options.encrypted = encrypted;
    options.fixed = true;
    QByteArray saved[2];
    for (QByteArray& bytes : saved) {
        // Both rounds write to the same path, so a difference cannot come from the file name; the
        // first result is already in memory when the second replaces it.
        const QString file = path("repeat.pdf");
        QVERIFY(save(file, runs, options));
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        bytes = read.readAll();
    }
    // Two empty or nearly empty files would be equal as well. With five embedded fonts, the size
    // shows that there was something to compare.
    QVERIFY(saved[0].size() > 10000);
    QVERIFY(saved[0] == saved[1]);
}

QTEST_MAIN(tst_PdfTextRuns)
#include "tst_PdfTextRuns.moc"
