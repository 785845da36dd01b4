// The colour operators, colour-space selection, extended graphics states and the line
// parameters: what the current graphics state holds after a page's content.

#include "GraphicsFixtures.h"
#include "PdfErrorRecorder.h"

#include <QtTest>

#include <vector>

namespace {

// Runs small page contents through the PDF importer and compares the graphics state they leave
// behind with expected literals. The operator and line-parameter tables hand bare bytes to a
// QPDFParser through interpret(), so those rows have no resources to look names up in. The
// colour-space and ExtGState tests need resources, so they wrap the content in a one-page file
// from GraphicsFixtures and read the state from the parser inside the Import. The last test
// imports two pages and examines the pen and brush that reached the builder, because what matters
// there is how the second page was drawn.
int interpret(QPDFParser& parser, const QByteArray& content)
{
    parser.SetContentBytes(content);
    // This scratch buffer ends with the call, so the state that the tests read afterwards must not
    // depend on it.
    std::vector<char> buffer(65536);
    return parser.InterpretContent(buffer.data(), int(buffer.size()));
}

// Passes the channels on unclamped, so that an out-of-range value such as 510 stays visible to the
// comparison. toColor() would cut it to 255.
QVector<int> rgbOf(const PdfColorState& c)
{
    return { c.red, c.green, c.blue };
}

QByteArray spaceOf(const PdfColorState& c)
{
    // Built from a plain char pointer, the byte array stops at the first NUL, so whatever follows
    // the name in its storage takes no part in the comparison.
    return QByteArray(c.spaceName.data());
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills a table, and the
// slot with the same stem then runs once for each row.
class tst_ImportColors : public QObject
{
    Q_OBJECT

private slots:
    void colorOperators_data();
    void colorOperators();
    void componentsKeptAndLimited();
    void colorSpaceResources_data();
    void colorSpaceResources();
    void missingColorSpaceDictionaryIsReported();
    void extGState_data();
    void extGState();
    void lineParameters_data();
    void lineParameters();
    void eachPageStartsInDeviceGray();
};

void tst_ImportColors::colorOperators_data()
{
    QTest::addColumn<QByteArray>("content");
    // Chooses which of the two colours the row checks: upper-case operators such as RG, K and SCN
    // set the stroke colour, their lower-case forms the fill colour.
    QTest::addColumn<bool>("stroke");
    QTest::addColumn<QByteArray>("space");
    QTest::addColumn<QVector<int>>("rgb");
    using V = QVector<int>;
    // 0.5 x 255 is 127.5; rounding instead of truncating would give 128 and fail here.
    QTest::newRow("g 0.5 truncates to 127") << QByteArray("0.5 g") << false << QByteArray("DeviceGray") << V { 127, 127, 127 };
    QTest::newRow("RG") << QByteArray("1 0 0 RG") << true << QByteArray("DeviceRGB") << V { 255, 0, 0 };
    QTest::newRow("k, no ink") << QByteArray("0 0 0 0 k") << false << QByteArray("DeviceCMYK") << V { 255, 255, 255 };
    // A plain complement of the inks would give 0, 255, 255. The expected 0, 172, 239 therefore
    // pins the importer's own CMYK conversion, as 35, 31, 32 does for full black.
    QTest::newRow("K, cyan") << QByteArray("1 0 0 0 K") << true << QByteArray("DeviceCMYK") << V { 0, 172, 239 };
    QTest::newRow("cs DeviceRGB then sc") << QByteArray("/DeviceRGB cs 0 0 1 sc") << false << QByteArray("DeviceRGB")
                                          << V { 0, 0, 255 };
    QTest::newRow("cs RGB abbreviated") << QByteArray("/RGB cs 0 0 1 sc") << false << QByteArray("DeviceRGB")
                                        << V { 0, 0, 255 };
    QTest::newRow("CS CalCMYK then SCN") << QByteArray("/CalCMYK CS 0 0 0 1 SCN") << true << QByteArray("DeviceCMYK")
                                         << V { 35, 31, 32 };
    // With a and b at 0 the colour is neutral, so all three channels must come out equal.
    QTest::newRow("cs Lab, L 50") << QByteArray("/Lab cs 50 0 0 sc") << false << QByteArray("Lab") << V { 109, 109, 109 };
    // cs alone changes the space name. The channels keep the red from rg until a later operator
    // supplies components.
    QTest::newRow("cs selects, the colour stays") << QByteArray("1 0 0 rg /DeviceCMYK cs") << false
                                                  << QByteArray("DeviceCMYK") << V { 255, 0, 0 };
    QTest::newRow("Pattern and a pattern name leave the colour")
        << QByteArray("0.2 0.4 0.6 rg /Pattern cs /P0 scn") << false << QByteArray("DeviceRGB") << V { 51, 102, 153 };
    // Pattern did not replace DeviceRGB as the current space, so the three numbers are read as
    // RGB: 0.5 x 255 truncates to 127 in each channel.
    QTest::newRow("numbers before a pattern name recompute in the previous space")
        << QByteArray("1 0 0 rg /Pattern cs 0.5 0.5 0.5 /P0 scn") << false << QByteArray("DeviceRGB")
        << V { 127, 127, 127 };
    // Only the first component is replaced: 0.9 gives 229 (229.5 truncated), while the stored 0.2
    // and 0.3 still give 51 and 76.
    QTest::newRow("sc keeps the components it is not given")
        << QByteArray("0.1 0.2 0.3 rg 0.9 sc") << false << QByteArray("DeviceRGB") << V { 229, 51, 76 };
    // 2 x 255 is 510. The limit is applied later, in toColor(), which componentsKeptAndLimited()
    // checks.
    QTest::newRow("values above 1 stay unclamped in the state")
        << QByteArray("2 g") << false << QByteArray("DeviceGray") << V { 510, 510, 510 };
    QTest::newRow("Q returns to the saved colour") << QByteArray("1 g q 0 g Q") << false << QByteArray("DeviceGray")
                                                   << V { 255, 255, 255 };
    QTest::newRow("sc before any cs works in DeviceGray") << QByteArray("0.5 sc") << false << QByteArray("DeviceGray")
                                                           << V { 127, 127, 127 };
}

void tst_ImportColors::colorOperators()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, stroke);
    QFETCH(QByteArray, space);
    QFETCH(QVector<int>, rgb);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), 0);
    // This is a reference into the parser, so the parser has to stay alive until the comparisons
    // are done.
    const PdfGraphicsState& state = parser.CurrentGraphicsState();
    const PdfColorState& color = stroke ? state.strokeColor : state.fillColor;
    QCOMPARE(spaceOf(color), space);
    QCOMPARE(rgbOf(color), rgb);
}

