// PDF functions as tint transforms use them: the four kinds with their defaults, domain
// and range clipping, the PostScript calculator's operators, and what a damaged or
// hostile function comes to (no function, or no result for one input).

#include "PdfFixtureBuilder.h"
#include "PdfFunction.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfPostScriptCalculator.h"

#include <QtTest>

#include <cmath>

namespace {

using Numbers = QVector<double>;

// Object 3 is the function: the body given, a dictionary of the entries given, or a
// stream of them when data is given. Objects 4 to 6 are functions to stitch or put in an
// array: x, 1 - x and 2x (clipped to 0..1); 7 is x to (x, x); 8 an array naming 3.
QByteArray objectFile(const QByteArray& body, const QByteArray& data = QByteArray(), bool stream = false)
{
    // The catalog and the empty page tree make this a complete PDF. No page refers to the
    // functions; the tests fetch them by object number.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    if (stream)
        b.stream(3, body, data);
    else
        b.object(3, body);
    // C0 and C1 are left out, so the defaults 0 and 1 apply and x comes back unchanged.
    b.object(4, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    b.object(5, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    // C1 doubles the input and Range caps the result: 0.3 gives 0.6, while 0.8 gives 1.6 and then
    // 1.
    b.object(6, "<< /FunctionType 2 /Domain [0 1] /Range [0 1] /C1 [2] /N 1 >>");
    b.object(7, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1 1] /N 1 >>");
    // Reading 8 instead of 3 shows whether a failure in the function reaches an array that holds
    // it.
    b.object(8, "[3 0 R]");
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

// The entries of a stream are handed on bare, while those of a plain object get their dictionary
// brackets here. A caller that goes to objectFile() directly, as the array rows do, supplies the
// whole body itself.
QByteArray functionFile(const QByteArray& entries, const QByteArray& data = QByteArray(), bool stream = false)
{
    return objectFile(stream ? entries : "<< " + entries + " >>", data, stream);
}

// The holder is gone when this returns, so the function handed back has to work without the object
// it was read from. The reader outlives the result in the tests below.
PdfFunction readFunction(PdfParser& reader, int object = 3)
{
    PdfObjectHolder value(reader.GetObject(object));
    return PdfFunction::Read(&reader, value.get());
}

// The tolerance is absolute: rounding such as 0.30000000000000004 for 0.3 passes, while a result
// one 8-bit step off (about 0.0039) does not.
bool near(const Numbers& a, const Numbers& b)
{
    // The loop indexes b by the length of a, so unequal sizes have to leave here.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6)
            return false;
    return true;
}

// Spells out the numbers a run produced, for the message of a failed comparison.
QString text(const Numbers& n)
{
    QStringList parts;
    for (double v : n)
        parts << QString::number(v);
    return parts.join(' ');
}

} // namespace

// QtTest pairs the slots by name: it calls the one ending in _data to fill a table, then runs its
// partner once for each row. A new pair needs both declarations here, and the names have to match.
class tst_PdfFunction : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void postScriptOperators_data();
    void postScriptOperators();
    void unreadableFunctions_data();
    void unreadableFunctions();
    void failingRuns_data();
    void failingRuns();
};

// A row is a whole PDF file, the inputs and the expected outputs. The length of "in" is the number
// of inputs passed, and the length of "out" is the number of outputs the function must report.
void tst_PdfFunction::evaluate_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Numbers>("in");
    QTest::addColumn<Numbers>("out");
    // Four pairs in Range mean four outputs. A calculator function has nothing else that states
    // how many values it returns.
    const QByteArray cmyk = "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]";
    // Exponential: C0 + x^N (C1 - C0).
    QTest::newRow("exponential, the defaults C0 [0] and C1 [1]")
        << functionFile("/FunctionType 2 /Domain [0 1] /N 1") << Numbers { 0.25 } << Numbers { 0.25 };
    // Each output has its own C0 and C1 but shares x: 0.5 times 1, 0.5, 0 and 0.2.
    QTest::newRow("exponential to CMYK") << functionFile("/FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0.5 0 0.2] /N 1")
                                         << Numbers { 0.5 } << Numbers { 0.5, 0.25, 0, 0.1 };
    // 0.5 squared is 0.25, and 0.1 + 0.25 * (0.9 - 0.1) is 0.3.
    QTest::newRow("exponential, N 2") << functionFile("/FunctionType 2 /Domain [0 1] /C0 [0.1] /C1 [0.9] /N 2")
                                      << Numbers { 0.5 } << Numbers { 0.3 };
    // The clipping comes before the formula: 3 becomes 1, and 1 gives 1.
    QTest::newRow("input clipped to the domain") << functionFile("/FunctionType 2 /Domain [0 1] /N 1") << Numbers { 3 }
                                                 << Numbers { 1 };
    QTest::newRow("output clipped to the range")
        << functionFile("/FunctionType 2 /Domain [0 1] /Range [0 0.5] /N 1") << Numbers { 0.8 } << Numbers { 0.5 };
    // Stitching: [0, 0.5) to x through encode [0 1], [0.5, 1] to 1 - x through [0 1].
    const QByteArray stitch = "/FunctionType 3 /Domain [0 1] /Functions [4 0 R 5 0 R] /Bounds [0.5] /Encode [0 1 0 1]";
    // 0.25 is halfway through [0, 0.5), so Encode turns it into 0.5 before object 4 sees it.
    QTest::newRow("stitching, first piece") << functionFile(stitch) << Numbers { 0.25 } << Numbers { 0.5 };
    QTest::newRow("stitching, a bound starts the next piece") << functionFile(stitch) << Numbers { 0.5 } << Numbers { 1 };
    // 0.75 is halfway through [0.5, 1] and is encoded to 0.5; object 5 makes that 1 - 0.5.
    QTest::newRow("stitching, second piece") << functionFile(stitch) << Numbers { 0.75 } << Numbers { 0.5 };
    // With no bounds the single piece spans the whole domain. Encode [1 0] runs backwards, so 0.2
    // reaches object 4 as 0.8.
    QTest::newRow("stitching, encode reversed")
        << functionFile("/FunctionType 3 /Domain [0 1] /Functions [4 0 R] /Bounds [] /Encode [1 0]") << Numbers { 0.2 }
        << Numbers { 0.8 };
    // Each function in the array gets the same input and adds one output, in array order: x, 1 - x
    // and 2x of 0.3.
    QTest::newRow("an array of one-output functions")
        << objectFile("[4 0 R 5 0 R 6 0 R]") << Numbers { 0.3 }
        << Numbers { 0.3, 0.7, 0.6 };
    // Sampled: three 8-bit samples over the domain, linear between them.
    const QByteArray sampled = "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8";
    // The samples are 0, 128 and 255, which come to 0, 128/255 and 1 over Range. The domain 0..1
    // is spread over the sample positions 0..2, so an input of 0.5 falls on the middle one.
    const QByteArray ramp = QByteArray::fromHex("0080ff");
    QTest::newRow("sampled, on a sample") << functionFile(sampled, ramp, true) << Numbers { 0.5 }
                                          << Numbers { 128 / 255.0 };
    // 0.75 is position 1.5, so the result is the mean of samples 1 and 2.
    QTest::newRow("sampled, between samples") << functionFile(sampled, ramp, true) << Numbers { 0.75 }
                                              << Numbers { (128 + 255) / 2.0 / 255.0 };
    // Position 2 has no neighbour above it, so interpolation must not reach for a fourth sample.
    QTest::newRow("sampled, the last sample") << functionFile(sampled, ramp, true) << Numbers { 1 } << Numbers { 1 };
    // Decode [1 0] turns the output scale round: sample 0 comes out as 1.
    QTest::newRow("sampled, Decode") << functionFile(sampled + " /Decode [1 0]", ramp, true) << Numbers { 0 }
                                     << Numbers { 1 };
    // Encode [2 0] sends input 0 to position 2, the sample ff. Without it the same input would
    // read sample 0 and give 0.
    QTest::newRow("sampled, Encode picks the samples")
        << functionFile(sampled + " /Encode [2 0]", ramp, true) << Numbers { 0 } << Numbers { 1 };
    // Two inputs on a 2 x 2 grid (the first input varies fastest): bilinear.
    QTest::newRow("sampled, two inputs")
        << functionFile("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8",
                        QByteArray::fromHex("00ff00ff"), true)
        << Numbers { 0.25, 0.9 } << Numbers { 0.25 };
    // 12 bits a sample, packed across bytes: 0x000, 0xfff.
    QTest::newRow("sampled, 12 bits") << functionFile("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 12",
                                                      QByteArray::fromHex("000fff"), true)
                                      << Numbers { 1 } << Numbers { 1 };
    // The outputs of one sample lie next to each other: the half bytes are 0, f for the first
    // sample and f, 0 for the second. Input 1 picks the second, hence 1 and 0.
    QTest::newRow("sampled, 4 bits, two outputs")
        << functionFile("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /Size [2] /BitsPerSample 4",
                        QByteArray::fromHex("0ff0"), true)
        << Numbers { 1 } << Numbers { 1, 0 };
    // PostScript: a spot colour as ReportLab writes it, t to (0.91 t, 0.43 t, 0, 0).
    QTest::newRow("calculator, a spot colour")
        << functionFile(cmyk, "{dup 0.91 mul exch dup 0.43 mul exch 0.0 exch pop 0.0}", true) << Numbers { 1 }
        << Numbers { 0.91, 0.43, 0, 0 };
    // Each "0.0 exch" slips a zero under the input, so after three of them the stack is 0 0 0 t,
    // with black on top as the last output.
    QTest::newRow("calculator, black ink") << functionFile(cmyk, "{0.0 exch 0.0 exch 0.0 exch 1.0 mul}", true)
                                           << Numbers { 0.5 } << Numbers { 0, 0, 0, 0.5 };
    // 0.5 * 3 is 1.5, which Range cuts to 1.
    QTest::newRow("calculator, outputs clipped to the range")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 3 mul }", true) << Numbers { 0.5 }
        << Numbers { 1 };
    // The first input is pushed first and so lies deepest; exch on 0.2 0.7 leaves 0.7 0.2.
    QTest::newRow("calculator, two inputs in order")
        << functionFile("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1]", "{ exch }", true) << Numbers { 0.2, 0.7 }
        << Numbers { 0.7, 0.2 };
}

