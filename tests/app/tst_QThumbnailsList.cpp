/*
 * Tests the thumbnails list by its cell positions, its signals and the pixels it paints. The
 * painting tests fill pages of a Document with plain colours, add an item per page and grab the
 * widget to see which colour ended up where. Two flags on an item steer the flow: ready allows it
 * to be drawn from the document, and rendered records that this has happened. Painting renders
 * ready items that are not yet rendered, so taking a screenshot changes the state that later
 * checks see.
 */
#include "Document.h"
#include "QThumbnailsList.h"
#include "ScrollArea.h"
#include "ThumbnailItem.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Background of the current cell, where the others are white. Pixels are compared for equality, so
// it must match the painted colour exactly.
const QColor kCurrentFill(135, 205, 236);

// A document of pages each covered by one image of a single colour.
void addColouredPage(Document& doc, const QColor& colour, int width = 450, int height = 600)
{
    const int index = doc.addPage(true, width, height);
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    doc.addImage(QRect(0, 0, width, height), pixels, index);
}

// Replaces what a page shows by a new full-page image of another colour.
void repaintPage(Document& doc, int index, const QColor& colour)
{
    // Covers a page of 450 by 600, the default size of addColouredPage. A thumbnail rendered
    // earlier keeps the old colour until renderItem is called for it.
    QImage pixels(450, 600, QImage::Format_RGB32);
    pixels.fill(colour);
    doc.addImage(QRect(0, 0, 450, 600), pixels, index);
}

QVector<bool> renderedFlags(const QThumbnailsList& list)
{
    QVector<bool> flags;
    for (int i = 0; i < list.count(); ++i)
        flags.append(list.item(i)->rendered);
    return flags;
}

QVector<bool> readyFlags(const QThumbnailsList& list)
{
    QVector<bool> flags;
    for (int i = 0; i < list.count(); ++i)
        flags.append(list.item(i)->ready);
    return flags;
}

// Reads one pixel from a fresh screenshot. grab paints the widget, so this call also renders ready
// items that were not rendered before.
QColor pictureCentre(QThumbnailsList& list, int index)
{
    return list.grab().toImage().pixelColor(list.pictureRect(index).center());
}

} // namespace

class tst_QThumbnailsList : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void layout_data();
    void layout();
    void cellSizeSteps_data();
    void cellSizeSteps();
    void cellSizeSurvivesClear();
    void clickSelects_data();
    void clickSelects();
    void keyReportsCurrent();
    void removeItem_data();
    void removeItem();
    void setCurrentIndexRange_data();
    void setCurrentIndexRange();
    void pictureFits_data();
    void pictureFits();
    void paintingRendersReadyItemsOnce();
    void renderItemRendersAgain();
    void cellsShowTheirPages();
    void scrollAreaReportsResize();
};

void tst_QThumbnailsList::startState()
{
    QThumbnailsList list;
    QCOMPARE(list.geometry(), QRect(320, 500, 200, 240));
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.cellSize(), 200);

    list.addItem(false);
    list.addItem(true);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.currentIndex(), 1);
    QCOMPARE(readyFlags(list), QVector<bool>({false, true}));
    const ThumbnailItem* item = list.item(0);
    QCOMPARE(item->image.size(), QSize(350, 350));
    // QRgb(3) has an alpha of 0, so a blank picture is transparent and the cell's background shows
    // through.
    QCOMPARE(item->image.pixel(0, 0), QRgb(3));
    QCOMPARE(item->image.pixel(349, 349), QRgb(3));
    QVERIFY(!item->rendered);
    // Unrendered items share one blank picture: thousands of pages cost no memory each.
    QCOMPARE(list.item(1)->image.constBits(), item->image.constBits());
    QVERIFY(!list.item(2));
    QVERIFY(!list.item(-1));
}

