// EditActionForm: its form, the page and size per type, the widgets filled from the
// action, and what OK and Cancel do to it. Every run goes through the Actions tab's
// editor road with a scripted Prompter that works the shown editor like a user.

#include "ActionsTab.h"
#include "DialogDriver.h"
#include "EditActionForm.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextDocument>
#include <QtTest>

#include <functional>

namespace {

using EditorStep = std::function<void(DialogDriver&)>;
using ActionChange = std::function<void(pdf_action_t&)>;

// The form fields of the page the editor is opened from.
const QVector<QString> kPageFields = { "name", "street", "city" };

// Fills trigger and index besides the type, so the actions do not start out blank. The other
// members keep their defaults; the rows below count on hide being off and on an empty fieldNames,
// which the editor shows as all fields checked.
pdf_action_t action(const QString& type)
{
    pdf_action_t a;
    a.type = type;
    a.trigger = "A";
    a.index = 2;
    return a;
}

// Takes the action by value and returns the changed copy, so calls can be nested:
// withNames(withFlags(0), ...) gives a submit action with both set.
pdf_action_t withNames(pdf_action_t a, const CheckedVector<QString>& names)
{
    a.fieldNames = names;
    return a;
}

// A submit action keeps its target in file, not in address; the lineEdit_method rows expect to
// find it there.
pdf_action_t withFlags(int flags)
{
    pdf_action_t a = action("SubmitForm");
    a.submitFlags = flags;
    a.file = "https://example.org/submit";
    return a;
}

// The numbers go in unchecked, so a row can pass values that the spin boxes cannot show, such as
// page -1 or left 20000.
pdf_action_t goTo(int page, int left, int top, int zoom)
{
    pdf_action_t a = action("GoTo");
    a.page = page;
    a.left = left;
    a.top = top;
    a.zoom = zoom;
    return a;
}

// Runs the editor on the action as the Actions tab does; the script shows it, takes the
// step and ends it with the button.
bool runEditor(pdf_action_t& a, const QVector<QString>& names, const EditorStep& step,
               const std::function<void(DialogDriver&)>& close)
{
    // Must exist before the editor starts, since the queued function is what works the dialog.
    // That function refers to step and close by reference, which holds because it runs inside the
    // call to ActionsTab::runEditor below, while both are still alive.
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        DialogDriver driver(dialog);
        step(driver);
        close(driver);
        // Hands back the result that the close step left in the dialog, so OK, Cancel, Escape and
        // the close box each end the run with their own outcome.
        return dialog.result();
    });
    const bool accepted = ActionsTab::runEditor(a, names);
    // An entry left in the queue means that no dialog was opened; without this check the tests
    // that expect an unchanged action could pass without having tested anything. A recorded file
    // caption means that the editor asked for a file, which is what the Browse row relies on.
    // qFatal ends the program because QVERIFY contains a plain return and cannot stand in a
    // function that returns bool.
    if (!prompter.fileCaptions.isEmpty() || !prompter.dialogs.isEmpty())
        qFatal("runEditor: the editor asked for a file or did not run");
    return accepted;
}

// The close step for the runs that must be accepted; a plain function converts to the
// std::function parameter of runEditor.
void pressOk(DialogDriver& d)
{
    d.press(QDialogButtonBox::Ok);
}

