// Links and form fields: which annotations become shapes and of what kind, their
// rectangles (also on turned pages), colours, borders, flags, captions, states, options
// and values, what a field takes from its parents, chains that loop, an annotation named
// many times, and the seven field kinds against what pikepdf reads from a fixture.

#include "PdfErrorRecorder.h"
#include "PdfToolRunner.h"
#include "StructureFixtures.h"
#include "TestData.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace StructureFixtures;

namespace {

// A field or link as a new one starts, of an annotation without F (not printed).
FieldProperties field(int kind)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.print = false;
    return p;
}

// A link's colours start transparent, whereas a widget without MK keeps the colours of
// defaultFieldProperties(). Rows that give a link neither C nor Border compare against exactly
// this.
FieldProperties link()
{
    FieldProperties p = field(FieldProperties::KindLink);
    p.fillColor = QColor(Qt::transparent);
    p.borderColor = QColor(Qt::transparent);
    return p;
}

// CMYK is written out by component because QColor::name() would turn it into RGB, and a colour
// read in the wrong space could then pass. Other colours come out as #AARRGGBB, so transparent is
// #00000000 and opaque black #ff000000.
QString colorText(const QColor& c)
{
    if (c.spec() == QColor::Cmyk)
        return QStringLiteral("cmyk(%1,%2,%3,%4)").arg(c.cyan()).arg(c.magenta()).arg(c.yellow()).arg(c.black());
    return c.name(QColor::HexArgb);
}

// Builds a document around the annotations, which are given as dictionary entries without their
// brackets, and imports it at once. The objects are what the entries may refer to, keyed by object
// number; pageEntries goes to the page, for a MediaBox or Rotate.
Imported importAnnotations(const QVector<QByteArray>& annotations, const Objects& objects = {},
                           const QByteArray& pageEntries = QByteArray())
{
    Document d = annotated(annotations, pageEntries);
    // This replaces the whole object list of the document, so a caller has to pass each object its
    // annotations name, or the reference leads to nothing.
    d.objects = objects;
    return Imported(d.bytes());
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data has added, and
// QFETCH reads the columns by name. A column renamed in one of the two has to be renamed in the
// other.
class tst_ImportAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void rectangles_data();
    void rectangles();
    void rectanglesThatAreNone_data();
    void rectanglesThatAreNone();
    void properties_data();
    void properties();
    void colorArrays_data();
    void colorArrays();
    void parentChainsEnd();
    void namedManyTimes_data();
    void namedManyTimes();
    void laterPagesAndTheirHeights();
    void matchesPikepdf();
};

void tst_ImportAnnotations::kinds_data()
{
    QTest::addColumn<QByteArray>("annotation");
    QTest::addColumn<int>("type"); // 0: no shape
    // The kinds are written as plain numbers, so a change to the values behind the FieldProperties
    // kinds fails here. Links have 0; in rows without a shape the number is not compared.
    QTest::addColumn<int>("fieldKind");
    QTest::newRow("link") << QByteArray("/Subtype /Link") << int(Shape::Link) << 0;
    QTest::newRow("signature") << QByteArray("/Subtype /Widget /FT /Sig") << int(Shape::Signature) << 7;
    QTest::newRow("text field") << QByteArray("/Subtype /Widget /FT /Tx") << int(Shape::TextField) << 1;
    QTest::newRow("check box") << QByteArray("/Subtype /Widget /FT /Btn") << int(Shape::CheckBox) << 3;
    // For buttons, Ff picks the kind: 32768 makes a radio button, 65536 a push button, and neither
    // of them a check box.
    QTest::newRow("radio button") << QByteArray("/Subtype /Widget /FT /Btn /Ff 32768") << int(Shape::RadioBox) << 4;
    // 49152 is 32768 + 16384; the second bit only says that the button can't be switched off, so
    // the kind is still radio.
    QTest::newRow("radio, no toggle to off") << QByteArray("/Subtype /Widget /FT /Btn /Ff 49152")
                                             << int(Shape::RadioBox) << 4;
    QTest::newRow("push button") << QByteArray("/Subtype /Widget /FT /Btn /Ff 65536") << int(Shape::PushButton) << 2;
    // 98304 is 65536 + 32768, both kind bits at once, and the push button bit wins. Testing the
    // radio bit first would give kind 4 here.
    QTest::newRow("push button over radio") << QByteArray("/Subtype /Widget /FT /Btn /Ff 98304")
                                            << int(Shape::PushButton) << 2;
    // 7 is 1 + 2 + 4, all below the bits that choose the kind, so an Ff that isn't zero is not
    // enough to leave the check box.
    QTest::newRow("read-only required check box keeps its kind") << QByteArray("/Subtype /Widget /FT /Btn /Ff 7")
                                                                 << int(Shape::CheckBox) << 3;
    QTest::newRow("combo box") << QByteArray("/Subtype /Widget /FT /Ch /Ff 131072") << int(Shape::ComboBox) << 5;
    QTest::newRow("list box") << QByteArray("/Subtype /Widget /FT /Ch") << int(Shape::ListBox) << 6;
    // In a PDF name, # and two hex digits stand for one character: #78 is x, so this is Tx.
    // Comparing the raw bytes would lose the field.
    QTest::newRow("field type with an escape") << QByteArray("/Subtype /Widget /FT /T#78") << int(Shape::TextField)
                                               << 1;
    QTest::newRow("subtype with an escape") << QByteArray("/Subtype /L#69nk") << int(Shape::Link) << 0;
    QTest::newRow("field type from the parent") << QByteArray("/Subtype /Widget /Parent 20 0 R")
                                                << int(Shape::TextField) << 1;
    // Object 21 has no FT and only points on to object 20, so the search has to go up more than
    // one level.
    QTest::newRow("field type from the grandparent") << QByteArray("/Subtype /Widget /Parent 21 0 R")
                                                     << int(Shape::TextField) << 1;
    QTest::newRow("widget without a field type") << QByteArray("/Subtype /Widget /T (x)") << 0 << 0;
    QTest::newRow("unknown field type") << QByteArray("/Subtype /Widget /FT /Xx") << 0 << 0;
    QTest::newRow("text note") << QByteArray("/Subtype /Text /Contents (note)") << 0 << 0;
    // Object 20 does have FT /Tx, but the subtype is decisive: a parent with a field type doesn't
    // make a field of something that is no widget.
    QTest::newRow("pop-up") << QByteArray("/Subtype /Popup /Parent 20 0 R") << 0 << 0;
    QTest::newRow("free text") << QByteArray("/Subtype /FreeText /DA (/Helv 12 Tf)") << 0 << 0;
    QTest::newRow("highlight") << QByteArray("/Subtype /Highlight /QuadPoints [0 0 1 0 1 1 0 1]") << 0 << 0;
    QTest::newRow("ink") << QByteArray("/Subtype /Ink /InkList [[0 0 5 5]]") << 0 << 0;
    QTest::newRow("field type on a link is not read") << QByteArray("/Subtype /Link /FT /Tx") << int(Shape::Link) << 0;
    QTest::newRow("no subtype") << QByteArray("/FT /Tx") << 0 << 0;
}

