// FormDialogProp: its form, the binding per field kind, the General and Appearance tabs,
// the colour choosers, the sizes per tab and closing.

#include "ColorComboBox.h"
#include "FormDialogDriver.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Starts from defaultFieldProperties() and not from the bare member defaults. The kind is not
// checked, so rows can also pass numbers that belong to no kind, such as 9 or -1.
FieldProperties field(int kind)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = "Field1";
    p.rect = QRect(10, 20, 100, 30);
    return p;
}

// The strings are stored as given; bindingPerKind shows the entry texts that trigger "X" and type
// "GoTo" turn into.
pdf_action_t action(const QString& trigger, const QString& type, int index)
{
    pdf_action_t a;
    a.trigger = trigger;
    a.type = type;
    a.index = index;
    return a;
}

} // namespace

// Nearly all tests here bind a record of their own to a FormDialogDriver, work the widgets through
// it and compare the record afterwards. The dialog works on that record directly, without an OK
// step, so a record must outlive its driver and is declared before it.
class tst_FormDialogProp : public QObject
{
    Q_OBJECT

private slots:
    void constructionBuildsTheForm();
    // Fills the table for the slot named without _data, which QtTest then runs once per row.
    void comboEntriesMapToTheirValues_data();
    void comboEntriesMapToTheirValues();
    void colorChoosers_data();
    void colorChoosers();
    void bindingPerKind_data();
    void bindingPerKind();
    void openAndCloseLeavesTheRecord_data();
    void openAndCloseLeavesTheRecord();
    void editsWriteAtOnce_data();
    void editsWriteAtOnce();
    void colourPassedOverInTheOpenListIsNotTaken();
    void colourFromMore_data();
    void colourFromMore();
    void fixedSizePerTabAndKind_data();
    void fixedSizePerTabAndKind();
    void closingEndsTheRun_data();
    void closingEndsTheRun();
};

// No record is bound here, so these are the values that the form itself brings.
void tst_FormDialogProp::constructionBuildsTheForm()
{
    FormDialogProp dialog;
    QCOMPARE(dialog.windowTitle(), QString("Properties"));
    QCOMPARE(dialog.size(), QSize(455, 380));
    // The dialog can still be resized at this point; it gets a fixed size on a later change of
    // tab, as fixedSizePerTabAndKind shows.
    QCOMPARE(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    QStringList tabNames;
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i) {
        tabNames << tabs->widget(i)->objectName();
        tabTexts << tabs->tabText(i);
    }
    // The object names do not follow the tab order: "tab_4" is the second tab. Other tests address
    // tabs by index, with 0 for General, 1 for Appearance, 2 for Options and 3 for Actions.
    QCOMPARE(tabNames, QStringList({ "tab", "tab_4", "tab_2", "tab_3" }));
    QCOMPARE(tabTexts, QStringList({ "General", "Appearance", "Options", "Actions" }));
    QCOMPARE(tabs->currentIndex(), 0);

    auto* stack = dialog.findChild<QStackedWidget*>("stackedWidget");
    QVERIFY(stack);
    QStringList pages;
    for (int i = 0; i < stack->count(); ++i)
        pages << stack->widget(i)->objectName();
    QCOMPARE(pages, QStringList({ "page", "page_2", "page_4", "page_5", "page_6", "page_7", "page_8" }));
    // This is also the page that signatures and unknown kinds get.
    QCOMPARE(stack->currentWidget()->objectName(), QString("page_8"));

    for (const char* name : { "checkBox_Radio_Def", "comboBox_Radio_style", "comboBox_Check_style",
                              "groupBox_2", "comboColorLink", "pushButton_action_up",
                              "pushButton_action_down" }) {
        auto* w = dialog.findChild<QWidget*>(name);
        // A widget that is missing fails the check as well, and the message names the one
        // concerned.
        QVERIFY2(w && w->isHidden(), name);
    }
    for (const char* name : { "pushButton_action_edit", "pushButton_action_delete", "spinBox_maxchar",
                              "spinBox_maxchar_comb" }) {
        auto* w = dialog.findChild<QWidget*>(name);
        QVERIFY2(w && !w->isEnabled(), name);
    }
    auto* tree = dialog.findChild<QTreeWidget*>("treeWidget_action");
    QVERIFY(tree);
    QCOMPARE(tree->columnCount(), 1);
    QVERIFY(tree->isHeaderHidden());
    auto* close = dialog.findChild<QPushButton*>("pushButton_close");
    QVERIFY(close);
    QCOMPARE(close->text(), QString("Close"));
    auto* fontSize = dialog.findChild<QSpinBox*>("spinBox_fontsize");
    QVERIFY(fontSize);
    // A spin box shows this text in place of its minimum value.
    QCOMPARE(fontSize->specialValueText(), QString("Auto"));
}

