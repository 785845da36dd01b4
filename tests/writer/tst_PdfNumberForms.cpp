/*
 * Compares the bytes of the PDF number writers with the exact text expected of them. The integer,
 * real, short real, hundredths and hex forms run from tables: a _data slot fills the rows, and the
 * slot of the same name without the suffix formats one row's value into a local buffer and
 * compares it. The first four of these end in a space that separates the number from the next
 * token, while hex digits and colour components have none. The tests share no state and can run in
 * any order.
 */
#include "PdfNumberForms.h"
#include "PdfWriterLimits.h"

#include <QTransform>
#include <QtTest>

#include <cmath>
#include <limits>

class tst_PdfNumberForms : public QObject
{
    Q_OBJECT

private slots:
    void intForm_data();
    void intForm();
    void realForm_data();
    void realForm();
    void shortRealForm_data();
    void shortRealForm();
    void hundredthsForm_data();
    void hundredthsForm();
    void hex16_data();
    void hex16();
    void matrixForm();
    void colorComponent();
};

void tst_PdfNumberForms::intForm_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0 << QByteArray("0 ");
    QTest::newRow("positive") << 612 << QByteArray("612 ");
    QTest::newRow("negative") << -100 << QByteArray("-100 ");
    // The magnitude 2147483648 does not fit in an int, so code that negated the value before
    // taking its digits would overflow here.
    QTest::newRow("int minimum") << std::numeric_limits<int>::min() << QByteArray("-2147483648 ");
}

void tst_PdfNumberForms::intForm()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);
    char buffer[PdfWriterLimits::NumberBufferSize];
    const int length = pdfIntToString(value, buffer);
    // The returned length decides which bytes are compared, so the buffer needs no terminating
    // zero, and the trailing space counts as part of the text.
    QCOMPARE(QByteArray(buffer, length), text);
}

void tst_PdfNumberForms::realForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("integer") << 72.0 << QByteArray("72 ");
    QTest::newRow("zero") << 0.0 << QByteArray("0 ");
    // The decimals shrink as the integer part grows, nine digits in total, and a 0 before the
    // point is not counted: 0.75 gets nine decimals, 1.5 gets eight, 123.25 gets six. Whole values
    // such as 72 have no point at all.
    QTest::newRow("three quarters") << 0.75 << QByteArray("0.750000000 ");
    QTest::newRow("one and a half") << 1.5 << QByteArray("1.50000000 ");
    QTest::newRow("three integer digits") << 123.25 << QByteArray("123.250000 ");
    QTest::newRow("negative half") << -0.5 << QByteArray("-0.500000000 ");
    QTest::newRow("one third") << 1.0 / 3.0 << QByteArray("0.333333333 ");
    QTest::newRow("one tenth") << 0.1 << QByteArray("0.100000000 ");
    // The ten integer digits already exceed the nine available, so the .5 is dropped together with
    // the point.
    QTest::newRow("ten digits leave no fraction") << 1000000000.5 << QByteArray("1000000000 ");
    // PDF numbers have no notation for NaN, so 0 stands in and the content stays parseable.
    QTest::newRow("NaN") << std::nan("") << QByteArray("0 ");
}

void tst_PdfNumberForms::realForm()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    char buffer[PdfWriterLimits::NumberBufferSize];
    const int length = pdfRealToString(value, buffer);
    QCOMPARE(QByteArray(buffer, length), text);
    // The QByteArray form must give the same bytes as the buffer form, trailing space included.
    QCOMPARE(pdfReal(value), text);
}

void tst_PdfNumberForms::shortRealForm_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one") << 1.0f << QByteArray("1.00 ");
    QTest::newRow("cut, not rounded") << -12.3456f << QByteArray("-12.34 ");
    QTest::newRow("2.999 stays below 3") << 2.999f << QByteArray("2.99 ");
    // Cutting -0.004 after two decimals leaves -0.00 with its sign, while the ten times smaller
    // value of the next row is written as a plain 0.
    QTest::newRow("small negative keeps its sign") << -0.004f << QByteArray("-0.00 ");
    QTest::newRow("tiny negative is zero") << -0.0004f << QByteArray("0 ");
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << QByteArray("0 ");
}

