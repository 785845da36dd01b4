// The interpreter over content bytes alone (no file, no document): the result, the
// graphics-state stack, the operand registers and the text matrix it leaves.

#include "PdfErrorRecorder.h"
#include "QPDFParser.h"

#include <QtTest>

#include <clocale>
#include <vector>

// Runs content-stream bytes through a QPDFParser and checks the result code together with the
// state the parser is left in. Most tests are tables: a _data function adds rows, and the function
// of the same name runs once per row with a fresh parser, calls interpret() and reads the parser's
// accessors. A result of 0 means the content was read to its end, -1 that it was cut short; after
// -1 the state is still checked, because what ran before the cut has to stay. The metatype
// declaration lets a PdfMatrix be a column of such a table.
Q_DECLARE_METATYPE(PdfMatrix)

namespace {

// The read buffer is gone when this returns, so the operands that the tests read afterwards must
// not point into it.
int interpret(QPDFParser& parser, const QByteArray& content)
{
    parser.SetContentBytes(content);
    // The buffer size bounds the longest string an operand can hold: the 70000-byte strings below
    // are larger than these 65536 bytes, the 300-byte one is not.
    std::vector<char> buffer(65536);
    return parser.InterpretContent(buffer.data(), int(buffer.size()));
}

// Both ends are included. The space after the last number keeps joined pieces apart: numbers(1, 6)
// + numbers(7, 70) + "cm" ends in "70 cm", not "70cm".
QByteArray numbers(int from, int to)
{
    QByteArray text;
    for (int i = from; i <= to; ++i)
        text += QByteArray::number(i) + ' ';
    return text;
}

bool nearlyEqual(const PdfMatrix& a, const PdfMatrix& b)
{
    // The tolerance is absolute and applies to each element, which suits the small values used
    // here; an element of 0 needs no special case.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f)
            return false;
    return true;
}

} // namespace

class tst_ContentInterpreter : public QObject
{
    Q_OBJECT

private slots:
    void graphicsStateStack_data();
    void graphicsStateStack();
    void operandsReachOperators_data();
    void operandsReachOperators();
    void registersKeepWhatTheyHold_data();
    void registersKeepWhatTheyHold();
    void tjArrays_data();
    void tjArrays();
    void inlineImagesAreSteppedOver_data();
    void inlineImagesAreSteppedOver();
    void deepNestingEndsThePage_data();
    void deepNestingEndsThePage();
    void resetStartsEachPageClean();
    void stopRequestEndsInterpretation();
    void numbersIgnoreTheLocale();
};