// The slots turn entry numbers into record values, so each box's entries must stand in
// this order.
void tst_FormDialogProp::comboEntriesMapToTheirValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");

    // Check and radio style share the entries but not the start: check boxes begin at "Check",
    // radio buttons at "Circle".
    const QStringList styles = { "Check", "Circle", "Cross", "Diamond", "Square", "Star" };
    // The entry number times 90 gives the rotation: entry 2 is 180 degrees, as the edit rows below
    // expect.
    QTest::newRow("orientation") << "comboBox_orientation"
                                 << QStringList { "0 Degrees", "90 Degrees", "180 Degrees", "270 Degrees" } << 0;
    QTest::newRow("line style") << "comboBox_linestyle"
                                << QStringList { "Solid", "Dashed", "Underline", "Beveled", "Inset" } << 0;
    // The entries count from 0, but the stored width is one more: "Thick" is entry 2 and stores 3.
    QTest::newRow("thickness") << "comboBox_thickness" << QStringList { "Thin", "Medium", "Thick" } << 0;
    // Texts are compared letter by letter, so a text changed in the form must be changed here too.
    QTest::newRow("font") << "comboBox_font"
                          << QStringList { "Arial", "Arial Bold", "Arial BoldI talic", "Courier", "Courier Bold",
                                           "Courier Bold Italic", "TimesNewRoman", "TimesNewRoman Bold",
                                           "TimesNewRoman Bold Italic", "Symbol" }
                          << 0;
    QTest::newRow("behavior") << "comboBox_button_behavior"
                              << QStringList { "None", "Push", "Outline", "Invert" } << 1;
    QTest::newRow("alignment") << "comboBox_textfiled_aligment" << QStringList { "Left", "Center", "Right" } << 0;
    QTest::newRow("check style") << "comboBox_Check_style" << styles << 0;
    QTest::newRow("radio style") << "comboBox_Radio_style" << styles << 1;
    QTest::newRow("link line style") << "comboBox_link_linestyle" << QStringList { "Solid", "Dashed", "Underline" }
                                     << 0;
    QTest::newRow("link highlight") << "comboBox_link_highlight"
                                    << QStringList { "None", "Invert", "OutLine", "Insert" } << 1;
    // The order of triggers here is the order of the choice box. The action tree lists triggers by
    // the record, as bindingPerKind checks.
    QTest::newRow("trigger") << "comboBox_trigger"
                             << QStringList { "Mouse Up", "Mouse Down", "Mouse Enter", "Mouse Exit",
                                              "On Receive Focus", "On Lose Focus" }
                             << 0;
    QTest::newRow("action") << "comboBox_action"
                            << QStringList { "Goto a Page View", "Open/execute a File", "Open a web link",
                                             "Reset form", "Show/Hide fields", "Submit a form",
                                             "Run a JavaScript" }
                            << 0;
}

void tst_FormDialogProp::comboEntriesMapToTheirValues()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(int, current);

    FormDialogProp dialog;
    auto* box = dialog.findChild<QComboBox*>(name);
    QVERIFY(box);
    // ColorComboBox is itself a combo box and would be found by the same search, so this makes
    // sure that the name belongs to a plain one.
    QVERIFY(!qobject_cast<ColorComboBox*>(box));
    QCOMPARE(itemTexts(box), entries);
    QCOMPARE(box->currentIndex(), current);
}