// The values the current page shows, widget by widget: "spinBox_zoom=auto",
// "radioButton_show=on", "listWidget_forms=[x]name [ ]city".
QStringList shownValues(QDialog& editor)
{
    // Reads the current page alone, so an editor that switched to the wrong page gives names that
    // do not match the expected list.
    QWidget* page = editor.findChild<QStackedWidget*>("stackedWidget")->currentWidget();
    QStringList shown;
    // findChildren walks the object tree in the order in which the children were added, and the
    // result keeps that order. The expected lists are compared as they stand, so they must name
    // the widgets in the same order.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Skips unnamed widgets and Qt's own inner parts, such as the line edit inside a spin box,
        // whose value would otherwise be listed twice. isVisibleTo(page) also works while the
        // editor is not on screen and leaves out what the page hides, which is why the ResetForm
        // rows list no radio buttons.
        if (name.isEmpty() || name.startsWith("qt_") || !w->isVisibleTo(page))
            continue;
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            // Takes the text and not the value, so the special text at the minimum is seen: a zoom
            // of 0 reads "spinBox_zoom=auto".
            shown << name + "=" + spin->text();
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            shown << name + "=" + line->text();
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            // toPlainText() gives "\n" for each line break, so a script stored with "\r" is listed
            // with "\n".
            shown << name + "=" + text->toPlainText();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            shown << name + (radio->isChecked() ? "=on" : "=off");
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            QStringList items;
            // With the fields name, street and city and only street checked this gives "[ ]name
            // [x]street [ ]city". An empty list gives nothing after the equals sign.
            for (int i = 0; i < list->count(); ++i)
                items << (list->item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]") + list->item(i)->text();
            shown << name + "=" + items.join(' ');
        }
    }
    // Widgets of other classes, such as labels, push buttons and group boxes, matched no branch
    // above and are not in the result.
    return shown;
}

} // namespace

// A QtTest table keeps its cells as QVariant, so a std::function can be a column only when it is
// declared as a metatype. The macro specialises a Qt template and therefore stands outside the
// unnamed namespace.
Q_DECLARE_METATYPE(EditorStep)
Q_DECLARE_METATYPE(ActionChange)

class tst_EditActionForm : public QObject
{
    Q_OBJECT

private slots:
    void formAsBuilt();
    // QtTest runs a slot ending in _data first and then calls the slot of the same name once per
    // row, so the two names must stay in step.
    void pageAndSizePerType_data();
    void pageAndSizePerType();
    void showsTheAction_data();
    void showsTheAction();
    void okWithoutChangesKeepsTheAction_data();
    void okWithoutChangesKeepsTheAction();
    void okWritesTheEdits_data();
    void okWritesTheEdits();
    void cancelKeepsTheAction_data();
    void cancelKeepsTheAction();
};

// Looks at the form before setAction(). The start values checked here are the base for the rows
// further down that type or step from them.
void tst_EditActionForm::formAsBuilt()
{
    EditActionForm editor;
    QCOMPARE(editor.objectName(), QString("EditActionForm"));
    QCOMPARE(editor.windowTitle(), QString("Action"));
    QCOMPARE(editor.size(), QSize(582, 402));
    auto* stack = editor.findChild<QStackedWidget*>("stackedWidget");
    QVERIFY(stack);
    QStringList pages;
    for (int i = 0; i < stack->count(); ++i)
        pages << stack->widget(i)->objectName();
    // The order matters beyond this test, because the current page is checked by its index in the
    // next line.
    QCOMPARE(pages, QStringList({ "page", "page_2", "page_3", "page_4", "page_5" }));
    // Index 1 is page_2, the page for GoTo. A type the editor does not know stays on it, as the
    // "Named" row of the next table expects.
    QCOMPARE(stack->currentIndex(), 1);

    for (const char* name : { "spinBox_pageNo", "spinBox_left", "spinBox_top", "spinBox_zoom" }) {
        auto* spin = editor.findChild<QSpinBox*>(name);
        QVERIFY2(spin, name);
        // These limits decide what an action with other numbers looks like: left -5 shows as 0 and
        // page 20000 shows as 10000.
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 10000);
    }
    auto* zoom = editor.findChild<QSpinBox*>("spinBox_zoom");
    // One key press up from 0 therefore gives 25, which the zoom row of okWritesTheEdits counts
    // on.
    QCOMPARE(zoom->singleStep(), 25);
    // Zoom starts at its minimum of 0, and a spin box shows its special text in place of the
    // minimum.
    QCOMPARE(zoom->text(), QString("auto"));
    QCOMPARE(editor.findChild<QSpinBox*>("spinBox_pageNo")->value(), 1);
    QVERIFY(editor.findChild<QRadioButton*>("radioButton_fdf")->isChecked());

    auto* note = editor.findChild<QLabel*>("label_7");
    QVERIFY(note);
    QCOMPARE(note->textFormat(), Qt::RichText);
    // The label holds rich text, so it is rendered and compared as plain text. The wording and
    // line breaks must match, while the markup around them may change.
    QTextDocument rendered;
    rendered.setHtml(note->text());
    QCOMPARE(rendered.toPlainText(), QString("Left and Top are given in pixels.\nZoom is given in percents.\n"
                                             "If Zoom is 0 it is not changed when the link is followed."));

    auto* buttons = editor.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Equal minimum and maximum heights fix the button row at 35 pixels.
    QCOMPARE(buttons->minimumHeight(), 35);
    QCOMPARE(buttons->maximumHeight(), 35);
}

