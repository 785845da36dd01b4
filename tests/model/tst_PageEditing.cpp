/*
 * Drives a page of shapes through text editing, undo, deletion, reordering, naming, field
 * properties and the context menu, and checks the shape list, the current shape, the undo records
 * and the emitted signals. Most tests build a fresh page, often with the same three shapes, act
 * through public calls or synthetic events, then compare with copies taken before. An edit runs
 * from editText() to a commit or a cancel, and a command given in between has to settle it first
 * or be refused. Making a page restarts a name counter that pages share, and several expected
 * names rely on this.
 */
#include "DocPage.h"
#include "FT_TextEdit.h"
#include "FieldProperties.h"
#include "PageEvents.h"
#include "RecordingPropertiesEditor.h"
#include "TestFace.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

#include <functional>
#include <memory>

using namespace PageEvents;

Q_DECLARE_METATYPE(Shape::Matrix)

namespace {

// The shapes come in by value, so clearing the dirty flag touches only the copies. Without that, a
// restored shape that merely awaits a redraw would count as different.
bool sameShape(Shape a, Shape b)
{
    a.setDirty(false);
    b.setDirty(false);
    return a == b;
}

// Sends only the key release, with no press before it. Delivery is synchronous, so the editor has
// already reacted when this returns, and may have closed.
void sendKey(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Hands the event straight to the widget, so the tests do not depend on the window system moving
// the focus.
void loseFocus(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// Objects given to deleteLater() wait for an event loop, and none runs inside a test function.
// This delivers the pending deletions at once, to whichever objects they belong.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Joins the names in list order, so one string such as "1,3,2" checks both which shapes exist and
// how they are stacked.
QString names(const DocPage& page)
{
    QStringList list;
    for (const Shape& s : page.shapes())
        list << s.name();
    return list.join(',');
}

// The shape type and the field kind are stored separately, so callers must pass a matching pair.
// The defaults are assigned first, since they would overwrite the kind and the name.
Shape field(int type, int fieldKind, const QString& fieldName, const QRect& rect)
{
    Shape s(type, QColor(), QString(), rect);
    s.setIsField(true);
    s.fieldProperties() = defaultFieldProperties();
    s.fieldProperties().fieldKind = fieldKind;
    s.fieldProperties().name = fieldName;
    return s;
}

// The 4 x 4 picture is much smaller than the boxes it is placed in, which lets the clipboard test
// tell the stored picture from its drawn size.
Shape image(const QRect& rect)
{
    Shape s(Shape::Image, QColor(), QString(), rect);
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::darkGreen);
    s.setImage(pixels);
    return s;
}

} // namespace

class tst_PageEditing : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots, so they can rely on m_face. Each slot with a twin
    // ending in _data then runs once for each row the twin adds.
    void initTestCase();
    void editEndsOnce_data();
    void editEndsOnce();
    void commitTakesTheEditorsSize();
    void pendingEditIsCommittedFirst_data();
    void pendingEditIsCommittedFirst();
    void editRefusesDeletionMenuAndDoubleClick();
    void editorOnlyOverRunsItLaysOut_data();
    void editorOnlyOverRunsItLaysOut();
    void undoRestoresWholeShapes_data();
    void undoRestoresWholeShapes();
    void undoWithEmptyStack();
    void everyChangeReloadsThePreview_data();
    void everyChangeReloadsThePreview();
    void namesHeldByUndoRecords_data();
    void namesHeldByUndoRecords();
    void namesAfterTheListChanged_data();
    void namesAfterTheListChanged();
    void deletion_data();
    void deletion();
    void zOrderKeepsPickedShapeCurrent_data();
    void zOrderKeepsPickedShapeCurrent();
    void properties_data();
    void properties();
    void propertiesOpenNothingWithout_data();
    void propertiesOpenNothingWithout();
    void copyCommandsFillTheClipboard_data();
    void copyCommandsFillTheClipboard();
    void menuCommands_data();
    void menuCommands();

private:
    Shape text(const QString& content, const QRect& rect) const;
    // A shown page at the zoom holding an image, a text "ab" and a check box, named 1 to 3
    // and given in page units; the text is current.
    std::unique_ptr<DocPage> threeShapes(double zoom) const;
    // Opens the editor on the current text and types "x" into it.
    static QPointer<FT_TextEdit> editAndType(DocPage& page);

    // Shapes built by text() receive the bare FT_Face from here, so the object is held as a member
    // and not as a local of one test.
    std::unique_ptr<TestFace> m_face;
};

void tst_PageEditing::initTestCase()
{
    m_face = std::make_unique<TestFace>(TestFace::dejaVuSans());
    QVERIFY(m_face->face());
}

