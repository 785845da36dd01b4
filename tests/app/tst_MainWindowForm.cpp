// The main window as built: the form's actions, menus, toolbars and dock, the "Fonts"
// toolbar and the "Pages" dock of the constructor, the slots the actions reach by name,
// the blank start page, and the toggles between the View entries and what they show.

#include "ColorComboBox.h"
#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "QtFontComboBox.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

namespace {

// Both folders end in a slash because the file names are appended directly. Some icons have the
// same file name in both, so the folder alone tells the monochrome picture from the coloured one.
const QString kMono = QStringLiteral(":/newPrefix/mono/");
const QString kColour = QStringLiteral(":/newPrefix/");

// Collects every warning and critical message while it is installed: a connection that
// finds no signal, or a slot without a sender, is reported that way.
class MessageRecorder
{
public:
    // The list is shared by all recorders, so a new one starts by emptying it. While it is
    // installed the previous handler gets nothing; the destructor puts that handler back, also
    // when a failed check leaves the test early.
    MessageRecorder() { s_messages.clear(); m_previous = qInstallMessageHandler(&record); }
    ~MessageRecorder() { qInstallMessageHandler(m_previous); }
    // Returns a copy, so the caller's list does not change with messages that come later.
    QStringList messages() const { return s_messages; }

private:
    // Static because Qt takes a plain function pointer as its handler, with no object to go with
    // it; that is also why the list it fills is static.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform's own note on showing a window says nothing about ours.
        if (text.startsWith(QLatin1String("This plugin does not support")))
            return;
        // Debug and info messages are dropped, so harmless output does not fail the test.
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            s_messages << text;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList MessageRecorder::s_messages;

// The entries of a menu or toolbar: object names, "-" for a separator; a widget's own
// object name for a widget, a submenu's for a submenu.
QStringList entryNames(const QWidget* bar)
{
    QStringList names;
    // The order of the tests matters: an action that opens a submenu is listed by its menu, and
    // one that carries a widget by the widget's class, such as "QtFontComboBox". What remains is a
    // plain action. The result keeps the order of the bar, so a moved entry or separator shows up
    // as a difference.
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (action->menu())
            names << action->menu()->objectName();
        else if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            names << widgetAction->defaultWidget()->metaObject()->className();
        else
            names << action->objectName();
    }
    return names;
}

// The tip as a reader sees it: rich text turned into its paragraphs.
QStringList tipLines(const QString& tip)
{
    // A plain tip is one line as it stands. A rich one gives a line per paragraph, so an empty
    // last paragraph yields a final "", which the row of actionSave_As_Image expects.
    if (!Qt::mightBeRichText(tip))
        return { tip };
    QTextDocument text;
    text.setHtml(tip);
    return text.toPlainText().split(QChar('\n'));
}

// Looks at the first run of text in the first two paragraphs: the heading must be at least
// demi-bold and the explanation below it lighter. The tip needs two paragraphs with text for that,
// so actions() calls this only when tipLines() gave more than one line.
bool firstParagraphIsBold(const QString& tip)
{
    QTextDocument text;
    text.setHtml(tip);
    const QTextBlock first = text.firstBlock();
    return first.begin().fragment().charFormat().fontWeight() >= QFont::DemiBold
        && text.firstBlock().next().begin().fragment().charFormat().fontWeight() < QFont::DemiBold;
}

QImage pixmapOf(const QIcon& icon, QIcon::Mode mode, QIcon::State state = QIcon::Off)
{
    // Asking for a size the icon really has avoids scaling, which would make a comparison by
    // pixels fail. An icon with nothing for the mode and state gives a null image, and that cannot
    // equal the picture of an existing file.
    const QList<QSize> sizes = icon.availableSizes(mode, state);
    if (sizes.isEmpty())
        return QImage();
    return icon.pixmap(sizes.first(), mode, state)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A path that does not exist gives a null image, so a caller has to check for the file first;
// otherwise a missing file would compare equal to a missing pixmap.
QImage fileImage(const QString& path)
{
    // Pixmaps keep their pixels premultiplied: compare in that form.
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Each test and each data row gets its own window from init(), built over cleared settings and not
// yet shown. Tests that depend on layout, tabs or visibility show it themselves and wait until it
// is exposed. The sandbox is made once and serves the whole run.
class tst_MainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsWithoutWarnings();
    void windowSettings();
    void actions_data();
    void actions();
    void menus_data();
    void menus();
    void toolBars_data();
    void toolBars();
    void fontToolBar();
    void icons_data();
    void icons();
    void ctrlSReachesOnlySaveAs();
    void eachSlotDeclaredOnce();
    void actionsWithoutSlotAreDisabled();
    void startsWithOneBlankPage();
    void pagesTabbedInFrontOfBookmarks();
    void viewEntriesHideAndShow_data();
    void viewEntriesHideAndShow();
    void hidingFollowsIntoViewEntries_data();
    void hidingFollowsIntoViewEntries();
    void languageChangeRestoresTexts();
    void exitClosesTheWindow();

private:
    // Searches the whole window by object name and gives null where there is no such action.
    QAction* action(const char* name) const;

    // Declared before the window, so it would also be destroyed after it.
    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowForm::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowForm::init()
{
    // Cleared before the window is built, so that it cannot pick up settings an earlier test left
    // behind.
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
}

void tst_MainWindowForm::cleanup()
{
    m_window.reset();
}

QAction* tst_MainWindowForm::action(const char* name) const
{
    return m_window->findChild<QAction*>(QLatin1String(name));
}

void tst_MainWindowForm::buildsWithoutWarnings()
{
    // The window from init() goes first, so that its destruction is not recorded. The recorder
    // then sees the whole life of a second window: building, showing and, by the reset before the
    // comparison, destroying it.
    m_window.reset();
    MessageRecorder recorder;
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window.reset();
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_MainWindowForm::windowSettings()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    // Taken before the window is shown, so this is the size it was built with and not one a window
    // manager chose.
    QCOMPARE(m_window->size(), QSize(1025, 680));
    QCOMPARE(m_window->iconSize(), QSize(20, 20));
    QCOMPARE(m_window->toolButtonStyle(), Qt::ToolButtonFollowStyle);
    QVERIFY(qobject_cast<QScrollArea*>(m_window->centralWidget()));
    // Direct children whose names begin with "action" leave out actions that belong to docks,
    // toolbars or other widgets, and those Qt creates itself. The 50 are the rows of
    // actions_data(), so a new action on the form needs a row there and a higher number here.
    QCOMPARE(m_window->findChildren<QAction*>(QRegularExpression("^action"),
                                               Qt::FindDirectChildrenOnly).size(),
             50 + 2); // the form's and the two font steps
}

void tst_MainWindowForm::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconText"); // "" where the form sets none
    QTest::addColumn<QStringList>("tip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("checkState"); // "" not checkable, "on", "off"
    QTest::addColumn<bool>("visible");

    // Trailing arguments may be left out: an omitted status, shortcut or check state means that
    // the action must have none. An omitted iconText becomes an empty string, for which actions()
    // skips the comparison.
    auto row = [](const char* name, const char* text, QStringList tip = {},
                  const char* status = "", const char* shortcut = "", const char* check = "",
                  bool visible = true, const char* iconText = nullptr) {
        // Without a tip of its own an action shows its text, less a trailing "...".
        if (tip.isEmpty())
            tip << QString(text).remove(QStringLiteral("..."));
        QTest::newRow(name) << QString(name) << QString(text)
                            << QString(iconText) << tip << QString(status)
                            << QString(shortcut) << QString(check) << visible;
    };
    row("actionNew", "New", { "New (Ctrl+N)", "Create a new blank PDF" }, "Create a new blank PDF",
        "Ctrl+N", "", true, "New");
    row("actionOpen", "Open", { "Open a PDF or XPS file" }, "", "Ctrl+O");
    // Expected to be hidden, though it carries Ctrl+S like the visible actionSave_As below;
    // ctrlSReachesOnlySaveAs() checks how the two share that shortcut.
    row("actionSave", "Save", { "Save (Ctrl+S)", "Save the document" }, "Save the document",
        "Ctrl+S", "", false);
    row("actionSave_As", "Save As PDF",
        { "Save As PDF(Ctrl+Alt+S)", "Save the document with a new name" },
        "Save the document with a new name", "Ctrl+S");
    row("actionPrint", "Print");
    row("actionClose", "Close");
    row("actionExit", "Exit");
    row("actionAdd_Text", "Add Text", { "Insert Text (Ctrl+T)", "Insert new text to current page" },
        "Insert new text to current page", "Ctrl+T");
    row("actionAdd_Image", "Add Image",
        { "Insert Image (Ctrl+I)", "Insert new image to current page" },
        "Insert new image to current page", "Ctrl+I");
    row("actionSend_to_Back", "Send to Back", {}, "Send to Background");
    row("actionBring_To_Front", "Bring To Front", {}, "Bring To Front");
    row("actionDelete", "Delete Object",
        { "Delete Object (Del)", "Delete the currently selected object" },
        "Delete the currently selected object", "Del");
    // The two empty strings stand for no status tip and no shortcut; they are there to reach the
    // check state.
    row("actionStatusbar", "Statusbar", {}, "", "", "on");
    row("actionFirst_Page", "First Page", {}, "Goto first page", "Home");
    row("actionPrevious_Page", "Previous Page", {}, "Goto previous page");
    row("actionNext_Page", "Next Page", {}, "Goto next page");
    row("actionLast_Page", "Last Page", {}, "Goto last page", "End");
    row("actionGoto_Page", "Go to Page");
    row("actionInsert_Page", "Add Page", {}, "Add a blank page");
    row("actionDelete_Page", "Delete Page", {}, "Delete the current page");
    row("actionAdd_Check_box", "Add Check box", {}, "Add Check box");
    row("actionAdd_Form_field", "Edit Box", { "Add EditBox" }, "Add EditBox");
    row("actionAdd_Radio", "Add Radio button", {}, "Add Radio button");
    row("actionAdd_List_box", "Add List box", {}, "Add List box");
    row("actionAdd_Combo_box", "Add Combo box", {}, "Add Combo box");
    row("actionNew_PDF_from_webpage", "New PDF from webpage", {}, "", "", "", false);
    row("actionMain_Tool_Bar", "Main", {}, "", "", "on");
    row("actionTools_Tool_Bar", "Tools", {}, "", "", "on");
    row("actionFonts_Tool_Bar", "Font attributes", {}, "", "", "on");
    row("actionReduce_Size", "Reduce Page Thumbnails");
    row("actionEnlarge_Size", "Enlarge Page Thumbnails");
    row("actionPages", "Pages", {}, "", "", "on");
    row("actionSave_As_PDF", "Save As PDF");
    row("actionSave_As_Image", "Save As Image", { "Save As Image", "Save the document to Image", "" },
        "Export the document to Image");
    row("actionProperties", "Properties",
        { "Properties (Ctrl+D)", "Open window with document properties" },
        "Open window with document properties", "Ctrl+D");
    row("actionOrvella_on_the_Web", "Orvella Home page");
    row("actionAbout_Orvella", "About...");
    // This action and the next differ in the case of one letter. Names are matched
    // case-sensitively, so they are two actions; the Help menu lists the second.
    row("actionCheck_for_update", "Check for update");
    row("actionCheck_for_Update", "Check for Update");
    row("actionUndo", "Undo", {}, "Undo", "Ctrl+Z");
    row("actionAddButton", "Add Button", { "Add Button" }, "Add Button");
    // The last plus sign is the key itself: Alt together with "+".
    row("actionZoom_In", "Zoom In", {}, "Zoom In", "Alt++");
    row("actionZoom_Out", "Zoom Out", {}, "Zoom Out", "Alt+-");
    row("actionActual_Size", "Actual Size", {}, "Actual Size");
    row("actionPreferences", "Settings");
    row("actionHelp", "Help...");
    row("actionBookmarks", "Bookmarks", {}, "", "", "on");
    row("actionHighlight_Fields", "Highlight Fields", { "Highlight Fields" }, "Highlight Fields",
        "", "on");
    // "off" differs from "": the action can be checked but starts unchecked.
    row("actionLock_Fields", "Lock Fields", { "Lock Fields" }, "", "", "off");
    row("actionSignature_Field", "Add Signature Field", { "Add Signature Field" },
        "Add Signature Field");
}

void tst_MainWindowForm::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, iconText);
    QFETCH(QStringList, tip);
    QFETCH(QString, statusTip);
    QFETCH(QString, shortcut);
    QFETCH(QString, checkState);
    QFETCH(bool, visible);

    QAction* a = m_window->findChild<QAction*>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    // An empty expectation means that the form sets no icon text. Qt then derives one from the
    // action's text, so comparing with "" would fail.
    if (!iconText.isEmpty())
        QCOMPARE(a->iconText(), iconText);
    QCOMPARE(tipLines(a->toolTip()), tip);
    if (tip.size() > 1)
        QVERIFY2(firstParagraphIsBold(a->toolTip()), qPrintable(a->toolTip()));
    QCOMPARE(a->statusTip(), statusTip);
    // An empty string makes an empty key sequence, which equals that of an action without a
    // shortcut.
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    // One column gives two expectations: "" is neither checkable nor checked, "off" is checkable
    // only, "on" is both.
    QCOMPARE(a->isCheckable(), !checkState.isEmpty());
    QCOMPARE(a->isChecked(), checkState == QLatin1String("on"));
    // The visibility of the action itself, which does not depend on the window being shown; here
    // it is not.
    QCOMPARE(a->isVisible(), visible);
}

void tst_MainWindowForm::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("File") << "menuFile" << "File"
                          << QStringList{ "actionNew", "actionNew_PDF_from_webpage", "actionOpen",
                                          "-", "actionSave", "actionSave_As",
                                          "actionSave_As_Image", "-", "actionProperties", "-",
                                          "actionExit" };
    QTest::newRow("Edit") << "menuEdit" << "Edit"
                          << QStringList{ "actionUndo", "-", "actionAdd_Text", "actionAdd_Image",
                                          "actionAdd_Form_field", "actionAdd_Check_box",
                                          "actionAdd_Radio", "actionAdd_Combo_box",
                                          "actionAdd_List_box", "actionAddButton",
                                          "actionSignature_Field", "-", "actionSend_to_Back",
                                          "actionBring_To_Front", "-", "actionDelete", "-",
                                          "actionPreferences" };
    QTest::newRow("View") << "menuSettings" << "View"
                          << QStringList{ "actionZoom_In", "actionActual_Size", "actionZoom_Out",
                                          "-", "actionBookmarks", "actionPages",
                                          "actionEnlarge_Size", "actionReduce_Size", "-",
                                          "menuToolbars", "actionStatusbar" };
    // The submenu appears in the View row as the single entry "menuToolbars"; what it contains is
    // compared here.
    QTest::newRow("Toolbars") << "menuToolbars" << "Toolbars"
                              << QStringList{ "actionMain_Tool_Bar", "actionTools_Tool_Bar",
                                              "actionFonts_Tool_Bar" };
    QTest::newRow("Document") << "menuDocument" << "Document"
                              << QStringList{ "actionFirst_Page", "actionPrevious_Page",
                                              "actionNext_Page", "actionLast_Page", "-",
                                              "actionInsert_Page", "actionDelete_Page", "-" };
    QTest::newRow("Help") << "menuHelp" << "Help"
                          << QStringList{ "actionHelp", "actionOrvella_on_the_Web",
                                          "actionCheck_for_Update", "actionAbout_Orvella" };
    // The title is left empty because a menu bar has none and menus() does not compare it.
    QTest::newRow("menu bar") << "menuBar" << ""
                              << QStringList{ "menuFile", "menuEdit", "menuSettings",
                                              "menuDocument", "menuHelp" };
}

