// The window's commands through its real actions on a shown window: what each does to the
// document, the thumbnails' current cell, the Undo action and the modified mark; the
// tools and Escape; zoom; the bookmarks' and thumbnails' slots; and the "Fonts" toolbar
// applied to a selected text.

#include "ColorComboBox.h"
#include "DocPage.h"
#include "Document.h"
#include "FixedResolution.h"
#include "MainWindow.h"
#include "QBookmarksTree.h"
#include "QThumbnailsList.h"
#include "QtFontComboBox.h"
#include "ScriptedPrompter.h"
#include "SystemFontCatalog.h"
#include "ThumbnailItem.h"
#include "UndoRecord.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QDockWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Ends with a slash because file names are appended to it directly. Both DejaVu files must exist
// there, or initTestCase fails and no test runs.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// The default size equals the 40 x 30 rectangles the tests pass to addImage.
QImage filled(const QColor& colour, QSize size = QSize(40, 30))
{
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(colour);
    return pixels;
}

// The user's way through a closed combo box: the arrow key onto the entry, which reports
// it as chosen.
void chooseEntry(QComboBox* combo, const QString& text)
{
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    // Setting the index from code does not emit activated, while a key press does. The combo is
    // therefore put on a neighbour first and the key makes the last step: entry 3 is reached from
    // 2 with Down, entry 0 from 1 with Up. This needs at least two entries.
    combo->setCurrentIndex(target > 0 ? target - 1 : target + 1);
    QTest::keyClick(combo, target > 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
}

} // namespace

// Every test gets a new window from init and reaches its parts by type or object name. setUpPages
// and addTextObject prepare the document directly, trigger runs the real actions, and the results
// are read back from the document, the thumbnails and the toolbar. The sandbox and the font
// catalogue are shared by the whole run.
class tst_MainWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controlsEnabled();
    void commands_data();
    void commands();
    void addedPageIsBlank();
    void tools_data();
    void tools();
    void toolMadeFieldMarksModified();
    void keys_data();
    void keys();
    void zoom_data();
    void zoom();
    void fieldDisplayModes();
    void bookmarkShowsItsPage_data();
    void bookmarkShowsItsPage();
    void deleteBookmark();
    void thumbnailSizeSteps();
    void choosersFollowASelectedText();
    void toolbarAppliesToSelectedText_data();
    void toolbarAppliesToSelectedText();

private:
    // Looked up at each call, so no pointer outlives the window that init and cleanup replace
    // between tests.
    Document* document() const { return m_window->findChild<Document*>(); }
    QThumbnailsList* thumbnails() const { return m_window->findChild<QThumbnailsList*>(); }
    QBookmarksTree* bookmarks() const { return m_window->findChild<QBookmarksTree*>(); }
    // Gives null for an unknown name, which trigger turns into a failure naming the action.
    QAction* action(const QString& name) const { return m_window->findChild<QAction*>(name); }
    QtFontComboBox* fontCombo() const { return m_window->findChild<QtFontComboBox*>(); }
    ColorComboBox* colorCombo() const { return m_window->findChild<ColorComboBox*>(); }
    void trigger(const QString& name);
    void setUpPages(int count, const QString& edited, int current);
    int addTextObject(const QColor& colour);

    std::unique_ptr<WindowSandbox> m_sandbox;
    QTemporaryDir m_fonts;
    // Installed by address, so this object must keep it alive until cleanupTestCase uninstalls it.
    SystemFontCatalog m_catalog;
    // Declared last and so destroyed first, before the catalogue and the font folder.
    std::unique_ptr<MainWindow> m_window;
};

// Two installed families, so the toolbar has a choice that is a file.
void tst_MainWindowCommands::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(m_fonts.isValid());
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSans.ttf", m_fonts.filePath("sans.ttf")));
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSerif.ttf", m_fonts.filePath("serif.ttf")));
    // Reading from a folder with two known files keeps the expected names independent of the fonts
    // installed on the machine.
    m_catalog = SystemFontCatalog::fromFolder(m_fonts.path());
    QCOMPARE(m_catalog.names(), QStringList({ "DejaVu Sans", "DejaVu Serif" }));
    SystemFontCatalog::install(&m_catalog);
}

void tst_MainWindowCommands::cleanupTestCase()
{
    // Takes back the pointer to m_catalog before the test object, and the catalogue with it, is
    // destroyed.
    SystemFontCatalog::install(nullptr);
}

