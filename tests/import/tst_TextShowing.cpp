// Text showing through the whole importer: which runs the text operators make, where
// their glyphs go and at what size they are drawn, their boxes, their turning on rotated
// pages, and the selection and caching of fonts. The fonts are those of TextFixtures.h;
// every glyph of F1 is 500 units wide.

#include "ImportLimits.h"
#include "TextFixtures.h"

#include <QtTest>

#include <cmath>

using namespace TextFixtures;

using Points = QVector<QPointF>;
using Floats = QVector<float>;

namespace {

// Reduces a run to its glyph origins, with y measured down from the top of the page, so that
// positions can be compared in one step.
Points originsOf(const PdfTextRun& run)
{
    Points out;
    for (const PdfTextGlyph& g : run.glyphs)
        out << QPointF(g.x, g.y);
    return out;
}

// Sizes are compared first, which keeps the index valid for both vectors and makes a missing or
// extra glyph a mismatch. The tolerance of 0.001 is absolute and applies to x and y separately,
// which absorbs float rounding of values such as 104.9813.
bool near(const Points& a, const Points& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x() - b[i].x()) > 1e-3 || std::abs(a[i].y() - b[i].y()) > 1e-3)
            return false;
    return true;
}

// The same comparison for matrices and boxes: 99.028 against 99.0285 still passes, 99.030 does
// not.
bool near(const Floats& a, const Floats& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-3f)
            return false;
    return true;
}

// Puts the operators into one text object with F1 at 12 and the line start at (100, 700), which is
// 92 below the top of the 792-high page. Rows that need another font, start or matrix write their
// content out in full.
QByteArray text(const QByteArray& operators)
{
    return "BT /F1 12 Tf 100 700 Td " + operators + " ET";
}

} // namespace

// The tests build small PDFs in memory, import them and inspect the runs and font counts that come
// out. A function ending in _data fills the table for the test of the same name, which Qt Test
// then calls once per row, so column names and types must match the QFETCH lines there.
class tst_TextShowing : public QObject
{
    Q_OBJECT

private slots:
    void runsOfTextOperators_data();
    void runsOfTextOperators();
    void glyphOriginsAndSizes_data();
    void glyphOriginsAndSizes();
    void runMatrix_data();
    void runMatrix();
    void pageRotationTurnsRuns_data();
    void pageRotationTurnsRuns();
    void runBoxes_data();
    void runBoxes();
    void hugeMatricesStayBounded_data();
    void hugeMatricesStayBounded();
    void fontFollowsTheGraphicsState();
    void fontSizeKeptWhenANameIsMissing();
    void graphicsStateFont();
    void eachPageStartsWithoutAFont();
    void fontsLoadedOncePerDictionary_data();
    void fontsLoadedOncePerDictionary();
    void unusableFontsReportedOnce_data();
    void unusableFontsReportedOnce();
    void longRunsAreSplit();
};

