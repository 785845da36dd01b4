// Colour conversion and the reading of /ColorSpace values: what every space comes down to
// (working space, components, palette) and the formulas that turn its values into RGB.

#include "PdfColorConverter.h"
#include "PdfColorSpace.h"
#include "PdfColorSpaceReader.h"
#include "PdfArray.h"
#include "PdfFixtureBuilder.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"

#include <QtTest>

#include <memory>

// Lets the enum be a column type in addColumn and QFETCH. It has to stand at global scope, ahead
// of the first use.
Q_DECLARE_METATYPE(PdfColorSpace::Family)

namespace {

// Scales each channel by cutting off the fraction, unlike ToRgb, which rounds. Expected values in
// the tests using this helper can therefore be one lower than a palette's for the same colour.
QVector<int> truncatedRgb(const double rgb[3])
{
    return { PdfColorConverter::ScaleTruncated(rgb[0]), PdfColorConverter::ScaleTruncated(rgb[1]),
             PdfColorConverter::ScaleTruncated(rgb[2]) };
}

// A file whose object 3 is an array of the colour space under test (so a space given by
// reference is one), beside the objects it may name.
QByteArray colorSpaceFile(const QByteArray& space)
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.object(3, "[" + space + "]");
    // The profiles in objects 10 to 14 are plain words, not ICC data, so the rows built on them
    // depend on /N alone.
    b.stream(10, "/N 1", "gray profile");
    b.stream(11, "/N 4", "cmyk profile");
    b.stream(12, "/N 2", "two-component profile");
    b.stream(13, "", "profile without N");
    b.stream(14, "/N 15 0 R", "profile with N by reference");
    b.object(15, "4");
    // Has an /N but is a dictionary without a stream, for the row whose profile must be refused.
    b.object(16, "<< /N 1 >>");
    // Red and green as six raw RGB bytes, compressed, so a palette read from here passes through
    // the stream's filter first.
    b.stream(17, "/Filter /FlateDecode", PdfFixtureBuilder::deflate(QByteArray::fromHex("ff000000ff00")));
    b.object(18, "[/ICCBased 11 0 R]");
    // Names itself as its base. Reading it must come to an end with a refusal instead of recursing
    // without limit.
    b.object(19, "[/Indexed 19 0 R 1 <00000000>]");
    b.object(20, "[/Indexed /DeviceRGB 1 <ff000000ff00>]");
    // Comes after the objects because a cross-reference table lists the byte offsets at which they
    // were written.
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

} // namespace

// The first slots test the conversion formulas and names alone. The readColorSpace and
// labRangeFromTheDictionary tests go through a parsed document, with references and streams
// resolved on the way.
class tst_PdfColorSpace : public QObject
{
    Q_OBJECT

private slots:
    void cmykBlend_data();
    void cmykBlend();
    void lab_data();
    void lab();
    void names_data();
    void names();
    void samplesAndDefaultDecode();
    void readColorSpace_data();
    void readColorSpace();
    void labRangeFromTheDictionary();
};

void tst_PdfColorSpace::cmykBlend_data()
{
    QTest::addColumn<QVector<double>>("cmyk");
    QTest::addColumn<QVector<int>>("rgb");
    QTest::newRow("no ink is white") << QVector<double> { 0, 0, 0, 0 } << QVector<int> { 255, 255, 255 };
    QTest::newRow("every ink is black") << QVector<double> { 1, 1, 1, 1 } << QVector<int> { 0, 0, 0 };
    QTest::newRow("cyan") << QVector<double> { 1, 0, 0, 0 } << QVector<int> { 0, 172, 239 };
    // Black ink alone is a dark gray, not 0, 0, 0. Only all four inks together reach full black.
    QTest::newRow("black ink") << QVector<double> { 0, 0, 0, 1 } << QVector<int> { 35, 31, 32 };
    // Halfway between white and cyan: red is 127.5 and is cut to 127, and blue is (255 + 239) / 2
    // = 247.
    QTest::newRow("half cyan") << QVector<double> { 0.5, 0, 0, 0 } << QVector<int> { 127, 213, 247 };
    QTest::newRow("four inks blended") << QVector<double> { 0.2, 0.4, 0.6, 0.1 } << QVector<int> { 184, 135, 89 };
}

void tst_PdfColorSpace::cmykBlend()
{
    QFETCH(QVector<double>, cmyk);
    QFETCH(QVector<int>, rgb);
    double out[3];
    PdfColorConverter::CmykToRgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3], out);
    QCOMPARE(truncatedRgb(out), rgb);
}