// Gives each character one glyph id and one position inside the box, 14 apart from x = 2 on the
// baseline y = 24: "ab" starts at 2 and 16. The ids, the positions and the text must keep the same
// length.
Shape tst_PageEditing::text(const QString& content, const QRect& rect) const
{
    Shape s(Shape::Text, QColor(0, 0, 120), content, rect);
    QVector<int> ids;
    QVector<QPointF> positions;
    for (int i = 0; i < content.size(); ++i) {
        ids.append(m_face->glyphFor(content.at(i).unicode()));
        positions.append(QPointF(2 + 14 * i, 24));
    }
    s.setGlyphIds(ids);
    s.setGlyphPositions(positions);
    s.setFontSize(24);
    s.setMatrix(1, 0, 0, 1, 0, 0);
    s.setFace(m_face->face());
    return s;
}

std::unique_ptr<DocPage> tst_PageEditing::threeShapes(double zoom) const
{
    // A new page restarts the name counter, so the shapes added next are called 1, 2 and 3 on
    // every call.
    auto page = std::make_unique<DocPage>(nullptr, 300, 300);
    page->addShape(image(QRect(10, 10, 40, 30)));
    page->addShape(text(QStringLiteral("ab"), QRect(10, 60, 80, 30)));
    page->addShape(field(Shape::CheckBox, FieldProperties::KindCheckBox, "CheckBox",
                         QRect(150, 150, 31, 31)));
    // The zoom is set after the shapes are added, so their rectangles are taken as page units and
    // scaled: at zoom 2 the text's corner (10, 60) moves to (20, 120).
    page->setZoom(zoom, false);
    // The widget must have the size of the zoomed page for mouse positions on it to reach the
    // shapes.
    page->setGeometry(0, 0, int(300 * zoom), int(300 * zoom));
    page->show();
    page->setCurrentIndex(1);
    return page;
}

// The QPointer turns null when the editor is deleted, so callers can keep it across a commit. It
// is also null if no editor opened, in which case nothing is typed.
QPointer<FT_TextEdit> tst_PageEditing::editAndType(DocPage& page)
{
    page.editText();
    QPointer<FT_TextEdit> editor = page.editor();
    if (editor)
        sendKey(editor, Qt::Key_X, QStringLiteral("x"));
    return editor;
}

void tst_PageEditing::editEndsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("thenFocusLoss");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("Return") << int(Qt::Key_Return) << false << 1 << "abx";
    // The editor reports the focus it loses when hidden as a second commit.
    QTest::newRow("Return, then focus loss") << int(Qt::Key_Return) << true << 1 << "abx";
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << 1 << "abx";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0 << "ab";
    QTest::newRow("Escape, then focus loss") << int(Qt::Key_Escape) << true << 0 << "ab";
    // Key 0 stands for no key at all, so here the loss of focus is the only thing that ends the
    // edit.
    QTest::newRow("focus loss alone") << 0 << true << 1 << "abx";
}

// However the edit ends, it must end a single time: one reload, at most one undo record, no editor
// left on the page and the keyboard released. A cancelled edit has to leave the shape exactly as
// it was.
void tst_PageEditing::editEndsOnce()
{
    QFETCH(int, key);
    QFETCH(bool, thenFocusLoss);
    QFETCH(int, records);
    QFETCH(QString, textAfter);
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    const Shape before = page->shapes().at(1);
    QSignalSpy reload(page.get(), &DocPage::reloadDoc);
    QPointer<FT_TextEdit> editor = editAndType(*page);
    QVERIFY(editor);
    QCOMPARE(page->editIndex(), 1);
    if (key != 0)
        sendKey(editor, key);
    // The key may already have closed the editor and had it deleted, so the pointer is tested
    // before the second event is sent.
    if (thenFocusLoss && editor)
        loseFocus(editor);
    QCOMPARE(page->editIndex(), -1);
    QVERIFY(!page->editor());
    // The page lets go of the editor at once, but the widget itself may live on, hidden, until the
    // deferred deletion is delivered below.
    QVERIFY(!editor || editor->isHidden());
    QVERIFY(QWidget::keyboardGrabber() == nullptr); // the keyboard is the window's again
    QCOMPARE(page->undoStack().size(), records);
    QCOMPARE(page->shapes().at(1).text(), textAfter);
    QCOMPARE(reload.count(), 1);
    if (records == 0)
        QVERIFY(sameShape(page->shapes().at(1), before));
    else
        QVERIFY(sameShape(page->undoStack().records().first().shape, before));
    // Run last, since the checks above describe the state before the event loop would get its
    // turn.
    deleteLaterNow();
    QVERIFY(!editor);
}

// At zoom 2 the editor's size goes into both rectangles of the shape: 130 x 61 on screen and half
// of it in page units. The corner must not move, because only the size comes from the editor.
void tst_PageEditing::commitTakesTheEditorsSize()
{
    std::unique_ptr<DocPage> page = threeShapes(2.0);
    page->editText();
    FT_TextEdit* editor = page->editor();
    QVERIFY(editor);
    // The editor lies over the zoomed rectangle, not the one in page units.
    QCOMPARE(editor->geometry(), page->shapes().at(1).rect());
    editor->resize(130, 61);
    sendKey(editor, Qt::Key_Return);
    const Shape& edited = page->shapes().at(1);
    QCOMPARE(edited.rect().width(), 130);
    QCOMPARE(edited.rect().height(), 61);
    QCOMPARE(edited.baseRect().width(), 65);
    QCOMPARE(edited.baseRect().height(), 31); // 30.5, halves away from zero
    QCOMPARE(edited.rect().topLeft(), QPoint(20, 120));
    QCOMPARE(edited.baseRect().topLeft(), QPoint(10, 60));
    QVERIFY(edited.isDirty());
}