void tst_PdfFunction::evaluate()
{
    QFETCH(QByteArray, file);
    QFETCH(Numbers, in);
    QFETCH(Numbers, out);
    PdfParser reader(file);
    QVERIFY(reader.IsLoaded());
    const PdfFunction f = readFunction(reader);
    QVERIFY(f.IsValid());
    // This has to hold before Evaluate() runs: the buffer is sized by the row's expectation, and
    // Evaluate() gets a bare pointer with no capacity to check against.
    QCOMPARE(f.Outputs(), out.size());
    Numbers got(out.size());
    QVERIFY(f.Evaluate(in.constData(), in.size(), got.data()));
    QVERIFY2(near(got, out), qPrintable(text(got)));
}

// These programs go straight to the calculator, without a PDF around them, so no Domain or Range
// clips the numbers. The input is on the stack before the program starts; programs that work on
// literals drop it with a leading pop. Expected values are listed from the bottom of the stack up.
void tst_PdfFunction::postScriptOperators_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<Numbers>("in");
    QTest::addColumn<Numbers>("out");
    // (1 + 2) * 3 - 4 is 5, and half of that is 2.5.
    QTest::newRow("add sub mul div") << QByteArray("{ 2 add 3 mul 4 sub 2 div }") << Numbers { 1 } << Numbers { 2.5 };
    // Division truncates towards zero: -7 / 2 is -3, and -1 is what is left, as -3 * 2 - 1 = -7.
    // Rounding down would give -4 and 1.
    QTest::newRow("idiv and mod keep the dividend's sign") << QByteArray("{ pop -7 2 idiv -7 2 mod }") << Numbers { 0 }
                                                           << Numbers { -3, -1 };
    QTest::newRow("neg abs") << QByteArray("{ neg dup abs }") << Numbers { 2 } << Numbers { -2, 2 };
    // A half goes up, not away from zero, so -2.5 rounds to -2. std::round would give -3.
    QTest::newRow("round halves up, floor, ceiling, truncate")
        << QByteArray("{ pop -2.5 round -2.5 floor -2.5 ceiling -2.5 truncate }") << Numbers { 0 }
        << Numbers { -2, -3, -2, -2 };
    // The base lies under the exponent, so "2 10 exp" is 2 to the power of 10. ln is the natural
    // logarithm and log the one to base 10.
    QTest::newRow("sqrt exp ln log") << QByteArray("{ pop 16 sqrt 2 10 exp 1 ln 1000 log }") << Numbers { 0 }
                                     << Numbers { 4, 1024, 0, 3 };
    // atan takes numerator and denominator separately, because their signs choose the quadrant: 1
    // over -1 is 135 degrees, where the arctangent of the quotient alone would be -45.
    QTest::newRow("sin cos atan in degrees") << QByteArray("{ pop 30 sin 60 cos 1 -1 atan }") << Numbers { 0 }
                                             << Numbers { 0.5, 0.5, 135 };
    QTest::newRow("cvi truncates, cvr") << QByteArray("{ pop 2.7 cvi -2.7 cvi 3 cvr }") << Numbers { 0 }
                                        << Numbers { 2, -2, 3 };
    // gt uses up the copy made by dup. The original stays below, to be replaced by the block or,
    // in the next row, returned as it is.
    QTest::newRow("if taken") << QByteArray("{ dup 0.5 gt { pop 1 } if }") << Numbers { 0.7 } << Numbers { 1 };
    QTest::newRow("if not taken") << QByteArray("{ dup 0.5 gt { pop 1 } if }") << Numbers { 0.3 } << Numbers { 0.3 };
    QTest::newRow("ifelse, either branch")
        << QByteArray("{ 0.5 lt { 10 } { 20 } ifelse }") << Numbers { 0.2 } << Numbers { 10 };
    QTest::newRow("ifelse, the other branch")
        << QByteArray("{ 0.5 lt { 10 } { 20 } ifelse }") << Numbers { 0.8 } << Numbers { 20 };
    // 0.3 is below 0.5 but not below 0.25, hence 2. The inner lt consumes the remaining copy of
    // the input; the other outer branch has to pop it to leave just as many values.
    QTest::newRow("nested conditionals")
        << QByteArray("{ dup 0.5 lt { 0.25 lt { 1 } { 2 } ifelse } { pop 3 } ifelse }") << Numbers { 0.3 }
        << Numbers { 2 };
    // An integer and a real of equal value compare equal. Step by step: true and true is true,
    // true or false is true, true xor true is false, and not makes it true.
    QTest::newRow("eq ne ge le on numbers, and or xor not on booleans")
        << QByteArray("{ pop 1 1.0 eq 1 2 ne and 2 2 ge 3 2 le or xor not { 1 } { 0 } ifelse }") << Numbers { 0 }
        << Numbers { 1 };
    // The same operator names work bit by bit on integers: 1100 and 1010 give 1000, 1110 and 0110.
    // A positive shift goes left, a negative one right, so 32 by -2 is 8.
    QTest::newRow("and or xor not bitshift on integers")
        << QByteArray("{ pop 12 10 and 12 10 or 12 10 xor 0 not 1 4 bitshift 32 -2 bitshift }") << Numbers { 0 }
        << Numbers { 8, 14, 6, -1, 16, 8 };
    QTest::newRow("true false") << QByteArray("{ pop true { 1 } { 0 } ifelse false { 1 } { 0 } ifelse }")
                                << Numbers { 0 } << Numbers { 1, 0 };
    // copy duplicates the top two values, giving 1 2 1 2. index counts from 0 at the top, so 3
    // reaches the lowest 1.
    QTest::newRow("copy index") << QByteArray("{ pop 1 2 2 copy 3 index }") << Numbers { 0 } << Numbers { 1, 2, 1, 2, 1 };
    // A positive count moves the top value to the bottom of the group of three; the negative one
    // in the next row moves the bottom value to the top.
    QTest::newRow("roll up") << QByteArray("{ pop 1 2 3 3 1 roll }") << Numbers { 0 } << Numbers { 3, 1, 2 };
    QTest::newRow("roll down") << QByteArray("{ pop 1 2 3 3 -1 roll }") << Numbers { 0 } << Numbers { 2, 3, 1 };
    // The comment has to end at the line break: read as program text, "scale" would be an unknown
    // operator, and a comment running on would swallow the multiplication.
    QTest::newRow("comments and line breaks") << QByteArray("{ % scale\n 2 mul\r\n}") << Numbers { 3 } << Numbers { 6 };
}