void tst_MainWindowForm::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);

    // Looked up as a QWidget because the rows name both menus and the menu bar. For the latter the
    // title check gives way to one that the widget found is the bar the window uses.
    QWidget* bar = m_window->findChild<QWidget*>(menu);
    QVERIFY(bar);
    if (auto* m = qobject_cast<QMenu*>(bar))
        QCOMPARE(m->title(), title);
    else
        QCOMPARE(bar, m_window->menuBar());
    QCOMPARE(entryNames(bar), entries);
}

void tst_MainWindowForm::toolBars_data()
{
    QTest::addColumn<QString>("toolBar");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("breakBefore");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("Main") << "mainToolBar" << "Main" << QSize(20, 20) << false
                          << QStringList{ "actionNew", "actionOpen", "-", "actionSave",
                                          "actionSave_As", "actionSave_As_Image", "-",
                                          "actionUndo", "-", "actionFirst_Page",
                                          "actionPrevious_Page", "actionNext_Page",
                                          "actionLast_Page", "-", "actionZoom_In",
                                          "actionActual_Size", "actionZoom_Out" };
    QTest::newRow("Tools") << "toolBar" << "Tools" << QSize(20, 20) << false
                           << QStringList{ "actionAdd_Text", "actionAdd_Image",
                                           "actionAdd_Check_box", "actionAdd_Radio",
                                           "actionAdd_Form_field", "actionAdd_List_box",
                                           "actionAdd_Combo_box", "actionAddButton",
                                           "actionSignature_Field", "-",
                                           "actionHighlight_Fields", "actionLock_Fields", "-",
                                           "actionSend_to_Back", "actionBring_To_Front", "-",
                                           "actionDelete" };
    // The break puts this bar at the start of a new row below the other two. It also has larger
    // icons than the 20 x 20 of the window, so its size must be set on the bar itself.
    QTest::newRow("Fonts") << "toolBar_font" << "Fonts" << QSize(36, 36) << true
                           << QStringList{ "QtFontComboBox", "actionFontPlus", "actionFontMinus",
                                           "ColorComboBox" };
}

