/*
 * Paints pages into images in memory and checks the result by single pixels and by counts of one
 * colour. Most tests go through painted(), which uses the page's own screen options on a grey
 * ground, so a pixel that is still grey was left alone. Others paint with the image options, or
 * call renderToImage() and renderForExport(), to show that screen decorations stay out of images.
 * The pointer tests send events to a shown page first and paint afterwards, because the hover and
 * crosshair state lives in the page. The last test saves a screenshot to be looked at.
 */
#include "DocPage.h"
#include "Document.h"
#include "FieldProperties.h"
#include "PageEvents.h"
#include "TestFace.h"

#include <QPainter>
#include <QRegion>
#include <QtTest>

namespace {

// Differs from the white, black, red and blue that the tests count, so the ground does not add to
// those counts.
const QRgb kBackground = qRgb(200, 200, 200);
const QRgb kHighlight = qRgb(255, 224, 15);

// The page painted with its decorations into an image of its size on a grey background.
QImage painted(DocPage& page)
{
    // RGB32 keeps no transparency, so pixel() reports an alpha of 255 and can be compared directly
    // with a qRgb() value.
    QImage image(page.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    // The region spans the whole image, so nothing is left out as not needing a repaint.
    page.paintPage(painter, QRegion(image.rect()), page.screenPaintOptions());
    return image;
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    // Clipping keeps pixel() inside the image. An area wholly outside it becomes empty, the loops
    // do not run and the count is 0.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    // The match is exact, so a pixel blended by antialiasing does not count. Tests that must
    // accept blended pixels pass a threshold to countPixels() instead.
    return countPixels(image, area, [colour](QRgb p) { return p == colour; });
}

// A form field with a blue fill and a red border, two colours that can be told from the highlight
// and the ground. Both border widths get the same value, so one helper serves links and the other
// field types.
Shape field(int type, const QRect& rect, int borderWidth)
{
    Shape s(type, QColor(), QString(), rect);
    FieldProperties p = defaultFieldProperties();
    p.fillColor = QColor(0, 128, 255);
    p.borderColor = QColor(255, 0, 0);
    p.borderWidth = borderWidth;
    p.linkBorderWidth = borderWidth;
    s.setFieldProperties(p);
    s.setIsField(true);
    return s;
}

QImage solidImage(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class tst_PagePainting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // for each row it added.
    void placeholderInteriors_data();
    void placeholderInteriors();
    void invisibleLinkBorder();
    void selectionFrameAndHandles();
    void textSelectionHasNoHandles();
    void cropBoxMarginsOnTheirEdges_data();
    void cropBoxMarginsOnTheirEdges();
    void wholePageCropDrawsNothing();
    void pathPenScalesWithZoom_data();
    void pathPenScalesWithZoom();
    void rubberBandShown();
    void textInk();
    void renderToImageLeavesDecorationsOut();
    void hoverFrame_data();
    void hoverFrame();
    void toolCrosshairFollowsPointer();
    void editedShapeLeftOutOnScreenOnly();
    void screenshotWhileEditing();
};

void tst_PagePainting::placeholderInteriors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QRgb>("interior");

    const QRgb fill = qRgb(0, 128, 255);
    // Eight types with two rows each give 16 runs. The expected interior is the highlight colour
    // when highlighting is on and the field's own fill when it is off.
    for (int type : { Shape::CheckBox, Shape::RadioBox, Shape::ComboBox, Shape::ListBox,
                      Shape::Signature, Shape::TextField, Shape::PushButton, Shape::Link }) {
        const QByteArray name = Shape::typeName(type).toLatin1();
        QTest::newRow(name + " highlighted") << type << true << kHighlight;
        QTest::newRow(name + " in its fill colour") << type << false << fill;
    }
}

// The box covers x 20 to 119 and y 20 to 79. Shrunk by 3 it starts at 23, where the border is
// expected, and x 26 is already interior past the border of width 2.
void tst_PagePainting::placeholderInteriors()
{
    QFETCH(int, type);
    QFETCH(bool, highlight);
    QFETCH(QRgb, interior);
    DocPage page(nullptr, 200, 200);
    page.setHighlightFields(highlight);
    // Border width 2: the box is shrunk by 3 on every side.
    page.addShape(field(type, QRect(QPoint(20, 20), QPoint(119, 79)), 2));
    page.setLockFields(true); // no current shape, so no frame over the box
    const QImage image = painted(page);
    QCOMPARE(image.pixel(70, 35), interior);
    QCOMPARE(image.pixel(26, 50), interior);
    // The red border runs along the shrunk edge; outside it the page is untouched.
    QCOMPARE(image.pixel(23, 50), qRgb(255, 0, 0));
    // Both points lie outside the box, to the left of 20 and to the right of 119.
    QCOMPARE(image.pixel(10, 50), kBackground);
    QCOMPARE(image.pixel(130, 50), kBackground);
}

void tst_PagePainting::invisibleLinkBorder()
{
    DocPage page(nullptr, 200, 200);
    page.setHighlightFields(false);
    page.addShape(field(Shape::Link, QRect(QPoint(20, 20), QPoint(119, 79)), 0));
    page.setLockFields(true);
    const QImage image = painted(page);
    // Shrunk by 1 and no visible border: the fill starts right at 21.
    QCOMPARE(image.pixel(21, 50), qRgb(0, 128, 255));
    // The field still has a red border colour, so a single red pixel would mean that width 0 was
    // drawn as a line.
    QCOMPARE(countColour(image, image.rect(), qRgb(255, 0, 0)), 0);
}

void tst_PagePainting::selectionFrameAndHandles()
{
    DocPage page(nullptr, 200, 200);
    // 100 by 50 from 10, 10 ends at 109, 59, because QRect's right and bottom are inclusive.
    Shape image(Shape::Image, QColor(0, 0, 0), QString(), QRect(10, 10, 100, 50));
    image.setImage(solidImage(qRgb(0, 160, 0)));
    page.addShape(image); // current
    const QImage out = painted(page);
    const QRgb black = qRgb(0, 0, 0);
    // The dotted frame from 10, 10 to 109, 59: its bottom and right lines, none beyond.
    QVERIFY(countColour(out, QRect(QPoint(20, 59), QPoint(100, 59)), black) > 20);
    // The range holds 31 pixels. A dotted line blackens only some of them, so the test asks for
    // more than 10 and not for an exact number.
    QVERIFY(countColour(out, QRect(QPoint(109, 20), QPoint(109, 50)), black) > 10);
    // Guards against a frame one pixel too large, the usual slip when a rectangle is outlined by
    // its width and not by its last pixel.
    QCOMPARE(countColour(out, QRect(QPoint(110, 0), QPoint(199, 199)), black), 0);
    QCOMPARE(out.pixel(111, 30), kBackground);
    // Eight white 7 x 7 handles with a solid outline.
    const QPoint handleCentres[] = { { 13, 13 }, { 106, 13 }, { 13, 56 }, { 106, 56 },
                                     { 59, 13 },  { 59, 56 },  { 13, 34 }, { 106, 34 } };
    // For each handle the inner 5 x 5 must be all white, 25 pixels, and the outline is what
    // remains of 7 x 7, 49 - 25 = 24 black ones. The middle handles sit at (10 + 109) / 2 = 59 and
    // (10 + 59) / 2 = 34, halves dropped.
    for (const QPoint& c : handleCentres) {
        QCOMPARE(out.pixel(c), qRgb(255, 255, 255));
        QCOMPARE(countColour(out, QRect(c - QPoint(2, 2), QSize(5, 5)), qRgb(255, 255, 255)), 25);
        QCOMPARE(countColour(out, QRect(c - QPoint(3, 3), QSize(7, 7)), black), 24);
    }
    // Away from the handles the picture still shows, so the selection does not cover it. The 8 x 8
    // source has been stretched over the whole shape.
    QCOMPARE(out.pixel(40, 30), qRgb(0, 160, 0));
}

void tst_PagePainting::textSelectionHasNoHandles()
{
    DocPage page(nullptr, 200, 200);
    Shape text(Shape::Text, QColor(0, 0, 0), QString(), QRect(10, 10, 100, 50));
    page.addShape(text);
    const QImage out = painted(page);
    QVERIFY(countColour(out, QRect(QPoint(20, 59), QPoint(100, 59)), qRgb(0, 0, 0)) > 20);
    // The ground is grey and the text is empty, so white could come only from a handle.
    QCOMPARE(countColour(out, out.rect(), qRgb(255, 255, 255)), 0);
}

void tst_PagePainting::cropBoxMarginsOnTheirEdges_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 2") << 2.0;
}