void tst_ImportColors::componentsKeptAndLimited()
{
    QPDFParser parser;
    // Builds the operands 1 to 40, more than the components array is expected to take.
    QByteArray forty;
    for (int i = 1; i <= 40; ++i)
        forty += QByteArray::number(i) + " ";
    QCOMPARE(interpret(parser, "/DeviceRGB cs " + forty + "sc"), 0);
    const PdfColorState& fill = parser.CurrentGraphicsState().fillColor;
    QCOMPARE(fill.components[0], 1.0f);
    // Operand 32 sits at index 31, so the array fills from the front and the surplus is dropped.
    // Had the last 32 operands been kept, index 0 would hold 9 instead of 1.
    QCOMPARE(fill.components[31], 32.0f);
    // The colour a brush is made of is clamped, not wrapped.
    QCOMPARE(interpret(parser, "2 g"), 0);
    // The state holds 510 here. Clamped, that is 255; wrapped to eight bits it would be 254, only
    // one step away from white.
    QCOMPARE(parser.CurrentGraphicsState().fillColor.toColor(), QColor(255, 255, 255));
}

void tst_ImportColors::colorSpaceResources_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("space");
    QTest::addColumn<QVector<int>>("rgb");
    using V = QVector<int>;
    // The profile stream holds just the word "profile", so /N is what decides the space: 4
    // components select DeviceCMYK.
    QTest::newRow("ICCBased N 4") << QByteArray("/Icc4 cs 1 0 0 0 sc") << QByteArray("DeviceCMYK") << V { 0, 172, 239 };
    // No device space has two components; the expected fallback is DeviceRGB, which then takes all
    // three operands.
    QTest::newRow("ICCBased N 2 is RGB") << QByteArray("/Icc2 cs 0 1 0 sc") << QByteArray("DeviceRGB") << V { 0, 255, 0 };
    // The palette has three bytes per entry, so index 1 starts at byte 3 and reads 00FF00, which
    // is green.
    QTest::newRow("Indexed: the index picks its entry")
        << QByteArray("/Pal cs 1 sc") << QByteArray("Indexed") << V { 0, 255, 0 };
    // hival is 2, so index 5 is limited to entry 2, 0000FF, instead of reading past the end of the
    // palette.
    QTest::newRow("Indexed: index 5 past hival takes the last")
        << QByteArray("/Pal cs 5 sc") << QByteArray("Indexed") << V { 0, 0, 255 };
    QTest::newRow("Indexed by reference") << QByteArray("/PalRef cs 0 sc") << QByteArray("Indexed") << V { 255, 0, 0 };
    QTest::newRow("a resource that is a device name") << QByteArray("/Named cs 0 0 0 1 sc") << QByteArray("DeviceCMYK")
                                                      << V { 35, 31, 32 };
    // The resources do define a /DeviceRGB, as a four-component ICC space. Looking it up would
    // turn the expected space into DeviceCMYK.
    QTest::newRow("a device name is never looked up")
        << QByteArray("/DeviceRGB cs 0 0 1 sc") << QByteArray("DeviceRGB") << V { 0, 0, 255 };
    // The tint 1 goes into the cyan component of DeviceCMYK, giving the same colour as 1 0 0 0.
    // The tint function is written as 0 0 R, so the row cannot depend on evaluating one.
    QTest::newRow("Separation tints its alternate's first component")
        << QByteArray("/Spot cs 1 sc") << QByteArray("DeviceCMYK") << V { 0, 172, 239 };
    QTest::newRow("a missing name leaves the space")
        << QByteArray("0.5 0.5 0.5 rg /Missing cs") << QByteArray("DeviceRGB") << V { 127, 127, 127 };
    // The space stays DeviceRGB, and 0.5 replaces only the first component of 0 0 1, which gives
    // 127, 0, 255.
    QTest::newRow("Pattern leaves the space") << QByteArray("0 0 1 rg /Pat cs 0.5 scn") << QByteArray("DeviceRGB")
                                              << V { 127, 0, 255 };
}