// The expected string lists the runs in order with "|" between them, so "A|B" demands a split and
// "AB" forbids one. A run survives a move along its own baseline and ends where baseline, size or
// direction changes; some operators end it whatever their values.
void tst_TextShowing::runsOfTextOperators_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("runs");
    QTest::newRow("two strings, one run") << text("(Hello) Tj ( World) Tj") << "Hello World";
    // Only x changes, so both glyphs stay on the baseline at 700 and share a run despite the gap
    // of 50.
    QTest::newRow("move along the line") << text("(A) Tj 50 0 Td (B) Tj") << "AB";
    QTest::newRow("move down") << text("(A) Tj 0 -14 Td (B) Tj") << "A|B";
    // Nothing moves here, yet the run ends: its glyphs are to share one colour.
    QTest::newRow("colour operator") << text("(A) Tj 1 0 0 rg (B) Tj") << "A|B";
    QTest::newRow("colour space operator") << text("(A) Tj /DeviceRGB cs (B) Tj") << "A|B";
    QTest::newRow("character spacing") << text("(A) Tj 2 Tc (B) Tj") << "A|B";
    // The same font is selected again at the same size and the run still ends, so Tf itself is the
    // boundary and not a difference in its values.
    QTest::newRow("font selection") << text("(A) Tj /F1 12 Tf (B) Tj") << "A|B";
    // The new matrix keeps the baseline at 700, but Tm ends the run all the same, unlike the Td
    // along the line above.
    QTest::newRow("text matrix") << text("(A) Tj 1 0 0 1 300 700 Tm (B) Tj") << "A|B";
    // Numbers inside the array only shift the glyphs that follow, here by 1.2 forward and then 0.6
    // back at size 12, and leave the run whole.
    QTest::newRow("TJ array") << text("[(A) -100 (B) 50 (C)] TJ") << "ABC";
    QTest::newRow("T* moves down") << text("14 TL (A) Tj T* (B) Tj") << "A|B";
    // The operator moves down by 14 before it shows B, and the run is closed behind B too: C gets
    // its own although it follows on the same line.
    QTest::newRow("single quote starts the next line") << text("14 TL (A) Tj (B) ' (C) Tj") << "A|B|C";
    QTest::newRow("double quote") << text("14 TL (A) Tj 1 2 (B) \" (C) Tj") << "A|B|C";
    QTest::newRow("rise leaves the line") << text("(A) Tj 3 Ts (B) Tj") << "A|B";
    // Saving and restoring is no boundary by itself. In the next row Q takes back a doubling, so A
    // is drawn at 24 and B at 12, and that difference splits them.
    QTest::newRow("Q without a change") << text("q (A) Tj Q (B) Tj") << "AB";
    QTest::newRow("Q changing the size") << QByteArray("BT /F1 12 Tf 100 700 Td q 2 0 0 2 0 0 cm (A) Tj Q (B) Tj ET")
                                         << "A|B";
    // A shift of 5 along the baseline keeps line, size and direction, so the run goes on; the two
    // rows after it change the size and the direction.
    QTest::newRow("cm moving along") << text("(A) Tj 1 0 0 1 5 0 cm (B) Tj") << "AB";
    QTest::newRow("cm scaling") << text("(A) Tj 2 0 0 2 0 0 cm (B) Tj") << "A|B";
    QTest::newRow("cm turning") << text("(A) Tj 0 1 -1 0 0 0 cm (B) Tj") << "A|B";
    // X is shown while no font is selected. It yields no run, and the import still succeeds.
    QTest::newRow("text before the first font") << QByteArray("BT (X) Tj /F1 12 Tf (A) Tj ET") << "A";
    // The end of the content has to close the pending run as ET would, or A would be lost.
    QTest::newRow("ET missing at the end") << QByteArray("BT /F1 12 Tf (A) Tj") << "A";
    // The inner BT resets the text matrix, so B starts from the origin again and cannot continue
    // the run of A.
    QTest::newRow("BT inside a text object") << text("(A) Tj BT /F1 12 Tf (B) Tj") << "A|B";
    // An empty string must not leave an empty run in front of A, which would read "|A" here.
    QTest::newRow("empty string") << text("() Tj (A) Tj") << "A";
    QTest::newRow("Type 3 text is not imported") << QByteArray("BT /F3 12 Tf (A) Tj ET") << "";
    // A is dropped with its unusable font, but the selection that follows must work normally
    // again.
    QTest::newRow("Type 3 then a usable font") << QByteArray("BT /F3 12 Tf (A) Tj /F1 12 Tf (B) Tj ET") << "B";
    QTest::newRow("composite font whose program is refused") << QByteArray("BT /F4 12 Tf <0041> Tj ET") << "";
    // Bytes 0x93 and 0x94 are curly double quotes in WinAnsi but control codes in Latin-1, so
    // reading the bytes as Latin-1 would fail here. The C++ hex escapes end where intended because
    // neither Q nor the bracket is a hex digit.
    QTest::newRow("curly quotes through WinAnsi") << text("(\x93Q\x94) Tj") << QStringLiteral("\u201cQ\u201d");
}

void tst_TextShowing::runsOfTextOperators()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, runs);
    Import import(onePage(content));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.texts(), runs);
    for (const ImportedRun& r : import.runs) {
        // The count is stored beside the glyph vector. If the two differed, a loop driven by the
        // count would stop short or run past the end.
        QCOMPARE(r.run.glyphCount, int(r.run.glyphs.size()));
        QVERIFY(r.run.fontIndex >= 0);
    }
}

