/*
 * Exercises a page widget directly, without a window or document around it: shapes and form fields
 * are added, looked up by name, selected, offered in the context menu and rendered to images. The
 * page keeps its shapes in a list whose newest entry becomes the current one, and names, menu
 * entries and selection follow from that state. Rectangles exist twice, as displayed at the
 * current zoom and as a base at zoom 1, so the order of setting the zoom and adding a shape
 * matters. Rendering tests check that zoom, size and shapes survive an export.
 */
#include "DocPage.h"
#include "FieldProperties.h"
#include "TestFace.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QtTest>

namespace {

// A QRect built from two points includes both corners, so corners(100, 200, 130, 230) is 31 wide
// and 31 high, not 30. The expected rectangles below depend on this.
QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Types from Shape::CheckBox upwards count as form fields, so the order of the enumerators matters
// here. The rectangle is given as position and size: 40 wide, 20 high.
Shape shapeOfKind(int type)
{
    Shape s(type, QColor(), QString(), QRect(10, 10, 40, 20));
    s.setIsField(type >= Shape::CheckBox);
    return s;
}

// The menu as "text" or "text (off)" per entry, "-" for a separator.
QStringList menuEntries(QMenu* menu)
{
    // One string per action, in menu order, lets a test compare text, order, separators and
    // enabled state in a single QCOMPARE.
    QStringList entries;
    for (const QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + (a->isEnabled() ? "" : " (off)"));
    return entries;
}

} // namespace

class tst_DocPage : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void shapeNames();
    void manyShapesOnOnePage();
    void uniqueFieldName();
    void addFormField_data();
    void addFormField();
    void radioButtonsShareFieldName();
    void lookupsByName();
    void contextMenu_data();
    void contextMenu();
    void contextMenuHiddenWhileImporting();
    void selectAndUnselect();
    void cropRect_data();
    void cropRect();
    void renderToImageFits_data();
    void renderToImageFits();
    void renderForExportKeepsZoom();
    void renderAbovePixelCapIsNull();
    void saveImageNeedsLongName();
    void antialiasingSameValueKeepsDirty();
};

void tst_DocPage::construction()
{
    DocPage page(nullptr, 450, 600);
    QCOMPARE(page.geometry(), QRect(0, 0, 450, 600));
    QCOMPARE(page.zoom(), 1.0);
    // -1 means that no shape is current or being edited.
    QCOMPARE(page.currentIndex(), -1);
    QCOMPARE(page.editIndex(), -1);
    QVERIFY(page.hasMouseTracking());
    // Until a crop box is set, it covers the page from corner to corner.
    QCOMPARE((std::array<float, 4> { { 0, 0, 450, 600 } }), page.cropBox());
    QVERIFY(page.undoStack().isEmpty());
}

void tst_DocPage::shapeNames()
{
    DocPage page(nullptr, 100, 100);
    // addShape returns the name it has given and makes the new shape current.
    QCOMPARE(page.addShape(shapeOfKind(Shape::Path)), QStringLiteral("1"));
    QCOMPARE(page.currentIndex(), 0);
    QCOMPARE(page.addShape(shapeOfKind(Shape::Path)), QStringLiteral("2"));
    QCOMPARE(page.currentIndex(), 1);
    QCOMPARE(page.currentShapeName(), QStringLiteral("2"));

    // Every new page restarts the one counter; names already on a page are skipped.
    DocPage restarted(nullptr, 100, 100);
    QCOMPARE(restarted.addShape(shapeOfKind(Shape::Path)), QStringLiteral("1"));
    // Created only for its side effect: it sets the shared counter back to 1. The next shape of
    // the first page then meets 1 and 2, which are taken there, and becomes 3.
    DocPage another(nullptr, 100, 100);
    QCOMPARE(page.addShape(shapeOfKind(Shape::Path)), QStringLiteral("3"));
}

// An imported page may hold hundreds of thousands of objects: naming each must not search
// the page, or the import of such a page takes hours.
void tst_DocPage::manyShapesOnOnePage()
{
    constexpr int kShapes = 200000;
    constexpr qint64 kBudgetMs = 20000; // a search per shape needs minutes
    DocPage page(nullptr, 100, 100);
    const Shape shape = shapeOfKind(Shape::Path);
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kShapes; ++i) {
        // The clock is read once per 1000 shapes, which keeps its cost out of the measurement and
        // still ends a slow run early instead of after the last shape.
        if (i % 1000 == 0 && timer.elapsed() > kBudgetMs)
            QFAIL(qPrintable(QStringLiteral("%1 shapes took over %2 ms").arg(i).arg(kBudgetMs)));
        page.addShape(shape);
    }
    QCOMPARE(page.shapes().size(), kShapes);
    QCOMPARE(page.shapes().last().name(), QString::number(kShapes));
    // Names count from 1 and list positions from 0, so "12345" is found at 12344 and "0" names no
    // shape.
    QCOMPARE(page.indexOfShape(QStringLiteral("12345")), 12344);
    QCOMPARE(page.indexOfShape(QStringLiteral("0")), -1);
}