void tst_PageEditing::pendingEditIsCommittedFirst_data()
{
    QTest::addColumn<QString>("command");
    for (const char* c : { "zoom", "undo", "bring another to front", "send another to back",
                           "bring the edited text to front", "font step", "press elsewhere",
                           "select all", "unselect", "tool", "colour change", "font change" })
        QTest::newRow(c) << QString::fromLatin1(c);
}

// The typed text lands in the edited shape, whatever reorders the list afterwards.
void tst_PageEditing::pendingEditIsCommittedFirst()
{
    // The edited shape is looked up by name afterwards, since several of these commands change its
    // index.
    QFETCH(QString, command);
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    DocPage& p = *page;
    QVERIFY(editAndType(p));
    // In the undo row the text is still expected to be "abx" with the edit's record on the stack,
    // so undo() with an open editor commits the edit and takes nothing back. The press at (250,
    // 20) hits no shape.
    if (command == "zoom")
        p.setZoom(1.5, false);
    else if (command == "undo")
        p.undo();
    else if (command == "bring another to front")
        p.bringToFront("1");
    else if (command == "send another to back")
        p.sendToBack("3");
    else if (command == "bring the edited text to front")
        p.bring_to_FrontCurrent();
    else if (command == "font step")
        p.changeCurrentFontSize(1);
    else if (command == "press elsewhere")
        drag(&p, QPoint(250, 20), QPoint(250, 20));
    else if (command == "select all")
        p.selectAllShapes();
    else if (command == "unselect")
        p.unSelectShapes();
    else if (command == "tool")
        p.setTool(DocPage::CheckBoxTool);
    else if (command == "colour change")
        p.pushShapeUndo("2", Qt::red, true);
    else
        p.setCurrentShapeFace(m_face->face(), 0);
    QVERIFY(!p.editor());
    QCOMPARE(p.shapeByName("2").text(), QStringLiteral("abx"));
    // The typed letter must have received a glyph of its own beside the two there were, or the
    // text and what is drawn would disagree.
    QCOMPARE(p.shapeByName("2").glyphIds().size(), 3);
    // A commit that used the index after the list was reordered would write the text into one of
    // these neighbours.
    QVERIFY(p.shapeByName("1").text().isEmpty());
    QVERIFY(p.shapeByName("3").text().isEmpty());
    // The edit's own record comes first and holds the text as it was.
    QVERIFY(!p.undoStack().isEmpty());
    QCOMPARE(p.undoStack().records().first().shape.name(), QStringLiteral("2"));
    QCOMPARE(p.undoStack().records().first().shape.text(), QStringLiteral("ab"));
}

