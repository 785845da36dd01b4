// FormDialogProp's push-button, check-box, radio-button and link pages.

#include "ColorComboBox.h"
#include "FormDialogDriver.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace {

// Tests set just the fields they look at; the rest, such as the fill colour checked as Yellow
// below, keep the values of defaultFieldProperties().
FieldProperties field(int kind)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = "Field1";
    return p;
}

} // namespace

class tst_FormDialogPropOptions : public QObject
{
    Q_OBJECT

private slots:
    void pushButtonCaptionsShowForPushOnly_data();
    void pushButtonCaptionsShowForPushOnly();
    void editsWriteAtOnce_data();
    void editsWriteAtOnce();
    void pagesShowTheRecord_data();
    void pagesShowTheRecord();
    void linkBorderStopsAt12();
};

// The rows walk once round the four entries, 0 to 1 to 2 to 3 and back to 0, so each entry is
// tried both as the opening state and as a choice.
void tst_FormDialogPropOptions::pushButtonCaptionsShowForPushOnly_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("chosen");

    QTest::newRow("None, then Push") << 0 << 1;
    QTest::newRow("Push, then Outline") << 1 << 2;
    QTest::newRow("Outline, then Invert") << 2 << 3;
    QTest::newRow("Invert, then None") << 3 << 0;
}

void tst_FormDialogPropOptions::pushButtonCaptionsShowForPushOnly()
{
    QFETCH(int, highlight);
    QFETCH(int, chosen);

    FieldProperties record = field(FieldProperties::KindPushButton);
    record.highlightMode = highlight;
    record.caption = "Up";
    record.downCaption = "Down";
    record.rolloverCaption = "Over";
    FormDialogDriver driver(&record);
    // These four widgets show and hide as one group, tied to entry 1, Push.
    const char* captions[] = { "label_13", "lineEdit_label_down", "label_16", "lineEdit_label_roll" };
    QCOMPARE(driver.widget<QComboBox>("comboBox_button_behavior")->currentIndex(), highlight);
    // isHidden() reports the widget's own hidden state; isVisible() would also be false for a
    // widget whose page or window is not showing. With highlight 2 the right side is 2 != 1, so
    // hidden is expected; with 1 it is not. The name is the message on failure.
    for (const char* name : captions)
        QVERIFY2(driver.widget(name)->isHidden() == (highlight != 1), name);
    // The text is loaded even in rows where the box opens hidden.
    QCOMPARE(driver.widget<QLineEdit>("lineEdit_label_down")->text(), QString("Down"));

    driver.choose("comboBox_button_behavior", chosen);
    QCOMPARE(record.highlightMode, chosen);
    for (const char* name : captions)
        QVERIFY2(driver.widget(name)->isHidden() == (chosen != 1), name);
    // Hiding the captions keeps their texts.
    QCOMPARE(record.downCaption, QString("Down"));
    QCOMPARE(record.rolloverCaption, QString("Over"));
}

void tst_FormDialogPropOptions::editsWriteAtOnce_data()
{
    // A bare fieldKind value: 2 in the push-button rows, 3 in the check-box row and 0 in the link
    // rows.
    QTest::addColumn<int>("kind");
    QTest::addColumn<DriverStep>("edit");
    // The edit acts on the dialog, and the change writes the expected result straight into a
    // record, so it has to include the side effects of the edit.
    QTest::addColumn<RecordChange>("change");

    QTest::newRow("up caption") << 2 << DriverStep([](FormDialogDriver& d) { d.type("lineEdit_label", "OK"); })
                                << RecordChange([](FieldProperties& p) { p.caption = "OK"; });
    // The record starts on Outline, where this caption is hidden, so the edit has to choose Push
    // first. That choice is written too, which is why the change also sets highlightMode to 1.
    QTest::newRow("down caption") << 2 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboBox_button_behavior", "Push");
        d.type("lineEdit_label_down", "Pressed");
    }) << RecordChange([](FieldProperties& p) {
        p.highlightMode = 1;
        p.downCaption = "Pressed";
    });
    QTest::newRow("rollover caption") << 2 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboBox_button_behavior", "Push");
        d.type("lineEdit_label_roll", "Over");
    }) << RecordChange([](FieldProperties& p) {
        p.highlightMode = 1;
        p.rolloverCaption = "Over";
    });
    QTest::newRow("checked by default") << 3 << DriverStep([](FormDialogDriver& d) { d.click("checkBox_Check_Def"); })
                                        << RecordChange([](FieldProperties& p) { p.checked = true; });
    // Two steps up end at 2, so the row counts on a default link width of 0.
    QTest::newRow("link thickness") << 0 << DriverStep([](FormDialogDriver& d) {
        auto* spin = d.widget<QSpinBox>("spinBox_link");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
    }) << RecordChange([](FieldProperties& p) { p.linkBorderWidth = 2; });
    // The record keeps a letter for the line style, "D" for Dashed and "U" for Underline, not the
    // index of the entry.
    QTest::newRow("link dashed") << 0 << DriverStep([](FormDialogDriver& d) { d.choose("comboBox_link_linestyle", "Dashed"); })
                                 << RecordChange([](FieldProperties& p) { p.borderStyle = "D"; });
    QTest::newRow("link underline") << 0 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboBox_link_linestyle", "Underline");
    }) << RecordChange([](FieldProperties& p) { p.borderStyle = "U"; });
    QTest::newRow("link highlight none") << 0 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboBox_link_highlight", "None");
    }) << RecordChange([](FieldProperties& p) { p.highlightMode = 0; });
    // Entry 3 reads "Insert" on the link page, while the push-button rows call the same value
    // "Invert".
    QTest::newRow("link highlight insert") << 0 << DriverStep([](FormDialogDriver& d) {
        d.choose("comboBox_link_highlight", "Insert");
    }) << RecordChange([](FieldProperties& p) { p.highlightMode = 3; });
}