// The size column holds the size as drawn, that is the run's font size times the scale of its
// matrix, so these rows do not depend on how the importer divides the size between the two.
void tst_TextShowing::glyphOriginsAndSizes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Points>("origins"); // of the first run
    QTest::addColumn<float>("size");
    // 792 - 700 = 92 from the top; each glyph advances 0.5 x 12 = 6.
    QTest::newRow("plain") << text("(AB) Tj") << Points { { 100, 92 }, { 106, 92 } } << 12.0f;
    // The CTM doubles the start from 10 to 20 and the advance from 6 to 12. The size is 12 x 2 =
    // 24; applying the scale once more would give 48.
    QTest::newRow("scaled CTM: the Tf size is not scaled twice")
        << QByteArray("2 0 0 2 0 0 cm BT /F1 12 Tf 10 0 Td (AB) Tj ET") << Points { { 20, 792 }, { 32, 792 } } << 24.0f;
    // The text origin lands on (300, 100), 692 from the top. The advance of 6 now points up the
    // page, so the second glyph stands at 692 - 6 = 686.
    QTest::newRow("turned CTM keeps its size") << QByteArray("0 1 -1 0 300 100 cm BT /F1 12 Tf (AB) Tj ET")
                                               << Points { { 300, 692 }, { 300, 686 } } << 12.0f;
    QTest::newRow("Tm scale") << QByteArray("BT /F1 12 Tf 2 0 0 2 100 700 Tm (AB) Tj ET")
                              << Points { { 100, 92 }, { 112, 92 } } << 24.0f;
    // The advance follows the exact size, 9.9626 x 0.5 = 4.9813, even though the run's font size
    // is a whole number. Advancing by the rounded size would make lines drift.
    QTest::newRow("size drawn at the nearest whole size") << QByteArray("BT /F1 9.9626 Tf 100 700 Td (AB) Tj ET")
                                                          << Points { { 100, 92 }, { 104.9813f, 92 } } << 9.9626f;
    // The spacing is added to the advance: 6 + 2 = 8.
    QTest::newRow("character spacing") << text("2 Tc (AB) Tj") << Points { { 100, 92 }, { 108, 92 } } << 12.0f;
    // Word spacing counts for the space alone: A advances 6, the space 6 + 3 = 9, which puts B at
    // 115.
    QTest::newRow("word spacing on a space") << text("3 Tw (A B) Tj")
                                             << Points { { 100, 92 }, { 106, 92 }, { 115, 92 } } << 12.0f;
    // Half the width halves the advance to 3. The drawn size is the geometric mean of both
    // directions, the square root of 6 x 12, about 8.485.
    QTest::newRow("horizontal scale") << text("50 Tz (AB) Tj") << Points { { 100, 92 }, { 103, 92 } } << 8.485f;
    // TJ numbers are thousandths of the size and are subtracted, so -1000 moves forward by 12: 100
    // + 6 + 12 = 118. In the next row Tz halves the number's shift along with the advance, giving
    // 9 instead of 18.
    QTest::newRow("TJ number") << text("[(A) -1000 (B)] TJ") << Points { { 100, 92 }, { 118, 92 } } << 12.0f;
    QTest::newRow("TJ number under Tz") << text("50 Tz [(A) -1000 (B)] TJ")
                                        << Points { { 100, 92 }, { 109, 92 } } << 8.485f;
    // A rise lifts the glyph, and since y counts downwards, 92 becomes 87.
    QTest::newRow("rise") << text("5 Ts (A) Tj") << Points { { 100, 87 } } << 12.0f;
    // The leading set inside q applies, not the outer one: 92 + 14 = 106, where 20 would give 112.
    QTest::newRow("leading of the current state") << QByteArray("BT /F1 12 Tf 20 TL 100 700 Td q 14 TL (A) ' Q ET")
                                                  << Points { { 100, 106 } } << 12.0f;
}

void tst_TextShowing::glyphOriginsAndSizes()
{
    QFETCH(QByteArray, content);
    QFETCH(Points, origins);
    QFETCH(float, size);
    Import import(onePage(content));
    QVERIFY(!import.runs.isEmpty());
    const PdfTextRun& run = import.runs.first().run;
    QVERIFY2(near(originsOf(run), origins), qPrintable(QString::number(run.glyphs.front().x)));
    const auto& m = run.matrix;
    // The square root of the determinant is the mean scale of the matrix. It ignores rotation, and
    // the absolute value also lets mirrored text through, whose determinant is negative.
    const float drawn = run.fontSize * std::sqrt(std::abs(m[0] * m[3] - m[1] * m[2]));
    QVERIFY2(std::abs(drawn - size) < 1e-3f, qPrintable(QString::number(drawn)));
    // The document keeps a whole size at least 1.
    QCOMPARE(run.fontSize, std::max(1.0f, std::floor(run.fontSize)));
}