// Delete, the menu and a double click belong to the open editor. (A real double click
// starts with a press, which commits the edit first.)
void tst_PageEditing::editRefusesDeletionMenuAndDoubleClick()
{
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    page->addShape(text(QStringLiteral("cd"), QRect(150, 20, 80, 30)));
    // Makes the first text current again after the addition, so the editor opens on "ab" and not
    // on the new shape.
    page->setCurrentIndex(1);
    QPointer<FT_TextEdit> editor = editAndType(*page);
    QVERIFY(editor);
    page->deleteAllSelectShapes();
    QCOMPARE(page->shapes().size(), 4);
    QVERIFY(!page->createContextMenu());
    // The point lies inside the box of "cd", which spans x 150 to 229 and y 20 to 49. Without the
    // refusal an editor would open there and the current index would become 3.
    send(page.get(), QEvent::MouseButtonDblClick, QPoint(170, 30), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(page->editor(), editor.data());
    QCOMPARE(page->editIndex(), 1);
    QCOMPARE(page->currentIndex(), 1);
    QVERIFY(page->undoStack().isEmpty());
}

// The rows that open have a first entry of 1 and a second of 0 or 1e-7, that is, a baseline
// running rightward. Shear and a flipped vertical axis do not matter. The refused rows run
// leftward, run up or down, or tilt by 0.05, which is far beyond rounding.
void tst_PageEditing::editorOnlyOverRunsItLaysOut_data()
{
    QTest::addColumn<Shape::Matrix>("matrix");
    QTest::addColumn<bool>("opens");
    QTest::newRow("upright") << Shape::Matrix { { 1, 0, 0, 1, 0, 0 } } << true;
    QTest::newRow("sheared") << Shape::Matrix { { 1, 0, 0.3f, 1, 0, 0 } } << true;
    QTest::newRow("upside down in place") << Shape::Matrix { { 1, 0, 0, -1, 0, 0 } } << true;
    QTest::newRow("rounding of a turn") << Shape::Matrix { { 1, 1e-7f, -1e-7f, 1, 0, 0 } } << true;
    QTest::newRow("turned by 180") << Shape::Matrix { { -1, 0, 0, -1, 0, 0 } } << false;
    QTest::newRow("mirrored") << Shape::Matrix { { -1, 0, 0, 1, 0, 0 } } << false;
    QTest::newRow("turned by 90") << Shape::Matrix { { 0, 1, -1, 0, 0, 0 } } << false;
    QTest::newRow("turned by 270") << Shape::Matrix { { 0, -1, 1, 0, 0, 0 } } << false;
    QTest::newRow("slightly turned") << Shape::Matrix { { 1, 0.05f, -0.05f, 1, 0, 0 } } << false;
}

// The editor lays out one line advancing rightward. A run that advances another way (a
// page turned by 180 draws its runs leftward and upside down) gets no editor: typed there,
// its glyphs would leave the box and the box shrink to its leftmost glyph.
void tst_PageEditing::editorOnlyOverRunsItLaysOut()
{
    QFETCH(Shape::Matrix, matrix);
    QFETCH(bool, opens);
    DocPage page(nullptr, 300, 300);
    Shape run = text(QStringLiteral("abc"), QRect(20, 40, 120, 60));
    run.setMatrix(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    page.addShape(run);
    page.show();
    const Shape before = page.shapes().at(0);
    send(&page, QEvent::MouseButtonDblClick, QPoint(50, 60), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(page.editor() != nullptr, opens);
    // A refused double click still selects the run, but must neither change it nor leave an edit
    // index behind.
    if (!opens) {
        QCOMPARE(page.editIndex(), -1);
        QCOMPARE(page.currentIndex(), 0);
        QVERIFY(sameShape(page.shapes().at(0), before));
        return;
    }
    sendKey(page.editor(), Qt::Key_X, QStringLiteral("x"));
    sendKey(page.editor(), Qt::Key_Return);
    const Shape& edited = page.shapes().at(0);
    QCOMPARE(edited.text(), QStringLiteral("abcx"));
    // Every glyph, the typed one too, starts inside the box the edit leaves.
    for (const QPointF& p : edited.glyphPositions())
        QVERIFY2(p.x() >= 0 && p.x() < edited.rect().width(), qPrintable(QString::number(p.x())));
    // The box may be fitted to the new text, but from a width of 120 it must not fall below 60, as
    // it would if it collapsed onto a single glyph.
    QVERIFY(edited.rect().width() >= before.rect().width() / 2);
}

// Each edit is undone once at the zoom it was made at and once after a zoom to 2, so records kept
// in screen units alone would show up. At zoom 1.333 rounding comes in as well.
void tst_PageEditing::undoRestoresWholeShapes_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("zoomBeforeUndo");

    for (const char* e : { "move", "resize", "bring to front", "send to back", "delete",
                           "font step", "colour change", "edit" }) {
        QTest::newRow(e) << QString::fromLatin1(e) << 1 << 1.0;
        QTest::newRow(QByteArray(e) + ", then zoom 2") << QString::fromLatin1(e) << 1 << 2.0;
    }
    QTest::newRow("three font steps") << "font step" << 3 << 1.0;
    QTest::newRow("three moves, then zoom 1.333") << "move" << 3 << 1.333;
}

// Each edit at zoom 1, then perhaps a zoom, then one undo per step: every shape comes back
// whole, at the present zoom, and the picked shape stays current.
void tst_PageEditing::undoRestoresWholeShapes()
{
    QFETCH(QString, edit);
    QFETCH(int, steps);
    QFETCH(double, zoomBeforeUndo);
    RecordingPropertiesEditor editor;
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    DocPage& p = *page;
    // Copies of the shapes before any edit; the results of undo are measured against these.
    const QList<Shape> original = p.shapes();
    // Moving and resizing work on the check box, the other edits on the text. The list index of a
    // shape here is its name minus one.
    const QString picked = edit == "move" || edit == "resize" ? "3" : "2";
    p.setCurrentIndex(p.indexOfShape(picked));
    for (int i = 0; i < steps; ++i) {
        // Read again for each step because the shape has moved by (10, 15) since the last one. A
        // fixed point would end up outside it after a few drags.
        const QPoint centre = p.shapeByName(picked).rect().center();
        if (edit == "move")
            drag(&p, centre, centre + QPoint(10, 15));
        else if (edit == "resize")
            drag(&p, QPoint(178, 178), QPoint(200, 190));
        else if (edit == "bring to front")
            p.bring_to_FrontCurrent();
        else if (edit == "send to back")
            p.send_to_BackCurrent();
        else if (edit == "delete")
            p.deleteAllSelectShapes();
        else if (edit == "font step")
            p.changeCurrentFontSize(1);
        else if (edit == "colour change")
            p.pushShapeUndo(picked, Qt::red, true);
        else if (editAndType(p))
            sendKey(p.editor(), Qt::Key_Return);
    }
    QCOMPARE(p.undoStack().size(), steps);
    // Makes sure that the edit had an effect, either on the order or names or on the shape itself.
    // Otherwise the comparison after undo would pass without proving anything.
    QVERIFY(names(p) != "1,2,3" || !sameShape(p.shapeByName(picked), original.at(picked.toInt() - 1)));
    // After a deletion this is the neighbour that took over, not the picked shape: with "2" gone,
    // "3" is current and stays so when "2" returns.
    const QString currentBeforeUndo = p.currentShapeName();
    if (zoomBeforeUndo != 1.0)
        p.setZoom(zoomBeforeUndo, false);
    // The spies are made after the edits and the zoom, so they count only what undo() emits.
    QSignalSpy reload(&p, &DocPage::reloadDoc);
    QSignalSpy changed(&p, &DocPage::currentShapeChanged);
    for (int i = 0; i < steps; ++i)
        p.undo();
    QCOMPARE(reload.count(), steps);
    QCOMPARE(changed.count(), steps);
    QCOMPARE(changed.last().at(0).toString(), picked);
    QCOMPARE(names(p), QStringLiteral("1,2,3"));
    for (int i = 0; i < 3; ++i) {
        Shape expected = original.at(i);
        // The originals are brought to the present zoom from their page units, since undo has to
        // give a shape as it looks now and not as it looked when recorded.
        expected.setZoomFromBase(zoomBeforeUndo);
        QVERIFY2(sameShape(p.shapes().at(i), expected), qPrintable(expected.name()));
    }
    QCOMPARE(p.currentShapeName(), currentBeforeUndo);
}

// With nothing to take back, undo() must not emit either signal, which would redraw the preview
// and the current shape's display for no change. The lists are compared with plain equality, dirty
// flags left as they are.
void tst_PageEditing::undoWithEmptyStack()
{
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    const QList<Shape> before = page->shapes();
    QSignalSpy reload(page.get(), &DocPage::reloadDoc);
    QSignalSpy changed(page.get(), &DocPage::currentShapeChanged);
    page->undo();
    QVERIFY(page->shapes() == before);
    QCOMPARE(reload.count(), 0);
    QCOMPARE(changed.count(), 0);
}

// Changing the font or the properties reloads the preview but leaves no undo record, so those rows
// expect 0 while the others expect 1.
void tst_PageEditing::everyChangeReloadsThePreview_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("records");
    QTest::newRow("font step") << "font step" << 1;
    QTest::newRow("colour change") << "colour change" << 1;
    QTest::newRow("font change") << "font change" << 0;
    QTest::newRow("bring to front") << "bring to front" << 1;
    QTest::newRow("properties") << "properties" << 0;
}

// The thumbnail follows every change of the shapes, not only releases, deletions, edits
// and undo; and the changed shape is reported.
void tst_PageEditing::everyChangeReloadsThePreview()
{
    QFETCH(QString, change);
    QFETCH(int, records);
    RecordingPropertiesEditor editor;
    // The recording editor runs this function in place of a user filling in the dialog.
    editor.change = [](FieldProperties& p) { p.value = QStringLiteral("changed"); };
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    page->setFieldPropertiesEditor(&editor);
    // Only the check box has properties to edit, so that row works on "3" and the others on the
    // text.
    const QString edited = change == "properties" ? "3" : "2";
    page->setCurrentIndex(page->indexOfShape(edited));
    QSignalSpy reload(page.get(), &DocPage::reloadDoc);
    QSignalSpy changed(page.get(), &DocPage::currentShapeChanged);
    if (change == "font step")
        page->changeCurrentFontSize(-1);
    else if (change == "colour change")
        page->pushShapeUndo(edited, Qt::green, true);
    else if (change == "font change")
        page->setCurrentShapeFace(m_face->face(), 0);
    else if (change == "bring to front")
        page->bring_to_FrontCurrent();
    else
        page->showFormProperties();
    QCOMPARE(reload.count(), 1);
    QCOMPARE(page->undoStack().size(), records);
    if (change != "font change") {
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toString(), edited);
    }
}