void tst_FormDialogPropOptions::editsWriteAtOnce()
{
    QFETCH(int, kind);
    QFETCH(DriverStep, edit);
    QFETCH(RecordChange, change);

    // "Outline" on both pages, so that every other entry is a change.
    FieldProperties record = field(kind);
    record.highlightMode = 2;
    verifyStep(record, edit, change);
}

void tst_FormDialogPropOptions::pagesShowTheRecord_data()
{
    QTest::addColumn<FieldProperties>("record");
    QTest::addColumn<QString>("name");
    // One column serves several widget types: text for combo boxes and line edits, a number for
    // the spin box, true or false for check boxes.
    QTest::addColumn<QVariant>("shown");

    FieldProperties link = field(FieldProperties::KindLink);
    link.highlightMode = 3;
    link.borderStyle = "U";
    link.linkBorderWidth = 7;
    link.borderColor = Qt::darkCyan;
    QTest::newRow("link highlight") << link << "comboBox_link_highlight" << QVariant("Insert");
    QTest::newRow("link line style") << link << "comboBox_link_linestyle" << QVariant("Underline");
    QTest::newRow("link thickness") << link << "spinBox_link" << QVariant(7);
    QTest::newRow("link colour") << link << "comboColorLink" << QVariant("Dark cyan");

    FieldProperties check = field(FieldProperties::KindCheckBox);
    check.checked = true;
    // The caption holds the symbol that picks the style: "u" shows as Diamond. Both style boxes
    // follow it, though the record is a check box.
    check.caption = "u";
    QTest::newRow("check box default") << check << "checkBox_Check_Def" << QVariant(true);
    QTest::newRow("check box style") << check << "comboBox_Check_style" << QVariant("Diamond");
    QTest::newRow("radio style follows too") << check << "comboBox_Radio_style" << QVariant("Diamond");

    FieldProperties radio = field(FieldProperties::KindRadioButton);
    radio.checked = true;
    // No style matches "?", so the box is expected to stay on Circle instead of going blank.
    radio.caption = "?";
    QTest::newRow("radio default in the hidden box") << radio << "checkBox_Radio_Def" << QVariant(true);
    QTest::newRow("unknown symbol keeps the form's style") << radio << "comboBox_Radio_style" << QVariant("Circle");

    FieldProperties push = field(FieldProperties::KindPushButton);
    push.caption = "Go";
    // Not one of the listed colours, so it shows in hex with two digits a channel: 1, 2, 3 becomes
    // #010203.
    push.borderColor = QColor(1, 2, 3);
    QTest::newRow("push caption") << push << "lineEdit_label" << QVariant("Go");
    QTest::newRow("unlisted colour shown by its value") << push << "comboColorBorder" << QVariant("#010203");
    QTest::newRow("fill colour") << push << "comboColorFill" << QVariant("Yellow");
}

void tst_FormDialogPropOptions::pagesShowTheRecord()
{
    QFETCH(FieldProperties, record);
    QFETCH(QString, name);
    QFETCH(QVariant, shown);

    FormDialogDriver driver(&record);
    // The casts below pick the property to compare, and a widget of another type fails the row
    // instead of passing unchecked.
    QWidget* w = driver.widget(qPrintable(name));
    if (auto* box = qobject_cast<QComboBox*>(w))
        QCOMPARE(box->currentText(), shown.toString());
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        QCOMPARE(spin->value(), shown.toInt());
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        QCOMPARE(check->isChecked(), shown.toBool());
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        QCOMPARE(edit->text(), shown.toString());
    else
        QFAIL("unexpected widget");
}

void tst_FormDialogPropOptions::linkBorderStopsAt12()
{
    FieldProperties record = field(FieldProperties::KindLink);
    // One below the limit: the first Up moves to 12, and the next two must leave both the box and
    // the record there.
    record.linkBorderWidth = 11;
    FormDialogDriver driver(&record);
    auto* spin = driver.widget<QSpinBox>("spinBox_link");
    spin->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 12);
    QCOMPARE(record.linkBorderWidth, 12);
}

QTEST_MAIN(tst_FormDialogPropOptions)
#include "tst_FormDialogPropOptions.moc"