// The column fixed tells whether the size is also the minimum and maximum. An entry in texts is
// "object name=text". The column hidden must name all hidden widgets of the page, because the test
// takes each named widget missing from it as one that has to show.
void tst_EditActionForm::pageAndSizePerType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("JavaScript") << "JavaScript" << "page" << QSize(530, 380) << true << QStringList()
                                << QStringList();
    QTest::newRow("GoTo") << "GoTo" << "page_2" << QSize(440, 330) << true << QStringList() << QStringList();
    // Launch and URI share page_3; the two texts and the Browse button are what tells them apart.
    QTest::newRow("Launch") << "Launch" << "page_3" << QSize(440, 240) << true
                            << QStringList { "groupBox_6=Open/execute a File", "label_5=Enter a file:" }
                            << QStringList();
    QTest::newRow("URI") << "URI" << "page_3" << QSize(440, 240) << true
                         << QStringList { "groupBox_6=Open a web link", "label_5=Enter a web site:" }
                         << QStringList { "pushButton_browse" };
    QTest::newRow("Hide") << "Hide" << "page_4" << QSize(465, 470) << true
                          << QStringList { "groupBox_7=Show/Hide Fields" } << QStringList();
    // ResetForm uses the same page as Hide, without the choice between hiding and showing.
    QTest::newRow("ResetForm") << "ResetForm" << "page_4" << QSize(465, 470) << true
                               << QStringList { "groupBox_7=Reset Form" }
                               << QStringList { "radioButton_hide", "radioButton_show" };
    QTest::newRow("SubmitForm") << "SubmitForm" << "page_5" << QSize(585, 400) << true << QStringList()
                                << QStringList();
    // A type the editor does not know keeps the form as built.
    QTest::newRow("Named") << "Named" << "page_2" << QSize(582, 402) << false << QStringList() << QStringList();
    // Types are compared with their case: "goto" is not "GoTo", so the dialog keeps its built size
    // of 582 by 402 and can still be resized.
    QTest::newRow("lower-case goto") << "goto" << "page_2" << QSize(582, 402) << false << QStringList()
                                     << QStringList();
}

void tst_EditActionForm::pageAndSizePerType()
{
    QFETCH(QString, type);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    QFETCH(bool, fixed);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, hidden);

    // setAction() gets a pointer, so the action is declared ahead of the editor and outlives it.
    pdf_action_t a = action(type);
    EditActionForm editor;
    editor.setFieldNames(kPageFields);
    editor.setAction(&a);
    DialogDriver driver(editor);
    auto* stack = driver.widget<QStackedWidget>("stackedWidget");
    QCOMPARE(stack->currentWidget()->objectName(), page);
    QCOMPARE(editor.size(), size);
    // Both sides are bools. For an unknown type the size matches too, but the limits do not, so
    // the comparison is false as the row expects.
    QCOMPARE(editor.minimumSize() == size && editor.maximumSize() == size, fixed);
    for (const QString& entry : texts) {
        // Splits at the first equals sign and leaves later ones in the text: "label_5=Enter a
        // file:" gives the name "label_5" and the text "Enter a file:". An entry has to name a
        // group box or a label, as whatever is not a box is read as a label.
        const QString name = entry.section('=', 0, 0);
        const QString text = entry.section('=', 1);
        QWidget* w = driver.widget(qPrintable(name));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            QCOMPARE(box->title(), text);
        else
            QCOMPARE(qobject_cast<QLabel*>(w)->text(), text);
    }
    for (QWidget* w : stack->currentWidget()->findChildren<QWidget*>()) {
        // isHidden() reports whether the widget itself was hidden, so the answer does not depend
        // on its parents being on screen. Unnamed widgets and Qt's inner ones cannot be listed in
        // the table and are passed over.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            QCOMPARE(w->isHidden(), hidden.contains(w->objectName()));
    }

    // What the user sees at that size, for a look by eye.
    const QPixmap shot = editor.grab();
    // grab() returns device pixels, so this equality needs a device pixel ratio of 1.
    QCOMPARE(shot.size(), size);
    // save() does not create folders, so the folder has to exist first; mkpath() also succeeds
    // when it is already there.
    QDir().mkpath(TEST_BUILD_DIR "/screenshots");
    QVERIFY(shot.save(QString(TEST_BUILD_DIR "/screenshots/EditActionForm-%1.png").arg(type)));
}