void tst_PageEditing::namesHeldByUndoRecords_data()
{
    QTest::addColumn<bool>("field");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("made");

    QTest::newRow("a check box after the deleted CheckBox") << true << "CheckBox" << "CheckBox1";
    // "1" is still in the list and "2" waits in the record, so the restarted counter has to go on
    // to "3".
    QTest::newRow("a number after a new page restarted the counter") << false << "2" << "3";
}

// A new shape never takes the name of a deleted one waiting in the undo stack, so undoing
// the deletion gives both back.
void tst_PageEditing::namesHeldByUndoRecords()
{
    QFETCH(bool, field);
    QFETCH(QString, deleted);
    QFETCH(QString, made);
    DocPage page(nullptr, 300, 300);
    page.show();
    const QRect box(10, 10, 31, 31);
    // The leading :: is needed because the fetched bool named field hides the helper function of
    // the same name in this scope.
    const Shape checkBox = ::field(Shape::CheckBox, FieldProperties::KindCheckBox, QString(), box);
    if (field) {
        // addFormField names the shape after its field, giving "CheckBox" here, while addShape
        // hands out numbers. That is why the deleted name can be looked up as a shape name below.
        page.addFormField(checkBox);
    } else {
        page.addShape(image(box));
        page.addShape(image(box));
    }
    page.setCurrentIndex(page.indexOfShape(deleted));
    page.deleteAllSelectShapes();
    QCOMPARE(page.indexOfShape(deleted), -1);
    if (field) {
        page.addFormField(checkBox);
    } else {
        // Made only for its effect on the shared name counter. Without it the next number would be
        // 3 anyway and the skipping would not be tested.
        DocPage restartsTheCounter(nullptr, 10, 10);
        page.addShape(image(box));
    }
    QCOMPARE(page.shapes().last().name(), made);
    page.undo();
    QVERIFY(page.indexOfShape(deleted) >= 0);
    QVERIFY(page.indexOfShape(made) >= 0);
    // Undo adds the deleted shape to those present: the two check boxes, or images 1, 3 and the
    // returned 2.
    QCOMPARE(page.shapes().size(), field ? 2 : 3);
}