void tst_MainWindowForm::toolBars()
{
    QFETCH(QString, toolBar);
    QFETCH(QString, title);
    QFETCH(QSize, iconSize);
    QFETCH(bool, breakBefore);
    QFETCH(QStringList, entries);

    auto* bar = m_window->findChild<QToolBar*>(toolBar);
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), title);
    QCOMPARE(bar->iconSize(), iconSize);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(m_window->toolBarBreak(bar), breakBefore);
    QCOMPARE(entryNames(bar), entries);
}

void tst_MainWindowForm::fontToolBar()
{
    QAction* plus = action("actionFontPlus");
    QAction* minus = action("actionFontMinus");
    QVERIFY(plus && minus);
    // The ampersand belongs to the text: it marks the mnemonic letter and is not shown in a menu.
    QCOMPARE(plus->text(), QStringLiteral("&Font+"));
    QCOMPARE(minus->text(), QStringLiteral("&Font-"));

    auto* colours = m_window->findChild<ColorComboBox*>();
    QVERIFY(colours);
    // The 17 colours take the indexes 0 to 16. "More..." comes last in the list but is not counted
    // as a colour, which is why it is found through count() and not colorCount().
    QCOMPARE(colours->colorCount(), 17);
    QCOMPARE(colours->itemText(0), QStringLiteral("Black"));
    QCOMPARE(colours->itemText(16), QStringLiteral("Light gray"));
    QCOMPARE(colours->itemText(colours->count() - 1), QStringLiteral("More..."));
    QVERIFY(colours->isColorDialogEnabled());

    auto* fonts = m_window->findChild<QtFontComboBox*>();
    QVERIFY(fonts);
    // Which fonts there are depends on the machine, so the list is only required not to be empty.
    QVERIFY(fonts->count() > 0);
}