// These rows pin how a size is divided: a whole font size goes into the run and the matrix keeps
// the remaining scale, direction and mirroring. Their product must give back what the file asked
// for.
void tst_TextShowing::runMatrix_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<float>("size");
    QTest::addColumn<Floats>("matrix"); // a b c d
    QTest::newRow("upright") << text("(A) Tj") << 12.0f << Floats { 1, 0, 0, 1 };
    // The factor 2 moves into the font size, 12 x 2 = 24, and leaves the matrix without any scale.
    QTest::newRow("Tf 12 under a CTM scaling by 2") << QByteArray("2 0 0 2 0 0 cm BT /F1 12 Tf (A) Tj ET") << 24.0f
                                                    << Floats { 1, 0, 0, 1 };
    // 9.9626 is nearest to 10, so the matrix keeps 9.9626 / 10 = 0.99626.
    QTest::newRow("a fraction of the size stays in the matrix") << QByteArray("BT /F1 9.9626 Tf (A) Tj ET") << 10.0f
                                                                << Floats { 0.99626f, 0, 0, 0.99626f };
    // A flipping CTM and a flipping Tm cancel out: the text stands upright.
    QTest::newRow("flipped twice") << QByteArray("1 0 0 -1 0 792 cm BT /F1 12 Tf 1 0 0 -1 72 100 Tm (A) Tj ET")
                                   << 12.0f << Floats { 1, 0, 0, 1 };
    QTest::newRow("upside down") << QByteArray("1 0 0 -1 0 792 cm BT /F1 12 Tf 72 100 Td (A) Tj ET") << 12.0f
                                 << Floats { 1, 0, 0, -1 };
    QTest::newRow("turned by 90") << QByteArray("0 1 -1 0 300 100 cm BT /F1 12 Tf (A) Tj ET") << 12.0f
                                  << Floats { 0, 1, -1, 0 };
    // The mean size 8.485 becomes 8. The matrix then restores both directions: 6 / 8 = 0.75 across
    // and 12 / 8 = 1.5 upwards.
    QTest::newRow("Tz widens") << text("50 Tz (A) Tj") << 8.0f << Floats { 0.75f, 0, 0, 1.5f };
    // The font size stops at 1, because rounding 0.25 would give zero, and the matrix does the
    // shrinking.
    QTest::newRow("below size 1") << QByteArray("BT /F1 0.25 Tf (A) Tj ET") << 1.0f << Floats { 0.25f, 0, 0, 0.25f };
}

void tst_TextShowing::runMatrix()
{
    QFETCH(QByteArray, content);
    QFETCH(float, size);
    QFETCH(Floats, matrix);
    Import import(onePage(content));
    QCOMPARE(import.runs.size(), 1);
    const PdfTextRun& run = import.runs.first().run;
    QCOMPARE(run.fontSize, size);
    const Floats m { run.matrix[0], run.matrix[1], run.matrix[2], run.matrix[3] };
    QVERIFY2(near(m, matrix), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(m[0]).arg(m[1]).arg(m[2]).arg(m[3])));
}

// The baseline at 742 is 50 below the top. A turn by 90 maps (x, y) to (792 - y, x), hence (742,
// 100); 180 gives (612 - x, 792 - y) and 270 gives (y, 612 - x). Negative angles wrap around, and
// an angle that is no quarter turn leaves the page upright.
void tst_TextShowing::pageRotationTurnsRuns_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<Floats>("matrix");
    // The glyph stands at (100, 50) on the unturned page, 612 x 792.
    QTest::newRow("90") << 90 << QPointF(742, 100) << Floats { 0, -1, 1, 0 };
    QTest::newRow("180") << 180 << QPointF(512, 742) << Floats { -1, 0, 0, -1 };
    QTest::newRow("270") << 270 << QPointF(50, 512) << Floats { 0, 1, -1, 0 };
    QTest::newRow("-90 is 270") << -90 << QPointF(50, 512) << Floats { 0, 1, -1, 0 };
    QTest::newRow("not a multiple of 90") << 45 << QPointF(100, 50) << Floats { 1, 0, 0, 1 };
}