void tst_DocPage::uniqueFieldName()
{
    DocPage page(nullptr, 100, 100);
    // Asking for a name does not reserve it. It changes only once a field with that name is on the
    // page: first the bare kind, then 1, then 2 appended.
    QCOMPARE(page.uniqueFieldName("CheckBox"), QStringLiteral("CheckBox"));
    page.addFormField(shapeOfKind(Shape::CheckBox));
    QCOMPARE(page.uniqueFieldName("CheckBox"), QStringLiteral("CheckBox1"));
    page.addFormField(shapeOfKind(Shape::CheckBox));
    QCOMPARE(page.uniqueFieldName("CheckBox"), QStringLiteral("CheckBox2"));
    QCOMPARE(page.shapes().at(1).name(), QStringLiteral("CheckBox1"));
}

// Fields are placed in displayed coordinates, but their size is meant at zoom 1. At zoom 2 the
// corner (100, 200) stays, the 31 pixels of width become 62, so the right edge is 100 + 62 - 1 =
// 161, and the base rectangle starts at half the position, (50, 100), with 31 pixels again.
void tst_DocPage::addFormField_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("displayed");
    QTest::addColumn<QRect>("base");

    QTest::newRow("check box at zoom 1") << int(Shape::CheckBox) << 30 << 30 << 1.0
                                         << corners(100, 200, 130, 230)
                                         << corners(100, 200, 130, 230);
    QTest::newRow("check box at zoom 2") << int(Shape::CheckBox) << 30 << 30 << 2.0
                                         << corners(100, 200, 161, 261)
                                         << corners(50, 100, 80, 130);
    QTest::newRow("list box at zoom 1") << int(Shape::ListBox) << 50 << 50 << 1.0
                                        << corners(100, 200, 150, 250)
                                        << corners(100, 200, 150, 250);
    QTest::newRow("text field at zoom 2") << int(Shape::TextField) << 50 << 30 << 2.0
                                          << corners(100, 200, 201, 261)
                                          << corners(50, 100, 100, 130);
}

void tst_DocPage::addFormField()
{
    QFETCH(int, type);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(double, zoom);
    QFETCH(QRect, displayed);
    QFETCH(QRect, base);
    DocPage page(nullptr, 600, 800);
    // The zoom has to be set first, since addFormField uses it to derive both rectangles.
    page.setZoom(zoom, false);
    const QRect r = corners(100, 200, 100 + dx, 200 + dy);
    Shape field(type, QColor(), QString(), r);
    // The properties carry a rectangle of their own, which must follow the shape's when that is
    // scaled.
    FieldProperties p = defaultFieldProperties();
    p.rect = r;
    field.setFieldProperties(p);
    page.addFormField(field);

    // A reference into the page's list, valid here because nothing is added after it.
    const Shape& added = page.shapes().last();
    const QString kind = Shape::typeName(type);
    QCOMPARE(added.name(), kind);
    QCOMPARE(added.fieldProperties().name, kind);
    QVERIFY(added.isField());
    QCOMPARE(added.rect(), displayed);
    QCOMPARE(added.baseRect(), base);
    QCOMPARE(added.fieldProperties().rect, displayed);
    QCOMPARE(page.currentIndex(), 0);
}

void tst_DocPage::radioButtonsShareFieldName()
{
    DocPage page(nullptr, 600, 800);
    page.addFormField(shapeOfKind(Shape::RadioBox));
    page.addFormField(shapeOfKind(Shape::RadioBox));
    // Shape names stay distinct so that a lookup finds each button, while both carry the field
    // name "Radio Box", which is what ties them together as one choice.
    QCOMPARE(page.shapes().at(0).name(), QStringLiteral("RadioBox"));
    QCOMPARE(page.shapes().at(1).name(), QStringLiteral("RadioBox1"));
    QCOMPARE(page.shapes().at(0).fieldProperties().name, QStringLiteral("Radio Box"));
    QCOMPARE(page.shapes().at(1).fieldProperties().name, QStringLiteral("Radio Box"));
}