void tst_MainWindowForm::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("active");

    // For icons that follow the naming rule: "new" stands for new_m.png in the monochrome folder
    // and new.png in the coloured one.
    auto pattern = [](const char* name, const QString& base) {
        QTest::newRow(name) << QString(name) << kMono + base + "_m.png" << kColour + base + ".png";
    };
    // For file names that do not follow the rule. They are given in full, with their ending, and
    // only the folder is added.
    auto explicitPair = [](const char* name, const QString& normal, const QString& active) {
        QTest::newRow(name) << QString(name) << kMono + normal << kColour + active;
    };
    pattern("actionNew", "new");
    pattern("actionOpen", "open");
    pattern("actionSave", "save");
    pattern("actionSave_As", "save_as");
    pattern("actionAdd_Text", "memo");
    pattern("actionAdd_Image", "image");
    pattern("actionSend_to_Back", "sendtoback");
    pattern("actionBring_To_Front", "bringtofront");
    pattern("actionDelete", "del");
    explicitPair("actionFirst_Page", "Page_First.png", "Page_First.png");
    explicitPair("actionPrevious_Page", "Page_Previous.png", "Page_Previous.png");
    explicitPair("actionNext_Page", "Page_Next.png", "Page_Next.png");
    explicitPair("actionLast_Page", "Page_Last.png", "Page_Last.png");
    pattern("actionAdd_Check_box", "checkbox");
    pattern("actionAdd_Form_field", "edit");
    pattern("actionAdd_Radio", "radio");
    pattern("actionAdd_List_box", "listbox");
    pattern("actionAdd_Combo_box", "combo");
    pattern("actionNew_PDF_from_webpage", "ftp");
    pattern("actionSave_As_PDF", "postscript");
    pattern("actionSave_As_Image", "jpeg");
    pattern("actionProperties", "info");
    pattern("actionUndo", "undo-icon");
    pattern("actionAddButton", "lineedit");
    pattern("actionZoom_In", "ZoomIn");
    pattern("actionZoom_Out", "ZoomOut");
    explicitPair("actionActual_Size", "image-resize-actual-icon.png",
                 "image-resize-actual-icon.png");
    explicitPair("actionHighlight_Fields", "m_select_fields.png", "select_fields.png");
    explicitPair("actionLock_Fields", "m_lock_icon.png", "lock_icon.png");
    explicitPair("actionSignature_Field", "m_edit_icon.png", "edit_icon.png");
    explicitPair("actionFontPlus", "f+.png", "f+.png");
    explicitPair("actionFontMinus", "f-.png", "f-.png");
    // These two are buttons of the bookmarks panel, not actions; icons() looks for a button when
    // it finds no action of the name.
    explicitPair("pb_add_bookmark", "m_Document-Add-icon.png", "Document-Add-icon.png");
    explicitPair("pb_delete_bookmark", "m_Document-Delete-icon.png", "Document-Delete-icon.png");
}