void tst_ImportAnnotations::kinds()
{
    QFETCH(QByteArray, annotation);
    QFETCH(int, type);
    QFETCH(int, fieldKind);
    // Objects 20 and 21 are in the file for all rows, though only the rows with a Parent reach
    // them.
    const Imported imported = importAnnotations({ annotation + " /Rect [0 0 10 10]" },
                                                { { 20, "<< /FT /Tx /T (parent) >>" }, { 21, "<< /Parent 20 0 R >>" } });
    // An annotation that gives no shape is no failure either: the import reports 0 in those rows
    // too.
    QCOMPARE(imported.result, 0);
    if (type == 0) {
        QCOMPARE(imported.builder.formShapes.size(), 0);
        return;
    }
    QCOMPARE(imported.builder.formShapes.size(), 1);
    const Shape& shape = imported.builder.formShapes[0].shape;
    QCOMPARE(imported.builder.formShapes[0].page, 0);
    QCOMPARE(shape.type(), type);
    // isField() holds for links as well as for form fields, since both are recorded as field
    // shapes.
    QVERIFY(shape.isField());
    QVERIFY(!shape.isSelected());
    QCOMPARE(shape.fieldProperties().fieldKind, fieldKind);
}

void tst_ImportAnnotations::rectangles_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("rect");
    QTest::addColumn<QRect>("expected");
    const QByteArray letter = "/MediaBox [0 0 612 792]";
    // QRect made from two points includes both corners, so 100 to 200 is 101 wide. Making it from
    // a width and height instead would move the right and bottom edges by one.
    auto corners = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    // The file measures y from the bottom of the page and the shape from the top: 792 - 700 = 92
    // and 792 - 650 = 142.
    QTest::newRow("y flipped, right and bottom inclusive") << letter << QByteArray("[100 700 200 650]")
                                                           << corners(100, 92, 200, 142);
    QTest::newRow("x corners in either order") << letter << QByteArray("[200 650 100 700]")
                                               << corners(100, 92, 200, 142);
    // The flip comes before the truncation: 792 - 20.5 = 771.5 gives 771, while truncating 20.5
    // first would give 772. Likewise 792 - 40.7 = 751.3 gives 751.
    QTest::newRow("fractions truncated") << letter << QByteArray("[10.9 20.5 30.2 40.7]")
                                         << corners(10, 751, 30, 771);
    // Corners outside the page are kept, not clipped: 792 + 30 = 822 and 792 - 800 = -8.
    QTest::newRow("a corner off the page") << letter << QByteArray("[-20 -30 10 800]") << corners(-20, -8, 10, 822);
    // 99999999999 doesn't fit an int, so the value has to be bounded before it is converted. Only
    // the two x values are affected; y is flipped as usual.
    QTest::newRow("huge numbers bounded") << letter << QByteArray("[-99999999999 0 99999999999 10]")
                                          << corners(-200000, 782, 200000, 792);
    QTest::newRow("by reference") << letter << QByteArray("30 0 R") << corners(1, 782, 3, 790);
    // The name and the string take the places of the x values and count as 0, and the array still
    // has its four items, so the annotation stays.
    QTest::newRow("items that are no numbers count 0") << letter << QByteArray("[/a 2 (b) 4]")
                                                       << corners(0, 788, 0, 790);
    // Turned with the page: in page units (y down) a point (x, y) of a W x H page goes to
    // 90: (H - y, x), 180: (W - x, H - y), 270: (y, W - x).
    QTest::newRow("page turned by 90") << letter + " /Rotate 90" << QByteArray("[100 700 200 650]")
                                       << corners(650, 100, 700, 200);
    // The unturned corners are (100, 92) and (200, 142). By 180 they go to (612 - 100, 792 - 92) =
    // (512, 700) and (412, 650), so left and right, and top and bottom, have to be sorted again
    // afterwards.
    QTest::newRow("page turned by 180") << letter + " /Rotate 180" << QByteArray("[100 700 200 650]")
                                        << corners(412, 650, 512, 700);
    // -90 counts as 270: (100, 92) goes to (92, 612 - 100) = (92, 512), and (200, 142) to (142,
    // 412).
    QTest::newRow("page turned by 270") << letter + " /Rotate -90" << QByteArray("[100 700 200 650]")
                                        << corners(92, 412, 142, 512);
    QTest::newRow("page of another height") << QByteArray("/MediaBox [0 0 300 400]") << QByteArray("[0 0 10 10]")
                                            << corners(0, 390, 10, 400);
    // An empty rect column makes the test leave out the Rect key altogether. A missing or null
    // rectangle keeps the link with a null QRect, unlike a malformed one, which drops it.
    QTest::newRow("no rectangle: the null rectangle") << letter << QByteArray() << QRect();
    QTest::newRow("null: the null rectangle") << letter << QByteArray("null") << QRect();
    // No object 99 is defined, and a PDF reference to an undefined object counts as null.
    QTest::newRow("a reference to nothing: the null rectangle") << letter << QByteArray("99 0 R") << QRect();
}

