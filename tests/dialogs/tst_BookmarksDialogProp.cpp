// BookmarksDialogProp: its form and sizes, the bookmark shown and edited in place, a new
// bookmark's default action, the target page that follows the actions, and the road
// through which the caller's record takes the edits only after OK.

#include "BookmarksDialogProp.h"
#include "ColorComboBox.h"
#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "pdf_bookmarks.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using DriverStep = std::function<void(DialogDriver&)>;
using BookmarkChange = std::function<void(pdf_bookmarks&)>;

// Builds a page view action and leaves the fields not set here as the type initialises them. The
// index is a parameter because the expected values differ: 0 and 1 for the actions of an existing
// record, -1 for the one a new bookmark is given.
pdf_action_t goTo(int index, int page)
{
    pdf_action_t a;
    a.index = index;
    a.type = "GoTo";
    a.trigger = "A";
    a.page = page;
    return a;
}

// A bookmark as the panel holds one after opening a document.
pdf_bookmarks chapter()
{
    pdf_bookmarks b;
    b.level = 1;
    b.title = "Chapter 2";
    b.red = 0;
    // Red 0, green 128, blue 0 is Qt::darkGreen, so the chooser finds it among its standard
    // entries and needs no extra row.
    b.green = 128;
    b.blue = 0;
    // Style 2 is the third entry of the style list, "Bold".
    b.style = 2;
    // The same page as the action below, so the record already agrees with the rule that the
    // target page follows the last page view.
    b.page = 5;
    b.actions = { goTo(0, 5) };
    return b;
}

// Clicks the action item of the tree's first trigger, as the user reaches it.
void clickAction(DialogDriver& d, int row)
{
    // Triggers are the top-level items and their actions are the children, so the row counts
    // within the first trigger. The tree must hold at least one action: on an empty tree
    // topLevelItem(0) is null.
    QTreeWidget* tree = d.widget<QTreeWidget>("treeWidget_action");
    d.clickItem(tree->topLevelItem(0)->child(row));
}

// The editor run by an add or edit: the page number typed when given, then OK.
std::function<int(QDialog&)> okEditor(int page = -1)
{
    // The page is captured by value because the function runs later, when a click opens the editor
    // and the prompter takes it from its queue. With the default of -1 the page field is left
    // alone and the action is accepted as it stands.
    return [page](QDialog& editor) {
        DialogDriver driver(editor);
        if (page >= 0)
            driver.retype("spinBox_pageNo", QString::number(page));
        // Without this press the editor would not be accepted, and the add or edit would leave the
        // list of actions as it was.
        driver.press(QDialogButtonBox::Ok);
        return editor.result();
    };
}

} // namespace

// Qt Test keeps table cells as QVariant, so a type used with addColumn and QFETCH has to be known
// to the meta-type system. These declarations must stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(QDialogButtonBox::StandardButton)
Q_DECLARE_METATYPE(DriverStep)
Q_DECLARE_METATYPE(BookmarkChange)

class tst_BookmarksDialogProp : public QObject
{
    Q_OBJECT

private slots:
    void formAsBuilt();
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once per row. Renaming one without the other breaks the pair.
    void widgetsInPlace_data();
    void widgetsInPlace();
    void fixedSizePerTab();
    void showsTheBookmark_data();
    void showsTheBookmark();
    void newBookmarkAcceptedUnchanged();
    void editsWriteAtOnce_data();
    void editsWriteAtOnce();
    void colourPassedOverInTheOpenListIsNotTaken();
    void targetPageFollowsTheActions();
    void callerTakesTheEditsOnlyAfterOk_data();
    void callerTakesTheEditsOnlyAfterOk();
};