// The geometry is relative to the parent named beside it, so a chooser placed in another box would
// fail even at the same numbers. The text colour is the one chooser without "Transparent".
void tst_FormDialogProp::colorChoosers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("transparent");

    QTest::newRow("fill") << "comboColorFill" << "groupBox" << QRect(170, 90, 211, 24) << true;
    QTest::newRow("border") << "comboColorBorder" << "groupBox" << QRect(170, 120, 211, 24) << true;
    QTest::newRow("text") << "comboColorFont" << "groupBox_2" << QRect(230, 30, 141, 24) << false;
    QTest::newRow("link") << "comboColorLink" << "page_7" << QRect(120, 100, 161, 24) << true;
}

void tst_FormDialogProp::colorChoosers()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, transparent);

    FormDialogProp dialog;
    auto* chooser = dialog.findChild<ColorComboBox*>(name);
    QVERIFY(chooser);
    QCOMPARE(chooser->parentWidget()->objectName(), parent);
    QCOMPARE(chooser->geometry(), geometry);
    QStringList expected = kStandardColors;
    if (transparent)
        expected << "Transparent";
    // "More..." comes last in both variants, so its index depends on whether "Transparent" is
    // there.
    expected << "More...";
    QCOMPARE(itemTexts(chooser), expected);
    // Index 17 is the entry right behind the standard colours, so the number has to follow if
    // kStandardColors grows or shrinks. The value is a valid colour with alpha 0, which differs
    // from the invalid QColor().
    if (transparent)
        QCOMPARE(chooser->itemData(17).value<QColor>(), QColor(0, 0, 0, 0));
}

// The column hidden lists some widgets that must be hidden for the kind; it makes no claim about
// the others.
void tst_FormDialogProp::bindingPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("currentTab");
    QTest::addColumn<bool>("generalEnabled");
    QTest::addColumn<bool>("requiredEnabled");
    QTest::addColumn<QStringList>("hidden");

    const QStringList choiceBoxes = { "checkBox_listbox_sort", "checkBox_listbox_commit" };
    // Links open on Options, because General and Appearance are disabled for them. Required still
    // counts as enabled, since the test asks for the check box's own state within its tab.
    QTest::newRow("link") << 0 << "Link Properties" << "page_7" << "tab_2" << false << true
                          << QStringList { "groupBox_2" };
    QTest::newRow("text field") << 1 << "TextField Properties" << "page_4" << "tab" << true << true
                                << QStringList { "comboColorLink" };
    QTest::newRow("push button") << 2 << "PushButton Properties" << "page" << "tab" << true << true
                                 << QStringList { "comboColorLink" };
    // The check box is the one kind here whose Required box is disabled.
    QTest::newRow("check box") << 3 << "CheckBox Properties" << "page_5" << "tab" << true << false
                               << QStringList { "comboBox_Check_style" };
    QTest::newRow("radio button") << 4 << "RadioButton Properties" << "page_6" << "tab" << true << true
                                  << QStringList { "checkBox_Radio_Def", "comboBox_Radio_style" };
    // Combo box and list box share page_2, and each hides the check box that is meant for the
    // other.
    QTest::newRow("combo box") << 5 << "ComboBox Properties" << "page_2" << "tab" << true << true
                               << QStringList { "checkBox_listbox_mselect" };
    QTest::newRow("list box") << 6 << "ListBox Properties" << "page_2" << "tab" << true << true
                              << QStringList { "checkBox_ComBox_text" };
    QTest::newRow("signature") << 7 << "Signature Properties" << "page_8" << "tab" << true << true
                               << QStringList();
    // A number outside the known kinds gets the plain title and page_8, and its tabs work as for a
    // field.
    QTest::newRow("kind 9") << 9 << "Properties" << "page_8" << "tab" << true << true << QStringList();
    QTest::newRow("kind -1") << -1 << "Properties" << "page_8" << "tab" << true << true << QStringList();
}