void tst_MainWindowCommands::init()
{
    // Emptied before the window is built, so it cannot start from settings an earlier test left.
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Later steps send mouse clicks and keys and check visibility, which need the window to be
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowCommands::cleanup()
{
    m_window.reset();
}

void tst_MainWindowCommands::trigger(const QString& name)
{
    QAction* a = action(name);
    QVERIFY2(a, qPrintable(name));
    // Checked first, so a disabled action fails here under its own name instead of as a puzzling
    // result later. In commands() this also means that Undo must be enabled before it is
    // triggered.
    QVERIFY2(a->isEnabled(), qPrintable(name));
    a->trigger();
}

// count pages of 450 x 600, the start page first; a page marked '1' in edited holds two
// images (the second current) and one undo record. Nothing of it marks the window
// modified.
void tst_MainWindowCommands::setUpPages(int count, const QString& edited, int current)
{
    Document* doc = document();
    // Starts at 1 because a new window already has its start page: a count of 3 adds two. The
    // document and the thumbnails are grown side by side, as the checks demand equal counts.
    for (int i = 1; i < count; ++i) {
        doc->addPage(true, 450, 600);
        thumbnails()->addItem(true);
    }
    for (int i = 0; i < count; ++i) {
        // Indexed by page, so edited needs at least count characters; commands() passes its own
        // length as the count.
        if (edited.at(i) != '1')
            continue;
        doc->addImage(QRect(20, 20, 40, 30), filled(Qt::red), i);
        doc->addImage(QRect(80, 20, 40, 30), filled(Qt::blue), i);
        DocPage* page = doc->page(i);
        // Pushed by hand because addImage leaves no record, as the image rows of
        // toolbarAppliesToSelectedText show with their count of 0.
        page->undoStack().push(UndoRecord(0, page->shapes().at(0)));
    }
    // Comes after the images, which are placed by page index. The list is told separately, since
    // this call bypasses the window's commands.
    doc->gotoPage(current);
    thumbnails()->setCurrentIndex(current);
    QCOMPARE(doc->pageCount(), count);
    QCOMPARE(thumbnails()->count(), count);
    // The tests read the modified mark as the effect of their own action, so it has to be clear at
    // this point.
    QVERIFY(!m_window->isModified());
}

// A text of DejaVu Sans on the current page, current; returns its font's table index.
int tst_MainWindowCommands::addTextObject(const QColor& colour)
{
    // Kept in a local variable so that the pointer from constData stays valid during the load.
    const QByteArray sans = m_catalog.lookupFile("DejaVu Sans").toUtf8();
    const int font = document()->loadFontFile("DejaVu Sans", "", sans.constData());
    document()->addText(QRect(20, 20, 200, 30), QStringLiteral("Hello"), colour, font, 12);
    return font;
}

// What had no slot before the commands came: usable now.
void tst_MainWindowCommands::controlsEnabled()
{
    QVERIFY(fontCombo()->isEnabled());
    QVERIFY(colorCombo()->isEnabled());
    QVERIFY(action("actionFontPlus")->isEnabled());
    QVERIFY(action("actionFontMinus")->isEnabled());
    QVERIFY(m_window->findChild<QPushButton*>("pb_delete_bookmark")->isEnabled());
    QVERIFY(m_window->findChild<QPushButton*>("pb_add_bookmark")->isEnabled());
    // Undo is enabled here on a window without any edit. The rows of commands_data count on that
    // when they expect "1" with nothing to undo.
    for (const char* name : { "actionNext_Page", "actionInsert_Page", "actionDelete_Page",
                              "actionUndo", "actionZoom_In", "actionEnlarge_Size",
                              "actionAdd_Text", "actionSignature_Field", "actionDelete" })
        QVERIFY2(action(name)->isEnabled(), name);
}

// Each row: the pages (edited ones marked '1'), the start page, a page left importing
// (-1 none), the actions in turn with the Undo action's state after each ('1' enabled),
// then the page count, the current page and whether the window is modified. The
// thumbnails must always match the document: as many cells, the same one current.
void tst_MainWindowCommands::commands_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("importing");
    QTest::addColumn<QStringList>("actions");
    // One character per action: five actions need five characters.
    QTest::addColumn<QString>("undoStates");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("modified");

    QTest::newRow("next page") << "000" << 0 << -1 << QStringList{ "actionNext_Page" } << "0"
                               << 3 << 1 << false;
    QTest::newRow("next on the last page")
        << "000" << 2 << -1 << QStringList{ "actionNext_Page" } << "0" << 3 << 2 << false;
    QTest::newRow("previous page") << "000" << 2 << -1 << QStringList{ "actionPrevious_Page" }
                                   << "0" << 3 << 1 << false;
    QTest::newRow("previous on the first page")
        << "000" << 0 << -1 << QStringList{ "actionPrevious_Page" } << "0" << 3 << 0 << false;
    // Only the first page holds a record, so the states trace the pages visited: next goes to page
    // 1 (0), first to 0 (1), last to 2 (0), previous to 1 (0), first to 0 (1).
    QTest::newRow("undo rule both ways")
        << "100" << 0 << -1
        << QStringList{ "actionNext_Page", "actionFirst_Page", "actionLast_Page",
                        "actionPrevious_Page", "actionFirst_Page" }
        << "01001" << 3 << 0 << false;
    // The new page goes to the end, not behind the current one: from index 0 of three pages it
    // gets index 3 and becomes current. It has no records, so Undo turns off.
    QTest::newRow("add page on page 1 of 3")
        << "100" << 0 << -1 << QStringList{ "actionInsert_Page" } << "0" << 4 << 3 << true;
    // Index 0 stays current but now means the page that was at 1, whose record enables Undo.
    QTest::newRow("delete the first page")
        << "010" << 0 << -1 << QStringList{ "actionDelete_Page" } << "1" << 2 << 0 << true;
    // Deleting index 1 makes the page before it current, index 0, which is the edited one.
    QTest::newRow("delete a middle page")
        << "100" << 1 << -1 << QStringList{ "actionDelete_Page" } << "1" << 2 << 0 << true;
    QTest::newRow("delete the last page")
        << "000" << 2 << -1 << QStringList{ "actionDelete_Page" } << "0" << 2 << 1 << true;
    // A document without pages is a valid state, with count 0 and current index -1, and the
    // thumbnails must report the same.
    QTest::newRow("delete the only page")
        << "0" << 0 << -1 << QStringList{ "actionDelete_Page" } << "0" << 0 << -1 << true;
    // The document keeps its pages while the loader fills one; so do the thumbnails.
    QTest::newRow("delete refused while importing")
        << "100" << 0 << 2 << QStringList{ "actionDelete_Page" } << "1" << 3 << 0 << false;
    QTest::newRow("undo an edit") << "100" << 0 << -1 << QStringList{ "actionUndo" } << "1"
                                  << 3 << 0 << true;
    // In these rows Undo goes off after commands that move to, add or delete a page. Undoing on an
    // empty stack does neither that nor mark the window modified.
    QTest::newRow("undo with nothing to undo")
        << "000" << 0 << -1 << QStringList{ "actionUndo" } << "1" << 3 << 0 << false;
    QTest::newRow("delete the current object")
        << "100" << 0 << -1 << QStringList{ "actionDelete" } << "1" << 3 << 0 << true;
    QTest::newRow("delete with no object")
        << "000" << 0 << -1 << QStringList{ "actionDelete" } << "1" << 3 << 0 << false;
    // The current image is the second and so lies on top; sending it back really changes the
    // order. Bringing it to front in the next row changes nothing and leaves the window
    // unmodified.
    QTest::newRow("send to back") << "100" << 0 << -1 << QStringList{ "actionSend_to_Back" }
                                  << "1" << 3 << 0 << true;
    QTest::newRow("bring the top object to front")
        << "100" << 0 << -1 << QStringList{ "actionBring_To_Front" } << "1" << 3 << 0 << false;
    // An image has no font to resize, so both steps must pass without a change.
    QTest::newRow("font step on an image")
        << "100" << 0 << -1 << QStringList{ "actionFontPlus", "actionFontMinus" } << "11" << 3
        << 0 << false;
}