// Looks at a dialog that was given no bookmark, so what is checked here is the form itself and its
// state before setBookmark. Widgets are found by object name, which makes those names part of what
// must not change.
void tst_BookmarksDialogProp::formAsBuilt()
{
    BookmarksDialogProp dialog;
    QCOMPARE(dialog.objectName(), QString("BookmarksDialogProp"));
    QCOMPARE(dialog.windowTitle(), QString("Bookmark Properties"));
    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    // The count and the pointers are checked first because the lines that follow would go through
    // a null pointer if a page or widget were absent.
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0)->objectName(), QString("tab"));
    QCOMPARE(tabs->tabText(0), QString("Options"));
    QCOMPARE(tabs->widget(1)->objectName(), QString("tab_2"));
    QCOMPARE(tabs->tabText(1), QString("Actions"));
    QCOMPARE(tabs->currentIndex(), 0);

    QCOMPARE(itemTexts(dialog.findChild<QComboBox*>("comboBox")),
             QStringList({ "Plain", "Italic", "Bold", "Italic & Bold" }));
    auto* chooser = dialog.findChild<ColorComboBox*>();
    QVERIFY(chooser);
    QCOMPARE(itemTexts(chooser), kStandardColors);
    // With the colour dialog off there is no "More..." row, which is why the list equals the
    // standard colours exactly.
    QVERIFY(!chooser->isColorDialogEnabled());
    QCOMPARE(chooser->currentColor(), QColor(Qt::black));
    QCOMPARE(itemTexts(dialog.findChild<QComboBox*>("comboBox_trigger")), QStringList({ "Mouse Up" }));
    QCOMPARE(itemTexts(dialog.findChild<QComboBox*>("comboBox_action")),
             QStringList({ "Goto a Page View", "Open/execute a File", "Open a web link", "Reset form",
                           "Show/Hide fields", "Submit a form", "Run a JavaScript" }));

    auto* tree = dialog.findChild<QTreeWidget*>("treeWidget_action");
    QVERIFY(tree);
    QCOMPARE(tree->columnCount(), 1);
    // "1" is the column number that Qt shows when a header has no text of its own. The user does
    // not see it, as the header is hidden.
    QCOMPARE(tree->headerItem()->text(0), QString("1"));
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The tree is empty, so there is no action that Edit or Delete could work on.
    QVERIFY(!dialog.findChild<QPushButton*>("pushButton_action_edit")->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton*>("pushButton_action_delete")->isEnabled());
    // Actions keep their order here too: there is nothing to move them with.
    QVERIFY(!dialog.findChild<QPushButton*>("pushButton_action_up"));

    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// One row per widget. A geometry is relative to the parent named beside it, so the two columns
// only mean something together. The text is compared for labels, buttons and group boxes; for the
// line edit, the combo boxes and the tree the empty text is just a filler.
void tst_BookmarksDialogProp::widgetsInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("options group") << "groupBox" << "tab" << QRect(10, 10, 411, 171) << "";
    QTest::newRow("text label") << "label_2" << "groupBox" << QRect(20, 40, 46, 13) << "Text";
    QTest::newRow("title") << "lineEdit" << "groupBox" << QRect(20, 60, 301, 20) << "";
    QTest::newRow("style label") << "label_3" << "groupBox" << QRect(20, 100, 46, 13) << "Style";
    QTest::newRow("style") << "comboBox" << "groupBox" << QRect(60, 100, 81, 22) << "";
    QTest::newRow("colour label") << "label_4" << "groupBox" << QRect(160, 100, 46, 13) << "Color";
    QTest::newRow("colour") << "comboColor" << "groupBox" << QRect(220, 100, 91, 22) << "";
    QTest::newRow("add group") << "groupBox_4" << "tab_2" << QRect(10, 10, 411, 101) << "Add an Action";
    QTest::newRow("trigger label") << "label_11" << "groupBox_4" << QRect(20, 30, 111, 16) << "Select Trigger";
    QTest::newRow("trigger") << "comboBox_trigger" << "groupBox_4" << QRect(130, 30, 141, 24) << "";
    QTest::newRow("action label") << "label_12" << "groupBox_4" << QRect(20, 60, 111, 16) << "Select Action";
    QTest::newRow("action") << "comboBox_action" << "groupBox_4" << QRect(130, 60, 251, 24) << "";
    QTest::newRow("add") << "pushButton_addAction" << "groupBox_4" << QRect(280, 30, 99, 24) << "Add";
    QTest::newRow("actions group") << "groupBox_5" << "tab_2" << QRect(10, 120, 411, 221) << "Actions";
    QTest::newRow("tree") << "treeWidget_action" << "groupBox_5" << QRect(20, 30, 371, 151) << "";
    QTest::newRow("edit") << "pushButton_action_edit" << "groupBox_5" << QRect(230, 190, 71, 24) << "Edit";
    QTest::newRow("delete") << "pushButton_action_delete" << "groupBox_5" << QRect(309, 190, 71, 24) << "Delete";
}