void tst_PdfColorSpace::lab_data()
{
    QTest::addColumn<QVector<double>>("lab");
    QTest::addColumn<QVector<int>>("rgb");
    // Lightness 50 is a luminance of ((50 + 16) / 116)^3, about 0.184. Its square root is about
    // 0.429, and 0.429 x 255 cut to a whole number is 109. The sRGB curve would give a lighter
    // gray.
    QTest::newRow("L 50 is mid gray") << QVector<double> { 50, 0, 0 } << QVector<int> { 109, 109, 109 };
    QTest::newRow("L 100 is white") << QVector<double> { 100, 0, 0 } << QVector<int> { 255, 255, 255 };
    QTest::newRow("L 0 is black") << QVector<double> { 0, 0, 0 } << QVector<int> { 0, 0, 0 };
    // Far outside the gamut every channel is clamped before its root is taken.
    QTest::newRow("out of gamut clamps") << QVector<double> { 50, 200, -200 } << QVector<int> { 199, 0, 255 };
}

void tst_PdfColorSpace::lab()
{
    QFETCH(QVector<double>, lab);
    QFETCH(QVector<int>, rgb);
    double out[3];
    PdfColorConverter::LabToRgb(lab[0], lab[1], lab[2], out);
    QCOMPARE(truncatedRgb(out), rgb);
}

// Short and long names lead to the same families, and the calibrated CalGray and CalRGB come down
// to the plain Gray and Rgb. A name that is not accepted gives None with 0 components.
void tst_PdfColorSpace::names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<PdfColorSpace::Family>("family");
    QTest::addColumn<int>("components");
    QTest::newRow("G") << QByteArray("G") << PdfColorSpace::Gray << 1;
    QTest::newRow("CalGray") << QByteArray("CalGray") << PdfColorSpace::Gray << 1;
    QTest::newRow("RGB") << QByteArray("RGB") << PdfColorSpace::Rgb << 3;
    QTest::newRow("CalRGB") << QByteArray("CalRGB") << PdfColorSpace::Rgb << 3;
    QTest::newRow("CMYK") << QByteArray("CMYK") << PdfColorSpace::Cmyk << 4;
    QTest::newRow("DeviceCMYK") << QByteArray("DeviceCMYK") << PdfColorSpace::Cmyk << 4;
    QTest::newRow("Lab") << QByteArray("Lab") << PdfColorSpace::Lab << 3;
    QTest::newRow("names are case-sensitive") << QByteArray("devicergb") << PdfColorSpace::None << 0;
    QTest::newRow("Pattern") << QByteArray("Pattern") << PdfColorSpace::None << 0;
    // The name alone carries neither base nor palette, so no usable space can be made from it.
    QTest::newRow("Indexed needs its array") << QByteArray("Indexed") << PdfColorSpace::None << 0;
}

void tst_PdfColorSpace::names()
{
    QFETCH(QByteArray, name);
    QFETCH(PdfColorSpace::Family, family);
    QFETCH(int, components);
    const PdfColorSpace space = PdfColorSpace::FromName(name);
    QCOMPARE(space.GetFamily(), family);
    QCOMPARE(space.Components(), components);
}

void tst_PdfColorSpace::samplesAndDefaultDecode()
{
    // Samples round to the nearest level (0.5 of gray is 128, where the colour
    // operators truncate to 127) and out-of-range values clamp.
    const double half = 0.5;
    QCOMPARE(PdfColorSpace(PdfColorSpace::Gray).ToRgb(&half), qRgb(128, 128, 128));
    const double over[3] = { 1.5, -0.5, 0.2 };
    // 1.5 clamps to 255, -0.5 to 0, and 0.2 x 255 is 51.
    QCOMPARE(PdfColorSpace(PdfColorSpace::Rgb).ToRgb(over), qRgb(255, 0, 51));

    // An index is rounded and taken to the palette's ends.
    const PdfColorSpace indexed = PdfColorSpace::MakeIndexed(PdfColorSpace(PdfColorSpace::Rgb),
                                                             { qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3) });
    const double indices[3] = { 1.6, 9, -4 };
    // 1.6 rounds to index 2, the third and last colour. The index 9 is brought down to 2 as well,
    // and -4 is brought up to 0.
    QCOMPARE(indexed.ToRgb(&indices[0]), qRgb(3, 3, 3));
    QCOMPARE(indexed.ToRgb(&indices[1]), qRgb(3, 3, 3));
    QCOMPARE(indexed.ToRgb(&indices[2]), qRgb(1, 1, 1));

    // The upper end is 2^4 - 1 = 15, the largest 4-bit sample, whatever the palette's size, so
    // each sample value is itself the index. The extra parentheses keep the macro from splitting
    // the list at its commas.
    QCOMPARE(indexed.DefaultDecode(4), (QVector<double> { 0, 15 }));
    QCOMPARE(PdfColorSpace(PdfColorSpace::Cmyk).DefaultDecode(8), (QVector<double> { 0, 1, 0, 1, 0, 1, 0, 1 }));
    // Without a /Range of its own, Lab uses -100 to 100 for a and b. L runs from 0 to 100 in any
    // case.
    QCOMPARE(PdfColorSpace(PdfColorSpace::Lab).DefaultDecode(8), (QVector<double> { 0, 100, -100, 100, -100, 100 }));
}