void tst_ImportAnnotations::rectangles()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, rect);
    QFETCH(QRect, expected);
    const Imported imported = importAnnotations({ "/Subtype /Link" + (rect.isEmpty() ? QByteArray() : " /Rect " + rect) },
                                                { { 30, "[1 2 3 10]" } }, page);
    QCOMPARE(imported.builder.formShapes.size(), 1);
    const Shape& shape = imported.builder.formShapes[0].shape;
    // The rectangle is held in the field's properties and also given by the shape itself, as
    // rect() and baseRect(). All three have to agree after an import, on turned pages too.
    QCOMPARE(shape.fieldProperties().rect, expected);
    QCOMPARE(shape.rect(), expected);
    QCOMPARE(shape.baseRect(), expected);
}

void tst_ImportAnnotations::rectanglesThatAreNone_data()
{
    QTest::addColumn<QByteArray>("rect");
    QTest::newRow("three numbers") << QByteArray("[0 0 10]");
    QTest::newRow("five numbers") << QByteArray("[0 0 10 10 10]");
    QTest::newRow("a number") << QByteArray("10");
    QTest::newRow("a dictionary") << QByteArray("<< /A 1 >>");
}

void tst_ImportAnnotations::rectanglesThatAreNone()
{
    QFETCH(QByteArray, rect);
    // A rectangle that is present and none drops the annotation; the next one still comes.
    const Imported imported = importAnnotations({ "/Subtype /Link /Rect " + rect, "/Subtype /Link /Rect [0 0 1 1]" });
    QCOMPARE(imported.builder.formShapes.size(), 1);
    // The single field left is identified by its rectangle: [0 0 1 1] on a page 792 high is 791 to
    // 792. The count alone would also pass if the bad link had stayed and the good one had gone.
    QCOMPARE(imported.onlyField().rect, QRect(QPoint(0, 791), QPoint(1, 792)));
}