void tst_ImportColors::colorSpaceResources()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, space);
    QFETCH(QVector<int>, rgb);
    using namespace GraphicsFixtures;
    // All rows share this dictionary. Objects 40 to 42 that it refers to are the extra ones passed
    // to onePage() below, so the numbers must be changed together.
    const QByteArray resources = "<< /ColorSpace << /Icc4 [/ICCBased 40 0 R] /Icc2 [/ICCBased 41 0 R] "
                                 "/Pal [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] /PalRef 42 0 R "
                                 "/Named /DeviceCMYK /DeviceRGB [/ICCBased 40 0 R] "
                                 "/Spot [/Separation /Spot /DeviceCMYK 0 0 R] /Pat [/Pattern] >> >>";
    Import import(onePage(content, resources,
                          { stream(40, "/N 4", "profile"), stream(41, "/N 2", "profile"),
                            plain(42, "[/Indexed /DeviceRGB 0 <FF0000>]") }));
    QCOMPARE(import.result, 0);
    const PdfColorState& fill = import.parser.CurrentGraphicsState().fillColor;
    QCOMPARE(spaceOf(fill), space);
    QCOMPARE(rgbOf(fill), rgb);
}

void tst_ImportColors::missingColorSpaceDictionaryIsReported()
{
    // Created before the import so that it is in place when the message is raised.
    PdfErrorRecorder errors;
    GraphicsFixtures::Import import(GraphicsFixtures::onePage("0 0 1 rg /CS0 cs 0.5 sc"));
    // The missing dictionary is reported but does not stop the page: the import still succeeds and
    // the space set by rg stays.
    QCOMPARE(import.result, 0);
    QVERIFY(errors.contains("No ColorSpace in this page"));
    QCOMPARE(spaceOf(import.parser.CurrentGraphicsState().fillColor), QByteArray("DeviceRGB"));
}