void tst_MainWindowCommands::commands()
{
    QFETCH(QString, edited);
    QFETCH(int, start);
    QFETCH(int, importing);
    QFETCH(QStringList, actions);
    QFETCH(QString, undoStates);
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(bool, modified);

    setUpPages(edited.size(), edited, start);
    // The row marks page 2 and then deletes page 0: one importing page blocks deletion of the
    // others too.
    if (importing >= 0)
        document()->setPageImporting(importing, true);
    QAction* undo = action("actionUndo");
    QString states;
    for (const QString& name : actions) {
        trigger(name);
        states += undo->isEnabled() ? '1' : '0';
        // Compared after each action, not just at the end, so a later page change cannot hide a
        // mismatch in between.
        QCOMPARE(thumbnails()->count(), document()->pageCount());
        QCOMPARE(thumbnails()->currentIndex(), document()->currentPageIndex());
    }
    QCOMPARE(states, undoStates);
    QCOMPARE(document()->pageCount(), pages);
    QCOMPARE(document()->currentPageIndex(), current);
    QCOMPARE(m_window->isModified(), modified);
}

void tst_MainWindowCommands::addedPageIsBlank()
{
    setUpPages(3, "100", 0);
    trigger("actionInsert_Page");
    // Index 3 is the end of the three pages set up above.
    const DocPage* added = document()->page(3);
    QVERIFY(added);
    QCOMPARE(added->pageWidth(), 450);
    QCOMPARE(added->pageHeight(), 600);
    QVERIFY(added->shapes().isEmpty());
    QVERIFY(added->isVisible());
    // The thumbnail of a blank page counts as ready without any call to render it.
    QVERIFY(thumbnails()->item(3)->ready);
}