void tst_ImportAnnotations::properties_data()
{
    QTest::addColumn<QByteArray>("annotation");
    QTest::addColumn<FieldProperties>("expected");
    const QByteArray rect = "/Rect [0 782 10 792]"; // the rectangle 0, 0, 10, 10
    // Takes its argument by value, so the properties passed in stay as they were and only the copy
    // gets the rectangle.
    auto at = [](FieldProperties p) {
        p.rect = QRect(QPoint(0, 0), QPoint(10, 10));
        return p;
    };

    // Each row stores a copy of the expected properties as they are at that moment. The variables
    // are then changed on for the next row, so what one row sets stays in force until it is reset:
    // moving, adding or removing a row can change what later rows expect.
    FieldProperties l = at(link());
    QTest::newRow("link without entries") << "/Subtype /Link " + rect << l;
    l.borderColor = QColor(255, 0, 0);
    l.linkBorderWidth = 2;
    l.highlightMode = 2;
    QTest::newRow("link C Border H") << "/Subtype /Link /C [1 0 0] /Border [0 0 2] /H /O " + rect << l;
    // Starts from a fresh link again, so that the red border and the width 2 don't carry over into
    // the H rows.
    l = at(link());
    l.highlightMode = 3;
    QTest::newRow("link H P") << "/Subtype /Link /H /P " + rect << l;
    l.highlightMode = 1;
    QTest::newRow("link H I, by reference") << "/Subtype /Link /H 31 0 R " + rect << l;
    l.highlightMode = 0;
    QTest::newRow("link H unknown") << "/Subtype /Link /H /Q " + rect << l;
    // With a fourth item, the dash array, the width is expected to stay at its default instead of
    // becoming 2; compare the Border of three items above.
    QTest::newRow("link Border of four items") << "/Subtype /Link /Border [0 0 2 [3]] " + rect << l;
    // 36 is 4 + 32: the 4 has it printed and the 32 hides it from view. The two are independent,
    // so a hidden link can still be printed.
    l.visible = false;
    l.print = true;
    l.locked = false;
    QTest::newRow("F 36: hidden from view, printed") << "/Subtype /Link /F 36 " + rect << l;
    l.visible = true;
    l.print = false;
    l.locked = true;
    QTest::newRow("F 128: locked, not printed") << "/Subtype /Link /F 128 " + rect << l;

    FieldProperties push = at(field(FieldProperties::KindPushButton));
    push.fieldFlags = 65536;
    push.highlightMode = 1;
    push.caption = "Up";
    push.rolloverCaption = "Over";
    push.downCaption = "Down";
    push.fillColor = QColor(0, 0, 255);
    // One component is a grey: 0.5 * 255 = 127.5 goes up to 128 in all three channels.
    push.borderColor = QColor(128, 128, 128);
    // R is brought into one full turn: 450 - 360 = 90, and in the next row -90 + 360 = 270.
    push.rotation = 90;
    QTest::newRow("push button H P and MK")
        << "/Subtype /Widget /FT /Btn /Ff 65536 /H /P /MK << /CA (Up) /RC (Over) /AC (Down) /BG [0 0 1] /BC [0.5] "
           "/R 450 >> " + rect
        << push;
    push.highlightMode = 3;
    // An MK that is there but names no colours makes both transparent; it does not leave the
    // default colours in place.
    push.fillColor = QColor(Qt::transparent);
    push.borderColor = QColor(Qt::transparent);
    push.caption = push.rolloverCaption = push.downCaption = QString();
    push.rotation = 270;
    QTest::newRow("push button H I, MK without colours, R -90")
        << "/Subtype /Widget /FT /Btn /Ff 65536 /H /I /MK << /R -90 >> " + rect << push;
    push.rotation = 0;
    QTest::newRow("MK R that is no right angle") << "/Subtype /Widget /FT /Btn /Ff 65536 /H /I /MK << /R 45 >> " + rect
                                                 << push;

    FieldProperties text = at(field(FieldProperties::KindTextField));
    // The name is the nearest T alone: object 20 gives street, and its parent's T (form) is not
    // put in front. TU is missing in object 20, so that search goes on to object 21.
    text.name = "street";
    text.tooltip = "form tip";
    text.fieldFlags = 4096;
    QTest::newRow("name and flags from the parent, tooltip from the grandparent")
        << "/Subtype /Widget /Parent 20 0 R " + rect << text;
    text.name = "own";
    text.tooltip = "Tip";
    // 12291 is 8192 + 4096 + 2 + 1. The 1 and the 2 become readOnly and required and leave the
    // stored flags, so 12288 remains.
    text.fieldFlags = 4096 | 8192;
    text.readOnly = true;
    text.required = true;
    text.maxLength = 10;
    text.quadding = 2;
    text.value = "typed";
    QTest::newRow("the nearest wins, read-only and required taken out of the flags")
        << "/Subtype /Widget /Parent 20 0 R /T (own) /TU (Tip) /Ff 12291 /MaxLen 10 /Q 2 /V (typed) " + rect << text;
    text = at(field(FieldProperties::KindTextField));
    text.borderWidth = 3;
    text.borderStyle = "D";
    QTest::newRow("BS") << "/Subtype /Widget /FT /Tx /BS << /W 3 /S /D >> " + rect << text;
    text.borderWidth = 1;
    // The style is stored undecoded, with its #65, unlike the subtype, field type and state names,
    // whose escapes are resolved before they are compared.
    text.borderStyle = "B#65";
    QTest::newRow("BS style kept as read, width as the standard's default")
        << "/Subtype /Widget /FT /Tx /BS << /S /B#65 >> " + rect << text;
    // A width of 0 that is written down counts as given and is not taken for a missing one, which
    // would be 1.
    text.borderWidth = 0;
    text.borderStyle = "S";
    QTest::newRow("BS width 0, style as the standard's default") << "/Subtype /Widget /FT /Tx /BS << /W 0 >> " + rect
                                                                 << text;
    text = at(field(FieldProperties::KindTextField));
    // The string starts with the byte order mark FEFF; the units 00E9, 0074 and 00E9 after it are
    // the three letters.
    text.value = QStringLiteral("\u00e9t\u00e9");
    QTest::newRow("UTF-16 value") << "/Subtype /Widget /FT /Tx /V <FEFF00E9007400E9> " + rect << text;
    text.value = QString();
    text.fillColor = QColor(Qt::transparent);
    text.borderColor = QColor(0, 255, 0);
    QTest::newRow("MK without BG: no fill") << "/Subtype /Widget /FT /Tx /MK << /BC [0 1 0] >> " + rect << text;

    FieldProperties check = at(field(FieldProperties::KindCheckBox));
    // Without an AP there is no on-state to compare with, and V /Yes is enough to check the box.
    check.checked = true;
    QTest::newRow("check box V Yes") << "/Subtype /Widget /FT /Btn /V /Yes " + rect << check;
    QTest::newRow("check box AS on-state of its appearance")
        << "/Subtype /Widget /FT /Btn /AS /Ja /AP << /N << /Off 32 0 R /Ja 32 0 R >> >> " + rect << check;
    // V /On is in object 22, and the state is spelled O#6E, where 6E is n. Both the parent search
    // and the decoding of the state's name are needed for the match.
    QTest::newRow("check box V from the parent, on-state with an escape")
        << "/Subtype /Widget /Parent 22 0 R /AP << /N << /O#6E 32 0 R /Off 32 0 R >> >> " + rect << check;
    check.checked = false;
    check.readOnly = check.required = true;
    // Of the 7, the 1 and the 2 move to readOnly and required, and 4 stays in the flags.
    check.fieldFlags = 4;
    QTest::newRow("check box Ff 7 V Off") << "/Subtype /Widget /FT /Btn /Ff 7 /V /Off " + rect << check;
    check.readOnly = check.required = false;
    check.fieldFlags = 0;
    // Here the appearance names its own on-state, Ja, and V has to match it: Yes no longer counts
    // as on.
    QTest::newRow("check box V Yes against another on-state")
        << "/Subtype /Widget /FT /Btn /V /Yes /AP << /N << /Ja 32 0 R /Off 32 0 R >> >> " + rect << check;

    FieldProperties radio = at(field(FieldProperties::KindRadioButton));
    radio.fieldFlags = 49152;
    radio.name = "group";
    // The parent's V names B, which is this button's on-state, and that outweighs its own AS /Off.
    // The next row differs only in its on-state, C, so the same V leaves it off.
    radio.checked = true;
    QTest::newRow("radio button on by its parent's V")
        << "/Subtype /Widget /Parent 23 0 R /AS /Off /AP << /N << /B 32 0 R /Off 32 0 R >> >> " + rect << radio;
    radio.checked = false;
    QTest::newRow("radio button of another state")
        << "/Subtype /Widget /Parent 23 0 R /AS /Off /AP << /N << /C 32 0 R /Off 32 0 R >> >> " + rect << radio;

    FieldProperties combo = at(field(FieldProperties::KindComboBox));
    combo.fieldFlags = 131072;
    // An option that is a pair gives the export value first and the shown text second; a plain
    // string serves as both. V holds an export value, so e1 selects One.
    combo.optionTexts = { "One", "Two" };
    combo.exportValues = { "e1", "Two" };
    combo.exportValue = "e1";
    combo.value = "One";
    const QByteArray comboEntries = "/Subtype /Widget /FT /Ch /Ff 131072 /Opt [[(e1) (One)] (Two)] /V (e1) " + rect;
    QTest::newRow("combo box") << comboEntries << combo;
    // With two options the valid indices are 0 and 1, and both 5 and -1 are expected to end at 1.
    // The shown value follows that index, while exportValue stays the e1 from V.
    combo.selectedIndex = 1;
    combo.value = "Two";
    QTest::newRow("combo box I past the end") << comboEntries + " /I [5]" << combo;
    QTest::newRow("combo box I negative") << comboEntries + " /I [-1]" << combo;
    combo.selectedIndex = 1;
    combo.exportValue = "Two";
    QTest::newRow("combo box index from V")
        << "/Subtype /Widget /FT /Ch /Ff 131072 /Opt [[(e1) (One)] (Two)] /V (Two) " + rect << combo;
    combo.selectedIndex = 0;
    combo.exportValue = "e1";
    combo.value = "One";
    QTest::newRow("combo box DV when there is no V")
        << "/Subtype /Widget /FT /Ch /Ff 131072 /Opt [[(e1) (One)] (Two)] /DV (e1) " + rect << combo;
    QTest::newRow("combo box without a value: the first item")
        << "/Subtype /Widget /FT /Ch /Ff 131072 /Opt [[(e1) (One)] (Two)] " + rect << combo;
    FieldProperties list = at(field(FieldProperties::KindListBox));
    QTest::newRow("list box without options") << QByteArray("/Subtype /Widget /FT /Ch " + rect) << list;
    // Without an option list the I [3] has nothing to point to, and the result is the same as for
    // a list box without any entries.
    QTest::newRow("options that are no array") << QByteArray("/Subtype /Widget /FT /Ch /Opt (x) /I [3] " + rect) << list;
    // The 5 is neither string nor array and is left out without leaving a gap, so far gets index
    // 2. The pair of one item uses its string as text and export value.
    list.optionTexts = { "a", "only", "far" };
    list.exportValues = { "a", "only", "far" };
    list.exportValue = "a";
    list.value = "a";
    QTest::newRow("options: a pair of one item, one by reference, one of no kind")
        << QByteArray("/Subtype /Widget /FT /Ch /Opt [(a) [(only)] 5 33 0 R] " + rect) << list;
    list.optionTexts = { "Red", "Green" };
    list.exportValues = { "r", "g" };
    // With no V anywhere in the chain, I [1] sets the export value as well as the text, unlike the
    // combo box rows where V is given.
    list.exportValue = "g";
    list.value = "Green";
    list.selectedIndex = 1;
    list.name = "colours";
    QTest::newRow("options and indices from the parent")
        << QByteArray("/Subtype /Widget /Parent 24 0 R " + rect) << list;
}