void tst_QThumbnailsList::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("items");
    QTest::addColumn<QVector<int>>("xs");
    QTest::addColumn<QVector<int>>("ys");
    QTest::addColumn<int>("newHeight");

    // Columns are the width divided by the cell size of 200, at least one: 150 / 200 is 0 and
    // becomes 1. Cells start at a multiple of 200 plus 2. Five rows need 1000, and the list grows
    // to one more, 1001.
    QTest::newRow("150 wide: one column, 500 high grows")
        << 150 << 500 << 5 << QVector<int>{2, 2, 2, 2, 2}
        << QVector<int>{2, 202, 402, 602, 802} << 1001;
    QTest::newRow("150 wide: one column, 700 high grows")
        << 150 << 700 << 5 << QVector<int>{2, 2, 2, 2, 2}
        << QVector<int>{2, 202, 402, 602, 802} << 1001;
    // 450 / 200 gives two columns, so five items fill three rows: 600, and with the extra pixel
    // 601.
    QTest::newRow("450 wide: two columns, 500 high grows")
        << 450 << 500 << 5 << QVector<int>{2, 202, 2, 202, 2}
        << QVector<int>{2, 2, 202, 202, 402} << 601;
    QTest::newRow("450 wide: 700 high kept") << 450 << 700 << 5
                                             << QVector<int>{2, 202, 2, 202, 2}
                                             << QVector<int>{2, 2, 202, 202, 402} << 700;
    // A height equal to the rows is still too small, so 600 becomes 601; the 700 of the row above
    // is larger and is kept.
    QTest::newRow("exactly as high as the rows grows by one")
        << 450 << 600 << 5 << QVector<int>{2, 202, 2, 202, 2}
        << QVector<int>{2, 2, 202, 202, 402} << 601;
    QTest::newRow("no items keeps the height") << 450 << 240 << 0 << QVector<int>()
                                               << QVector<int>() << 240;
}

void tst_QThumbnailsList::layout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, items);
    QFETCH(QVector<int>, xs);
    QFETCH(QVector<int>, ys);
    QFETCH(int, newHeight);

    QThumbnailsList list;
    list.resize(width, height);
    // Each addition lays the list out.
    for (int i = 0; i < items; ++i)
        list.addItem(true);
    for (int i = 0; i < items; ++i) {
        QCOMPARE(list.item(i)->x, xs.at(i));
        QCOMPARE(list.item(i)->y, ys.at(i));
    }
    QCOMPARE(list.height(), newHeight);
    QCOMPARE(list.width(), width);

    // The same places from scratch, for a list that was narrower while it filled.
    QThumbnailsList narrow;
    narrow.resize(100, height);
    for (int i = 0; i < items; ++i)
        narrow.addItem(true);
    // Five items in one column have made this list 1001 high. A height larger than the rows need
    // is kept, so the places are compared below but not the height.
    narrow.resize(width, narrow.height());
    narrow.relayout();
    for (int i = 0; i < items; ++i) {
        QCOMPARE(narrow.item(i)->x, xs.at(i));
        QCOMPARE(narrow.item(i)->y, ys.at(i));
    }
}

// Each step's cell size and result: '+' enlarges, '-' reduces, from 200.
void tst_QThumbnailsList::cellSizeSteps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<QVector<bool>>("results");

    // A step changes the size by a third of it in whole numbers: 200 / 3 is 66, giving 266. The
    // next would be 266 + 88 = 354 and is held at 350, the upper limit.
    QTest::newRow("enlarge from 200") << "+++" << QVector<int>{266, 350, 350}
                                      << QVector<bool>{true, false, false};
    // Reducing takes the third off: 200 - 66 = 134, 134 - 44 = 90, 90 - 30 = 60. The result is
    // false on the step that arrives at the limit, although the size did change: it tells whether
    // another step is possible.
    QTest::newRow("reduce from 200") << "----" << QVector<int>{134, 90, 60, 60}
                                     << QVector<bool>{true, true, false, false};
    // The last step would give 70 - 23 = 47 and is held at 60, the lower limit.
    QTest::newRow("reduce from 350")
        << "++-----" << QVector<int>{266, 350, 234, 156, 104, 70, 60}
        << QVector<bool>{true, false, true, true, true, true, false};
    QTest::newRow("enlarge from 60") << "---+" << QVector<int>{134, 90, 60, 80}
                                     << QVector<bool>{true, true, false, true};
}

void tst_QThumbnailsList::cellSizeSteps()
{
    QFETCH(QString, steps);
    QFETCH(QVector<int>, sizes);
    QFETCH(QVector<bool>, results);

    QThumbnailsList list;
    list.resize(450, 240);
    list.addItem(true);
    list.addItem(true);
    for (int i = 0; i < steps.size(); ++i) {
        const bool result = steps.at(i) == '+' ? list.enlarge() : list.reduce();
        QCOMPARE(list.cellSize(), sizes.at(i));
        QCOMPARE(result, results.at(i));
        // Laid out again at once: the second cell follows the size.
        const int columns = std::max(450 / sizes.at(i), 1);
        // At 134 three columns fit into 450, so the second cell is at 136; at 266 there is one
        // column, and the cell moves below the first, to x 2.
        QCOMPARE(list.item(1)->x, columns > 1 ? sizes.at(i) + 2 : 2);
    }
}