// Each row is put into object 3 of a fresh document. The palette column stays empty except for
// Indexed spaces, and a refused space is None with 0 components.
void tst_PdfColorSpace::readColorSpace_data()
{
    QTest::addColumn<QByteArray>("space");
    QTest::addColumn<PdfColorSpace::Family>("family");
    QTest::addColumn<int>("components");
    QTest::addColumn<QVector<QRgb>>("palette");
    const QVector<QRgb> none;
    const QVector<QRgb> redGreen { qRgb(255, 0, 0), qRgb(0, 255, 0) };
    QTest::newRow("a device name") << QByteArray("/DeviceRGB") << PdfColorSpace::Rgb << 3 << none;
    QTest::newRow("ICCBased N 1") << QByteArray("[/ICCBased 10 0 R]") << PdfColorSpace::Gray << 1 << none;
    QTest::newRow("ICCBased N 4") << QByteArray("[/ICCBased 11 0 R]") << PdfColorSpace::Cmyk << 4 << none;
    // No working space has two components, so the reader falls back to RGB and reports 3, not the
    // 2 that the profile states.
    QTest::newRow("ICCBased N 2 is RGB") << QByteArray("[/ICCBased 12 0 R]") << PdfColorSpace::Rgb << 3 << none;
    QTest::newRow("ICCBased without N is RGB") << QByteArray("[/ICCBased 13 0 R]") << PdfColorSpace::Rgb << 3 << none;
    QTest::newRow("ICCBased N by reference") << QByteArray("[/ICCBased 14 0 R]") << PdfColorSpace::Cmyk << 4 << none;
    QTest::newRow("ICCBased profile that is no stream")
        << QByteArray("[/ICCBased 16 0 R]") << PdfColorSpace::None << 0 << none;
    // Object 18 is an ICCBased array over the four-component profile, so two references are
    // followed before the family is known.
    QTest::newRow("the space by reference") << QByteArray("18 0 R") << PdfColorSpace::Cmyk << 4 << none;
    QTest::newRow("Indexed over a string")
        << QByteArray("[/Indexed /DeviceRGB 1 <FF000000FF00>]") << PdfColorSpace::Indexed << 1 << redGreen;
    QTest::newRow("Indexed over a stream")
        << QByteArray("[/Indexed /RGB 1 17 0 R]") << PdfColorSpace::Indexed << 1 << redGreen;
    QTest::newRow("Indexed abbreviated I") << QByteArray("[/I /RGB 1 17 0 R]") << PdfColorSpace::Indexed << 1 << redGreen;
    // Four bytes make one entry. Full cyan has 173 for green here and 172 in cmykBlend, because
    // palette colours are rounded and not truncated.
    QTest::newRow("Indexed over CMYK, converted once")
        << QByteArray("[/Indexed /DeviceCMYK 1 <FF00000000000000>]") << PdfColorSpace::Indexed << 1
        << QVector<QRgb> { qRgb(0, 173, 239), qRgb(255, 255, 255) };
    // The base has one component, so each byte is an entry. A highest index of 2 means three
    // colours.
    QTest::newRow("Indexed over an ICCBased base")
        << QByteArray("[/Indexed [/ICCBased 10 0 R] 2 <00FF80>]") << PdfColorSpace::Indexed << 1
        << QVector<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128) };
    // Two RGB entries need six bytes and only four are there. The second entry is read as FF 00
    // 00, which is red again.
    QTest::newRow("a short lookup reads 0 for the missing bytes")
        << QByteArray("[/Indexed /DeviceRGB 1 <FF0000FF>]") << PdfColorSpace::Indexed << 1
        << QVector<QRgb> { qRgb(255, 0, 0), qRgb(255, 0, 0) };
    // A highest index of 255 gives 256 entries. Only the first has a byte in the lookup, and the
    // missing ones read as 0, so all are black.
    QTest::newRow("hival above 255 is clamped")
        << QByteArray("[/Indexed /DeviceGray 300 <00>]") << PdfColorSpace::Indexed << 1
        << QVector<QRgb>(256, qRgb(0, 0, 0));
    // Object 20 is a valid Indexed space by itself. It is refused here only because it serves as a
    // base.
    QTest::newRow("Indexed over Indexed") << QByteArray("[/Indexed 20 0 R 1 <0001>]") << PdfColorSpace::None << 0 << none;
    QTest::newRow("Indexed whose base is itself") << QByteArray("19 0 R") << PdfColorSpace::None << 0 << none;
    QTest::newRow("Indexed of three items") << QByteArray("[/Indexed /DeviceRGB 1]") << PdfColorSpace::None << 0 << none;
    // The family comes from the alternate space but the count is that of the inks: CMYK with 1
    // component. The tint function is a reference to no object, so the space is read without it.
    QTest::newRow("Separation: its alternate with one component")
        << QByteArray("[/Separation /Spot /DeviceCMYK 0 0 R]") << PdfColorSpace::Cmyk << 1 << none;
    QTest::newRow("Separation over an ICCBased alternate")
        << QByteArray("[/Separation /Spot [/ICCBased 13 0 R] 0 0 R]") << PdfColorSpace::Rgb << 1 << none;
    // Two names in the array give 2 components, although the alternate Gray has only 1.
    QTest::newRow("DeviceN: a component per name")
        << QByteArray("[/DeviceN [/A /B] /DeviceGray 0 0 R]") << PdfColorSpace::Gray << 2 << none;
    // A refusal passes upwards: without a usable alternate there is no space at all, not one with
    // a single component.
    QTest::newRow("Separation over a refused alternate")
        << QByteArray("[/Separation /Spot /Pattern 0 0 R]") << PdfColorSpace::None << 0 << none;
    QTest::newRow("CalRGB") << QByteArray("[/CalRGB << /WhitePoint [0.95 1 1.09] >>]") << PdfColorSpace::Rgb << 3 << none;
    QTest::newRow("CalGray") << QByteArray("[/CalGray << >>]") << PdfColorSpace::Gray << 1 << none;
    QTest::newRow("Lab") << QByteArray("[/Lab << /WhitePoint [0.95 1 1.09] >>]") << PdfColorSpace::Lab << 3 << none;
    QTest::newRow("Pattern is refused") << QByteArray("[/Pattern /DeviceRGB]") << PdfColorSpace::None << 0 << none;
    // Following the reference would give the CMYK space of object 18, so None shows that it was
    // not followed.
    QTest::newRow("Parent is refused, not looked into")
        << QByteArray("[/Parent 18 0 R]") << PdfColorSpace::None << 0 << none;
    QTest::newRow("an unknown family") << QByteArray("[/Spectral 3]") << PdfColorSpace::None << 0 << none;
    QTest::newRow("a number") << QByteArray("7") << PdfColorSpace::None << 0 << none;
}