void tst_PageEditing::namesAfterTheListChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("made");

    QTest::newRow("deletion undone") << "delete 2, undo" << "3";
    QTest::newRow("move to front undone") << "front 1, undo" << "3";
    QTest::newRow("deletion alone: the record holds the name") << "delete 2" << "3";
    // Clearing the page frees both names, in the list as well as in the records, so counting
    // starts from "1" again.
    QTest::newRow("page cleared") << "clear" << "1";
}

// Shapes "1" and "2", a change of the list, then a new page restarts the counter: the next
// name skips exactly the names the page still has.
void tst_PageEditing::namesAfterTheListChanged()
{
    QFETCH(QString, change);
    QFETCH(QString, made);
    DocPage page(nullptr, 300, 300);
    page.show();
    const QRect box(10, 10, 31, 31);
    page.addShape(image(box));
    page.addShape(image(box));
    // The start of the row's text picks the change and its end tells whether to undo it, so new
    // rows must keep to this wording.
    if (change.startsWith("delete")) {
        page.setCurrentIndex(page.indexOfShape("2"));
        page.deleteAllSelectShapes();
    } else if (change.startsWith("front")) {
        page.bringToFront("1");
    } else {
        page.clearShapes();
    }
    if (change.endsWith("undo")) {
        page.undo();
        QCOMPARE(names(page), QStringLiteral("1,2"));
        // An empty stack means that no record holds a name any more; what is skipped next comes
        // from the list alone.
        QVERIFY(page.undoStack().isEmpty());
    }
    // The counter starts over, so names 1 and 2 are offered first and must be passed over while
    // the page has them.
    DocPage restartsTheCounter(nullptr, 10, 10);
    QCOMPARE(page.addShape(image(box)), made);
}

// The shape that slides into the freed index becomes current: after deleting index 2 that is "4".
// When the last one goes, the new last one follows. With no current shape before, there is none
// afterwards.
void tst_PageEditing::deletion_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("selected"); // flags of the five shapes
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<QString>("recordNames");

    QTest::newRow("current at index 2 of five") << 2 << "00000" << false << "1,2,4,5" << "4" << "3";
    QTest::newRow("the last shape") << 4 << "00000" << false << "1,2,3,4" << "4" << "5";
    // "3" is recorded first although it comes after "1" in the list, because the current shape
    // goes before the selection.
    QTest::newRow("current first, then the selected in list order")
        << 2 << "10011" << false << "2" << "2" << "3,1,4,5";
    QTest::newRow("selection without a current shape")
        << -1 << "01010" << false << "1,3,5" << "" << "2,4";
    QTest::newRow("Select All, the last current: nothing left")
        << 4 << "00000" << true << "" << "" << "5,1,2,3,4";
}

void tst_PageEditing::deletion()
{
    QFETCH(int, current);
    QFETCH(QString, selected);
    QFETCH(bool, selectAll);
    QFETCH(QString, left);
    QFETCH(QString, currentAfter);
    QFETCH(QString, recordNames);
    DocPage page(nullptr, 300, 300);
    page.show();
    for (int i = 0; i < 5; ++i) {
        Shape s = image(QRect(10 + 50 * i, 10, 40, 40));
        s.setSelected(selected.at(i) == '1'); // as typed text arrives
        page.addShape(s);
    }
    const QList<Shape> original = page.shapes();
    if (selectAll)
        page.selectAllShapes();
    // Set after selecting everything, so the row's index is the one in force when the deletion
    // starts.
    page.setCurrentIndex(current);
    QSignalSpy reload(&page, &DocPage::reloadDoc);
    page.deleteAllSelectShapes();

    QCOMPARE(names(page), left);
    QCOMPARE(page.currentShapeName(), currentAfter);
    QStringList pushed;
    for (const UndoRecord& r : page.undoStack().records()) {
        pushed << r.shape.name();
        // The flag must be cleared before a shape is recorded, or undo would bring it back
        // selected.
        QVERIFY(!r.shape.isSelected());
    }
    QCOMPARE(pushed.join(','), recordNames);
    QVERIFY(!page.isMultiSelection());
    QVERIFY(page.selection().isEmpty());
    for (const Shape& s : page.shapes())
        QVERIFY(!s.isSelected());
    // One reload for the whole deletion, even when five shapes go at once.
    QCOMPARE(reload.count(), 1);

    // Back in their places, unselected.
    while (!page.undoStack().isEmpty())
        page.undo();
    QCOMPARE(names(page), QStringLiteral("1,2,3,4,5"));
    for (int i = 0; i < 5; ++i) {
        Shape expected = original.at(i);
        // Some rows select shapes before the deletion, so the flag is cleared in the copy to match
        // what undo returns.
        expected.setSelected(false);
        QVERIFY(sameShape(page.shapes().at(i), expected));
    }
}