void tst_FormDialogProp::bindingPerKind()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, page);
    QFETCH(QString, currentTab);
    QFETCH(bool, generalEnabled);
    QFETCH(bool, requiredEnabled);
    QFETCH(QStringList, hidden);

    FieldProperties record = field(kind);
    // "X" stands before "A" on purpose of order: Mouse Exit comes after Mouse Up in the trigger
    // box, so a tree sorted by that box would fail the checks at the end.
    record.actions = { action("X", "URI", 0), action("A", "GoTo", 1) };
    FormDialogDriver driver(&record);
    QCOMPARE(driver.dialog().windowTitle(), title);
    QCOMPARE(driver.widget<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), page);
    QTabWidget* tabs = driver.tabs();
    QCOMPARE(tabs->currentWidget()->objectName(), currentTab);
    QCOMPARE(tabs->isTabEnabled(0), generalEnabled);
    QCOMPARE(tabs->isTabEnabled(1), generalEnabled);
    QVERIFY(tabs->isTabEnabled(2));
    QVERIFY(tabs->isTabEnabled(3));
    // isEnabledTo() stops at the tab, so a disabled General tab, as links have, does not count
    // against the check box.
    QCOMPARE(driver.widget("ch_required")->isEnabledTo(driver.widget("tab")), requiredEnabled);
    for (const QString& name : hidden)
        QVERIFY2(driver.widget(qPrintable(name))->isHidden(), qPrintable(name));
    // The link colour chooser is the one widget of the link page that shows for links only.
    QCOMPARE(driver.widget("comboColorLink")->isHidden(), kind != FieldProperties::KindLink);

    auto* tree = driver.widget<QTreeWidget>("treeWidget_action");
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Triggers are the top level and actions their children, in the order of the record: "X" reads
    // "Mouse Exit", and the GoTo under "A" reads "Goto a Page View".
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("Mouse Exit"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QString("Goto a Page View"));
}