void tst_PdfColorSpace::readColorSpace()
{
    QFETCH(QByteArray, space);
    QFETCH(PdfColorSpace::Family, family);
    QFETCH(int, components);
    QFETCH(QVector<QRgb>, palette);
    PdfParser parser(colorSpaceFile(space));
    QVERIFY(parser.IsLoaded());
    PdfColorSpaceReader reader;
    // The reader resolves references through this parser, so it is set before the first Read.
    reader.Reset(&parser);
    PdfObjectHolder value(parser.GetObject(3));
    QVERIFY(value);
    QCOMPARE(value.kind(), int(PdfObject::KindArray));
    // The item is taken unresolved: for the rows given by reference it is the reference itself,
    // which leaves the resolving to the reader. The holder stays in scope for both reads.
    PdfObject* item = value.as<PdfArray>()->GetItem(0);
    const PdfColorSpace read = reader.Read(item);
    QCOMPARE(read.GetFamily(), family);
    QCOMPARE(read.Components(), components);
    QCOMPARE(read.Palette(), palette);
    // What a reference came to is kept: the second read agrees.
    QCOMPARE(reader.Read(item).GetFamily(), family);
}

// The four numbers of /Range become the decode pairs of a and b, in that order, while L keeps 0 to
// 100. The two pairs differ, so swapping them would be noticed.
void tst_PdfColorSpace::labRangeFromTheDictionary()
{
    PdfParser parser(colorSpaceFile("[/Lab << /WhitePoint [0.95 1 1.09] /Range [-50 50 -20 80] >>]"));
    PdfColorSpaceReader reader;
    reader.Reset(&parser);
    PdfObjectHolder value(parser.GetObject(3));
    QCOMPARE(reader.Read(value.as<PdfArray>()->GetItem(0)).DefaultDecode(8),
             (QVector<double> { 0, 100, -50, 50, -20, 80 }));
}

// No application object is created. The colour code and the parser run here without an event loop
// or a window system.
QTEST_APPLESS_MAIN(tst_PdfColorSpace)
#include "tst_PdfColorSpace.moc"