void tst_EditActionForm::showsTheAction_data()
{
    QTest::addColumn<pdf_action_t>("action");
    QTest::addColumn<QVector<QString>>("names");
    QTest::addColumn<QStringList>("shown");

    pdf_action_t script = action("JavaScript");
    // A lone "\r" has to appear as a line break in the text box.
    script.script = "app.alert(1);\rthis.print();";
    QTest::newRow("script with CR") << script << kPageFields
                                    << QStringList { "plainTextEdit_java=app.alert(1);\nthis.print();" };
    // Page -1 lies below the spin box's minimum and shows as 0. That
    // okWithoutChangesKeepsTheAction brings -1 back shows that the editor must not simply store
    // what it displays.
    QTest::newRow("fresh page view of an older list")
        << goTo(-1, 0, 0, 0) << kPageFields
        << QStringList { "spinBox_pageNo=0", "spinBox_left=0", "spinBox_top=0", "spinBox_zoom=auto" };
    QTest::newRow("page view with left, top and zoom")
        << goTo(3, 40, 700, 125) << kPageFields
        << QStringList { "spinBox_pageNo=3", "spinBox_left=40", "spinBox_top=700", "spinBox_zoom=125" };
    // Each number is pulled to the nearer limit: 20000, 10001 and 99999 become 10000, and -5
    // becomes 0.
    QTest::newRow("page view beyond the spin boxes")
        << goTo(20000, -5, 10001, 99999) << kPageFields
        << QStringList { "spinBox_pageNo=10000", "spinBox_left=0", "spinBox_top=10000", "spinBox_zoom=10000" };

    pdf_action_t launch = action("Launch");
    launch.file = "/home/user/report.pdf";
    // Launch and URI use the same line edit but different members. The member that does not belong
    // to the type is filled as well, so reading the wrong one would show up.
    launch.address = "not shown";
    QTest::newRow("file") << launch << kPageFields << QStringList { "lineEdit=/home/user/report.pdf" };
    pdf_action_t uri = action("URI");
    uri.address = "https://example.org/?a=1";
    uri.file = "not shown";
    QTest::newRow("web link") << uri << kPageFields << QStringList { "lineEdit=https://example.org/?a=1" };

    // "other page" is not among the page's fields, so it gets no row in the list; "street" alone
    // is checked.
    pdf_action_t hide = withNames(action("Hide"), { "street", "other page" });
    hide.hide = true;
    QTest::newRow("hide some")
        << hide << kPageFields
        << QStringList { "listWidget_forms=[ ]name [x]street [ ]city", "radioButton_hide=on", "radioButton_show=off" };
    // An empty fieldNames means all fields, so all three rows are checked.
    QTest::newRow("show all") << action("Hide") << kPageFields
                              << QStringList { "listWidget_forms=[x]name [x]street [x]city", "radioButton_hide=off",
                                               "radioButton_show=on" };
    // "City" and "city " differ from "city" in case and in a trailing space, so nothing is
    // checked. This is not the same as an empty list of names, which checks all.
    QTest::newRow("reset, names compared exactly")
        << withNames(action("ResetForm"), { "City", "city " }) << kPageFields
        << QStringList { "listWidget_forms=[ ]name [ ]street [ ]city" };
    QTest::newRow("reset, no field on the page") << action("ResetForm") << QVector<QString>()
                                                 << QStringList { "listWidget_forms=" };

    const QString submitList = "listWidget_forms_2=[x]name [x]street [x]city";
    const QString method = "lineEdit_method=https://example.org/submit";
    // Builds the list for a submit page: the four format buttons with one on, then the address and
    // the field list, in the order in which shownValues meets them.
    auto formats = [&](const char* checked) {
        QStringList shown;
        for (const char* format : { "fdf", "html", "xfdf", "pdf" })
            shown << QString("radioButton_%1=%2").arg(format, qstrcmp(format, checked) == 0 ? "on" : "off");
        return shown << method << submitList;
    };
    QTest::newRow("FDF") << withFlags(0) << kPageFields << formats("fdf");
    QTest::newRow("HTML") << withFlags(4) << kPageFields << formats("html");
    QTest::newRow("XFDF") << withFlags(32) << kPageFields << formats("xfdf");
    QTest::newRow("PDF") << withFlags(256) << kPageFields << formats("pdf");
    // 5 is 4 plus 1. The 4 selects HTML, and the 1 has no say in the format.
    QTest::newRow("flags 5 show HTML") << withFlags(5) << kPageFields << formats("html");
    QTest::newRow("flags 0x102 show PDF") << withFlags(0x102) << kPageFields << formats("pdf");
    // 0x24 is 32 plus 4, so the bits of two formats are set, and XFDF wins.
    QTest::newRow("XFDF overrides HTML") << withFlags(0x24) << kPageFields << formats("xfdf");
    // 0x8 and 0x2 are no format bits, so the action counts as FDF, the format without a bit of its
    // own.
    QTest::newRow("other bits only show FDF") << withFlags(0x8 | 0x2) << kPageFields << formats("fdf");
}