void tst_PdfFunction::postScriptOperators()
{
    QFETCH(QByteArray, program);
    QFETCH(Numbers, in);
    QFETCH(Numbers, out);
    PdfPostScriptCalculator calculator;
    QVERIFY(calculator.Compile(program));
    Numbers got(out.size());
    QVERIFY(calculator.Run(in.constData(), in.size(), got.data(), got.size()));
    QVERIFY2(near(got, out), qPrintable(text(got)));
}

// The files themselves must load; the fault sits in object 3. A row also needs an object 8 naming
// object 3, because the test reads both.
void tst_PdfFunction::unreadableFunctions_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("no FunctionType") << functionFile("/Domain [0 1] /N 1");
    QTest::newRow("an unknown type") << functionFile("/FunctionType 5 /Domain [0 1]");
    QTest::newRow("no Domain") << functionFile("/FunctionType 2 /N 1");
    // Domain is read in pairs, and the third number has no partner.
    QTest::newRow("an odd Domain") << functionFile("/FunctionType 2 /Domain [0 1 0] /N 1");
    QTest::newRow("exponential without N") << functionFile("/FunctionType 2 /Domain [0 1]");
    QTest::newRow("exponential, C0 and C1 of other sizes") << functionFile("/FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1] /N 1");
    QTest::newRow("sampled, not a stream") << functionFile("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8");
    // Three samples of one byte are declared, but the stream holds two bytes.
    QTest::newRow("sampled, samples missing")
        << functionFile("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8", "ab", true);
    // Two samples of 3 bits would fit in the two bytes, so it is the width that is refused, not
    // the length of the data.
    QTest::newRow("sampled, 3 bits a sample")
        << functionFile("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 3", "ab", true);
    // A grid of 2^40 points is refused before anything is allocated.
    QTest::newRow("sampled, a huge grid")
        << functionFile("/FunctionType 0 /Domain [0 1 0 1 0 1 0 1] /Range [0 1] /Size [1024 1024 1024 1024] "
                        "/BitsPerSample 8",
                        "ab", true);
    // Each piece alone is within the samples one function may hold, the two together not.
    {
        // This row builds its own file because it needs an object 9. The same 600000 samples are
        // named twice and count twice, 1200000 in all. If the limit on samples changes, the size
        // here has to stay below it while its double stays above.
        PdfFixtureBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.object(3, "<< /FunctionType 3 /Domain [0 1] /Functions [9 0 R 9 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>");
        b.object(8, "[3 0 R]");
        b.stream(9, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [600000] /BitsPerSample 8",
                 QByteArray(600000, 'x'));
        b.classicXRef("/Root 1 0 R");
        QTest::newRow("sampled pieces beyond the samples one function holds") << b.data();
    }
    // Two functions need exactly one bound between them.
    QTest::newRow("stitching, bounds that do not fit the functions")
        << functionFile("/FunctionType 3 /Domain [0 1] /Functions [4 0 R 5 0 R] /Bounds [] /Encode [0 1 0 1]");
    // Object 4 has one output and object 7 has two, so the number of outputs would depend on the
    // input.
    QTest::newRow("stitching, functions of different outputs")
        << functionFile("/FunctionType 3 /Domain [0 1] /Functions [4 0 R 7 0 R] /Bounds [0.5] /Encode [0 1 0 1]");
    QTest::newRow("stitching itself") << functionFile("/FunctionType 3 /Domain [0 1] /Functions [3 0 R] /Encode [0 1]");
    // Reading the element leads back to the array itself, so Read() has to stop descending and
    // fail instead of recursing without end.
    QTest::newRow("an array naming itself") << objectFile("[3 0 R]");
    QTest::newRow("an array of a two-output function") << objectFile("[7 0 R]");
    QTest::newRow("calculator without Range") << functionFile("/FunctionType 4 /Domain [0 1]", "{ }", true);
    QTest::newRow("calculator, unbalanced") << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 add", true);
    // moveto is a PostScript operator, but not one of the calculator's.
    QTest::newRow("calculator, an unknown operator")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 moveto }", true);
    QTest::newRow("calculator, a block without if")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ { 1 } 2 }", true);
    QTest::newRow("calculator, ifelse with one block")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ true { 1 } ifelse }", true);
    QTest::newRow("calculator, text after the program")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 } 2", true);
    // The braces balance and each block has its condition and its if, so the depth alone is the
    // reason to refuse it.
    QTest::newRow("calculator, blocks nested 100 deep")
        << functionFile("/FunctionType 4 /Domain [0 1] /Range [0 1]",
                        "{ " + QByteArray("true { ").repeated(100) + QByteArray("} if ").repeated(100) + "}", true);
}