void tst_ImportAnnotations::properties()
{
    QFETCH(QByteArray, annotation);
    QFETCH(FieldProperties, expected);
    // The rows rely on these object numbers. Object 32 is an empty stream that stands in for the
    // appearances, where only the names of the states count; object 21 is reached only through
    // object 20.
    const Imported imported = importAnnotations(
        { annotation },
        { { 20, "<< /FT /Tx /T (street) /Ff 4096 /Parent 21 0 R >>" },
          { 21, "<< /T (form) /TU (form tip) >>" },
          { 22, "<< /FT /Btn /V /On >>" },
          { 23, "<< /FT /Btn /Ff 49152 /T (group) /V /B >>" },
          { 24, "<< /FT /Ch /T (colours) /Opt [[(r) (Red)] [(g) (Green)]] /I [1] >>" },
          { 31, "/I" },
          { 32, "<< /Length 0 >>\nstream\n\nendstream" },
          { 33, "(far)" } });
    QCOMPARE(imported.builder.formShapes.size(), 1);
    // The properties are compared as one value, so a row also notices an entry that changes
    // something it has not set in its expectation.
    QCOMPARE(imported.onlyField(), expected);
}

void tst_ImportAnnotations::colorArrays_data()
{
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<QString>("expected");
    // Components go to the nearest level.
    QTest::newRow("grey") << QByteArray("[0.5]") << "#ff808080";
    QTest::newRow("RGB") << QByteArray("[1 0.5 0]") << "#ffff8000";
    // Four components stay CMYK and are not converted: 0.2 * 255 = 51, and 0.5 * 255 = 127.5 goes
    // up to 128.
    QTest::newRow("CMYK") << QByteArray("[0 0.2 1 0.5]") << "cmyk(0,51,255,128)";
    // 0.501960784 * 255 is just under 128, so truncating would give 7f and not 80; the other two
    // are just under 64 and 2 in the same way.
    QTest::newRow("a fraction just below a level") << QByteArray("[0.501960784 0.250980392 0.007843137]")
                                                   << "#ff804002";
    QTest::newRow("empty: transparent") << QByteArray("[]") << "#00000000";
    // A component count other than one, three or four gives transparent, not an error, and the
    // annotation is still imported.
    QTest::newRow("two components") << QByteArray("[1 1]") << "#00000000";
    QTest::newRow("five components") << QByteArray("[1 1 1 1 1]") << "#00000000";
    // -1 becomes 0, and 2 and 300 both become 1, which is 255.
    QTest::newRow("clamped") << QByteArray("[-1 2 300]") << "#ff00ffff";
    QTest::newRow("no array") << QByteArray("1") << "#00000000";
    QTest::newRow("by reference") << QByteArray("30 0 R") << "#ff0000ff";
}