void tst_BookmarksDialogProp::widgetsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    // The dialog is never shown: the positions are expected to be in place as soon as it is
    // constructed.
    BookmarksDialogProp dialog;
    auto* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    // The casts pick the property that holds the visible text: text() for labels and buttons,
    // title() for group boxes. The empty title of "groupBox" is really compared here, while a
    // widget of another kind passes through without a text check.
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        QCOMPARE(box->title(), text);
}

// Each tab has its own fixed size, and switching tabs has to resize the dialog in both directions.
void tst_BookmarksDialogProp::fixedSizePerTab()
{
    pdf_bookmarks record = chapter();
    BookmarksDialogProp dialog;
    dialog.setBookmark(&record);
    DialogDriver driver(dialog);
    QTabWidget* tabs = driver.tabs();
    QDir().mkpath(TEST_BUILD_DIR "/screenshots");
    // The first tab is visited twice: the step from 0 to 1 must grow the dialog from 285 to 450
    // pixels high, and the step back must shrink it again.
    for (int tab : { 0, 1, 0 }) {
        tabs->setCurrentIndex(tab);
        const QSize size = tab == 0 ? QSize(460, 285) : QSize(460, 450);
        QCOMPARE(dialog.size(), size);
        // Equal minimum and maximum are what keep the user from resizing. Both have to move with
        // the tab, since a limit left over from the other tab would block the new size.
        QCOMPARE(dialog.minimumSize(), size);
        QCOMPARE(dialog.maximumSize(), size);
        // What the user sees at that size, for a look by eye.
        const QPixmap shot = dialog.grab();
        // The size of a pixmap is counted in device pixels, so this holds at a scale factor of 1.
        QCOMPARE(shot.size(), size);
        // The page's object name goes into the file name, giving one picture for "tab" and one for
        // "tab_2". The third pass overwrites the picture of the first.
        QVERIFY(shot.save(QString(TEST_BUILD_DIR "/screenshots/BookmarksDialogProp-%1.png")
                              .arg(tabs->currentWidget()->objectName())));
    }
}

void tst_BookmarksDialogProp::showsTheBookmark_data()
{
    QTest::addColumn<pdf_bookmarks>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("colour");
    // 17 means the colour was found among the standard ones, 18 that a row was added for it. The
    // test also derives the expected current row from this number.
    QTest::addColumn<int>("colourEntries");

    pdf_bookmarks b = chapter();
    QTest::newRow("dark green, bold") << b << "Chapter 2" << "Bold" << "Dark green" << 17;
    b.red = 255;
    b.green = 0;
    b.style = 3;
    QTest::newRow("red, italic and bold") << b << "Chapter 2" << "Italic & Bold" << "Red" << 17;
    // No standard colour has these components, so the chooser adds a row at the top and names it
    // in hex: 1, 2, 3 becomes "#010203".
    b.red = 1;
    b.green = 2;
    b.blue = 3;
    b.style = 1;
    QTest::newRow("another colour comes first") << b << "Chapter 2" << "Italic" << "#010203" << 18;
    // Only the low byte of a component counts: -1 becomes 255, while -256 and 256 both become 0.
    // The result is 255, 0, 0, shown as "Red" without an added row.
    b.red = -1;
    b.green = -256;
    b.blue = 256;
    b.style = 0;
    QTest::newRow("components taken modulo 256") << b << "Chapter 2" << "Plain" << "Red" << 17;
    b = chapter();
    b.title = QString();
    // The styles run from 0 to 3. A number outside that range selects no entry, and the current
    // text of the list is then empty.
    b.style = 7;
    QTest::newRow("no title, unknown style") << b << "" << "" << "Dark green" << 17;
    b.style = -1;
    QTest::newRow("style -1") << b << "" << "" << "Dark green" << 17;
}