// The editor is not run here: setFieldNames() and setAction() alone must have filled the widgets.
void tst_EditActionForm::showsTheAction()
{
    QFETCH(pdf_action_t, action);
    QFETCH(QVector<QString>, names);
    QFETCH(QStringList, shown);

    EditActionForm editor;
    editor.setFieldNames(names);
    editor.setAction(&action);
    QCOMPARE(shownValues(editor), shown);
}

// Several rows hold values that the widgets cannot show unchanged. If OK stored the displayed
// values without checking for an edit, those rows would come back altered.
void tst_EditActionForm::okWithoutChangesKeepsTheAction_data()
{
    QTest::addColumn<pdf_action_t>("action");
    QTest::addColumn<QVector<QString>>("names");

    pdf_action_t script = action("JavaScript");
    // Mixes "\r\n" and "\r". The text box gives back "\n" for both, so the untouched script has to
    // stay as it was stored.
    script.script = "var a = 1;\r\nif (a)\r  app.alert(a);";
    QTest::newRow("script with CR") << script << kPageFields;
    QTest::newRow("page view with left, top and zoom") << goTo(3, 40, 700, 125) << kPageFields;
    QTest::newRow("page view without a page") << goTo(-1, 0, 0, 0) << kPageFields;
    QTest::newRow("page view beyond the spin boxes") << goTo(20000, -5, 10001, 99999) << kPageFields;
    pdf_action_t launch = action("Launch");
    launch.file = "C:\\Reports\\May.pdf";
    QTest::newRow("file") << launch << kPageFields;
    pdf_action_t uri = action("URI");
    // A QLineEdit holds 32767 characters by default. This address has 20 plus 40000, so the widget
    // shows a cut text that must not reach the action.
    uri.address = "https://example.org/" + QString(40000, 'x');
    QTest::newRow("web link longer than a line edit holds") << uri << kPageFields;
    pdf_action_t hide = withNames(action("Hide"), { "street", "other page" });
    hide.hide = true;
    QTest::newRow("hide, a name of another page") << hide << kPageFields;
    // All rows are checked, yet the empty list must stay empty and not turn into the three names.
    QTest::newRow("show, all fields") << action("Hide") << kPageFields;
    pdf_action_t reset = action("ResetForm");
    // The page for ResetForm hides the radio buttons, so the flag cannot be seen there and must
    // pass through unchanged.
    reset.hide = true;
    QTest::newRow("reset all, hide flag set") << reset << kPageFields;
    // No row is checked, since "a" and "b" are not on this page. The two names must survive,
    // because an empty list would mean all fields.
    QTest::newRow("reset, only names of other pages") << withNames(action("ResetForm"), { "a", "b" }) << kPageFields;
    QTest::newRow("reset, no field on the page") << action("ResetForm") << QVector<QString>();
    QTest::newRow("submit flags 5") << withFlags(5) << kPageFields;
    QTest::newRow("submit flags 0x102") << withFlags(0x102) << kPageFields;
    QTest::newRow("submit HTML and XFDF bits") << withFlags(0x24) << kPageFields;
    pdf_action_t submit = withNames(withFlags(0), { "city", "elsewhere" });
    QTest::newRow("submit, a name of another page") << submit << kPageFields;
    // For an unknown type the members are filled to show that OK writes none of them.
    pdf_action_t named = action("Named");
    named.script = "x";
    named.page = 7;
    named.fieldNames = { "name" };
    QTest::newRow("unknown type") << named << kPageFields;
}