void tst_ImportColors::extGState_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<float>("fillAlpha");
    QTest::addColumn<float>("strokeAlpha");
    QTest::addColumn<float>("lineWidth");
    QTest::addColumn<QVector<double>>("dash");
    QTest::addColumn<float>("phase");
    QTest::addColumn<QVector<float>>("capJoinMiter");
    using D = QVector<double>;
    using F = QVector<float>;
    // Cap, join and miter limit in the order in which extGState() assembles them; these are PDF's
    // initial values.
    const F defaults { 0, 0, 10 };
    // The two alphas differ so that swapping fill (ca) and stroke (CA) would fail.
    QTest::newRow("ca and CA") << QByteArray("<< /ca 0.5 /CA 0.25 >>") << 0.5f << 0.25f << 1.0f << D {} << 0.0f << defaults;
    QTest::newRow("values by reference are resolved")
        << QByteArray("<< /ca 40 0 R /LW 41 0 R >>") << 0.5f << 1.0f << 3.0f << D {} << 0.0f << defaults;
    // The string is neither parsed as 3 nor skipped, which would leave the default width 1.
    QTest::newRow("a value of the wrong kind reads 0") << QByteArray("<< /LW (3) >>") << 1.0f << 1.0f << 0.0f << D {}
                                                       << 0.0f << defaults;
    QTest::newRow("D sets the dash") << QByteArray("<< /D [[3 2] 1] >>") << 1.0f << 1.0f << 1.0f << D { 3, 2 } << 1.0f
                                     << defaults;
    // /D must hold the dash array as its first item. Here that item is the number 3, so the whole
    // entry is passed over.
    QTest::newRow("D not nested is ignored") << QByteArray("<< /D [3 2] >>") << 1.0f << 1.0f << 1.0f << D {} << 0.0f
                                             << defaults;
    QTest::newRow("LC LJ ML") << QByteArray("<< /LC 1 /LJ 2 /ML 4 >>") << 1.0f << 1.0f << 1.0f << D {} << 0.0f
                              << F { 1, 2, 4 };
    QTest::newRow("a state by reference") << QByteArray("42 0 R") << 0.75f << 1.0f << 1.0f << D {} << 0.0f << defaults;
}

void tst_ImportColors::extGState()
{
    QFETCH(QByteArray, state);
    QFETCH(float, fillAlpha);
    QFETCH(float, strokeAlpha);
    QFETCH(float, lineWidth);
    QFETCH(QVector<double>, dash);
    QFETCH(float, phase);
    QFETCH(QVector<float>, capJoinMiter);
    using namespace GraphicsFixtures;
    // The row's text becomes the value of /GS0, so it can be a dictionary or a reference. The
    // unknown /Missing that follows must neither fail the import nor undo what /GS0 set.
    Import import(onePage("/GS0 gs /Missing gs", "<< /ExtGState << /GS0 " + state + " >> >>",
                          { plain(40, "0.5"), plain(41, "3"), plain(42, "<< /ca 0.75 >>") }));
    QCOMPARE(import.result, 0);
    const PdfGraphicsState& s = import.parser.CurrentGraphicsState();
    QCOMPARE(s.fillColor.alpha, fillAlpha);
    QCOMPARE(s.strokeColor.alpha, strokeAlpha);
    QCOMPARE(s.lineWidth, lineWidth);
    QCOMPARE(QVector<double>(s.dashArray.cbegin(), s.dashArray.cend()), dash);
    // The count is stored beside the array and has to agree with its length.
    QCOMPARE(s.dashCount, dash.size());
    QCOMPARE(s.dashPhase, phase);
    QCOMPARE((QVector<float> { s.lineCap, s.lineJoin, s.miterLimit }), capJoinMiter);
}