// Each mode shows its own file: the monochrome one normally, the coloured one under the
// pointer. An icon whose file is missing has no pixmap for that mode at all.
void tst_MainWindowForm::icons()
{
    QFETCH(QString, name);
    QFETCH(QString, normal);
    QFETCH(QString, active);

    QIcon icon;
    if (QAction* a = m_window->findChild<QAction*>(name))
        icon = a->icon();
    else if (auto* button = m_window->findChild<QPushButton*>(name))
        icon = button->icon();
    else
        QFAIL("no such action or button");

    // Checked before the pictures are compared: for a missing file both sides could be null images
    // and would count as equal.
    QVERIFY2(QFile::exists(normal), qPrintable(normal));
    QVERIFY2(QFile::exists(active), qPrintable(active));
    QCOMPARE(pixmapOf(icon, QIcon::Normal), fileImage(normal));
    QCOMPARE(pixmapOf(icon, QIcon::Active), fileImage(active));
    // If both files held the same picture, the two comparisons above could not tell whether the
    // modes were mixed up.
    QVERIFY(fileImage(normal) != fileImage(active));
}

void tst_MainWindowForm::ctrlSReachesOnlySaveAs()
{
    QStringList shown;
    // Two visible actions with the same shortcut would make it ambiguous, and Qt then triggers
    // neither. Hidden ones are left out of the list, so actionSave may keep the key.
    for (QAction* a : m_window->findChildren<QAction*>()) {
        if (a->isVisible() && a->shortcut() == QKeySequence(QStringLiteral("Ctrl+S")))
            shown << a->objectName();
    }
    QCOMPARE(shown, QStringList{ "actionSave_As" });
    QVERIFY(!action("actionSave")->isVisible());

    // The table in icons_data() covers the Normal and Active modes in the Off state. This looks at
    // another pair, Disabled with On, for which the icon must hold the monochrome picture too.
    QIcon sendToBack = action("actionSend_to_Back")->icon();
    QCOMPARE(pixmapOf(sendToBack, QIcon::Disabled, QIcon::On),
             fileImage(kMono + "sendtoback_m.png"));
}