void tst_TextShowing::pageRotationTurnsRuns()
{
    QFETCH(int, rotation);
    QFETCH(QPointF, origin);
    QFETCH(Floats, matrix);
    // The same page without /Rotate supplies the box that the turned one is measured against.
    Import upright(onePage("BT /F1 12 Tf 100 742 Td (A) Tj ET"));
    Import turned(onePage("BT /F1 12 Tf 100 742 Td (A) Tj ET", "/Rotate " + QByteArray::number(rotation)));
    QCOMPARE(turned.runs.size(), 1);
    const PdfTextRun& run = turned.runs.first().run;
    QVERIFY(near(originsOf(run), Points { origin }));
    QVERIFY(near(Floats { run.matrix[0], run.matrix[1], run.matrix[2], run.matrix[3] }, matrix));
    // The box turns with the glyphs: its size is the upright box's, turned.
    const auto& b = upright.runs.first().run.boundingBox;
    const auto& t = run.boundingBox;
    // Quarter turns swap width and height, a half turn keeps them.
    const bool across = rotation == 90 || rotation == 270 || rotation == -90;
    QVERIFY(std::abs((t[2] - t[0]) - (across ? b[3] - b[1] : b[2] - b[0])) < 1e-3f);
    QVERIFY(std::abs((t[3] - t[1]) - (across ? b[2] - b[0] : b[3] - b[1])) < 1e-3f);
    QVERIFY(t[0] <= origin.x() && origin.x() <= t[2] && t[1] <= origin.y() && origin.y() <= t[3]);
}

void tst_TextShowing::runBoxes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Floats>("box");
    // No box in the program or the descriptor: 5 units beyond the first and last origins
    // left and right, 7 above and 8 below (5 and 2 or 3 more).
    QTest::newRow("font without a box") << QByteArray("BT /F5 12 Tf 100 700 Td (AB) Tj ET") << Floats { 95, 85, 111, 100 };
    // DejaVu's box from the program: -81 -462 1793 1232 per 1000, at 12.
    QTest::newRow("box of the program") << text("(AB) Tj") << Floats { 99.028f, 75.216f, 127.516f, 100.544f };
    // The baseline is again 92 from the top, but the font's descent now points up: 92 - 5.544 - 2
    // = 84.456 and 92 + 14.784 + 3 = 109.784. The margins of 2 above and 3 below belong to the
    // page's directions and do not flip with the text.
    QTest::newRow("upside down text hangs below its baseline")
        << QByteArray("1 0 0 -1 0 792 cm BT /F1 12 Tf 100 92 Td (AB) Tj ET")
        << Floats { 99.028f, 84.456f, 127.516f, 109.784f };
    // Both flips cancel, so the box must equal that of the plain row and not merely have its size.
    QTest::newRow("flipped twice, as upright") << QByteArray("1 0 0 -1 0 792 cm BT /F1 12 Tf 1 0 0 -1 100 92 Tm (AB) Tj ET")
                                               << Floats { 99.028f, 75.216f, 127.516f, 100.544f };
}

void tst_TextShowing::runBoxes()
{
    QFETCH(QByteArray, content);
    QFETCH(Floats, box);
    Import import(onePage(content));
    QCOMPARE(import.runs.size(), 1);
    const auto& b = import.runs.first().run.boundingBox;
    const Floats got { b[0], b[1], b[2], b[3] };
    QVERIFY2(near(got, box), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3])));
}

void tst_TextShowing::hugeMatricesStayBounded_data()
{
    QTest::addColumn<QByteArray>("content");
    // PDF numbers have no exponents: 10^30 and 10^38 written out.
    const QByteArray e30 = "1" + QByteArray(30, '0');
    // 10^38 still fits a float, whose largest value is about 3.4 x 10^38, but multiplying it by
    // the size 12 or by a second such matrix does not.
    const QByteArray e38 = "1" + QByteArray(38, '0');
    QTest::newRow("huge text matrix") << "BT /F1 12 Tf " + e30 + " 0 0 " + e30 + " " + e30 + " -" + e30 + " Tm (AB) Tj ET";
    QTest::newRow("huge CTM") << e38 + " 0 0 " + e38 + " 0 0 cm " + e38 + " 0 0 " + e38 + " 0 0 cm BT /F1 12 Tf (AB) Tj ET";
    QTest::newRow("huge size") << "BT /F1 " + e38 + " Tf 100 700 Td (AB) Tj ET";
}