void tst_ContentInterpreter::graphicsStateStack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("index");
    QTest::addColumn<PdfMatrix>("ctm");
    const PdfMatrix identity = kIdentityMatrix;
    // Q on the bottom state is ignored and is no error: the index goes 1, 2, 1, 0 and stays 0.
    QTest::newRow("unbalanced Q") << QByteArray("q q Q Q Q") << 0 << 0 << identity;
    // 63 of the 70 q fill the states 1 to 63; the other seven change nothing and do not fail.
    QTest::newRow("q beyond 64 states") << QByteArray("q ").repeated(70) << 0 << 63 << identity;
    // The q that found no room are not counted, so a single Q already leaves state 63 for 62. The
    // cm changed state 63 only, hence the identity.
    QTest::newRow("operators after the last state act on it")
        << QByteArray("q ").repeated(70) + "1 0 0 1 3 4 cm Q" << 0 << 62 << identity;
    // The new matrix is multiplied on the left, so the earlier translation is not scaled: e and f
    // stay 10 and 20. In the next row the scale comes first and doubles the translation to 20 and
    // 40.
    QTest::newRow("cm then cm: M x CTM")
        << QByteArray("1 0 0 1 10 20 cm 2 0 0 2 0 0 cm") << 0 << 0 << PdfMatrix { { 2, 0, 0, 2, 10, 20 } };
    QTest::newRow("cm the other way round")
        << QByteArray("2 0 0 2 0 0 cm 1 0 0 1 10 20 cm") << 0 << 0 << PdfMatrix { { 2, 0, 0, 2, 20, 40 } };
    QTest::newRow("Q returns to the saved state")
        << QByteArray("1 0 0 1 5 5 cm q 3 0 0 3 0 0 cm Q") << 0 << 0 << PdfMatrix { { 1, 0, 0, 1, 5, 5 } };
    QTest::newRow("q copies the state")
        << QByteArray("1 0 0 1 5 5 cm q") << 0 << 1 << PdfMatrix { { 1, 0, 0, 1, 5, 5 } };
    QTest::newRow("missing operands read as 0") << QByteArray("1 0 0 1 cm") << 0 << 0 << PdfMatrix { { 1, 0, 0, 1, 0, 0 } };
    // Operands are taken from the first register on, not from those nearest the operator: cm reads
    // 1 to 6 although 70 stands right before it.
    QTest::newRow("numbers past the 64th are dropped")
        << numbers(1, 6) + numbers(7, 70) + "cm" << 0 << 0 << PdfMatrix { { 1, 2, 3, 4, 5, 6 } };
    // The keyword is compared as a whole; reading it as one q or as four would leave the index at
    // 1 or 4.
    QTest::newRow("four-byte keyword matches nothing") << QByteArray("qqqq") << 0 << 0 << identity;
    QTest::newRow("unknown operators do nothing") << QByteArray("EX d0 BX 1 2 3 4 5 6 d1 q") << 0 << 1 << identity;
    // Even an unknown operator uses up its operands, so cm finds no numbers and its six zeros make
    // the whole matrix zero.
    QTest::newRow("operands cleared by an operator")
        << QByteArray("1 0 0 1 5 5 foo cm") << 0 << 0 << PdfMatrix { { 0, 0, 0, 0, 0, 0 } };
    QTest::newRow("array skipped outside text")
        << QByteArray("[1 2] 0 d 1 0 0 1 5 6 cm") << 0 << 0 << PdfMatrix { { 1, 0, 0, 1, 5, 6 } };
    // The skip has to match the inner >> with the inner <<. Stopping at the first >> would leave
    // the outer one stray, which ends the page as in the rows below.
    QTest::newRow("nested dictionary operand skipped")
        << QByteArray("/Span << /A << /B 1 >> >> BDC 1 0 0 1 5 6 cm EMC") << 0 << 0
        << PdfMatrix { { 1, 0, 0, 1, 5, 6 } };
    QTest::newRow("stray ] ends the page, what came before stays")
        << QByteArray("2 0 0 2 0 0 cm ] 1 0 0 1 5 5 cm") << -1 << 0 << PdfMatrix { { 2, 0, 0, 2, 0, 0 } };
    // The q has run and the Q after the bad token has not, so the index stays 1 in this row and
    // the three that follow.
    QTest::newRow("stray >>") << QByteArray("q >> Q") << -1 << 1 << identity;
    QTest::newRow("stray {") << QByteArray("q { Q") << -1 << 1 << identity;
    QTest::newRow("stray }") << QByteArray("q } Q") << -1 << 1 << identity;
    QTest::newRow("lexing error") << QByteArray("q ) Q") << -1 << 1 << identity;
}

void tst_ContentInterpreter::graphicsStateStack()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(int, index);
    QFETCH(PdfMatrix, ctm);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), result);
    QCOMPARE(parser.GraphicsStateIndex(), index);
    QVERIFY2(nearlyEqual(parser.CurrentGraphicsState().ctm, ctm),
             qPrintable(QStringLiteral("e %1 f %2").arg(parser.CurrentGraphicsState().ctm[4])
                            .arg(parser.CurrentGraphicsState().ctm[5])));
}

void tst_ContentInterpreter::operandsReachOperators_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<float>("flatness");
    QTest::addColumn<float>("intent");
    QTest::newRow("i takes its number") << QByteArray("5 i") << 5.0f << 0.0f;
    QTest::newRow("ri takes a number") << QByteArray("7 ri") << 0.0f << 7.0f;
    // The 0 also shows that i used up its 3; a number left in the register would have been read by
    // ri.
    QTest::newRow("ri with a name reads 0") << QByteArray("3 i /Perceptual ri") << 3.0f << 0.0f;
    QTest::newRow("real operand") << QByteArray("0.5 i") << 0.5f << 0.0f;
}

void tst_ContentInterpreter::operandsReachOperators()
{
    QFETCH(QByteArray, content);
    QFETCH(float, flatness);
    QFETCH(float, intent);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), 0);
    QCOMPARE(parser.CurrentGraphicsState().flatness, flatness);
    QCOMPARE(parser.CurrentGraphicsState().intent, intent);
}

void tst_ContentInterpreter::registersKeepWhatTheyHold_data()
{
    // Content without an operator after its operands: the registers stay filled.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<int>("count");
    // A later name or string replaces the earlier one, while numbers add up until an operator
    // clears them.
    QTest::newRow("the last name and string") << QByteArray("/A /B (x) (y) 1 2") << QByteArray("B")
                                              << QByteArray("y") << 2;
    QTest::newRow("name cut to 255") << "/" + QByteArray(300, 'n') << QByteArray(255, 'n') << QByteArray() << 0;
    QTest::newRow("string of 300 bytes kept whole")
        << "(" + QByteArray(300, 's') + ")" << QByteArray() << QByteArray(300, 's') << 0;
    // The length is given because a QByteArray made from a plain C string would end at the first
    // NUL, here before any byte.
    QTest::newRow("string with NUL bytes") << QByteArray("<00410042>") << QByteArray()
                                           << QByteArray("\0A\0B", 4) << 0;
    // A string that does not fit leaves the register alone, so the earlier one is still there, and
    // the content goes on with result 0.
    QTest::newRow("string beyond the buffer is not taken")
        << "(short) (" + QByteArray(70000, 's') + ")" << QByteArray() << QByteArray("short") << 0;
    QTest::newRow("64 numbers kept") << numbers(1, 70) << QByteArray() << QByteArray() << 64;
}