void tst_ImportAnnotations::colorArrays()
{
    QFETCH(QByteArray, array);
    QFETCH(QString, expected);
    // The link's C and a widget's BG read the same way.
    const Imported imported = importAnnotations({ "/Subtype /Link /Rect [0 0 1 1] /C " + array,
                                                  "/Subtype /Widget /FT /Tx /Rect [0 0 1 1] /MK << /BG " + array + " >>" },
                                                { { 30, "[0 0 1]" } });
    QCOMPARE(imported.builder.formShapes.size(), 2);
    // Shapes are recorded in the order of the annotations: the link first, then the widget.
    QCOMPARE(colorText(imported.builder.formShapes[0].shape.fieldProperties().borderColor), expected);
    QCOMPARE(colorText(imported.builder.formShapes[1].shape.fieldProperties().fillColor), expected);
}

void tst_ImportAnnotations::parentChainsEnd()
{
    // Parents naming each other and the widget itself: the chain ends, the nearest values
    // stand, and nothing needed a bound.
    PdfErrorRecorder errors;
    Document d;
    d.pages = { "/Annots [40 0 R]" };
    // Widget 40 goes to 41, then 42, then back to 41. FT and TU are found only in 42, so the walk
    // has to get there before it stops; object 43 is its own parent.
    d.objects = { { 40, "<< /Subtype /Widget /Rect [0 0 1 1] /Parent 41 0 R >>" },
                  { 41, "<< /T (a) /Parent 42 0 R >>" },
                  { 42, "<< /FT /Tx /TU (tip) /Parent 41 0 R >>" },
                  { 43, "<< /Subtype /Widget /Rect [0 0 1 1] /FT /Tx /Parent 43 0 R >>" } };
    d.pages[0] = "/Annots [40 0 R 43 0 R]";
    Imported imported(d.bytes());
    // Both widgets have to become shapes: a loop ends the search but doesn't discard the field.
    QCOMPARE(imported.builder.formShapes.size(), 2);
    QCOMPARE(imported.builder.formShapes[0].shape.fieldProperties().name, QStringLiteral("a"));
    QCOMPARE(imported.builder.formShapes[0].shape.fieldProperties().tooltip, QStringLiteral("tip"));
    QCOMPARE(errors.messages(), QStringList());
}