// Many rows hold values that the widgets cannot show. Filling the widgets may set off their change
// signals, and a slot that stored the displayed value then would alter the record.
void tst_FormDialogProp::openAndCloseLeavesTheRecord_data()
{
    QTest::addColumn<FieldProperties>("record");
    QTest::addColumn<FieldProperties>("expected");

    // For these rows the record expected after closing is the record itself. One row further down
    // needs a different one and is added without this helper.
    auto add = [](const char* name, const FieldProperties& p) { QTest::newRow(name) << p << p; };

    FieldProperties p = field(FieldProperties::KindTextField);
    p.fieldFlags = 0x1000;
    p.maxLength = 10;
    p.value = "default";
    p.tooltip = "Your name";
    add("text field, multiline, limit 10", p);

    p = field(FieldProperties::KindTextField);
    // A text box hands back "\n" for these line breaks, so the stored value must not be replaced
    // by the displayed one.
    p.value = "one\rtwo\r\nthree";
    p.fieldFlags = 0x2000;
    add("text field value with CR", p);

    p = field(FieldProperties::KindTextField);
    p.maxLength = 150;
    // The alignment box has three entries, numbered 0 to 2, so 3 matches none of them and must
    // still be kept.
    p.quadding = 3;
    p.fieldFlags = 0xC00000;
    add("text field maximum length 150, quadding 3", p);

    p = field(FieldProperties::KindTextField);
    p.fieldFlags = 0x1C00000;
    p.maxLength = 5;
    add("comb of 5", p);

    p = field(FieldProperties::KindTextField);
    p.fieldFlags = 0x1C00000 | 0x100000 | 0x4;
    p.maxLength = 8;
    p.readOnly = true;
    add("read-only comb with FileSelect and NoExport", p);

    p = field(FieldProperties::KindTextField);
    p.fieldFlags = 0x3C03000;
    // Neither a negative length nor a negative alignment can be shown by its widget, and both must
    // come back as they were.
    p.maxLength = -4;
    p.quadding = -1;
    add("text field with every bit, negative length", p);

    // The one case where opening the dialog changes the record: a comb needs a length, so 0 is
    // replaced by the length of the value, and "abcd" gives 4.
    p = field(FieldProperties::KindTextField);
    p.fieldFlags = 0x1C00000;
    p.maxLength = 0;
    p.value = "abcd";
    FieldProperties filled = p;
    filled.maxLength = 4;
    QTest::newRow("comb without length takes the value's") << p << filled;

    p = field(FieldProperties::KindPushButton);
    p.caption = "Send";
    p.downCaption = "Sending";
    p.rolloverCaption = "Send it";
    p.highlightMode = 2;
    // "Thick" stores 3, the largest width the box offers, so 4 has no entry and must not be pulled
    // down.
    p.borderWidth = 4;
    p.borderStyle = "X";
    add("push button, outline, border width 4", p);

    p = field(FieldProperties::KindPushButton);
    // The behavior box ends at entry 3, and 45 is no multiple of 90, so neither number has an
    // entry to stand for it.
    p.highlightMode = 7;
    p.borderWidth = 0;
    p.rotation = 45;
    add("push button, highlight 7, rotation 45", p);

    p = field(FieldProperties::KindCheckBox);
    p.caption = "8";
    p.checked = true;
    p.required = true;
    p.rotation = 270;
    p.borderStyle = "I";
    p.borderWidth = 3;
    add("check box, cross, checked, required", p);

    p = field(FieldProperties::KindRadioButton);
    p.caption = "l";
    p.checked = true;
    p.visible = false;
    p.print = false;
    p.locked = true;
    add("radio button, hidden and locked", p);

    p = field(FieldProperties::KindComboBox);
    p.optionTexts = { "One", "Two", "Three" };
    // Three texts against two export values: the lists must keep their unequal lengths, although
    // the selected entry, "Three", has no export value.
    p.exportValues = { "1", "2" };
    p.selectedIndex = 2;
    p.value = "Three";
    p.exportValue = "";
    p.fieldFlags = 0x20000 | 0x40000 | 0x4000000;
    add("combo box, export list shorter", p);

    p = field(FieldProperties::KindListBox);
    p.optionTexts = { "a", "b" };
    p.exportValues = { "x", "y" };
    // -1 means that no entry is selected, which must not become entry 0.
    p.selectedIndex = -1;
    p.fieldFlags = 0x80000 | 0x200000 | 0x4000000;
    add("list box, sort, multiple selection, commit", p);

    p = field(FieldProperties::KindListBox);
    p.optionTexts = { "a", "b" };
    p.exportValues = { "x", "y", "z" };
    // Two options give the indexes 0 and 1, so 5 points at nothing. The export list is also longer
    // than the option list here.
    p.selectedIndex = 5;
    p.fieldFlags = 0x20000;
    add("list box, selected index outside, combo bit", p);

    p = field(FieldProperties::KindLink);
    p.linkBorderWidth = 20;
    p.highlightMode = 3;
    p.borderStyle = "U";
    // This colour is not a standard one, so the chooser has no ready entry for it.
    p.borderColor = QColor(1, 2, 3);
    p.fillColor = QColor(0, 0, 0, 0);
    p.actions = { action("A", "URI", 0), action("Q", "GoTo", 1) };
    add("link, border 20, insert, custom colour", p);

    p = field(FieldProperties::KindLink);
    // Neither -3 nor -1 fits an entry, and "Beveled" is missing from the line styles of links.
    p.linkBorderWidth = -3;
    p.highlightMode = -1;
    p.borderStyle = "B";
    add("link, odd border, beveled", p);

    p = field(FieldProperties::KindSignature);
    // The alpha of 40 must survive, and the invalid colour for no fill must not turn into black or
    // transparent.
    p.borderColor = QColor(10, 20, 30, 40);
    p.fillColor = QColor();
    add("signature, translucent border, no fill", p);

    add("kind 9", field(9));
    // Built without defaultFieldProperties(), so the dialog also has to cope with a record nobody
    // has filled.
    p = FieldProperties();
    p.fieldKind = -1;
    add("kind -1, member defaults", p);
}

void tst_FormDialogProp::openAndCloseLeavesTheRecord()
{
    QFETCH(FieldProperties, record);
    QFETCH(FieldProperties, expected);

    {
        // The driver lives in an inner block, so its destructor has run before the comparison and
        // a late write would be noticed.
        FormDialogDriver driver(&record);
        // Looking at every tab is no edit either.
        QTabWidget* tabs = driver.tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            // A user cannot reach a disabled tab, so it is left out; for links these are General
            // and Appearance.
            if (tabs->isTabEnabled(i))
                tabs->setCurrentIndex(i);
        }
        driver.close();
        QVERIFY(!driver.dialog().isVisible());
    }
    QCOMPARE(record, expected);
}