void tst_EditActionForm::okWithoutChangesKeepsTheAction()
{
    QFETCH(pdf_action_t, action);
    QFETCH(QVector<QString>, names);

    // Edits a copy, so the fetched action remains as the value to compare with.
    pdf_action_t edited = action;
    QVERIFY(runEditor(edited, names, [](DialogDriver&) {}, pressOk));
    QCOMPARE(edited, action);
}

// The column change describes the difference that the edit should make. It is applied to a copy of
// the whole action, so a member that the row does not mention must keep its value.
void tst_EditActionForm::okWritesTheEdits_data()
{
    QTest::addColumn<pdf_action_t>("action");
    QTest::addColumn<EditorStep>("step");
    QTest::addColumn<ActionChange>("change");

    QTest::newRow("script typed") << action("JavaScript")
                                  << EditorStep([](DialogDriver& d) {
                                      d.type("plainTextEdit_java", "a();");
                                      QTest::keyClick(d.widget("plainTextEdit_java"), Qt::Key_Return);
                                      d.type("plainTextEdit_java", "b();");
                                  })
                                  << ActionChange([](pdf_action_t& a) { a.script = "a();\nb();"; });
    // Left shows 10000 for the stored 20000. Typing a page must write the page and leave the 20000
    // alone, so each box has to be judged by itself.
    QTest::newRow("page typed, left out of range stays")
        << goTo(1, 20000, 5, 0) << EditorStep([](DialogDriver& d) { d.retype("spinBox_pageNo", "12"); })
        << ActionChange([](pdf_action_t& a) { a.page = 12; });
    QTest::newRow("zoom one step, left and top typed")
        << goTo(2, 0, 0, 0) << EditorStep([](DialogDriver& d) {
               QTest::keyClick(d.widget("spinBox_zoom"), Qt::Key_Up);
               d.retype("spinBox_left", "30");
               d.retype("spinBox_top", "400");
           })
        << ActionChange([](pdf_action_t& a) {
               a.zoom = 25;
               a.left = 30;
               a.top = 400;
           });
    // Page -1 shows as 0, goes to 1 and returns to 0. The box ends on the value it started with,
    // so this counts as no edit and -1 stays.
    QTest::newRow("page moved up and back stays -1")
        << goTo(-1, 0, 0, 0) << EditorStep([](DialogDriver& d) {
               QTest::keyClick(d.widget("spinBox_pageNo"), Qt::Key_Up);
               QTest::keyClick(d.widget("spinBox_pageNo"), Qt::Key_Down);
           })
        << ActionChange([](pdf_action_t&) {});
    QTest::newRow("file typed") << action("Launch") << EditorStep([](DialogDriver& d) { d.type("lineEdit", "a.exe"); })
                                << ActionChange([](pdf_action_t& a) { a.file = "a.exe"; });
    // That no file was asked for is checked in runEditor; the row itself adds that the action is
    // unchanged.
    QTest::newRow("Browse asks nothing") << action("Launch")
                                         << EditorStep([](DialogDriver& d) { d.click("pushButton_browse"); })
                                         << ActionChange([](pdf_action_t&) {});
    QTest::newRow("web site typed") << action("URI")
                                    << EditorStep([](DialogDriver& d) { d.type("lineEdit", "https://a.example"); })
                                    << ActionChange([](pdf_action_t& a) { a.address = "https://a.example"; });

    pdf_action_t hidden = withNames(action("Hide"), { "street", "other page" });
    hidden.hide = true;
    QTest::newRow("show instead of hide") << hidden << EditorStep([](DialogDriver& d) { d.click("radioButton_show"); })
                                          << ActionChange([](pdf_action_t& a) { a.hide = false; });
    QTest::newRow("hide instead of show") << action("Hide")
                                          << EditorStep([](DialogDriver& d) { d.click("radioButton_hide"); })
                                          << ActionChange([](pdf_action_t& a) { a.hide = true; });
    // Row 0 is "name". The checked names are written in list order, followed by the names that are
    // not on this page.
    QTest::newRow("a name checked, another page's kept")
        << hidden << EditorStep([](DialogDriver& d) { d.toggleRow("listWidget_forms", 0); })
        << ActionChange([](pdf_action_t& a) { a.fieldNames = { "name", "street", "other page" }; });
    // The empty list stood for all three fields. With "street" unchecked the names that remain
    // have to be written out.
    QTest::newRow("one of all fields unchecked")
        << action("Hide") << EditorStep([](DialogDriver& d) { d.toggleRow("listWidget_forms", 1); })
        << ActionChange([](pdf_action_t& a) { a.fieldNames = { "name", "city" }; });
    // After two toggles the checks are as they were at the start, so the list stays empty and is
    // not written out as three names.
    QTest::newRow("a check toggled back")
        << action("ResetForm") << EditorStep([](DialogDriver& d) {
               d.toggleRow("listWidget_forms", 2);
               d.toggleRow("listWidget_forms", 2);
           })
        << ActionChange([](pdf_action_t&) {});
    // Select All writes the page's fields in list order, which moves "city" behind "street", and
    // keeps "other page" at the end.
    QTest::newRow("Select All, list order")
        << withNames(action("ResetForm"), { "city", "other page" })
        << EditorStep([](DialogDriver& d) { d.click("pushButton_select"); })
        << ActionChange([](pdf_action_t& a) { a.fieldNames = { "name", "street", "city", "other page" }; });
    QTest::newRow("Deselect All") << withNames(action("Hide"), { "street", "city" })
                                  << EditorStep([](DialogDriver& d) { d.click("pushButton_deselect"); })
                                  << ActionChange([](pdf_action_t& a) { a.fieldNames = {}; });
    // The button changes no check here, so the empty list remains.
    QTest::newRow("Select All when all are checked")
        << action("ResetForm") << EditorStep([](DialogDriver& d) { d.click("pushButton_select"); })
        << ActionChange([](pdf_action_t&) {});

    // 5 is 4 plus 1. The HTML bit 4 gives way to the PDF bit 0x100 and the 1 stays, which makes
    // 0x101.
    QTest::newRow("PDF instead of HTML, other bits kept")
        << withFlags(5) << EditorStep([](DialogDriver& d) { d.click("radioButton_pdf"); })
        << ActionChange([](pdf_action_t& a) { a.submitFlags = 0x101; });
    // FDF has no bit of its own: 0x102 loses 0x100, and 0x2 is left.
    QTest::newRow("FDF instead of PDF") << withFlags(0x102)
                                        << EditorStep([](DialogDriver& d) { d.click("radioButton_fdf"); })
                                        << ActionChange([](pdf_action_t& a) { a.submitFlags = 0x2; });
    // 0x25 is 32, 4 and 1, and shows as XFDF. Choosing HTML takes the 32 away and leaves 4 plus 1.
    QTest::newRow("HTML instead of the XFDF and HTML bits")
        << withFlags(0x25) << EditorStep([](DialogDriver& d) { d.click("radioButton_html"); })
        << ActionChange([](pdf_action_t& a) { a.submitFlags = 0x5; });
    QTest::newRow("XFDF instead of FDF")
        << withFlags(0) << EditorStep([](DialogDriver& d) { d.click("radioButton_xfdf"); })
        << ActionChange([](pdf_action_t& a) { a.submitFlags = 32; });
    QTest::newRow("target address typed")
        << withFlags(0) << EditorStep([](DialogDriver& d) { d.retype("lineEdit_method", "mailto:a@example.org"); })
        << ActionChange([](pdf_action_t& a) { a.file = "mailto:a@example.org"; });
    QTest::newRow("submit Select All")
        << withNames(withFlags(4), { "street" }) << EditorStep([](DialogDriver& d) { d.click("pushButton_select_2"); })
        << ActionChange([](pdf_action_t& a) { a.fieldNames = { "name", "street", "city" }; });
    // After all checks are gone, row 2 puts "city" back as the one name.
    QTest::newRow("submit Deselect All, then one")
        << withFlags(4) << EditorStep([](DialogDriver& d) {
               d.click("pushButton_deselect_2");
               d.toggleRow("listWidget_forms_2", 2);
           })
        << ActionChange([](pdf_action_t& a) { a.fieldNames = { "city" }; });
}