void tst_MainWindowCommands::tools_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tool");

    // The numbers are the values DocPage::tool() reports once the action has run; 0, used in
    // keys_data, means no tool.
    QTest::newRow("text") << "actionAdd_Text" << 1;
    QTest::newRow("image") << "actionAdd_Image" << 2;
    QTest::newRow("check box") << "actionAdd_Check_box" << 3;
    QTest::newRow("radio button") << "actionAdd_Radio" << 4;
    QTest::newRow("combo box") << "actionAdd_Combo_box" << 5;
    QTest::newRow("list box") << "actionAdd_List_box" << 6;
    QTest::newRow("edit box") << "actionAdd_Form_field" << 7;
    QTest::newRow("push button") << "actionAddButton" << 8;
    QTest::newRow("signature") << "actionSignature_Field" << 9;
}

void tst_MainWindowCommands::tools()
{
    QFETCH(QString, name);
    QFETCH(int, tool);

    trigger(name);
    const DocPage* page = document()->currentPage();
    QCOMPARE(page->tool(), tool);
    QCOMPARE(page->cursor().shape(), Qt::CrossCursor);
    // Arming a tool is no edit; the document changes when the tool is used.
    QVERIFY(!m_window->isModified());
}

// A click with a field tool makes the field and opens its properties (cancelled here): the
// document has changed.
void tst_MainWindowCommands::toolMadeFieldMarksModified()
{
    // Has to exist before the click, because the click itself opens the properties. dialogNames
    // then shows that this happened exactly once.
    ScriptedPrompter prompter;
    trigger("actionAdd_Check_box");
    DocPage* page = document()->currentPage();
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(page->shapes().size(), 1);
    QCOMPARE(page->shapes().at(0).type(), int(Shape::CheckBox));
    QCOMPARE(prompter.dialogNames.size(), 1);
    // Cancelling the properties does not take the field back: the shape stays, and so does the
    // modified mark.
    QVERIFY(m_window->isModified());
}