void tst_PagePainting::cropBoxMarginsOnTheirEdges()
{
    QFETCH(double, zoom);
    // A 200 x 300 page cropped to x 20..190, y 10..260 in the file's upward y: margins of
    // 20 left, 10 right, 40 at the top and 10 at the bottom of the displayed page.
    DocPage page(nullptr, 200, 300);
    // painted() takes the image size from the widget, so the geometry is set to the zoomed page,
    // 400 x 600 at zoom 2.
    page.setZoom(zoom, false);
    page.setGeometry(0, 0, int(200 * zoom), int(300 * zoom));
    // The box is given with y upward: its top at 260 is displayed at 300 - 260 = 40 and its bottom
    // at 10 is displayed at 290.
    page.setCropBox(20, 10, 190, 260, 0);
    const QImage out = painted(page);
    // Near black only. The grey ground and the pure red frame both have too much red to pass.
    auto dark = [](QRgb p) { return qRed(p) < 50 && qGreen(p) < 50 && qBlue(p) < 50; };
    // Turns page units into pixels with the right and bottom ends left out. At zoom 2, area(0,
    // 100, 18, 200) covers x 0 to 35 and y 200 to 399.
    auto area = [zoom](double l, double t, double r, double b) {
        return QRect(QPoint(int(l * zoom), int(t * zoom)), QPoint(int(r * zoom) - 1, int(b * zoom) - 1));
    };
    // The areas stop 2 units short of the box edges at 20, 190, 40 and 290, which keeps the frame
    // drawn there out of the counts. A box that was not flipped would darken rows from 260 on,
    // which the check of the inside covers.
    QVERIFY(countPixels(out, area(0, 100, 18, 200), dark) > 0);    // left margin
    QVERIFY(countPixels(out, area(192, 100, 200, 200), dark) > 0); // right margin
    QVERIFY(countPixels(out, area(50, 0, 150, 38), dark) > 0);     // top margin
    QVERIFY(countPixels(out, area(50, 292, 150, 300), dark) > 0);  // bottom margin
    // Inside the box nothing, also where a mirrored box would put its margins.
    QCOMPARE(countPixels(out, area(22, 42, 188, 288), dark), 0);
    // The red frame at the box's top edge, y = 40.
    QVERIFY(countColour(out, area(50, 40, 150, 41), qRgb(255, 0, 0)) > 0);
}