void tst_ContentInterpreter::registersKeepWhatTheyHold()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, string);
    QFETCH(int, count);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), 0);
    QCOMPARE(parser.NameOperand(), name);
    QCOMPARE(parser.StringOperand(), string);
    QCOMPARE(parser.NumberOperandCount(), count);
    // The values 1 and 64 show that the first 64 numbers are kept and the last six dropped, not
    // the other way round.
    if (count == 64) {
        QCOMPARE(parser.NumberOperand(0), 1.0f);
        QCOMPARE(parser.NumberOperand(63), 64.0f);
    }
}

void tst_ContentInterpreter::tjArrays_data()
{
    // No font is selected: the font size is the reset -1, so a TJ number n moves the text
    // matrix by n / 1000.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<float>("e");
    QTest::addColumn<bool>("inText");
    QTest::newRow("numbers move the text position") << QByteArray("BT [1 2] TJ") << 0 << 0.003f << true;
    // Without a font the strings add no advance, so only 100 + 5 count, giving 0.105. Tw and Tc
    // are the two keywords accepted inside the array here, and the matrix can still be read after
    // ET.
    QTest::newRow("strings and Tw, Tc inside") << QByteArray("BT [(a) 100 Tw (b) Tc 5] TJ ET") << 0 << 0.105f << false;
    QTest::newRow("long string skipped, items after it kept")
        << "BT [(" + QByteArray(70000, 'x') + ") 4] TJ" << 0 << 0.004f << true;
    QTest::newRow("outside text the array is skipped") << QByteArray("[1 2] TJ") << 0 << 0.0f << false;
    QTest::newRow("BT resets the text matrix") << QByteArray("BT [7] TJ ET BT") << 0 << 0.0f << true;
    // Each number takes effect as it is read, not when TJ arrives: the 1 has already moved the
    // text by 0.001 when the name ends the page.
    QTest::newRow("name inside ends the page") << QByteArray("BT [1 /N 2] TJ") << -1 << 0.001f << true;
    QTest::newRow("other keyword inside ends the page") << QByteArray("BT [1 Tf 2] TJ") << -1 << 0.001f << true;
    QTest::newRow("nested array ends the page") << QByteArray("BT [1 [2]] TJ") << -1 << 0.001f << true;
    // Content that ends within an array is no error, and 1 + 2 are applied although no TJ follows.
    QTest::newRow("end inside the array") << QByteArray("BT [1 2") << 0 << 0.003f << true;
}

void tst_ContentInterpreter::tjArrays()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(float, e);
    QFETCH(bool, inText);
    QPDFParser parser;
    QCOMPARE(interpret(parser, content), result);
    // Sums of thousandths are not exact in float, so the comparison allows 1e-6, far below the
    // smallest step of 0.001.
    QVERIFY2(std::abs(parser.TextMatrix()[4] - e) < 1e-6f, qPrintable(QString::number(parser.TextMatrix()[4])));
    QCOMPARE(parser.InTextObject(), inText);
}

void tst_ContentInterpreter::inlineImagesAreSteppedOver_data()
{
    // Each image is followed by "1 0 0 1 7 7 cm": the translation shows the content went on.
    QTest::addColumn<QByteArray>("image");
    // 6 x 1 pixels of one 8-bit component make 6 bytes, exactly "x EI )". A search for EI would
    // stop inside them and then fail on the parenthesis.
    QTest::newRow("computed size holding EI and a parenthesis")
        << QByteArray("BI /W 6 /H 1 /BPC 8 /CS /G ID x EI )\nEI");
    QTest::newRow("long key names") << QByteArray("BI /Width 3 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                                                 "ID ))))))))))))))))))\nEI");
    // A mask has one bit per pixel and each row is padded to whole bytes: 9 pixels take 2 bytes,
    // two rows 4, which is ") EI". The second EI is the operator.
    QTest::newRow("image mask") << QByteArray("BI /W 9 /H 2 /IM true ID ) EI EI");
    // An indexed pixel is one component whatever the base space, so the data is 2 bytes and not 6.
    QTest::newRow("indexed space in an array")
        << QByteArray("BI /W 2 /H 1 /BPC 8 /CS [/I /RGB 1 <000000FFFFFF>] ID x)\nEI");
    // The given length of 7 covers ") EI )>" and wins over the size that 99 x 99 would suggest.
    QTest::newRow("length given") << QByteArray("BI /W 99 /H 99 /F /AHx /L 7 ID ) EI )>\nEI");
    // The size of filtered data does not follow from the width and height, so EI is searched for.
    // The bytes on the way must not be lexed, or the parenthesis would end the page.
    QTest::newRow("filtered without length: scanned") << QByteArray("BI /W 6 /H 1 /F [/AHx] /DP << /K 1 >> ID 4142)>\nEI");
    QTest::newRow("named space: scanned") << QByteArray("BI /W 2 /H 1 /BPC 8 /CS /CS0 ID ()\nEI");
}