// Every key that reaches the window is taken; Escape drops an armed tool.
void tst_MainWindowCommands::keys_data()
{
    QTest::addColumn<QString>("armed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("cursor");

    QTest::newRow("escape with the text tool") << "actionAdd_Text" << int(Qt::Key_Escape) << 0
                                               << int(Qt::ArrowCursor);
    QTest::newRow("escape with the signature tool")
        << "actionSignature_Field" << int(Qt::Key_Escape) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("escape without a tool")
        << "" << int(Qt::Key_Escape) << 0 << int(Qt::ArrowCursor);
    // The key is accepted like Escape, yet tool 1 and its cross cursor must remain.
    QTest::newRow("another key keeps the tool")
        << "actionAdd_Text" << int(Qt::Key_A) << 1 << int(Qt::CrossCursor);
}

void tst_MainWindowCommands::keys()
{
    QFETCH(QString, armed);
    QFETCH(int, key);
    QFETCH(int, tool);
    QFETCH(int, cursor);

    if (!armed.isEmpty())
        trigger(armed);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // A new event starts out accepted, so it is ignored first; only then does isAccepted below
    // prove that the window took the key.
    press.ignore();
    // Sent to the window directly, so the outcome does not depend on which child has the focus.
    QApplication::sendEvent(m_window.get(), &press);
    QVERIFY(press.isAccepted());
    const DocPage* page = document()->currentPage();
    QCOMPARE(page->tool(), tool);
    QCOMPARE(int(page->cursor().shape()), cursor);
}

// From the screen's actual size at the given resolution.
void tst_MainWindowCommands::zoom_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<double>("zoom");

    const QString in = "actionZoom_In", out = "actionZoom_Out";
    // A step is 0.333, added or subtracted: 1, 1.333, 1.666, 1.999.
    QTest::newRow("zoom in three times from 1") << 72 << QStringList{ in, in, in } << 1.999;
    QTest::newRow("zoom out from 1") << 72 << QStringList{ out } << 0.667;
    // 0.667 is still above 0.6, so the second step goes to 0.334. The third finds the zoom below
    // the limit and leaves it there.
    QTest::newRow("zoom out stops below 0.6") << 72 << QStringList{ out, out, out } << 0.334;
    QTest::newRow("actual size again") << 96 << QStringList{ in, "actionActual_Size" }
                                       << 96.0 / 72.0;
}

void tst_MainWindowCommands::zoom()
{
    QFETCH(int, dpi);
    QFETCH(QStringList, actions);
    QFETCH(double, zoom);

    FixedResolution screen(dpi);
    ScreenResolution* previous = ScreenResolution::install(&screen);
    // Gives a known start whatever the zoom was before: 72 dpi yields 72 / 72 = 1, and 96 dpi
    // yields 1.333.
    trigger("actionActual_Size");
    QCOMPARE(document()->zoom(), double(dpi) / 72.0);
    for (const QString& name : actions)
        trigger(name);
    // Restored ahead of the checks below, since a failing QCOMPARE returns at once and the
    // installed object is a local of this function.
    ScreenResolution::install(previous);
    QCOMPARE(document()->zoom(), zoom);
    QCOMPARE(document()->currentPage()->zoom(), zoom);
    QVERIFY(!m_window->isModified());
}

void tst_MainWindowCommands::fieldDisplayModes()
{
    QAction* highlight = action("actionHighlight_Fields");
    QAction* lock = action("actionLock_Fields");
    QVERIFY(highlight->isCheckable() && lock->isCheckable());
    // The highlight mode is read rather than assumed, so the test holds for either starting state.
    const bool highlighted = document()->highlightFields();
    highlight->trigger();
    // Checks the action's tick against the document, so the menu cannot show one mode while the
    // other applies.
    QCOMPARE(document()->highlightFields(), highlight->isChecked());
    QCOMPARE(document()->highlightFields(), !highlighted);
    lock->trigger();
    QVERIFY(document()->lockFields());
    // The mode has to reach the page as well as the document.
    QVERIFY(document()->currentPage()->lockFields());
    lock->trigger();
    QVERIFY(!document()->lockFields());
}

// Bookmark pages count from 1; one beyond the document shows nothing new.
void tst_MainWindowCommands::bookmarkShowsItsPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");

    QTest::newRow("page 3") << 3 << 2;
    QTest::newRow("page 1") << 1 << 0;
    // Page 7 of 3 leaves the middle page, index 1, where the test starts.
    QTest::newRow("beyond the document") << 7 << 1;
    QTest::newRow("no page") << -1 << 1;
}

void tst_MainWindowCommands::bookmarkShowsItsPage()
{
    QFETCH(int, page);
    QFETCH(int, current);

    // Starting in the middle makes the rows for pages 1 and 3 both need a real move, while a
    // refused target shows as an unchanged 1.
    setUpPages(3, "000", 1);
    pdf_bookmarks target = defaultBookmark();
    target.title = QStringLiteral("Target");
    target.page = page;
    // A null parent makes a top-level bookmark.
    QTreeWidgetItem* item = bookmarks()->addChildBookmark(1, target, nullptr);
    m_window->findChild<QDockWidget*>("dw_tree")->raise();
    // The click position comes from the item's rectangle on screen, so the tree must be visible
    // after its dock is raised.
    QTRY_VERIFY(bookmarks()->isVisible());
    // Item views receive mouse input on their viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(bookmarks()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      bookmarks()->visualItemRect(item).center());
    QCOMPARE(document()->currentPageIndex(), current);
    QCOMPARE(thumbnails()->currentIndex(), current);
}