// With no crop box set and no shape added, all 10000 pixels must keep the ground. This also shows
// that painting for the screen does not fill the page by itself.
void tst_PagePainting::wholePageCropDrawsNothing()
{
    DocPage page(nullptr, 100, 100);
    const QImage out = painted(page);
    QCOMPARE(countColour(out, out.rect(), kBackground), 100 * 100);
}

// The expected stroke is pen width times zoom, such as 0.5 * 4 = 2 pixels. Width 0 is the
// exception: it stays one pixel wide at any zoom.
void tst_PagePainting::pathPenScalesWithZoom_data()
{
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("stroke");

    QTest::newRow("width 3 at zoom 2") << 3.0 << 2.0 << 6;
    QTest::newRow("width 3 at zoom 1") << 3.0 << 1.0 << 3;
    QTest::newRow("width 1 at zoom 2") << 1.0 << 2.0 << 2;
    QTest::newRow("width 0.5 at zoom 4") << 0.5 << 4.0 << 2;
    QTest::newRow("width 0, a hairline, at zoom 3") << 0.0 << 3.0 << 1;
}

void tst_PagePainting::pathPenScalesWithZoom()
{
    QFETCH(double, penWidth);
    QFETCH(double, zoom);
    QFETCH(int, stroke);
    DocPage page(nullptr, 100, 100);
    page.setGeometry(0, 0, int(100 * zoom), int(100 * zoom));
    // With antialiasing the edges of the stroke could blend with the white ground, and the count
    // of exactly black pixels would no longer equal its thickness.
    page.setAntialiasing(false);
    QPainterPath line;
    line.moveTo(10, 40);
    line.lineTo(90, 40);
    Shape path(Shape::Path, QColor(), QString(), QRect(0, 0, 100, 100));
    path.setPath(line);
    path.setPen(QPen(QBrush(Qt::black), penWidth));
    page.addShape(path);
    // The zoom is set after the shape has been added, so the path already on the page has to
    // follow it.
    page.setZoom(zoom, false);
    QImage image(page.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The image options matter here: the added shape is current, and its black selection frame
    // could otherwise cross the counted column.
    page.paintPage(painter, QRegion(image.rect()), DocPage::imagePaintOptions(page.zoom()));
    painter.end();
    // One pixel column halfway along the line, which runs from 10 to 90. It crosses the stroke
    // once, so the number of black pixels is the thickness.
    const int x = int(50 * zoom);
    QCOMPARE(countColour(image, QRect(x, 0, 1, image.height()), qRgb(0, 0, 0)), stroke);
}

void tst_PagePainting::rubberBandShown()
{
    DocPage page(nullptr, 100, 100);
    // Drawn with its right and bottom reduced by 2: the outline ends at 59.
    page.setRubberBand(QRect(QPoint(10, 10), QPoint(60, 60)), true);
    const QImage out = painted(page);
    // QPainter outlines a QRect one pixel past its right and bottom. Reduced by 2, the right edge
    // 60 becomes 58 and the line falls on 59, so nothing blue may appear from 60 on.
    QVERIFY(countColour(out, QRect(QPoint(10, 10), QPoint(58, 10)), qRgb(0, 0, 255)) > 10);
    QCOMPARE(countColour(out, QRect(QPoint(60, 0), QPoint(99, 99)), qRgb(0, 0, 255)), 0);
}

void tst_PagePainting::textInk()
{
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    // A result of 0 means the font was loaded. The text added next names this font by index 0.
    QCOMPARE(doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans())), 0);
    doc.addText(QRect(20, 30, 250, 40), QStringLiteral("Ink"), QColor(200, 0, 0), 0, 24);
    DocPage* page = doc.currentPage();
    QCOMPARE(page->shapes().size(), 1);
    // The limits are read back from the shape and not taken from the rectangle passed to
    // addText(), as the ink has to fit what the page stores.
    const QRect box = page->shapes().at(0).rect();
    QImage image(page->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->paintPage(painter, QRegion(image.rect()), DocPage::imagePaintOptions(page->zoom()));
    painter.end();
    // Takes in blended edge pixels too. For this red on white, green falls below 100 once a pixel
    // is a little over 60 percent covered, while bare white with green 255 fails.
    auto ink = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100; };
    QVERIFY(countPixels(image, box, ink) > 50);
    QCOMPARE(countPixels(image, QRect(QPoint(box.right() + 1, 0), QPoint(299, 199)), ink), 0);
    QCOMPARE(countPixels(image, QRect(QPoint(0, box.bottom() + 1), QPoint(299, 199)), ink), 0);
}