void tst_ContentInterpreter::inlineImagesAreSteppedOver()
{
    QFETCH(QByteArray, image);
    QPDFParser parser;
    // The q in front makes index 1 the expected value, so a wrong restart or a Q read out of the
    // data would show.
    QCOMPARE(interpret(parser, "q " + image + " 1 0 0 1 7 7 cm"), 0);
    QCOMPARE(parser.GraphicsStateIndex(), 1);
    QVERIFY(nearlyEqual(parser.CurrentGraphicsState().ctm, PdfMatrix { { 1, 0, 0, 1, 7, 7 } }));
}

void tst_ContentInterpreter::deepNestingEndsThePage_data()
{
    // An array left open at the end gives 0 in tjArrays, so the -1 expected here comes from the
    // nesting itself. Inside BT the second bracket is already enough, since a TJ array takes no
    // nested one.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("arrays") << "1 0 0 1 5 5 cm " + QByteArray("[").repeated(100000);
    QTest::newRow("dictionaries") << "1 0 0 1 5 5 cm " + QByteArray("<<").repeated(100000);
    QTest::newRow("arrays in text") << "1 0 0 1 5 5 cm BT " + QByteArray("[").repeated(100000);
}

void tst_ContentInterpreter::deepNestingEndsThePage()
{
    QFETCH(QByteArray, content);
    PdfErrorRecorder errors;
    QPDFParser parser;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(interpret(parser, content), -1);
    // The time limit catches a reader that goes over the remaining content again for each of the
    // 100000 levels.
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(nearlyEqual(parser.CurrentGraphicsState().ctm, PdfMatrix { { 1, 0, 0, 1, 5, 5 } }));
}

void tst_ContentInterpreter::resetStartsEachPageClean()
{
    QPDFParser parser;
    // An open q, an open BT and operands without an operator are no errors, but leave something in
    // each place that the second run has to clear.
    QCOMPARE(interpret(parser, "q 2 0 0 2 0 0 cm 3 w 5 i BT 1 2 3 4 5 6 (s) /N"), 0);
    // The next page's content starts from the reset state 0, whatever the last one left.
    QCOMPARE(interpret(parser, ""), 0);
    QCOMPARE(parser.GraphicsStateIndex(), 0);
    QVERIFY(!parser.InTextObject());
    QVERIFY(nearlyEqual(parser.CurrentGraphicsState().ctm, kIdentityMatrix));
    QCOMPARE(parser.CurrentGraphicsState().lineWidth, 1.0f);
    QCOMPARE(parser.CurrentGraphicsState().fontSize, -1.0f);
    QCOMPARE(parser.NumberOperandCount(), 0);
    QVERIFY(parser.StringOperand().isEmpty());
    QVERIFY(parser.NameOperand().isEmpty());
}

void tst_ContentInterpreter::stopRequestEndsInterpretation()
{
    QPDFParser parser;
    // The request comes before the content is set, so setting it must not withdraw the request.
    // The content is valid, which leaves the stop as the only reason for -1.
    parser.RequestStop();
    QCOMPARE(interpret(parser, QByteArray("q Q ").repeated(100000)), -1);
}

void tst_ContentInterpreter::numbersIgnoreTheLocale()
{
    const char* chosen = nullptr;
    // Locale names differ between systems, and setlocale returns null for one that is not
    // installed; the first that works is kept.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    QPDFParser parser;
    const int result = interpret(parser, "1.5 0 0 1.5 0.25 -2.75 cm");
    const PdfMatrix ctm = parser.CurrentGraphicsState().ctm;
    // The locale belongs to the whole process and the macros below can leave the function, so it
    // is set back before any of them. For the same reason the matrix is copied first and compared
    // later.
    std::setlocale(LC_ALL, "C");
    if (!chosen)
        QSKIP("no locale with a decimal comma on this machine");
    QCOMPARE(result, 0);
    QVERIFY(nearlyEqual(ctm, PdfMatrix { { 1.5f, 0, 0, 1.5f, 0.25f, -2.75f } }));
}

QTEST_GUILESS_MAIN(tst_ContentInterpreter)
#include "tst_ContentInterpreter.moc"