void tst_PdfNumberForms::shortRealForm()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    char buffer[PdfWriterLimits::NumberBufferSize];
    const int length = pdfShortRealToString(value, buffer);
    QCOMPARE(QByteArray(buffer, length), text);
}

void tst_PdfNumberForms::hundredthsForm_data()
{
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << qint64(0) << QByteArray("0.00 ");
    QTest::newRow("whole") << qint64(7200) << QByteArray("72.00 ");
    QTest::newRow("fraction") << qint64(1234) << QByteArray("12.34 ");
    // The integer part of -5 / 100 is 0 and has no sign, so the minus must come from the value
    // itself; otherwise this would read 0.05.
    QTest::newRow("small negative") << qint64(-5) << QByteArray("-0.05 ");
    QTest::newRow("negative") << qint64(-123407) << QByteArray("-1234.07 ");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QByteArray("92233720368547758.07 ");
    // The magnitude is one more than the largest qint64, so it cannot be had by negating within
    // that type.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QByteArray("-92233720368547758.08 ");
}

void tst_PdfNumberForms::hundredthsForm()
{
    QFETCH(qint64, hundredths);
    QFETCH(QByteArray, text);
    char buffer[PdfWriterLimits::NumberBufferSize];
    const int length = pdfHundredthsToString(hundredths, buffer);
    QCOMPARE(QByteArray(buffer, length), text);
}

void tst_PdfNumberForms::hex16_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0u << QByteArray("0000");
    QTest::newRow("upper case") << 0xABCDu << QByteArray("ABCD");
    // 0x12345 keeps its low half 0x2345; the result stays at four digits for larger values as for
    // zero.
    QTest::newRow("low 16 bits only") << 0x12345u << QByteArray("2345");
}

void tst_PdfNumberForms::hex16()
{
    QFETCH(uint, value);
    QFETCH(QByteArray, text);
    char buffer[PdfWriterLimits::NumberBufferSize];
    const int length = pdfHex16(value, buffer);
    QCOMPARE(QByteArray(buffer, length), text);
}

void tst_PdfNumberForms::matrixForm()
{
    // The page matrix of a 96 dpi page 792 points high.
    QCOMPARE(pdfGenerateMatrix(QTransform(0.75, 0, 0, -0.75, 0, 792)),
             QByteArray("0.750000000 0 0 -0.750000000 0 792 cm\n"));
}

// Every component read back as fraction x 255, truncated, is the value written; the
// fraction is never more than a millionth above the exact one.
void tst_PdfNumberForms::colorComponent()
{
    QCOMPARE(pdfColorComponent(0), QByteArray("0.000000"));
    QCOMPARE(pdfColorComponent(51), QByteArray("0.200000"));
    // 127 / 255 is 0.4980392, so the sixth decimal is rounded up. Written as 0.498039, it would
    // give 126.9999 when multiplied by 255 and truncate to 126.
    QCOMPARE(pdfColorComponent(127), QByteArray("0.498040"));
    QCOMPARE(pdfColorComponent(255), QByteArray("1.000000"));
    for (int value = 0; value <= 255; ++value) {
        const QByteArray text = pdfColorComponent(value);
        // One digit, the point and six decimals, with no trailing space.
        QCOMPARE(text.size(), 8);
        const double fraction = text.toDouble();
        QCOMPARE(int(std::trunc(fraction * 255)), value);
        QVERIFY(fraction >= value / 255.0 && fraction - value / 255.0 < 1e-6);
    }
    // Values outside 0 to 255 are clamped to the nearer end.
    QCOMPARE(pdfColorComponent(-5), QByteArray("0.000000"));
    QCOMPARE(pdfColorComponent(300), QByteArray("1.000000"));
}

QTEST_APPLESS_MAIN(tst_PdfNumberForms)
#include "tst_PdfNumberForms.moc"