// Showing the bookmark writes nothing back into it.
void tst_BookmarksDialogProp::showsTheBookmark()
{
    QFETCH(pdf_bookmarks, record);
    QFETCH(QString, title);
    QFETCH(QString, style);
    QFETCH(QString, colour);
    QFETCH(int, colourEntries);

    // The copy has to be taken before setBookmark, as the dialog works on the record itself from
    // then on.
    const pdf_bookmarks before = record;
    BookmarksDialogProp dialog;
    dialog.setBookmark(&record);
    DialogDriver driver(dialog);
    QCOMPARE(driver.widget<QLineEdit>("lineEdit")->text(), title);
    QCOMPARE(driver.widget<QComboBox>("comboBox")->currentText(), style);
    auto* chooser = driver.widget<ColorComboBox>("comboColor");
    QCOMPARE(chooser->currentText(), colour);
    // A standard colour sits at its own place in the list, for example "Dark green" at row 5. An
    // added colour is at row 0.
    QCOMPARE(chooser->currentIndex(), colourEntries == 17 ? kStandardColors.indexOf(colour) : 0);
    QCOMPARE(chooser->count(), colourEntries);
    auto* tree = driver.widget<QTreeWidget>("treeWidget_action");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("Goto a Page View"));
    // Visits both tabs, because changing the page must not write to the record either.
    for (int tab : { 1, 0 })
        driver.tabs()->setCurrentIndex(tab);
    driver.press(QDialogButtonBox::Ok);
    // OK must not tidy up odd values: the record with components -1, -256 and 256 keeps these
    // numbers although "Red" was shown, and an unknown style of 7 stays 7.
    QCOMPARE(record, before);
}

void tst_BookmarksDialogProp::newBookmarkAcceptedUnchanged()
{
    ScriptedPrompter prompter;
    // The static edit functions run the dialog themselves, so the step is queued before the call
    // and plays the user once the dialog is up.
    prompter.dialogs.enqueue([](QDialog& dialog) {
        DialogDriver driver(dialog);
        // QCOMPARE returns from its function without a value, so it cannot be used in a step that
        // must return an int. A mismatch ends the step with -1 instead, and OK is never pressed.
        if (driver.widget<QLineEdit>("lineEdit")->text() != QString()
            || driver.widget<QComboBox>("comboBox")->currentText() != "Plain"
            || driver.widget<ColorComboBox>("comboColor")->currentText() != "Black")
            return -1;
        driver.press(QDialogButtonBox::Ok);
        return dialog.result();
    });
    pdf_bookmarks record = defaultBookmark();
    QVERIFY(BookmarksDialogProp::editNewBookmark(record));
    QCOMPARE(prompter.dialogNames, QStringList { "BookmarksDialogProp" });

    // Accepting an untouched new bookmark still changes the record: it gets one page view action
    // for page 1, with index -1, and its target page becomes 1.
    pdf_bookmarks expected = defaultBookmark();
    expected.page = 1;
    expected.actions = { goTo(-1, 1) };
    QCOMPARE(record, expected);
    // The expected record also comes from defaultBookmark(), so the comparison above would follow
    // any change made there. These lines pin the title, the style and the colour on their own.
    QCOMPARE(record.title, QString());
    QCOMPARE(record.style, 0);
    QCOMPARE(QColor(record.red, record.green, record.blue), QColor(Qt::black));
}