void tst_EditActionForm::okWritesTheEdits()
{
    QFETCH(pdf_action_t, action);
    QFETCH(EditorStep, step);
    QFETCH(ActionChange, change);

    // Has to be worked out before the run, because runEditor changes action in place.
    pdf_action_t expected = action;
    change(expected);
    QVERIFY(runEditor(action, kPageFields, step, pressOk));
    QCOMPARE(action, expected);
}

// The column close holds the way of leaving the editor. Each row makes at least one edit first, so
// an editor that wrote while the user was typing would be caught.
void tst_EditActionForm::cancelKeepsTheAction_data()
{
    QTest::addColumn<pdf_action_t>("action");
    QTest::addColumn<EditorStep>("step");
    QTest::addColumn<EditorStep>("close");

    const EditorStep cancel = [](DialogDriver& d) { d.press(QDialogButtonBox::Cancel); };
    const EditorStep escape = [](DialogDriver& d) {
        // The key goes to the dialog itself, reached as the window of a widget inside it.
        QTest::keyClick(d.widget<QStackedWidget>("stackedWidget")->window(), Qt::Key_Escape);
    };
    const EditorStep closeBox = [](DialogDriver& d) { d.widget("stackedWidget")->window()->close(); };

    QTest::newRow("script, Cancel") << action("JavaScript")
                                    << EditorStep([](DialogDriver& d) { d.type("plainTextEdit_java", "x"); }) << cancel;
    QTest::newRow("page view, Escape") << goTo(4, 1, 2, 100) << EditorStep([](DialogDriver& d) {
        d.retype("spinBox_pageNo", "9");
        d.retype("spinBox_zoom", "50");
    }) << escape;
    pdf_action_t hide = withNames(action("Hide"), { "name" });
    QTest::newRow("hide, close box") << hide << EditorStep([](DialogDriver& d) {
        d.click("radioButton_hide");
        d.click("pushButton_select");
    }) << closeBox;
    QTest::newRow("submit, Cancel") << withFlags(0x102) << EditorStep([](DialogDriver& d) {
        d.click("radioButton_html");
        d.toggleRow("listWidget_forms_2", 0);
        d.type("lineEdit_method", "/x");
    }) << cancel;
}

void tst_EditActionForm::cancelKeepsTheAction()
{
    QFETCH(pdf_action_t, action);
    QFETCH(EditorStep, step);
    QFETCH(EditorStep, close);

    pdf_action_t edited = action;
    // The run has to report that it was not accepted, and the edited copy has to equal the action
    // as fetched.
    QVERIFY(!runEditor(edited, kPageFields, step, close));
    QCOMPARE(edited, action);
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so the moc output is included below it.
QTEST_MAIN(tst_EditActionForm)
#include "tst_EditActionForm.moc"