// A shape already at the end it is sent to gives no record and no reload, so an undo step that
// changes nothing is not left behind.
void tst_PageEditing::zOrderKeepsPickedShapeCurrent_data()
{
    QTest::addColumn<bool>("toFront");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("records");

    QTest::newRow("bring the middle one to front") << true << "2" << "1,3,2" << 1;
    QTest::newRow("send the last one to back") << false << "3" << "3,1,2" << 1;
    QTest::newRow("bring the last one to front: nothing") << true << "3" << "1,2,3" << 0;
    QTest::newRow("send the first one to back: nothing") << false << "1" << "1,2,3" << 0;
}

void tst_PageEditing::zOrderKeepsPickedShapeCurrent()
{
    QFETCH(bool, toFront);
    QFETCH(QString, picked);
    QFETCH(QString, order);
    QFETCH(int, records);
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    page->setCurrentIndex(page->indexOfShape(picked));
    QSignalSpy reload(page.get(), &DocPage::reloadDoc);
    if (toFront)
        page->bring_to_FrontCurrent();
    else
        page->send_to_BackCurrent();
    QCOMPARE(names(*page), order);
    // The current shape is followed by name: its index changes with the move, and keeping the old
    // index would make a neighbour current.
    QCOMPARE(page->currentShapeName(), picked);
    QCOMPARE(page->undoStack().size(), records);
    // The row's count serves for both: a move that happens is recorded once and reloads once, one
    // without effect does neither.
    QCOMPARE(reload.count(), records);
}

void tst_PageEditing::properties_data()
{
    QTest::addColumn<bool>("reorderWhileOpen");
    QTest::newRow("plain") << false;
    QTest::newRow("list reordered while the editor runs") << true;
}

// The editor gets a copy and the field names of the page in paint order (links' empty
// names too); the copy goes back into its own shape, and nothing is recorded for undo.
void tst_PageEditing::properties()
{
    QFETCH(bool, reorderWhileOpen);
    RecordingPropertiesEditor editor;
    DocPage page(nullptr, 300, 300);
    page.show();
    page.setFieldPropertiesEditor(&editor);
    // Shape names and field names are separate here: addShape calls the four shapes 1 to 4, while
    // the fields are named "", "agree" and "name". The image has no field name to contribute.
    page.addShape(field(Shape::Link, FieldProperties::KindLink, QString(), QRect(10, 10, 30, 10)));
    page.addShape(field(Shape::CheckBox, FieldProperties::KindCheckBox, "agree", QRect(10, 30, 20, 20)));
    page.addShape(image(QRect(100, 100, 20, 20)));
    page.addShape(field(Shape::TextField, FieldProperties::KindTextField, "name", QRect(10, 60, 80, 20)));
    page.setCurrentIndex(1);
    const Shape before = page.shapes().at(1);
    // Runs while showFormProperties() waits for the editor. Sending "4" to the back makes the
    // order 4, 1, 2, 3, so index 1, where the check box was, now holds the link. Writing back by
    // the old index would change the wrong shape.
    editor.change = [&](FieldProperties& p) {
        p.tooltip = QStringLiteral("Tick to agree");
        p.rect = QRect(0, 0, 1, 1);
        if (reorderWhileOpen)
            page.sendToBack(QStringLiteral("4"));
    };
    QSignalSpy reload(&page, &DocPage::reloadDoc);
    page.showFormProperties();

    QCOMPARE(editor.calls, 1);
    QVERIFY(editor.seen == before.fieldProperties());
    QCOMPARE(editor.names, (QVector<QString> { QString(), "agree", "name" }));
    const Shape after = page.shapeByName("2");
    QCOMPARE(after.fieldProperties().tooltip, QStringLiteral("Tick to agree"));
    // The rectangle inside the properties is stored as the editor left it, but it does not move or
    // resize the shape, whose own rectangle is checked next.
    QCOMPARE(after.fieldProperties().rect, QRect(0, 0, 1, 1));
    QCOMPARE(after.rect(), before.rect());
    QCOMPARE(after.type(), before.type());
    QVERIFY(page.shapeByName("4").fieldProperties().tooltip.isEmpty());
    // The one record comes from the reordering, which also accounts for the second reload below.
    QCOMPARE(page.undoStack().size(), reorderWhileOpen ? 1 : 0);
    QCOMPARE(reload.count(), reorderWhileOpen ? 2 : 1);
}