// The dock's button and the tree's menu entry delete what is selected.
void tst_MainWindowCommands::deleteBookmark()
{
    QBookmarksTree* tree = bookmarks();
    pdf_bookmarks b = defaultBookmark();
    b.title = "A";
    QTreeWidgetItem* a = tree->addChildBookmark(1, b, nullptr);
    b.title = "B";
    QTreeWidgetItem* child = tree->addChildBookmark(1, b, a);
    b.title = "C";
    tree->addChildBookmark(1, b, nullptr);
    auto* button = m_window->findChild<QPushButton*>("pb_delete_bookmark");

    // Nothing is selected yet, so the button must leave both top-level bookmarks, A and C, and the
    // modified mark alone.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QVERIFY(!m_window->isModified());

    // Deleting the child B must spare its parent A, which is still needed below.
    child->setSelected(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(a->childCount(), 0);
    QVERIFY(m_window->isModified());

    a->setSelected(true);
    // Calls the tree's slot directly instead of opening its menu.
    tree->delete_bookmark(false);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("C"));
}

void tst_MainWindowCommands::thumbnailSizeSteps()
{
    QAction* enlarge = action("actionEnlarge_Size");
    QAction* reduce = action("actionReduce_Size");
    trigger("actionEnlarge_Size");
    QCOMPARE(thumbnails()->cellSize(), 266);
    QVERIFY(enlarge->isEnabled() && reduce->isEnabled());
    trigger("actionEnlarge_Size");
    // 350 is the largest size, so the action that would exceed it is switched off.
    QCOMPARE(thumbnails()->cellSize(), 350);
    QVERIFY(!enlarge->isEnabled());
    QVERIFY(reduce->isEnabled());

    // trigger fails on a disabled action, so Reduce has to stay enabled until the fifth step,
    // which reaches 60 from 350.
    for (int i = 0; i < 5; ++i)
        trigger("actionReduce_Size");
    QCOMPARE(thumbnails()->cellSize(), 60);
    QVERIFY(!reduce->isEnabled());
    QVERIFY(enlarge->isEnabled());
    QVERIFY(!m_window->isModified());
}

// A change to a selected text shows its font and colour in the toolbar: a colour the
// chooser lacks is added at the top under its #rrggbb name.
void tst_MainWindowCommands::choosersFollowASelectedText()
{
    const QByteArray serif = m_catalog.lookupFile("DejaVu Serif").toUtf8();
    const int font = document()->loadFontFile("DejaVu Serif", "", serif.constData());
    document()->addText(QRect(20, 20, 200, 30), QStringLiteral("Hello"), QColor(10, 20, 30),
                        font, 12);
    // Puts the chooser on the other family, so that DejaVu Serif showing below proves it followed
    // the text.
    fontCombo()->selectFont("DejaVu Sans");
    // Taken after the text is added, so only what the font step pushes is counted.
    const int depth = document()->currentPage()->undoStack().size();
    const int width = document()->currentShape().rect().width();

    trigger("actionFontPlus");
    QVERIFY(document()->currentShape().rect().width() > width);
    QCOMPARE(document()->currentPage()->undoStack().size(), depth + 1);
    QCOMPARE(fontCombo()->currentText(), QString("DejaVu Serif"));
    QCOMPARE(colorCombo()->currentColor(), QColor(10, 20, 30));
    // The components in hexadecimal: 10 is 0a, 20 is 14, 30 is 1e.
    QCOMPARE(colorCombo()->itemText(0), QString("#0a141e"));
    QVERIFY(m_window->isModified());
}