void tst_ImportColors::lineParameters_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<float>("lineWidth");
    QTest::addColumn<QVector<double>>("dash");
    QTest::addColumn<float>("phase");
    using D = QVector<double>;
    QTest::newRow("w") << QByteArray("2.5 w") << 2.5f << D {} << 0.0f;
    QTest::newRow("w without an operand is 0") << QByteArray("w") << 0.0f << D {} << 0.0f;
    QTest::newRow("d sets the dash") << QByteArray("[3 2] 1 d") << 1.0f << D { 3, 2 } << 1.0f;
    // The first d sets a dash so that the row proves the empty array clears it, and the phase with
    // it.
    QTest::newRow("d with an empty array is solid") << QByteArray("[3 2] 1 d [] 0 d") << 1.0f << D {} << 0.0f;
    // Only numbers at the array's top level count: the 9 in the nested array and the 7 in the
    // dictionary are skipped, leaving 4 and 1.
    QTest::newRow("d keeps the array's own numbers")
        << QByteArray("[4 [9] 1 << /A 7 >>] 0 d") << 1.0f << D { 4, 1 } << 0.0f;
    QTest::newRow("inside a text object the array is TJ's: d does nothing")
        << QByteArray("[3 2] 1 d BT [1 2] 0 d ET") << 1.0f << D { 3, 2 } << 1.0f;
    // The array is dropped when w runs, so the later d finds none and the line stays solid.
    QTest::newRow("an array before another operator is not d's")
        << QByteArray("[3 2] 5 w 0 d") << 5.0f << D {} << 0.0f;
}

void tst_ImportColors::lineParameters()
{
    QFETCH(QByteArray, content);
    QFETCH(float, lineWidth);
    QFETCH(QVector<double>, dash);
    QFETCH(float, phase);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), 0);
    const PdfGraphicsState& s = parser.CurrentGraphicsState();
    QCOMPARE(s.lineWidth, lineWidth);
    QCOMPARE(QVector<double>(s.dashArray.cbegin(), s.dashArray.cend()), dash);
    QCOMPARE(s.dashPhase, phase);
}

void tst_ImportColors::eachPageStartsInDeviceGray()
{
    // The first page leaves CMYK, a cap, a join and a dash behind; the second starts over.
    using namespace GraphicsFixtures;
    // 0.5 sc names no space on purpose: it gives grey 127 only if the CMYK space of the first page
    // is gone. B both fills and strokes, so one path carries the brush and the pen.
    Import import(file({ Page { "/DeviceCMYK cs 1 J 2 j [2 2] 0 d 0 0 10 10 re S" },
                         Page { "0.5 sc 0 0 10 10 re B" } }));
    QCOMPARE(import.result, 0);
    // Each page draws one path, so index 1 belongs to the second page.
    QCOMPARE(import.builder.paths.size(), 2);
    const auto& second = import.builder.paths[1];
    QCOMPARE(second.brush.color(), QColor(127, 127, 127));
    QCOMPARE(second.pen.capStyle(), Qt::FlatCap);
    QCOMPARE(second.pen.joinStyle(), Qt::SvgMiterJoin);
    QCOMPARE(second.pen.style(), Qt::SolidLine);
    QCOMPARE(second.pen.color(), QColor(0, 0, 0));
}

// The .moc include must follow, because a class with Q_OBJECT is defined in this source file and
// its meta-object code has to be compiled with it.
QTEST_MAIN(tst_ImportColors)
#include "tst_ImportColors.moc"