// The row names finish the test's name: each row leaves out one of the things needed, namely an
// editor, a current shape, or a current shape that is a field.
void tst_PageEditing::propertiesOpenNothingWithout_data()
{
    QTest::addColumn<bool>("editorSet");
    QTest::addColumn<int>("current");
    QTest::newRow("an editor") << false << 1;
    QTest::newRow("a current shape") << true << -1;
    QTest::newRow("a field: an image is current") << true << 0;
}

void tst_PageEditing::propertiesOpenNothingWithout()
{
    QFETCH(bool, editorSet);
    QFETCH(int, current);
    RecordingPropertiesEditor editor;
    DocPage page(nullptr, 300, 300);
    page.show();
    if (editorSet)
        page.setFieldPropertiesEditor(&editor);
    page.addShape(image(QRect(100, 100, 20, 20)));
    page.addShape(field(Shape::CheckBox, FieldProperties::KindCheckBox, "agree", QRect(10, 30, 20, 20)));
    page.setCurrentIndex(current);
    const QList<Shape> before = page.shapes();
    page.showFormProperties();
    QCOMPARE(editor.calls, 0);
    // Nothing may change on the page when the request is turned down, not even a flag.
    QVERIFY(page.shapes() == before);
}

void tst_PageEditing::copyCommandsFillTheClipboard_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("current");
    QTest::newRow("Copy text to clipboard") << int(DocPage::CopyTextCommand) << 1;
    QTest::newRow("Copy image to clipboard") << int(DocPage::CopyImageCommand) << 0;
}

void tst_PageEditing::copyCommandsFillTheClipboard()
{
    QFETCH(int, command);
    QFETCH(int, current);
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    page->setCurrentIndex(current);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first, so that contents left by an earlier row cannot satisfy the checks.
    clipboard->clear();
    // Triggers the action itself, the way choosing the menu entry does, instead of calling the
    // function behind it.
    page->command(DocPage::Command(command))->trigger();
    if (current == 1) {
        QCOMPARE(clipboard->text(), QStringLiteral("ab"));
    } else {
        const QImage copied = clipboard->image();
        // What arrives is the shape's own 4 x 4 picture, not one scaled to its 40 x 30 box.
        QCOMPARE(copied.size(), QSize(4, 4));
        QCOMPARE(copied.pixel(1, 1), QColor(Qt::darkGreen).rgb());
    }
}

void tst_PageEditing::menuCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("current");
    // The selection has one digit for each shape left, so the Delete row shows "00" for two shapes
    // and the others three digits. A dash in the editor place means that none is open.
    QTest::addColumn<QString>("state"); // order | current | selected | editor | records | dialogs

    QTest::newRow("Select All") << int(DocPage::SelectAllCommand) << 1 << "1,2,3|2|111|-|0|0";
    QTest::newRow("Edit text") << int(DocPage::EditTextCommand) << 1 << "1,2,3|2|000|open|0|0";
    QTest::newRow("Send To Back") << int(DocPage::SendToBackCommand) << 1 << "2,1,3|2|000|-|1|0";
    QTest::newRow("Bring To Front") << int(DocPage::BringToFrontCommand) << 1 << "1,3,2|2|000|-|1|0";
    QTest::newRow("Delete") << int(DocPage::DeleteCommand) << 1 << "1,3|3|00|-|1|0";
    QTest::newRow("Undo") << int(DocPage::UndoCommand) << 1 << "1,2,3|2|000|-|0|0";
    QTest::newRow("Properties") << int(DocPage::PropertiesCommand) << 2 << "1,2,3|3|000|-|0|1";
}

// Every entry of the context menu reaches its command.
void tst_PageEditing::menuCommands()
{
    QFETCH(int, command);
    QFETCH(int, current);
    QFETCH(QString, state);
    RecordingPropertiesEditor editor;
    std::unique_ptr<DocPage> page = threeShapes(1.0);
    page->setFieldPropertiesEditor(&editor);
    page->setCurrentIndex(current);
    // Gives Undo something to take back: "2" is sent to the back first, and the expected state has
    // the old order and an empty stack.
    if (command == DocPage::UndoCommand)
        page->send_to_BackCurrent();
    page->command(DocPage::Command(command))->trigger();
    QString selected;
    for (const Shape& s : page->shapes())
        selected += s.isSelected() ? '1' : '0';
    // Putting the whole state into one string makes each row check the side effects too, such as
    // an editor or a dialog opened by the wrong command.
    const QString actual = QStringList { names(*page), page->currentShapeName(), selected,
                                         page->editor() ? "open" : "-",
                                         QString::number(page->undoStack().size()),
                                         QString::number(editor.calls) }
                               .join('|');
    QCOMPARE(actual, state);
}

QTEST_MAIN(tst_PageEditing)
#include "tst_PageEditing.moc"