// Qt connects each overload of an on_..._triggered slot: a name declared twice would run
// its command twice per click.
void tst_MainWindowForm::eachSlotDeclaredOnce()
{
    const QMetaObject* meta = m_window->metaObject();
    QStringList names;
    // Starts at methodOffset() to look at the window's own methods and skip those inherited from
    // Qt's classes. A slot with a default argument would also be reported, because moc lists it
    // once with the argument and once without.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot)
            names << QString::fromLatin1(method.name());
    }
    // With no names at all the comparison below would pass without having checked anything.
    QVERIFY(!names.isEmpty());
    QStringList repeated;
    for (const QString& name : names) {
        if (names.count(name) > 1 && !repeated.contains(name))
            repeated << name;
    }
    QCOMPARE(repeated, QStringList());
}

void tst_MainWindowForm::actionsWithoutSlotAreDisabled()
{
    // These four have no slot of the on_..._triggered form and must be enabled all the same;
    // viewEntriesHideAndShow() checks that they work.
    const QStringList formToggles{ "actionStatusbar", "actionMain_Tool_Bar",
                                   "actionTools_Tool_Bar", "actionFonts_Tool_Bar" };
    const QMetaObject* meta = m_window->metaObject();
    int withSlot = 0;
    for (QAction* a : m_window->findChildren<QAction*>(QRegularExpression("^action"),
                                                        Qt::FindDirectChildrenOnly)) {
        // Builds the name by the rule Qt uses to connect slots by name, for example
        // on_actionExit_triggered. The signal can be taken with or without its bool, so both
        // signatures are tried; indexOfSlot() gives -1 where there is none.
        const QByteArray slot = "on_" + a->objectName().toLatin1() + "_triggered";
        const bool hasSlot = meta->indexOfSlot(slot + "()") >= 0
            || meta->indexOfSlot(slot + "(bool)") >= 0;
        withSlot += hasSlot ? 1 : 0;
        // A hidden action is disabled too: its shortcut must not reach it.
        const bool usable = (hasSlot && a->isVisible()) || formToggles.contains(a->objectName());
        if (a->objectName().startsWith("actionFont"))
            continue; // the font steps reach their slots by connection
        // Works in both directions: an action without a slot must not look usable, and one with a
        // slot must not stay disabled unless it is hidden.
        QVERIFY2(a->isEnabled() == usable, qPrintable(a->objectName()));
    }
    // Had no slot been found, the loop could pass with nearly everything disabled. The fixed
    // examples that follow do not rely on the name lookup at all.
    QVERIFY(withSlot > 0);
    QVERIFY(action("actionExit")->isEnabled());
    QVERIFY(action("actionBookmarks")->isEnabled());
    QVERIFY(!action("actionPrint")->isEnabled());
}