void tst_QThumbnailsList::cellSizeSurvivesClear()
{
    QScrollArea area;
    // The scroll area takes ownership in setWidget, so the test does not delete the list.
    auto* list = new QThumbnailsList;
    area.setWidget(list);
    area.resize(300, 400);
    list->addItem(true);
    list->enlarge();
    list->clear();
    QCOMPARE(list->cellSize(), 266);
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->size(), area.viewport()->size());
}

// Four cells in two columns of 200; the document was sent to page 1 before each press.
void tst_QThumbnailsList::clickSelects_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("reported");

    // The first cell starts at 2 and the second at 202. A press at 203 still counts for the first
    // and one at 205 for the second, while 204 hits neither.
    QTest::newRow("first cell") << QPoint(100, 100) << int(Qt::LeftButton) << 0 << 0;
    QTest::newRow("second cell") << QPoint(205, 100) << int(Qt::LeftButton) << 1 << 1;
    QTest::newRow("third cell") << QPoint(100, 205) << int(Qt::LeftButton) << 2 << 2;
    QTest::newRow("last inside the first") << QPoint(203, 203) << int(Qt::LeftButton) << 0 << 0;
    // Between cells: the current index stays, yet the document goes to it and it is told.
    QTest::newRow("border x 204") << QPoint(204, 100) << int(Qt::LeftButton) << 3 << 3;
    QTest::newRow("margin x 3") << QPoint(3, 100) << int(Qt::LeftButton) << 3 << 3;
    QTest::newRow("border y 204") << QPoint(100, 204) << int(Qt::LeftButton) << 3 << 3;
    QTest::newRow("below every cell") << QPoint(100, 450) << int(Qt::LeftButton) << 3 << 3;
    // -2 means that no signal is expected; it cannot be confused with -1, which the list uses for
    // no current item.
    QTest::newRow("right click") << QPoint(100, 100) << int(Qt::RightButton) << 3 << -2;
}

void tst_QThumbnailsList::clickSelects()
{
    QFETCH(QPoint, pos);
    QFETCH(int, button);
    QFETCH(int, current);
    QFETCH(int, reported);

    Document doc(nullptr, 450, 600);
    QThumbnailsList list;
    list.setDocument(&doc);
    list.resize(450, 500);
    // addItem makes the new item current, so index 3 is what a press between cells has to leave in
    // place.
    for (int i = 0; i < 4; ++i) {
        doc.addPage(true, 450, 600);
        list.addItem(true);
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    doc.gotoPage(1);
    QSignalSpy changed(&list, &QThumbnailsList::currentIndexChanged);

    QTest::mouseClick(&list, Qt::MouseButton(button), Qt::NoModifier, pos);
    QCOMPARE(list.currentIndex(), current);
    if (reported == -2) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(doc.currentPageIndex(), 1);
    } else {
        // A click is a press and a release, and together they must report once.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), reported);
        QCOMPARE(doc.currentPageIndex(), current);
    }
}

// The Down key does not move the current index but still reports it: with two items and 0 current,
// 0 is reported and stays.
void tst_QThumbnailsList::keyReportsCurrent()
{
    QThumbnailsList list;
    list.addItem(true);
    list.addItem(true);
    list.setCurrentIndex(0);
    QSignalSpy changed(&list, &QThumbnailsList::currentIndexChanged);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(list.currentIndex(), 0);
}

// The items' ready flags tell them apart: "10101" are five items, ready where 1.
void tst_QThumbnailsList::removeItem_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("newCurrent");

    // An index of -1 removes the current item. Here position 2 goes, "10011" becomes "1011", and
    // the item before it becomes current.
    QTest::newRow("current of five") << "10011" << 2 << -1 << "1011" << 1;
    QTest::newRow("first of two") << "10" << 0 << -1 << "0" << 0;
    QTest::newRow("last of three") << "110" << 2 << -1 << "11" << 1;
    QTest::newRow("the only one") << "1" << 0 << -1 << "" << -1;
    QTest::newRow("empty list") << "" << -1 << -1 << "" << -1;
    // The current item moves from position 3 to 2, and the index follows so that the same item
    // stays current.
    QTest::newRow("before the current") << "10011" << 3 << 0 << "0011" << 2;
    QTest::newRow("after the current") << "10011" << 1 << 4 << "1001" << 1;
    QTest::newRow("beyond the list") << "10011" << 4 << 5 << "10011" << 4;
    QTest::newRow("current after clear") << "" << -1 << 0 << "" << -1;
}