void tst_PagePainting::renderToImageLeavesDecorationsOut()
{
    DocPage page(nullptr, 100, 100);
    page.setHighlightFields(true);
    page.setCropBox(10, 10, 90, 90, 0);
    // This field is current and lies inside a cropped page with highlighting on, so all three
    // decorations would show if they were painted.
    page.addShape(field(Shape::CheckBox, QRect(20, 20, 40, 40), 1)); // current: framed on screen
    QImage out;
    page.renderToImage(out, false);
    // Fields in their own colour, no handles, no crop margins.
    QCOMPARE(out.pixel(40, 40), qRgb(0, 128, 255));
    // The point lies in the crop margin, and the next one on the corner of the field's rectangle,
    // where a handle would be. Both are white, so renderToImage() supplies its own white ground.
    QCOMPARE(out.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(out.pixel(20, 20), qRgb(255, 255, 255));
    // Leaving the highlight out of the image must not switch it off for the page.
    QVERIFY(page.highlightFields());
}

void tst_PagePainting::hoverFrame_data()
{
    QTest::addColumn<bool>("hoverSelect");
    QTest::addColumn<bool>("framed");
    QTest::newRow("hover select on") << true << true;
    QTest::newRow("hover select off") << false << false;
}

void tst_PagePainting::hoverFrame()
{
    QFETCH(bool, hoverSelect);
    QFETCH(bool, framed);
    DocPage page(nullptr, 200, 200);
    page.setHoverSelect(hoverSelect);
    Shape image(Shape::Image, QColor(), QString(), QRect(20, 20, 60, 40));
    image.setImage(solidImage(qRgb(0, 160, 0)));
    page.addShape(image);
    // Clears the selection made by addShape(). Otherwise black pixels could come from the
    // selection frame and not from hovering.
    page.setCurrentIndex(-1);
    page.show();
    PageEvents::moveTo(&page, QPoint(50, 40), Qt::NoButton);
    // The shape under the pointer is tracked in both rows. The hover setting decides only whether
    // its frame is painted.
    QCOMPARE(page.hoverIndex(), 0);
    const QImage out = painted(page);
    // The default pen along the shape's bottom and right edges, over the image.
    const int bottom = countColour(out, QRect(QPoint(25, 59), QPoint(75, 59)), qRgb(0, 0, 0));
    const int right = countColour(out, QRect(QPoint(79, 25), QPoint(79, 55)), qRgb(0, 0, 0));
    // The frame is a solid line, so the counts are exact: x 25 to 75 is 51 pixels and y 25 to 55
    // is 31. Both ranges stay clear of the corners.
    QCOMPARE(bottom, framed ? 51 : 0);
    QCOMPARE(right, framed ? 31 : 0);
    QCOMPARE(out.pixel(50, 40), qRgb(0, 160, 0));
}

void tst_PagePainting::toolCrosshairFollowsPointer()
{
    DocPage page(nullptr, 120, 100);
    page.show();
    page.setTool(DocPage::CheckBoxTool);
    PageEvents::moveTo(&page, QPoint(40, 30), Qt::NoButton);
    QImage out = painted(page);
    const QRgb blue = qRgb(0, 0, 255);
    // Dotted: about every other pixel of the whole column and row.
    QVERIFY(countColour(out, QRect(40, 0, 1, 100), blue) > 30);
    QVERIFY(countColour(out, QRect(0, 30, 120, 1), blue) > 40);
    // The part up and left of the crossing at 40, 30 must be empty, which tells two lines from a
    // filled or shifted figure.
    QCOMPARE(countColour(out, QRect(QPoint(0, 0), QPoint(38, 28)), blue), 0);
    // Tool 0 means no tool, and the crosshair goes although the pointer has not moved.
    page.setTool(0);
    out = painted(page);
    QCOMPARE(countColour(out, out.rect(), blue), 0);
}

// The editor shows the shape under edit, so the screen leaves it out; images draw it, and
// drawing them leaves the edit open.
void tst_PagePainting::editedShapeLeftOutOnScreenOnly()
{
    // Declared before the page so that it is destroyed after it, since the page's shape uses this
    // face.
    TestFace face(TestFace::dejaVuSans());
    QVERIFY(face.face());
    DocPage page(nullptr, 200, 100);
    Shape text(Shape::Text, QColor(220, 0, 0), QStringLiteral("HH"), QRect(20, 20, 80, 40));
    text.setGlyphIds({ face.glyphFor('H'), face.glyphFor('H') });
    text.setGlyphPositions({ QPointF(2, 30), QPointF(22, 30) });
    text.setFontSize(24);
    text.setMatrix(1, 0, 0, 1, 0, 0);
    text.setFace(face.face());
    page.addShape(text);
    page.show();
    auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100; };
    // Proves that the text is visible before the edit. Without this the count of 0 below could
    // also mean that it was never drawn.
    QVERIFY(countPixels(painted(page), QRect(20, 20, 80, 40), red) > 50);

    page.editText();
    QVERIFY(page.editor());
    QCOMPARE(countPixels(painted(page), QRect(20, 20, 80, 40), red), 0);
    QImage thumbnail;
    page.renderToImage(thumbnail, false);
    QVERIFY(countPixels(thumbnail, QRect(20, 20, 80, 40), red) > 50);
    QImage exported;
    page.renderForExport(exported, 2.0);
    // At scale 2 the rectangle 20, 20, 80 x 40 becomes 40, 40, 160 x 80.
    QVERIFY(countPixels(exported, QRect(40, 40, 160, 80), red) > 100);
    // Neither rendering may close the editor, change which shape is edited or leave an undo step.
    QVERIFY(page.editor());
    QCOMPARE(page.editIndex(), 0);
    QVERIFY(page.undoStack().isEmpty());
}