void tst_MainWindowForm::startsWithOneBlankPage()
{
    auto* document = m_window->findChild<Document*>();
    QVERIFY(document);
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(document->currentPageIndex(), 0);
    QCOMPARE(document->pageWidth(), 450);
    QCOMPARE(document->pageHeight(), 600);
    QCOMPARE(document->resolution(), 72);
    // The page is 450 x 600 units at 72 dpi and is drawn at the resolution of the screen. At 96
    // dpi the zoom is 96 / 72 = 4/3, which gives 450 * 4/3 = 600 and 600 * 4/3 = 800 pixels, the
    // size compared next.
    QCOMPARE(document->zoom(), double(WindowSandbox::kScreenDpi) / 72.0);
    QCOMPARE(document->size(), QSize(600, 800));
    QVERIFY(document->currentPage()->shapes().isEmpty());
    auto* area = qobject_cast<QScrollArea*>(m_window->centralWidget());
    QCOMPARE(area->widget(), document);
    QCOMPARE(area->backgroundRole(), QPalette::Dark);
}

void tst_MainWindowForm::pagesTabbedInFrontOfBookmarks()
{
    auto* bookmarks = m_window->findChild<QDockWidget*>("dw_tree");
    auto* pages = m_window->findChild<QDockWidget*>("pagesDock");
    QVERIFY(bookmarks && pages);
    QCOMPARE(pages->windowTitle(), QStringLiteral("Pages"));
    QCOMPARE(bookmarks->windowTitle(), QStringLiteral("Bookmarks"));
    QCOMPARE(m_window->dockWidgetArea(pages), Qt::LeftDockWidgetArea);
    QCOMPARE(m_window->dockWidgetArea(bookmarks), Qt::LeftDockWidgetArea);
    // Qt lists the other docks of the group and leaves out the one asked about, so a single entry
    // means a group of two.
    QCOMPARE(m_window->tabifiedDockWidgets(bookmarks), QList<QDockWidget*>{ pages });
    QCOMPARE(m_window->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::North);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The tab bar is made by QMainWindow for docks that share a place, so it is looked up once the
    // window has been shown and laid out.
    QTabBar* tabs = m_window->findChild<QTabBar*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Pages"));
    // The visible region tells which dock is in front: the covered one has none, although it is
    // not hidden.
    QVERIFY(!pages->visibleRegion().isEmpty());
    QVERIFY(bookmarks->visibleRegion().isEmpty());
    // Behind its tab, not hidden: the View entry stays checked.
    QVERIFY(!bookmarks->isHidden());
    QVERIFY(action("actionBookmarks")->isChecked());
    QVERIFY(action("actionPages")->isChecked());
}