void tst_PdfFunction::unreadableFunctions()
{
    QFETCH(QByteArray, file);
    PdfParser reader(file);
    QVERIFY(reader.IsLoaded());
    // The load check above keeps a broken file from passing for a refused function.
    QVERIFY(!readFunction(reader).IsValid());
    // An array holding the function fails with it.
    QVERIFY(!readFunction(reader, 8).IsValid());
}

// These programs are well formed and must compile; they fail while running, on the input 0.5.
void tst_PdfFunction::failingRuns_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("outputs");
    QTest::newRow("too few values left") << QByteArray("{ pop }") << 1;
    QTest::newRow("pop of an empty stack") << QByteArray("{ pop pop }") << 1;
    QTest::newRow("division by 0") << QByteArray("{ 0 div }") << 1;
    // The input 0.5 is a real, and idiv takes integers only.
    QTest::newRow("idiv of a real") << QByteArray("{ 2 idiv }") << 1;
    // -0.5 - 1 is -1.5, which has no real root.
    QTest::newRow("square root of a negative") << QByteArray("{ neg 1 sub sqrt }") << 1;
    QTest::newRow("logarithm of 0") << QByteArray("{ pop 0 ln }") << 1;
    QTest::newRow("if without a boolean") << QByteArray("{ 1 { 2 } if }") << 1;
    QTest::newRow("add of a boolean") << QByteArray("{ true add }") << 1;
    QTest::newRow("a boolean as the result") << QByteArray("{ pop true }") << 1;
    // 120 copies and the input itself would need room for 121 values.
    QTest::newRow("the stack overflows") << "{ " + QByteArray("dup ").repeated(120) + "}" << 1;
    QTest::newRow("roll past the stack") << QByteArray("{ 5 1 roll }") << 1;
    QTest::newRow("index past the stack") << QByteArray("{ 3 index }") << 1;
}

void tst_PdfFunction::failingRuns()
{
    QFETCH(QByteArray, program);
    QFETCH(int, outputs);
    PdfPostScriptCalculator calculator;
    QVERIFY(calculator.Compile(program));
    const double in = 0.5;
    // The buffer has room for four results; a row asking for more outputs needs a larger one.
    double out[4];
    QVERIFY(!calculator.Run(&in, 1, out, outputs));
}

// The tests need no application object. The moc output is included at the end because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_PdfFunction)
#include "tst_PdfFunction.moc"