void tst_DocPage::lookupsByName()
{
    DocPage page(nullptr, 100, 100);
    Shape text(Shape::Text, Qt::red, QStringLiteral("ab"), QRect(0, 0, 10, 10));
    const QString name = page.addShape(text);
    QCOMPARE(page.indexOfShape(name), 0);
    QCOMPARE(page.indexOfShape("missing"), -1);
    // An unknown name gives a default Shape and not an error, so callers that must tell the two
    // apart need indexOfShape and its -1.
    QCOMPARE(page.shapeByName("missing"), Shape());
    QCOMPARE(page.shapeByName(name).text(), QStringLiteral("ab"));
    page.setShapeGlyphIds(name, { 4, 5 });
    page.setShapeGlyphPositions(name, { QPointF(1, 2), QPointF(3, 4) });
    page.setShapeFontSize(name, 14, false);
    // Setting glyphs for an unknown name must change nothing; the ids 4 and 5 checked below would
    // reveal a write to the wrong shape.
    page.setShapeGlyphIds("missing", { 9 });
    const Shape s = page.shapeByName(name);
    QCOMPARE(s.glyphIds(), (QVector<int> { 4, 5 }));
    QCOMPARE(s.glyphPositions(), (QVector<QPointF> { QPointF(1, 2), QPointF(3, 4) }));
    QCOMPARE(s.fontSize(), 14.0);
}

// Each row lists the complete menu. Text and image shapes put their own entries first, Properties
// is enabled for the form field alone, and Undo depends on the undo stack and not on the current
// shape.
void tst_DocPage::contextMenu_data()
{
    QTest::addColumn<int>("currentType"); // 0: no current shape
    QTest::addColumn<bool>("undoRecord");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QStringList>("entries");

    const QStringList noShape { "Send To Back (off)", "Bring To Front (off)", "-", "Select All",
                                "Delete (off)", "Undo (off)", "-", "Properties (off)" };
    QTest::newRow("no current shape") << 0 << false << false << noShape;
    QStringList withUndo = noShape;
    // Entry 5 is Undo, counting separators from 0; this row differs from the one before in nothing
    // else.
    withUndo[5] = "Undo";
    QTest::newRow("no current shape, undo record") << 0 << true << false << withUndo;
    QTest::newRow("text shape")
        << int(Shape::Text) << false << false
        << QStringList { "Edit text", "Copy text to clipboard", "-", "Send To Back",
                         "Bring To Front", "-", "Select All", "Delete", "Undo (off)", "-",
                         "Properties (off)" };
    QTest::newRow("image shape")
        << int(Shape::Image) << false << false
        << QStringList { "Copy image to clipboard", "Save Image to file", "-", "Send To Back",
                         "Bring To Front", "-", "Select All", "Delete", "Undo (off)", "-",
                         "Properties (off)" };
    QTest::newRow("check box")
        << int(Shape::CheckBox) << true << false
        << QStringList { "Send To Back", "Bring To Front", "-", "Select All", "Delete", "Undo",
                         "-", "Properties" };
    QTest::newRow("path")
        << int(Shape::Path) << false << false
        << QStringList { "Send To Back", "Bring To Front", "-", "Select All", "Delete",
                         "Undo (off)", "-", "Properties (off)" };
    // A multi-selection replaces the usual menu by a short one, even when it holds a single shape.
    QTest::newRow("multi-selection")
        << int(Shape::Path) << false << true
        << QStringList { "Select All", "UnSelect", "-", "Delete" };
}

void tst_DocPage::contextMenu()
{
    QFETCH(int, currentType);
    QFETCH(bool, undoRecord);
    QFETCH(bool, selectAll);
    QFETCH(QStringList, entries);
    DocPage page(nullptr, 100, 100);
    // An earlier menu with everything disabled must not leak into this one.
    page.createContextMenu();
    // Fields must go through addFormField, which gives them their field name; other kinds are
    // plain shapes.
    if (currentType != 0) {
        if (currentType >= Shape::CheckBox)
            page.addFormField(shapeOfKind(currentType));
        else
            page.addShape(shapeOfKind(currentType));
    }
    // The record is never applied, so an empty shape is enough to make the stack non-empty.
    if (undoRecord)
        page.undoStack().push(UndoRecord(0, Shape()));
    if (selectAll)
        page.selectAllShapes();
    // The caller owns the menu and gets a null pointer when none is to be shown, hence the check
    // before it is read.
    std::unique_ptr<QMenu> menu = page.createContextMenu();
    QVERIFY(menu);
    QCOMPARE(menuEntries(menu.get()), entries);
}