// A shown page in the middle of editing, kept as build/screenshots/page-editing.png to be
// looked at (under xvfb-run it is the window system's own rendering).
void tst_PagePainting::screenshotWhileEditing()
{
    TestFace face(TestFace::dejaVuSans());
    QVERIFY(face.face());
    DocPage page(nullptr, 400, 300);
    page.setHighlightFields(true);
    page.setHoverSelect(true);
    // Cropping at 380 of 400 leaves a single margin of 20 on the right.
    page.setCropBox(0, 0, 380, 300, 0);
    Shape photo(Shape::Image, QColor(), QString(), QRect(30, 30, 120, 80));
    photo.setImage(solidImage(qRgb(40, 120, 200)));
    page.addShape(photo);
    // The same object is changed and added again. The shapes get the indexes 0 and 1 for the
    // images, 2 for the check box and 3 for the text.
    photo.setRect(QRect(170, 30, 80, 80));
    photo.setImage(solidImage(qRgb(200, 120, 40)));
    page.addShape(photo);
    page.addShape(field(Shape::CheckBox, QRect(40, 150, 31, 31), 1));
    Shape text(Shape::Text, QColor(0, 0, 160), QStringLiteral("Edit"), QRect(100, 200, 120, 40));
    QVector<int> ids;
    QVector<QPointF> positions;
    for (int i = 0; i < 4; ++i) {
        ids << face.glyphFor(QStringLiteral("Edit").at(i).unicode());
        // Sets the letters 16 apart, at x 4, 20, 36 and 52, on a baseline 30 below the top of the
        // text.
        positions << QPointF(4 + 16 * i, 30);
    }
    text.setGlyphIds(ids);
    text.setGlyphPositions(positions);
    text.setFontSize(24);
    text.setMatrix(1, 0, 0, 1, 0, 0);
    text.setFace(face.face());
    page.addShape(text);
    page.show();
    // The window has to be on screen before the pointer events are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PageEvents::drag(&page, QPoint(20, 20), QPoint(260, 120)); // selects both images
    page.setCurrentIndex(2);                                  // the check box, with handles
    // editText() works on the current shape, so the text is made current just before it.
    page.setCurrentIndex(3);
    page.editText();
    QVERIFY(page.editor());
    // The point lies inside the check box, which covers 40 to 70 across and 150 to 180 down.
    PageEvents::moveTo(&page, QPoint(55, 165), Qt::NoButton);
    // Runs the event loop briefly so that pending repaints are done before the grab.
    QTest::qWait(50);
    const QImage shot = page.grab().toImage();
    QVERIFY(!shot.isNull());
    // The macro must expand to a string literal, because it is joined with the next one at compile
    // time.
    const QString dir = QStringLiteral(TEST_BUILD_DIR "/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(shot.save(dir + "/page-editing.png"));
}

// Supplies a main() with a QApplication, which widgets such as the page need.
QTEST_MAIN(tst_PagePainting)
#include "tst_PagePainting.moc"