void tst_ImportAnnotations::namedManyTimes_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("namings");
    QTest::addColumn<int>("shapes");
    // The two rows pull in opposite directions: repeats on one page collapse into one shape, but
    // the same annotation gives a shape on each page that names it. Remembering it for the whole
    // document would fail the second row.
    QTest::newRow("100,000 times on one page: one shape") << 1 << 100000 << 1;
    QTest::newRow("once on each of 10,000 pages") << 10000 << 1 << 10000;
}

void tst_ImportAnnotations::namedManyTimes()
{
    QFETCH(int, pages);
    QFETCH(int, namings);
    QFETCH(int, shapes);
    // One annotation of about 1 MB (a long script and note), named from every page; the
    // pages share one /Annots array by reference, and one media box.
    QByteArray annots;
    // One naming takes 7 bytes, so 8 is enough to append without growing the array.
    annots.reserve(namings * 8);
    for (int i = 0; i < namings; ++i)
        annots += "20 0 R ";
    const QByteArray script(500000, 'x');
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    // The highest page object is 100 + 9999 = 10099, whose reference takes exactly 10 bytes.
    kids.reserve(pages * 10);
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(100 + i) + " 0 R ";
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages)
                    + " /MediaBox [0 0 612 792] >>");
    b.object(20, "<< /Subtype /Widget /FT /Tx /T (big) /Rect [0 0 10 10] /Contents (" + script
                     + ") /A << /S /JavaScript /JS (" + script + ") >> >>");
    b.object(21, "[" + annots + "]");
    // Pages are numbered from 100 up, clear of the objects 1, 2, 20 and 21; a lower start could
    // give two objects the same number.
    for (int i = 0; i < pages; ++i)
        b.object(100 + i, "<< /Type /Page /Parent 2 0 R /Annots 21 0 R >>");
    b.classicXRef("/Root 1 0 R");

    QElapsedTimer timer;
    // Started only after the file has been put together, so the limit applies to the import alone.
    timer.start();
    RecordingDocumentBuilder builder;
    // The calls themselves are not kept; the test only needs the builder's counts.
    builder.keepCalls = false;
    QPDFParser parser;
    // The builder is set before the data is opened, and it is declared before the parser, so it is
    // destroyed after it.
    parser.SetDocument(&builder);
    QCOMPARE(parser.OpenData(b.data(), QString()), 0);
    parser.LoadRemainingPages();
    // Counted only after both steps: OpenData() may leave pages for LoadRemainingPages() to bring
    // in.
    QCOMPARE(builder.counts.fields, shapes);
    // Seconds, not the hours a parse per naming would take.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void tst_ImportAnnotations::laterPagesAndTheirHeights()
{
    // Each page's annotations go to that page with that page's height; a link on the first
    // page to the last measures its top on the last page.
    Document d;
    // Both annotations are written straight into their Annots arrays and have no object number, so
    // they can't be told apart by one.
    d.pages = { "/Annots [<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /XYZ 0 250 0] >>]",
                "/MediaBox [0 0 300 400] /Annots [<< /Subtype /Widget /FT /Tx /Rect [0 0 10 10] >>]",
                "/MediaBox [0 0 200 300]" };
    Imported imported(d.bytes(), true);
    QCOMPARE(imported.builder.formShapes.size(), 2);
    QCOMPARE(imported.builder.formShapes[0].page, 0);
    QCOMPARE(imported.builder.formShapes[0].shape.fieldProperties().rect, QRect(QPoint(0, 782), QPoint(10, 792)));
    // The target page is 300 high, so the top is 300 - 250 = 50. Measured on the link's own page
    // it would be 792 - 250 = 542.
    QCOMPARE(imported.builder.formShapes[0].shape.fieldProperties().actions, pdf_action_list { goTo(0, 3, 0, 50, 0) });
    QCOMPARE(imported.builder.formShapes[1].page, 1);
    QCOMPARE(imported.builder.formShapes[1].shape.fieldProperties().rect, QRect(QPoint(0, 390), QPoint(10, 400)));
}