void tst_DocPage::contextMenuHiddenWhileImporting()
{
    DocPage page(nullptr, 100, 100);
    // During an import there is no menu at all, not one with disabled entries. It must come back
    // as soon as the flag is cleared.
    page.setImporting(true);
    QVERIFY(!page.createContextMenu());
    page.setImporting(false);
    QVERIFY(page.createContextMenu());
}

void tst_DocPage::selectAndUnselect()
{
    DocPage page(nullptr, 100, 100);
    page.addShape(shapeOfKind(Shape::Path));
    page.addShape(shapeOfKind(Shape::Image));
    page.selectAllShapes();
    QVERIFY(page.isMultiSelection());
    QCOMPARE(page.selection().size(), 2);
    QVERIFY(page.shapes().at(0).isSelected());
    // The selection holds copies of the shapes. The mark is set on the page's own shape and not on
    // the copy.
    QVERIFY(!page.selection().at(1).shape.isSelected());
    // Selecting everything leaves the shape added last as the current one.
    QCOMPARE(page.currentIndex(), 1);
    // Locking the fields drops the selection, its marks and the current shape together, so nothing
    // stays selected on a locked page.
    page.setLockFields(true);
    QCOMPARE(page.currentIndex(), -1);
    QVERIFY(!page.isMultiSelection());
    QVERIFY(page.selection().isEmpty());
    QVERIFY(!page.shapes().at(0).isSelected());
}

void tst_DocPage::cropRect_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QVector<float>>("box");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRectF>("expected");

    // A 200 x 300 file page, crop box x 20..190, y 10..260 (upward y).
    const QVector<float> box { 20, 10, 190, 260 };
    // Upward y turns into distance from the top: 300 - 260 = 40 and 300 - 10 = 290, while x stays.
    QTest::newRow("upright: top from the page's top")
        << 200 << 300 << box << 0 << QRectF(QPointF(20, 40), QPointF(190, 290));
    // Here x is mirrored, 200 - 190 = 10 and 200 - 20 = 180, and y already counts from the side
    // that is now the top.
    QTest::newRow("rotated 180") << 200 << 300 << box << 180
                                 << QRectF(QPointF(10, 10), QPointF(180, 260));
    // Turned pages are made 300 wide and 200 high.
    QTest::newRow("rotated 90") << 300 << 200 << box << 90
                                << QRectF(QPointF(10, 20), QPointF(260, 190));
    // The file's y runs backwards along the width, 300 - 260 = 40 to 300 - 10 = 290, and its x
    // backwards down the height, 200 - 190 = 10 to 200 - 20 = 180.
    QTest::newRow("rotated 270") << 300 << 200 << box << 270
                                 << QRectF(QPointF(40, 10), QPointF(290, 180));
    QTest::newRow("whole page") << 200 << 300 << QVector<float> { 0, 0, 200, 300 } << 0
                                << QRectF(0, 0, 200, 300);
}

void tst_DocPage::cropRect()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QVector<float>, box);
    QFETCH(int, rotation);
    QFETCH(QRectF, expected);
    DocPage page(nullptr, width, height);
    page.setCropBox(box[0], box[1], box[2], box[3], rotation);
    QCOMPARE(page.cropRect(), expected);
    // The file's numbers stay as they were, for saving.
    QCOMPARE(page.cropBox(), (std::array<float, 4> { { box[0], box[1], box[2], box[3] } }));
}

void tst_DocPage::renderToImageFits_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("thumbnail");

    // The longer side becomes 200 and the other keeps the proportion: 612 x 200 / 792 = 154.5,
    // rounded to 155.
    QTest::newRow("portrait") << QSize(612, 792) << QSize(155, 200);
    QTest::newRow("landscape") << QSize(792, 612) << QSize(200, 155);
}

void tst_DocPage::renderToImageFits()
{
    QFETCH(QSize, page);
    QFETCH(QSize, thumbnail);
    DocPage p(nullptr, page.width(), page.height());
    // Its size differs from the expected one on purpose: the page must replace the image and not
    // draw into a corner of it.
    QImage out(350, 350, QImage::Format_RGB32);
    p.renderToImage(out, true);
    QCOMPARE(out.size(), thumbnail);
    QCOMPARE(out.pixel(out.width() / 2, out.height() / 2), qRgb(255, 255, 255));
}