// Whatever the file's numbers, what reaches the document is finite and bounded: the
// document turns boxes and positions into integers.
void tst_TextShowing::hugeMatricesStayBounded()
{
    QFETCH(QByteArray, content);
    Import import(onePage(content));
    // The text is kept with limited values instead of being dropped.
    QCOMPARE(import.runs.size(), 1);
    const PdfTextRun& run = import.runs.first().run;
    const double bound = ImportLimits::kMaxTextCoordinate;
    for (float v : run.boundingBox)
        QVERIFY2(std::isfinite(v) && std::abs(v) <= bound, qPrintable(QString::number(v)));
    for (const PdfTextGlyph& g : run.glyphs)
        QVERIFY(std::isfinite(g.x) && std::isfinite(g.y) && std::abs(g.x) <= bound && std::abs(g.y) <= bound);
    QVERIFY(run.fontSize >= 1 && run.fontSize <= ImportLimits::kMaxRunFontSize);
    for (int i = 0; i < 4; ++i)
        QVERIFY(std::isfinite(run.matrix[size_t(i)]));
}

void tst_TextShowing::fontFollowsTheGraphicsState()
{
    // Q restores the font with the size: "y" is F1's again, in its own run.
    Import import(onePage("BT /F1 12 Tf 100 700 Td q /F2 10 Tf (x) Tj Q (y) Tj ET"));
    QCOMPARE(import.texts(), QStringLiteral("x|y"));
    const int f1 = import.runs.at(1).run.fontIndex;
    QVERIFY(import.runs.at(0).run.fontIndex != f1);
    QCOMPARE(import.runs.at(1).run.fontSize, 12.0f);
    QCOMPARE(import.runs.at(0).run.fontSize, 10.0f);
    // A page that uses F1 alone shows that font records are numbered from 0.
    Import first(onePage("BT /F1 12 Tf (z) Tj ET"));
    QCOMPARE(first.runs.at(0).run.fontIndex, 0);
    QCOMPARE(import.builder.counts.fonts, 2);
}

void tst_TextShowing::fontSizeKeptWhenANameIsMissing()
{
    PdfErrorRecorder errors;
    // The failed selection is ignored as a whole: the size 20 is dropped with the unknown name,
    // and B is drawn with F1 at 12. It still ends the run of A.
    Import import(onePage("BT /F1 12 Tf 100 700 Td (A) Tj /F9 20 Tf (B) Tj ET"));
    QCOMPARE(import.texts(), QStringLiteral("A|B"));
    QCOMPARE(import.runs.at(1).run.fontSize, 12.0f);
    QCOMPARE(import.runs.at(1).run.fontIndex, import.runs.at(0).run.fontIndex);
    QVERIFY(errors.messages().filter(QStringLiteral("error load font")).isEmpty());
}

void tst_TextShowing::graphicsStateFont()
{
    // GS1 names its font by reference and GS2 holds the dictionary itself. Both forms must set
    // font and size together, just as Tf does.
    const QByteArray bytes = document({ { "BT /F1 12 Tf 100 700 Td (A) Tj /GS1 gs (B) Tj /GS2 gs (C) Tj ET", {} } },
                                      "/ExtGState << /GS1 << /Font [12 0 R 20] >> /GS2 << /Font [<< /Type /Font "
                                      "/Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
                                      "/FontDescriptor 15 0 R >> 8] >> >>");
    Import import(bytes);
    QCOMPARE(import.texts(), QStringLiteral("A|B|C"));
    QCOMPARE(import.runs.at(1).run.fontSize, 20.0f);
    QCOMPARE(import.runs.at(2).run.fontSize, 8.0f);
    // One record each for F1, object 12 and the direct dictionary.
    QCOMPARE(import.builder.counts.fonts, 3);
}

void tst_TextShowing::eachPageStartsWithoutAFont()
{
    // B comes before any Tf on the second page. If the font of the first page carried over, B
    // would appear as a run of its own.
    Import import(document({ { "BT /F1 12 Tf (A) Tj ET", {} }, { "BT (B) Tj /F1 12 Tf (C) Tj ET", {} } }));
    QCOMPARE(import.texts(), QStringLiteral("A|C"));
    QCOMPARE(import.runs.at(1).page, 1);
    // The selection ends with the page, but the loaded font does not: both pages share one record.
    QCOMPARE(import.builder.counts.fonts, 1);
}