void tst_QThumbnailsList::removeItem()
{
    QFETCH(QString, items);
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(QString, left);
    QFETCH(int, newCurrent);

    QThumbnailsList list;
    for (QChar c : items)
        list.addItem(c == '1');
    list.setCurrentIndex(current);
    QCOMPARE(list.currentIndex(), current);

    list.removeItem(index);
    QString flags;
    for (bool ready : readyFlags(list))
        flags += ready ? '1' : '0';
    QCOMPARE(flags, left);
    QCOMPARE(list.count(), left.size());
    QCOMPARE(list.currentIndex(), newCurrent);
}

void tst_QThumbnailsList::setCurrentIndexRange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("current");

    QTest::newRow("inside") << 1 << 1;
    QTest::newRow("first") << 0 << 0;
    // An invalid index is ignored, which leaves the last added item, 2, current.
    QTest::newRow("negative") << -1 << 2;
    QTest::newRow("one past the end") << 3 << 2;
}

void tst_QThumbnailsList::setCurrentIndexRange()
{
    QFETCH(int, index);
    QFETCH(int, current);

    QThumbnailsList list;
    for (int i = 0; i < 3; ++i)
        list.addItem(false);
    QSignalSpy changed(&list, &QThumbnailsList::currentIndexChanged);
    list.setCurrentIndex(index);
    QCOMPARE(list.currentIndex(), current);
    // Setting the index from code is silent, unlike a left click or a key.
    QCOMPARE(changed.count(), 0);

    // The other index operations ignore the same range.
    list.invalidateItem(index);
    list.renderItem(index);
    // The items were added unready, so a ready one comes from invalidateItem: one for a valid
    // index, none otherwise.
    QCOMPARE(readyFlags(list).count(true), index >= 0 && index < 3 ? 1 : 0);
}

// Pages rendered into the 350 x 350 picture and drawn into the first cell of 200.
void tst_QThumbnailsList::pictureFits_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("image");
    // The rectangle is the image fitted to the cell of 200, less 18 each way. For the portrait
    // page, 155 x 200 leaves 45 free across; half of that is 22, which moves x from 12 to 34, and
    // the width is 155 - 18 = 137.
    QTest::addColumn<QRect>("drawn");

    // A never-rendered item keeps its square picture.
    QTest::newRow("square") << QSize() << QSize(350, 350) << QRect(12, 12, 182, 182);
    // 496 x 350 fitted to a width of 350 is 350 * 350 / 496 = 247 high. In the cell that is 200 x
    // 141, and less 18 it is 182 x 123.
    QTest::newRow("landscape") << QSize(496, 350) << QSize(350, 247) << QRect(12, 12, 182, 123);
    // Narrower than high: centred across.
    QTest::newRow("portrait") << QSize(612, 792) << QSize(155, 200) << QRect(34, 12, 137, 182);
}

void tst_QThumbnailsList::pictureFits()
{
    QFETCH(QSize, page);
    QFETCH(QSize, image);
    QFETCH(QRect, drawn);

    Document doc(nullptr, 450, 600);
    QThumbnailsList list;
    list.setDocument(&doc);
    if (page.isValid())
        addColouredPage(doc, Qt::green, page.width(), page.height());
    // Without a page the item is added unready, so renderItem passes it over and the blank square
    // stays.
    list.addItem(page.isValid());
    list.renderItem(0);
    QCOMPARE(list.item(0)->image.size(), image);
    QCOMPARE(list.pictureRect(0), drawn);

    // Painted there: inside the frame the page's colour (or the cell's fill), outside
    // the frame only the cell's fill.
    const QImage shot = list.grab().toImage();
    const QColor inside = page.isValid() ? QColor(Qt::green) : kCurrentFill;
    QCOMPARE(shot.pixelColor(drawn.center()), inside);
    // The sample points keep clear of the frame's line: 2 pixels inside the corner here, 4 beyond
    // the edge below.
    QCOMPARE(shot.pixelColor(drawn.topLeft() + QPoint(2, 2)), inside);
    QCOMPARE(shot.pixelColor(drawn.bottomLeft() + QPoint(2, 4)), kCurrentFill);
    QCOMPARE(shot.pixelColor(drawn.topRight() + QPoint(4, 2)), kCurrentFill);
}