// As the dialog has no OK step, change describes what the record must look like right after the
// edit. Members it leaves alone must keep their values.
void tst_FormDialogProp::editsWriteAtOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<DriverStep>("edit");
    QTest::addColumn<RecordChange>("change");

    // Typing adds to the text that is there: "Field1" becomes "Field1x".
    QTest::newRow("name typed") << 1 << DriverStep([](FormDialogDriver& d) { d.type("lineEdit_name", "x"); })
                                << RecordChange([](FieldProperties& p) { p.name = "Field1x"; });
    // Types nothing itself; the six key presses match the six letters of "Field1", so a longer
    // name in field() would need more of them.
    QTest::newRow("empty name") << 1 << DriverStep([](FormDialogDriver& d) {
        d.type("lineEdit_name", QString());
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(d.widget("lineEdit_name"), Qt::Key_Backspace);
    }) << RecordChange([](FieldProperties& p) { p.name.clear(); });
    QTest::newRow("tooltip typed") << 2 << DriverStep([](FormDialogDriver& d) { d.type("lineEdit_tooltip", "Tip"); })
                                   << RecordChange([](FieldProperties& p) { p.tooltip = "Tip"; });
    QTest::newRow("180 degrees") << 3 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_orientation", 2); })
                                 << RecordChange([](FieldProperties& p) { p.rotation = 180; });
    QTest::newRow("270 degrees") << 5 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_orientation", 3); })
                                 << RecordChange([](FieldProperties& p) { p.rotation = 270; });
    QTest::newRow("not visible") << 1 << DriverStep([](FormDialogDriver& d) { d.click("ch_visible"); })
                                 << RecordChange([](FieldProperties& p) { p.visible = false; });
    QTest::newRow("not printed") << 6 << DriverStep([](FormDialogDriver& d) { d.click("ch_print"); })
                                 << RecordChange([](FieldProperties& p) { p.print = false; });
    QTest::newRow("read only") << 4 << DriverStep([](FormDialogDriver& d) { d.click("ch_readonly"); })
                               << RecordChange([](FieldProperties& p) { p.readOnly = true; });
    QTest::newRow("required") << 1 << DriverStep([](FormDialogDriver& d) { d.click("ch_required"); })
                              << RecordChange([](FieldProperties& p) { p.required = true; });
    // The second click takes the first one back, so the record ends as it began.
    QTest::newRow("locked twice") << 2 << DriverStep([](FormDialogDriver& d) {
        d.click("checkBox_locked");
        d.click("checkBox_locked");
    }) << RecordChange([](FieldProperties&) {});
    QTest::newRow("link locked") << 0 << DriverStep([](FormDialogDriver& d) { d.click("checkBox_locked"); })
                                 << RecordChange([](FieldProperties& p) { p.locked = true; });
    // choose() takes an entry by text or by number. The record gets a letter for the line style,
    // "I" for Inset and "D" for Dashed.
    QTest::newRow("inset") << 1 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_linestyle", "Inset"); })
                           << RecordChange([](FieldProperties& p) { p.borderStyle = "I"; });
    QTest::newRow("dashed") << 7 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_linestyle", "Dashed"); })
                            << RecordChange([](FieldProperties& p) { p.borderStyle = "D"; });
    // The third entry stores the width 3, not its index 2.
    QTest::newRow("thick") << 5 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_thickness", "Thick"); })
                           << RecordChange([](FieldProperties& p) { p.borderWidth = 3; });
    // Transparent is stored as a valid colour with alpha 0, not as an invalid one.
    QTest::newRow("transparent fill") << 1 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboColorFill", "Transparent");
    }) << RecordChange([](FieldProperties& p) { p.fillColor = QColor(0, 0, 0, 0); });
    QTest::newRow("blue border") << 3 << DriverStep([](FormDialogDriver& d) { d.choose("comboColorBorder", "Blue"); })
                                 << RecordChange([](FieldProperties& p) { p.borderColor = Qt::blue; });
    // A link has its own chooser, but the colour goes to borderColor, the member that the border
    // chooser sets for other kinds.
    QTest::newRow("link colour") << 0 << DriverStep([](FormDialogDriver& d) { d.choose("comboColorLink", "Dark green"); })
                                 << RecordChange([](FieldProperties& p) { p.borderColor = Qt::darkGreen; });
}