// Each row chooses one entry with the given object current: in the font chooser (the
// colour chooser then shows red) or in the colour chooser (the font chooser then shows
// DejaVu Sans, the text's own). The result: the object's font and colour, and how many
// undo records the choice pushed.
void tst_MainWindowCommands::toolbarAppliesToSelectedText_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("records");

    QTest::newRow("installed family") << "text" << "font" << "DejaVu Serif" << "DejaVu Serif"
                                      << QColor(Qt::red) << 1;
    // Still one record: a choice applies font and colour together, and the text starts black while
    // the colour chooser shows red.
    QTest::newRow("same family again") << "text" << "font" << "DejaVu Sans" << "DejaVu Sans"
                                       << QColor(Qt::red) << 1;
    QTest::newRow("colour") << "text" << "colour" << "Blue" << "DejaVu Sans"
                            << QColor(Qt::blue) << 1;
    // A family of the document's own table, without an installed file.
    QTest::newRow("document's font") << "text" << "font" << "Embedded Face" << "Embedded Face"
                                     << QColor(Qt::red) << 1;
    // Neither installed nor in the table: a file of that name in the working folder is
    // never taken for it. The colour still applies.
    QTest::newRow("unknown family") << "text" << "font" << "Ghost Face" << "DejaVu Sans"
                                    << QColor(Qt::red) << 1;
    // The font and colour cells are fillers, as the test returns before comparing them for an
    // image.
    QTest::newRow("image: font") << "image" << "font" << "DejaVu Serif" << "" << QColor() << 0;
    QTest::newRow("image: colour") << "image" << "colour" << "Blue" << "" << QColor() << 0;
}

void tst_MainWindowCommands::toolbarAppliesToSelectedText()
{
    QFETCH(QString, object);
    QFETCH(QString, chooser);
    QFETCH(QString, choice);
    QFETCH(QString, font);
    QFETCH(QColor, colour);
    QFETCH(int, records);

    QTemporaryDir workingFolder;
    QVERIFY(workingFolder.isValid());
    const QString previousFolder = QDir::currentPath();
    // A real font file under the family's exact name: code that took the name for a path would
    // load it, and the search for "Ghost Face" below would find it.
    QVERIFY(QFile::copy(kDejaVu + "DejaVuSerif.ttf", workingFolder.filePath("Ghost Face")));
    QVERIFY(QDir::setCurrent(workingFolder.path()));

    const QByteArray serif = m_catalog.lookupFile("DejaVu Serif").toUtf8();
    // Enters the serif file in the document's table under a name the catalogue does not know.
    document()->loadFontFile("Embedded Face", "", serif.constData());
    fontCombo()->addFont("Embedded Face");
    fontCombo()->addFont("Ghost Face");
    if (object == "text")
        addTextObject(Qt::black);
    else
        document()->addImage(QRect(20, 20, 40, 30), filled(Qt::green), -1);
    // A copy, so it keeps the state before the choice while the document's shape changes.
    const Shape before = document()->currentShape();
    const int fontsBefore = document()->fonts().size();
    // Rendered now, so that a later difference in the image comes from the choice.
    thumbnails()->renderItem(0);
    const QImage previewBefore = thumbnails()->item(0)->image;
    fontCombo()->selectFont("DejaVu Sans");
    colorCombo()->setCurrentColor(Qt::red);
    // Setting the choosers from code must not count as a user's choice; otherwise the text would
    // already be red and the row would measure nothing.
    QVERIFY(!m_window->isModified());

    // The casts give both branches one common type, which the conditional operator needs.
    chooseEntry(chooser == "font" ? static_cast<QComboBox*>(fontCombo())
                                  : static_cast<QComboBox*>(colorCombo()),
                choice);
    // Put back before the checks that may return early, and before the temporary folder is
    // removed.
    QVERIFY(QDir::setCurrent(previousFolder));

    const Shape after = document()->currentShape();
    const DocPage* page = document()->currentPage();
    QCOMPARE(page->undoStack().size(), records);
    QCOMPARE(m_window->isModified(), records > 0);
    // The preview shows what was applied.
    QCOMPARE(thumbnails()->item(0)->image != previewBefore, records > 0);
    if (object != "text") {
        // Compares the whole shape: a choice made with an image current must leave it untouched.
        QVERIFY(after == before);
        return;
    }
    QCOMPARE(document()->fontName(after.fontIndex()), font);
    QCOMPARE(after.color(), colour);
    QCOMPARE(document()->findFontByName("Ghost Face"), -1);
    // At most one table entry may be added for a choice, even when the family has to be loaded
    // from its file.
    QVERIFY(document()->fonts().size() <= fontsBefore + 1);

    // One step takes both back.
    trigger("actionUndo");
    // Font and colour were applied under a single record, so one undo must restore the first font
    // index and black.
    const Shape undone = document()->currentShape();
    QCOMPARE(undone.fontIndex(), before.fontIndex());
    QCOMPARE(undone.color(), before.color());
}

QTEST_MAIN(tst_MainWindowCommands)
#include "tst_MainWindowCommands.moc"