void tst_DocPage::renderForExportKeepsZoom()
{
    TestFace face(TestFace::dejaVuSans());
    QVERIFY(face.face());
    DocPage page(nullptr, 450, 600);
    page.setZoom(1.5, false);
    // 675 x 900 is the page of 450 x 600 at 1.5. The export must leave both the zoom and this size
    // as they are.
    page.setGeometry(0, 0, 675, 900);
    Shape image(Shape::Image, QColor(), QString(), QRect(10, 10, 100, 50));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    image.setImage(red);
    page.addShape(image);
    Shape text(Shape::Text, Qt::black, QStringLiteral("A"), QRect(200, 10, 40, 40));
    text.setGlyphIds({ face.glyphFor('A') });
    text.setGlyphPositions({ QPointF(2, 30) });
    text.setFontSize(24);
    text.setMatrix(1, 0, 0, 1, 0, 0);
    text.setFace(face.face());
    page.addShape(text);
    // Set again after both shapes are in, so that their displayed rectangles follow the zoom; the
    // image's 10, 10, 100 x 50 becomes 15, 15, 150 x 75, as checked at the end.
    page.setZoom(1.5, false);
    page.show();
    QImage screen;
    page.renderToImage(screen, false); // the shown page renders the text image into the list
    // QList shares its data until one side is written to, so this copy keeps the state before the
    // export.
    const QList<Shape> before = page.shapes();
    QVERIFY(!before.at(1).isDirty());

    QImage out;
    page.renderForExport(out, 2.0);
    QCOMPARE(out.size(), QSize(900, 1200));
    // At zoom 2 the image begins at (20, 20) and is 200 x 100 pixels, so (45, 45) lies well inside
    // the red.
    QCOMPARE(out.pixel(20 * 2 + 5, 20 * 2 + 5), qRgb(255, 0, 0));
    QCOMPARE(page.zoom(), 1.5);
    QCOMPARE(page.size(), QSize(675, 900));
    // The shapes are not touched: the text keeps the image it has for the screen.
    QVERIFY(page.shapes() == before);
    QCOMPARE(page.shapes().at(0).rect(), QRect(15, 15, 150, 75));
}

void tst_DocPage::renderAbovePixelCapIsNull()
{
    DocPage page(nullptr, 450, 600);
    // Starts as a valid image, so a null result shows that the refused rendering cleared it and
    // did not just leave it alone.
    QImage out(10, 10, QImage::Format_RGB32);
    // 45000 x 60000 pixels is far above the cap.
    page.renderForExport(out, 100.0);
    QVERIFY(out.isNull());
    // A refused export must also leave the zoom and the widget's size unchanged.
    QCOMPARE(page.zoom(), 1.0);
    QCOMPARE(page.size(), QSize(450, 600));
    // So is a widget of 400 million pixels.
    page.setGeometry(0, 0, 20000, 20000);
    page.renderToImage(out, false);
    QVERIFY(out.isNull());
}

void tst_DocPage::saveImageNeedsLongName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    // The names below are relative, so the files land in the temporary directory, which is removed
    // when the test ends.
    QDir::setCurrent(dir.path());
    DocPage page(nullptr, 100, 100);
    Shape image(Shape::Image, QColor(), QString(), QRect(0, 0, 4, 4));
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    image.setImage(pixels);
    page.addShape(image);
    // Three characters are too few for a name with a picture suffix; the call reports failure and
    // creates no file.
    QVERIFY(!page.saveCurrentImageAs("a.p"));
    QVERIFY(!QFile::exists("a.p"));
    QVERIFY(page.saveCurrentImageAs("a.png"));
    // Reading the file back as PNG checks its format as well as its contents. PNG is lossless, so
    // the blue must match exactly.
    QImage back(QStringLiteral("a.png"), "png");
    QCOMPARE(back.pixel(1, 1), qRgb(0, 0, 255));
    // Leaves the temporary directory before it is deleted, and gives later tests their old working
    // directory back.
    QDir::setCurrent(previous);
}

void tst_DocPage::antialiasingSameValueKeepsDirty()
{
    DocPage page(nullptr, 100, 100);
    Shape s = shapeOfKind(Shape::Path);
    // Cleared before the shape is added, so a mark found later can only come from setAntialiasing.
    s.setDirty(false);
    page.addShape(s);
    // A new page already has antialiasing on, so this call changes nothing and must not cause a
    // redraw of the shapes; the real change after it must mark them.
    page.setAntialiasing(true);
    QVERIFY(!page.shapes().at(0).isDirty());
    page.setAntialiasing(false);
    QVERIFY(page.shapes().at(0).isDirty());
}

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
QTEST_MAIN(tst_DocPage)
#include "tst_DocPage.moc"