// Each row pairs a user's step with the change it should make to a copy of chapter(). Fields that
// the change leaves alone must come out unchanged, as the whole record is compared.
void tst_BookmarksDialogProp::editsWriteAtOnce_data()
{
    QTest::addColumn<DriverStep>("edit");
    QTest::addColumn<BookmarkChange>("change");

    // type() adds to the text that is there, so "Chapter 2" and " & 3" give "Chapter 2 & 3",
    // whereas retype() replaces it.
    QTest::newRow("title typed") << DriverStep([](DialogDriver& d) { d.type("lineEdit", " & 3"); })
                                 << BookmarkChange([](pdf_bookmarks& b) { b.title = "Chapter 2 & 3"; });
    QTest::newRow("title emptied") << DriverStep([](DialogDriver& d) { d.retype("lineEdit", QString()); })
                                   << BookmarkChange([](pdf_bookmarks& b) { b.title.clear(); });
    QTest::newRow("italic") << DriverStep([](DialogDriver& d) { d.choose("comboBox", "Italic"); })
                            << BookmarkChange([](pdf_bookmarks& b) { b.style = 1; });
    QTest::newRow("italic and bold") << DriverStep([](DialogDriver& d) { d.choose("comboBox", "Italic & Bold"); })
                                     << BookmarkChange([](pdf_bookmarks& b) { b.style = 3; });
    // The style goes from 2 to 0 and back to 2, so nothing differs in the end.
    QTest::newRow("plain and back") << DriverStep([](DialogDriver& d) {
        d.choose("comboBox", "Plain");
        d.choose("comboBox", "Bold");
    }) << BookmarkChange([](pdf_bookmarks&) {});
    // Blue is 0, 0, 255. Red is already 0 in chapter(), so only green and blue need to be set.
    QTest::newRow("blue") << DriverStep([](DialogDriver& d) { d.choose("comboColor", "Blue"); })
                          << BookmarkChange([](pdf_bookmarks& b) {
                                 b.green = 0;
                                 b.blue = 255;
                             });
    QTest::newRow("light gray") << DriverStep([](DialogDriver& d) { d.choose("comboColor", "Light gray"); })
                                << BookmarkChange([](pdf_bookmarks& b) {
                                       b.red = 192;
                                       b.green = 192;
                                       b.blue = 192;
                                   });
}

void tst_BookmarksDialogProp::editsWriteAtOnce()
{
    QFETCH(DriverStep, edit);
    QFETCH(BookmarkChange, change);

    pdf_bookmarks record = chapter();
    pdf_bookmarks expected = record;
    change(expected);
    BookmarksDialogProp dialog;
    dialog.setBookmark(&record);
    DialogDriver driver(dialog);
    // OK is not pressed: setBookmark was given a pointer, and the edit must reach the record
    // through it straight away. The record therefore has to outlive the dialog's use of it.
    edit(driver);
    QCOMPARE(record, expected);
}

void tst_BookmarksDialogProp::colourPassedOverInTheOpenListIsNotTaken()
{
    pdf_bookmarks record = chapter();
    const pdf_bookmarks before = record;
    BookmarksDialogProp dialog;
    dialog.setBookmark(&record);
    DialogDriver driver(dialog);
    auto* chooser = driver.widget<ColorComboBox>("comboColor");
    QSignalSpy highlighted(chooser, &ColorComboBox::highlighted);
    // Moves the current row of the list view, as arrow keys or the mouse do in an open list,
    // without choosing the row.
    chooser->view()->setCurrentIndex(chooser->model()->index(12, 0));
    // Shows that the signal did fire. Without this the unchanged record below would say nothing.
    QCOMPARE(highlighted.count(), 1);
    QCOMPARE(record, before);
    QCOMPARE(chooser->currentText(), QString("Dark green"));
}