void tst_ImportAnnotations::matchesPikepdf()
{
    const QString fixture = TestData::path("structure/fields.pdf");
    QByteArray output;
    // If the script can't be run the test is skipped, not failed.
    if (!PdfRunTool("/usr/bin/python3", { TestData::path("structure/expected.py"), "fields", fixture }, QByteArray(),
                    &output))
        QSKIP("pikepdf under /usr/bin/python3 is not available");
    // Output that is no JSON array gives an empty array here. The size check after it turns that
    // into a failure; without it the loop would compare nothing and pass.
    const QJsonArray expected = QJsonDocument::fromJson(output).array();
    QVERIFY(expected.size() >= 7);

    Imported imported(TestData::read("structure/fields.pdf"), true);
    QCOMPARE(imported.result, 0);
    // Both lists are walked with one index below, so their lengths have to be equal first, and the
    // script has to list the annotations in the order of the import.
    QCOMPARE(imported.builder.formShapes.size(), expected.size());
    // A key that is missing or no array gives an empty list, which is also how a field without
    // options compares.
    auto strings = [](const QJsonValue& v) {
        CheckedVector<QString> out;
        for (const QJsonValue& s : v.toArray())
            out.push_back(s.toString());
        return out;
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject e = expected[i].toObject();
        const auto& recorded = imported.builder.formShapes[i];
        const FieldProperties& p = recorded.shape.fieldProperties();
        const QJsonArray r = e["rect"].toArray();
        // Starts from the defaults, so a property the script doesn't report is still compared,
        // against its default value.
        FieldProperties want = defaultFieldProperties();
        // The four numbers are left, top, right and bottom, already in page units with y down and
        // with both corners included.
        want.rect = QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt(), r[3].toInt()));
        want.fieldKind = e["kind"].toInt();
        want.name = e["name"].toString();
        want.tooltip = e["tooltip"].toString();
        want.caption = e["caption"].toString();
        want.rolloverCaption = e["rollover"].toString();
        want.downCaption = e["down"].toString();
        want.optionTexts = strings(e["options"]);
        want.exportValues = strings(e["exports"]);
        // The colours are copied from the imported field, so the comparison of the whole at the
        // end can't fail on them. They are tested only by the two text comparisons before it,
        // because the script gives colours in the form of colorText().
        want.fillColor = p.fillColor;
        want.borderColor = p.borderColor;
        want.borderStyle = e["style"].toString();
        want.borderWidth = e["width"].toInt();
        want.readOnly = e["readOnly"].toBool();
        want.visible = e["visible"].toBool();
        want.print = e["print"].toBool();
        want.required = e["required"].toBool();
        want.locked = e["locked"].toBool();
        want.checked = e["checked"].toBool();
        want.fieldFlags = e["flags"].toInt();
        want.rotation = e["rotation"].toInt();
        want.linkBorderWidth = e["linkWidth"].toInt();
        want.maxLength = e["maxLength"].toInt();
        want.value = e["value"].toString();
        want.exportValue = e["export"].toString();
        want.highlightMode = e["highlight"].toInt();
        want.quadding = e["quadding"].toInt();
        want.selectedIndex = e["selected"].toInt();
        // Actions are added in the script's order, and that order is part of the comparison.
        for (const QJsonValue& v : e["actions"].toArray()) {
            const QJsonObject a = v.toObject();
            pdf_action_t action;
            action.type = a["type"].toString();
            action.trigger = a["trigger"].toString();
            action.index = a["index"].toInt();
            action.page = a["page"].toInt();
            action.left = a["left"].toInt();
            action.top = a["top"].toInt();
            action.zoom = a["zoom"].toInt();
            action.address = a["address"].toString();
            action.script = a["script"].toString();
            action.file = a["file"].toString();
            action.fieldNames = strings(a["fields"]);
            action.hide = a["hide"].toBool();
            // Inside an action, flags means the submit flags; the key of the same name on the
            // annotation holds the field flags.
            action.submitFlags = a["flags"].toInt();
            want.actions.push_back(action);
        }
        // Names the annotation in the failure messages, since the loop runs through all of them in
        // a single test without rows.
        const QByteArray where = "annotation " + QByteArray::number(i) + " '" + p.name.toUtf8() + "'";
        QVERIFY2(recorded.page == e["page"].toInt(), where.constData());
        QVERIFY2(recorded.shape.type() == e["type"].toInt(), where.constData());
        QVERIFY2(colorText(p.fillColor) == e["fill"].toString(), (where + " fill " + colorText(p.fillColor).toUtf8()).constData());
        QVERIFY2(colorText(p.borderColor) == e["border"].toString(),
                 (where + " border " + colorText(p.borderColor).toUtf8()).constData());
        QCOMPARE(p, want);
    }
}

// Supplies main(). The moc file is included after it because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(tst_ImportAnnotations)
#include "tst_ImportAnnotations.moc"