// The fonts column counts records for the whole two-page document. Sharing goes by the font
// dictionary and not by the font program, so two dictionaries with one program make two records.
void tst_TextShowing::fontsLoadedOncePerDictionary_data()
{
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("fonts");
    QTest::newRow("one dictionary selected again and again")
        << QByteArray() << "BT /F1 12 Tf (A) Tj /F1 10 Tf (B) Tj ET" << 1;
    QTest::newRow("two dictionaries of one program") << QByteArray() << "BT /F1 12 Tf (A) Tj /F2 12 Tf (B) Tj ET" << 2;
    // Direct dictionaries have no object number to be recognised by, so only their contents can
    // show that they are equal. The second one differs by its /Encoding alone.
    const QByteArray direct = "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 15 0 R >>";
    const QByteArray other = "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
                             "/FontDescriptor 15 0 R >>";
    QTest::newRow("equal direct dictionaries share a record")
        << "/XFont << /D1 " + direct + " /D2 " + direct + " >>" << "BT /D1 12 Tf (A) Tj /D2 12 Tf (B) Tj ET" << 1;
    QTest::newRow("different direct dictionaries do not")
        << "/XFont << /D1 " + direct + " /D2 " + other + " >>" << "BT /D1 12 Tf (A) Tj /D2 12 Tf (B) Tj ET" << 2;
}

void tst_TextShowing::fontsLoadedOncePerDictionary()
{
    QFETCH(QByteArray, resources);
    QFETCH(QString, content);
    QFETCH(int, fonts);
    // Direct fonts go in a /Font dictionary of their own page.
    QByteArray bytes;
    if (resources.isEmpty()) {
        bytes = document({ { content.toLatin1(), {} }, { content.toLatin1(), {} } });
    } else {
        // Only the dictionary after the key is taken; it becomes the value of /Font on both pages
        // below.
        QByteArray fontEntries = resources.mid(resources.indexOf("<<"));
        PdfFixtureBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        // The two pages hold separate copies of the same font entries, so sharing has to work
        // across pages as well as between names.
        for (int page : { 3, 4 })
            b.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font " + fontEntries
                               + " >> /Contents 5 0 R >>");
        b.stream(5, QByteArray(), content.toLatin1());
        const QByteArray program = TestData::read("text/dejavu-ascii.ttf");
        // Number 15 must stay as it is, because the direct dictionaries in the table refer to it
        // as their descriptor.
        b.object(15, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 16 0 R >>");
        b.stream(16, QByteArray(), program);
        b.classicXRef("/Root 1 0 R");
        bytes = b.data();
    }
    Import import(bytes);
    // Two strings on each of two pages. Each is a run of its own because a Tf stands between them.
    QCOMPARE(import.runs.size(), 4);
    QCOMPARE(import.builder.counts.fonts, fonts);
}

void tst_TextShowing::unusableFontsReportedOnce_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Type 3") << QByteArray("F3");
    QTest::newRow("composite font with a refused program") << QByteArray("F4");
}

void tst_TextShowing::unusableFontsReportedOnce()
{
    QFETCH(QByteArray, name);
    PdfErrorRecorder errors;
    // The font is selected twice on each of two pages, so a failure that was not remembered would
    // be reported up to four times.
    const QByteArray content = "BT /" + name + " 12 Tf <0041> Tj /" + name + " 12 Tf <0041> Tj ET";
    Import import(document({ { content, {} }, { content, {} } }));
    QVERIFY(import.runs.isEmpty());
    QCOMPARE(import.builder.counts.fonts, 0);
    // Counts list entries equal to the whole message, not entries that merely contain it.
    QCOMPARE(errors.messages().count(QStringLiteral("error load font ") + QString::fromLatin1(name)), 1);
}

void tst_TextShowing::longRunsAreSplit()
{
    // Ten glyphs over the limit, spread over two strings that would otherwise join into one run.
    // The cut therefore comes from the glyph count and not from an operator.
    const int glyphs = ImportLimits::kMaxGlyphsPerRun + 10;
    Import import(onePage("BT /F1 1 Tf (" + QByteArray(glyphs / 2, 'A') + ") Tj (" + QByteArray(glyphs - glyphs / 2, 'B')
                          + ") Tj ET"));
    QCOMPARE(import.runs.size(), 2);
    // The sum shows that no glyph is lost or doubled at the cut.
    QCOMPARE(import.runs.at(0).run.glyphCount + import.runs.at(1).run.glyphCount, glyphs);
    QVERIFY(import.runs.at(0).run.glyphCount <= ImportLimits::kMaxGlyphsPerRun);
}

QTEST_MAIN(tst_TextShowing)
#include "tst_TextShowing.moc"