void tst_MainWindowForm::viewEntriesHideAndShow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("target");

    QTest::newRow("Statusbar") << "actionStatusbar" << "statusBar";
    QTest::newRow("Main") << "actionMain_Tool_Bar" << "mainToolBar";
    QTest::newRow("Tools") << "actionTools_Tool_Bar" << "toolBar";
    QTest::newRow("Font attributes") << "actionFonts_Tool_Bar" << "toolBar_font";
    QTest::newRow("Bookmarks") << "actionBookmarks" << "dw_tree";
    QTest::newRow("Pages") << "actionPages" << "pagesDock";
}

void tst_MainWindowForm::viewEntriesHideAndShow()
{
    QFETCH(QString, entry);
    QFETCH(QString, target);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QAction* a = m_window->findChild<QAction*>(entry);
    QWidget* widget = m_window->findChild<QWidget*>(target);
    QVERIFY(a && widget);
    // Uses isHidden() and not isVisible(), because the bookmarks dock behind its tab is covered
    // but counts as shown.
    QVERIFY(!widget->isHidden());

    // Triggering a checkable action flips its check mark as well, so mark and widget must change
    // together, and the second trigger must bring both back.
    a->trigger();
    QVERIFY(!a->isChecked());
    QVERIFY(widget->isHidden());
    a->trigger();
    QVERIFY(a->isChecked());
    QVERIFY(!widget->isHidden());
}

void tst_MainWindowForm::hidingFollowsIntoViewEntries_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("entry");

    QTest::newRow("Main") << "mainToolBar" << "actionMain_Tool_Bar";
    QTest::newRow("Tools") << "toolBar" << "actionTools_Tool_Bar";
    QTest::newRow("Fonts") << "toolBar_font" << "actionFonts_Tool_Bar";
    // A dock behind another tab reports itself as not visible through visibilityChanged. An entry
    // that simply followed this signal would already be unchecked when the test begins.
    QTest::newRow("Bookmarks behind its tab") << "dw_tree" << "actionBookmarks";
    QTest::newRow("Pages") << "pagesDock" << "actionPages";
}

// A bar or dock hidden by other means (its close button, its context menu) unchecks its
// View entry, and showing it again checks it.
void tst_MainWindowForm::hidingFollowsIntoViewEntries()
{
    QFETCH(QString, target);
    QFETCH(QString, entry);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget* widget = m_window->findChild<QWidget*>(target);
    QAction* a = m_window->findChild<QAction*>(entry);
    QVERIFY(widget && a);
    QVERIFY(a->isChecked());

    // For a bar or dock inside the window, close() hides it and does not go through the View
    // entry, so the check mark can change only if the window follows the widget.
    widget->close();
    QVERIFY(widget->isHidden());
    QVERIFY(!a->isChecked());
    widget->show();
    QVERIFY(a->isChecked());
}

void tst_MainWindowForm::languageChangeRestoresTexts()
{
    // The texts are spoilt first, so that finding the right ones afterwards proves they were set
    // again.
    m_window->setWindowTitle(QStringLiteral("something else"));
    action("actionOpen")->setText(QStringLiteral("changed"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the texts can be compared directly afterwards.
    QCoreApplication::sendEvent(m_window.get(), &change);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    QCOMPARE(action("actionOpen")->text(), QStringLiteral("Open"));
}

void tst_MainWindowForm::exitClosesTheWindow()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    action("actionExit")->trigger();
    // The window object must outlive its closing: m_window still owns it, and it is read here and
    // destroyed in cleanup(). A window that deleted itself on close would break both.
    QVERIFY(!m_window->isVisible());
}

// Supplies a main() that creates the QApplication the widgets need and runs the private slots. The
// test class is declared in this source file, so moc's output for it has to be included after it.
QTEST_MAIN(tst_MainWindowForm)
#include "tst_MainWindowForm.moc"