void tst_FormDialogProp::editsWriteAtOnce()
{
    QFETCH(int, kind);
    QFETCH(DriverStep, edit);
    QFETCH(RecordChange, change);

    // Each row starts from a new record of its kind, so no edit carries over to the next row.
    verifyStep(field(kind), edit, change);
}

void tst_FormDialogProp::colourPassedOverInTheOpenListIsNotTaken()
{
    FieldProperties record = field(FieldProperties::KindTextField);
    const FieldProperties before = record;
    FormDialogDriver driver(&record);
    auto* chooser = driver.widget<ColorComboBox>("comboColorFill");
    driver.showTabOf(chooser);
    // Counting the signal proves that the entry was really passed over; without it the unchanged
    // record would say little.
    QSignalSpy highlighted(chooser, &ColorComboBox::highlighted);
    // Moves the mark in the open list without choosing, as the mouse or the arrow keys do before
    // the entry is confirmed.
    chooser->view()->setCurrentIndex(chooser->model()->index(6, 0));
    QCOMPARE(highlighted.count(), 1);
    QCOMPARE(record, before);
    // Yellow is the fill that the chooser shows for the default record, so the box has not moved
    // to row 6 either.
    QCOMPARE(chooser->currentColor(), QColor(Qt::yellow));
}

// An invalid QColor() as the answer stands for a cancelled prompt. Stored is what the record holds
// at the end, shown the text left in the box.
void tst_FormDialogProp::colourFromMore_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QColor>("stored");
    QTest::addColumn<QString>("shown");

    const QColor picked(10, 20, 30);
    const QColor transparent(0, 0, 0, 0);
    QTest::newRow("fill, accepted") << "comboColorFill" << picked << picked << "User color 1";
    QTest::newRow("fill, cancelled") << "comboColorFill" << QColor() << transparent << "Transparent";
    QTest::newRow("border, accepted") << "comboColorBorder" << picked << picked << "User color 1";
    QTest::newRow("border, cancelled") << "comboColorBorder" << QColor() << transparent << "Transparent";
}

// The arrow keys pass over "Transparent" on their way to "More...", which the record takes;
// what "More..." brings comes after it, a cancelled prompt nothing.
void tst_FormDialogProp::colourFromMore()
{
    QFETCH(QString, chooser);
    QFETCH(QColor, answer);
    QFETCH(QColor, stored);
    QFETCH(QString, shown);

    ScriptedPrompter prompter;
    // The answer must be waiting before the key press below, since that press opens the prompt.
    prompter.colors.enqueue(answer);
    FieldProperties record = field(FieldProperties::KindPushButton);
    FieldProperties expected = record;
    (chooser == "comboColorFill" ? expected.fillColor : expected.borderColor) = stored;
    FormDialogDriver driver(&record);
    auto* box = driver.widget<ColorComboBox>(qPrintable(chooser));
    // "Transparent" stands directly above "More...", so one key press down reaches it. By then the
    // record already holds the transparent colour, which a cancelled prompt leaves in place.
    driver.choose(qPrintable(chooser), "Transparent");
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(prompter.colorQuestions.size(), 1);
    // The prompt starts with white, although the box stood on "Transparent" before.
    QCOMPARE(prompter.colorQuestions.at(0).initial, QColor(Qt::white));
    // An accepted colour gets an entry of its own, "User color 1"; after a cancel the box is back
    // on "Transparent" and does not stay on "More...".
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(record, expected);
}

void tst_FormDialogProp::fixedSizePerTabAndKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QSize>("size");

    // Outside Options the size does not depend on the kind, so three known kinds and one unknown
    // stand for the rest. Links are left out because General and Appearance are disabled for them;
    // their Actions row follows at the end.
    for (int kind : { 1, 3, 5, 9 }) {
        const QByteArray k = QByteArray::number(kind);
        QTest::newRow("General, kind " + k) << kind << 0 << QSize(455, 380);
        QTest::newRow("Appearance, kind " + k) << kind << 1 << QSize(455, 300);
        QTest::newRow("Actions, kind " + k) << kind << 3 << QSize(455, 495);
    }
    QTest::newRow("Options, text field") << 1 << 2 << QSize(570, 460);
    QTest::newRow("Options, push button") << 2 << 2 << QSize(455, 450);
    QTest::newRow("Options, check box") << 3 << 2 << QSize(450, 250);
    QTest::newRow("Options, radio button") << 4 << 2 << QSize(450, 250);
    QTest::newRow("Options, combo box") << 5 << 2 << QSize(500, 460);
    QTest::newRow("Options, list box") << 6 << 2 << QSize(500, 460);
    // Signature and kind 9 get the same size as a push button.
    QTest::newRow("Options, signature") << 7 << 2 << QSize(455, 450);
    QTest::newRow("Options, kind 9") << 9 << 2 << QSize(455, 450);
    QTest::newRow("Options, link") << 0 << 2 << QSize(355, 375);
    QTest::newRow("Actions, link") << 0 << 3 << QSize(455, 495);
}