void tst_QThumbnailsList::paintingRendersReadyItemsOnce()
{
    Document doc(nullptr, 450, 600);
    QThumbnailsList list;
    list.setDocument(&doc);
    // Two columns put the third item in a second row. The list grows to 401 high for it, so the
    // screenshots include that row.
    list.resize(450, 240);
    addColouredPage(doc, Qt::red);
    addColouredPage(doc, Qt::green);
    addColouredPage(doc, Qt::blue);
    list.addItem(true);
    list.addItem(false);
    list.addItem(false);
    list.setCurrentIndex(0);

    list.grab();
    QCOMPARE(renderedFlags(list), QVector<bool>({true, false, false}));
    // An unready cell shows the background through its transparent picture.
    QCOMPARE(pictureCentre(list, 1), QColor(Qt::white));

    // Marks the item ready and no more: it is rendered when pictureCentre paints, which is why the
    // flags in between are unchanged.
    list.invalidateItem(1);
    QCOMPARE(renderedFlags(list), QVector<bool>({true, false, false}));
    QCOMPARE(pictureCentre(list, 1), QColor(Qt::green));
    list.invalidateAll();
    QCOMPARE(pictureCentre(list, 2), QColor(Qt::blue));
    QCOMPARE(readyFlags(list), QVector<bool>({true, true, true}));

    // A rendered item is not rendered again by painting, even once marked ready again.
    repaintPage(doc, 0, Qt::yellow);
    list.invalidateItem(0);
    // Still the old red although the page is yellow by now, because the rendered flag stops
    // painting from drawing it anew.
    QCOMPARE(pictureCentre(list, 0), QColor(Qt::red));
}

void tst_QThumbnailsList::renderItemRendersAgain()
{
    Document doc(nullptr, 450, 600);
    QThumbnailsList list;
    list.setDocument(&doc);
    addColouredPage(doc, Qt::red);
    addColouredPage(doc, Qt::green);
    list.addItem(true);
    list.addItem(false);

    list.renderItem(1); // not ready: nothing
    QVERIFY(!list.item(1)->rendered);
    QCOMPARE(list.item(1)->image.format(), QImage::Format_ARGB32);

    // Renders item 0 in red first, so that renderItem below has an earlier picture to replace.
    list.grab();
    repaintPage(doc, 0, Qt::yellow);
    list.renderItem(0);
    QVERIFY(list.item(0)->rendered);
    // The paint inside pictureCentre does not render a rendered item again, so the yellow must
    // come from renderItem.
    QCOMPARE(pictureCentre(list, 0), QColor(Qt::yellow));
}

// Three pages of one colour each, page 2 current: each picture its page's colour, the
// current cell filled around its picture, the others white.
void tst_QThumbnailsList::cellsShowTheirPages()
{
    Document doc(nullptr, 450, 600);
    QThumbnailsList list;
    list.setDocument(&doc);
    list.resize(600, 240);
    const QVector<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (const QColor& colour : colours) {
        addColouredPage(doc, colour);
        list.addItem(true);
    }
    list.setCurrentIndex(1);

    const QImage shot = list.grab().toImage();
    for (int i = 0; i < colours.size(); ++i) {
        const QRect picture = list.pictureRect(i);
        QCOMPARE(shot.pixelColor(picture.center()), colours.at(i));
        const QColor around = i == 1 ? kCurrentFill : QColor(Qt::white);
        // Four pixels beyond the picture is past its frame yet still within the same cell.
        QCOMPARE(shot.pixelColor(picture.left() - 4, picture.center().y()), around);
        QCOMPARE(shot.pixelColor(picture.center().x(), picture.bottom() + 4), around);
    }
}

void tst_QThumbnailsList::scrollAreaReportsResize()
{
    ScrollArea area;
    QSignalSpy width(&area, &ScrollArea::setWidth);
    area.resize(300, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(width.count() >= 1);
    // Showing the window may bring more than one resize, so the count so far serves as the base.
    const int before = width.count();
    area.resize(320, 400);
    // Waits, as the resize event may arrive later; one change of size must give exactly one
    // signal.
    QTRY_COMPARE(width.count(), before + 1);
}

QTEST_MAIN(tst_QThumbnailsList)
#include "tst_QThumbnailsList.moc"