// The target page is the page of the last page view in the list, after every add, edit
// and delete.
void tst_BookmarksDialogProp::targetPageFollowsTheActions()
{
    ScriptedPrompter prompter;
    pdf_bookmarks record = chapter();
    // Page 1 matches neither action, so it can be seen exactly when the dialog works out the
    // target page anew.
    record.page = 1;
    record.actions = { goTo(0, 3), goTo(1, 7) };
    BookmarksDialogProp dialog;
    dialog.setBookmark(&record);
    DialogDriver driver(dialog);
    // Opening the dialog does not recompute the page, even where it disagrees with the actions.
    QCOMPARE(record.page, 1);

    clickAction(driver, 0);
    // The editor's answer must be queued before the click, because the click runs the editor and
    // returns only when it has closed.
    prompter.dialogs.enqueue(okEditor());
    driver.click("pushButton_action_edit");
    // The edited action is still on page 3 and nothing in it changed, yet the target page is
    // recomputed and taken from the last page view, 7.
    QCOMPARE(record.page, 7);
    clickAction(driver, 1);
    driver.click("pushButton_action_delete");
    // With the second action gone, the one for page 3 is the last page view.
    QCOMPARE(record.page, 3);
    clickAction(driver, 0);
    driver.click("pushButton_action_delete");
    // With no page view left the target page is -1, not the last page it held.
    QCOMPARE(record.page, -1);
    QVERIFY(record.actions.empty());
    prompter.dialogs.enqueue(okEditor(4));
    driver.click("pushButton_addAction");
    QCOMPARE(record.page, 4);
    QCOMPARE(record.actions.size(), std::size_t(1));
    QCOMPARE(record.actions.at(0).page, 4);
    // One editor for the edit and one for the add: the two deletions opened no dialog.
    QCOMPARE(prompter.dialogNames.size(), 2);
}

void tst_BookmarksDialogProp::callerTakesTheEditsOnlyAfterOk_data()
{
    QTest::addColumn<bool>("newBookmark");
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");

    QTest::newRow("properties, OK") << false << QDialogButtonBox::Ok;
    QTest::newRow("properties, Cancel") << false << QDialogButtonBox::Cancel;
    QTest::newRow("new, OK") << true << QDialogButtonBox::Ok;
    QTest::newRow("new, Cancel") << true << QDialogButtonBox::Cancel;
}

// The user retitles the bookmark, colours it red and deletes its first action, then ends
// the dialog with the button.
void tst_BookmarksDialogProp::callerTakesTheEditsOnlyAfterOk()
{
    QFETCH(bool, newBookmark);
    QFETCH(QDialogButtonBox::StandardButton, button);

    ScriptedPrompter prompter;
    // The button is captured by value, and the same steps serve both entry points and both ways of
    // ending the dialog.
    prompter.dialogs.enqueue([button](QDialog& dialog) {
        DialogDriver driver(dialog);
        driver.retype("lineEdit", "Renamed");
        driver.choose("comboColor", "Red");
        // This works for a new bookmark too, because the dialog has already given it its default
        // action. There is thus always one action to delete.
        clickAction(driver, 0);
        driver.click("pushButton_action_delete");
        driver.press(button);
        return dialog.result();
    });
    pdf_bookmarks record = newBookmark ? defaultBookmark() : chapter();
    // Kept as the record stood before the call, to serve both as the expected result of Cancel and
    // as the base for the result of OK.
    const pdf_bookmarks before = record;
    const bool accepted = newBookmark ? BookmarksDialogProp::editNewBookmark(record)
                                      : BookmarksDialogProp::editBookmark(record);
    QCOMPARE(prompter.dialogNames, QStringList { "BookmarksDialogProp" });
    QCOMPARE(accepted, button == QDialogButtonBox::Ok);
    // After Cancel the record must be untouched as a whole. For a new bookmark this includes the
    // default action, which must not reach the caller either.
    if (!accepted) {
        QCOMPARE(record, before);
        return;
    }
    pdf_bookmarks expected = before;
    expected.title = "Renamed";
    expected.red = 255;
    expected.green = 0;
    expected.blue = 0;
    // Both kinds of record held a single action, so deleting it leaves an empty list and a target
    // page of -1, for the new bookmark as well.
    expected.actions.clear();
    expected.page = -1;
    QCOMPARE(record, expected);
}

QTEST_MAIN(tst_BookmarksDialogProp)
#include "tst_BookmarksDialogProp.moc"