void tst_FormDialogProp::fixedSizePerTabAndKind()
{
    QFETCH(int, kind);
    QFETCH(int, tab);
    QFETCH(QSize, size);

    FieldProperties record = field(kind);
    FormDialogDriver driver(&record);
    QTabWidget* tabs = driver.tabs();
    if (kind == FieldProperties::KindLink) {
        // A link stands on "Options" from the start, and at its fixed size.
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(driver.dialog().size(), QSize(355, 375));
        QCOMPARE(driver.dialog().minimumSize(), QSize(355, 375));
        QCOMPARE(driver.dialog().maximumSize(), QSize(355, 375));
    } else {
        QCOMPARE(driver.dialog().size(), QSize(455, 380));
        // Fields open at the size of the General tab, but the size is not fixed until the tab
        // changes.
        QVERIFY(driver.dialog().maximumSize() != QSize(455, 380));
    }
    // Another tab first, so that every row changes tab.
    tabs->setCurrentIndex(tab == 3 ? 2 : 3);
    // A tab widget reports a change only when the index really changes. A link already stands on
    // Options, so going there directly would test nothing; the step over Actions makes it a real
    // change.
    tabs->setCurrentIndex(tab);
    QCOMPARE(driver.dialog().size(), size);
    QCOMPARE(driver.dialog().minimumSize(), size);
    QCOMPARE(driver.dialog().maximumSize(), size);

    // What the user sees at that size, for a look by eye.
    const QPixmap shot = driver.dialog().grab();
    // Holds at a device pixel ratio of 1, as grab() returns device pixels.
    QCOMPARE(shot.size(), size);
    QDir().mkpath(TEST_BUILD_DIR "/screenshots");
    // Kind and tab name together differ for each row, so no picture replaces another: Appearance
    // for kind 3 gives "FormDialogProp-kind3-tab_4.png".
    const QString name = QString("FormDialogProp-kind%1-%2.png").arg(kind).arg(tabs->currentWidget()->objectName());
    QVERIFY(shot.save(TEST_BUILD_DIR "/screenshots/" + name));
}

// The three ways of closing must have the same outcome, as there is no accept or cancel to tell
// apart.
void tst_FormDialogProp::closingEndsTheRun_data()
{
    QTest::addColumn<DriverStep>("closeIt");

    QTest::newRow("Close") << DriverStep([](FormDialogDriver& d) { d.close(); });
    QTest::newRow("Escape") << DriverStep([](FormDialogDriver& d) { QTest::keyClick(&d.dialog(), Qt::Key_Escape); });
    QTest::newRow("close box") << DriverStep([](FormDialogDriver& d) { d.dialog().close(); });
}

void tst_FormDialogProp::closingEndsTheRun()
{
    QFETCH(DriverStep, closeIt);

    FieldProperties record = field(FieldProperties::KindTextField);
    FormDialogDriver driver(&record);
    driver.type("lineEdit_name", "A");
    // Set up after the typing and before the closing, so the count covers the end of the run
    // alone. One signal means that the dialog did not finish twice.
    QSignalSpy finished(&driver.dialog(), &QDialog::finished);
    closeIt(driver);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!driver.dialog().isVisible());
    // Closing undoes nothing.
    QCOMPARE(record.name, QString("Field1A"));
}

// Supplies main() with a QApplication; the moc output for the class in this .cpp file is included
// after it.
QTEST_MAIN(tst_FormDialogProp)
#include "tst_FormDialogProp.moc"
