// FormDialogProp's choice page: the flags of combo and list boxes and the option list with
// its two parallel lists, current item and selected index.

#include "FormDialogDriver.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

// Builds the record a test opens the page on. The value and export value are filled from the
// selected row so that the record starts consistent. With an index of -1 or one past the end of
// texts, both keep what defaultFieldProperties() gave them, while selectedIndex is stored as
// passed. The two lists may differ in length on purpose.
FieldProperties choiceField(int kind, const QStringList& texts, const QStringList& exports, int selected)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = "Choice1";
    p.optionTexts.assign(texts.begin(), texts.end());
    p.exportValues.assign(exports.begin(), exports.end());
    p.selectedIndex = selected;
    if (selected >= 0 && selected < texts.size()) {
        p.value = texts.at(selected);
        // A selected row without an export entry starts with an empty export value: texts A, B, C
        // with exports a and index 2 give "C" and "".
        p.exportValue = selected < exports.size() ? exports.at(selected) : QString();
    }
    return p;
}

// Converts to QStringList so that QCOMPARE can compare the record's lists with the table columns.
QStringList toList(const CheckedVector<QString>& v)
{
    return QStringList(v.begin(), v.end());
}

QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Steps of a user on the page: "click N" (row N), "item TEXT" and "export TEXT" (typed at
// the end of the edit), "clear item", "clear export", "add", "delete", "up", "down".
void perform(FormDialogDriver& driver, const QString& step)
{
    // Only the first space separates verb and argument, so the argument may itself contain spaces.
    const QString verb = step.section(' ', 0, 0);
    const QString rest = step.section(' ', 1);
    if (verb == "click") {
        driver.clickRow(rest.toInt());
    } else if (verb == "item" || verb == "export") {
        // Typing appends to what the edit already holds: "item X" on a row showing B gives "BX".
        // Rows that need a fresh text put a clear step first.
        driver.type(verb == "item" ? "lineEdit_listbox" : "lineEdit_listbox_export", rest);
    } else if (verb == "clear") {
        auto* edit = driver.widget<QLineEdit>(rest == "item" ? "lineEdit_listbox" : "lineEdit_listbox_export");
        // The text is removed with a key press because QLineEdit emits textEdited only for user
        // edits, not for setText().
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    } else if (verb == "add") {
        driver.click("pushButton_ListBox_AddItem");
    } else if (verb == "delete") {
        driver.click("pushButton_ListBox_DeleteItem");
    } else if (verb == "up") {
        driver.click("pushButton_ListBox_UpItem");
    } else if (verb == "down") {
        driver.click("pushButton_ListBox_DownItem");
    } else {
        // Aborts the run, so a misspelt step in a table cannot pass as a step that does nothing.
        qFatal("unknown step %s", qPrintable(step));
    }
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The test then runs once per row, with its own record and driver.
class tst_FormDialogPropChoice : public QObject
{
    Q_OBJECT

private slots:
    void flags_data();
    void flags();
    void boxesOpenFromTheFlags_data();
    void boxesOpenFromTheFlags();
    void optionList_data();
    void optionList();
};

void tst_FormDialogPropChoice::flags_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("expected");

    // Sort adds 0x80000 to the 0x20000 already there, giving 0xA0000.
    QTest::newRow("combo, sort") << 5 << 0x20000 << QStringList { "checkBox_listbox_sort" } << 0xA0000;
    // One click on a list box also sets 0x400000, which no checkbox here shows: 0x80000 | 0x400000
    // is 0x480000.
    QTest::newRow("list, sort") << 6 << 0 << QStringList { "checkBox_listbox_sort" } << 0x480000;
    // Starting from 0, the result also contains 0x20000, so a click on a combo box sets that bit
    // along with the two chosen ones, 0x40000 and 0x4000000.
    QTest::newRow("combo, custom text and commit")
        << 5 << 0 << QStringList { "checkBox_ComBox_text", "checkBox_listbox_commit" } << 0x4060000;
    QTest::newRow("list, multiple selection") << 6 << 0x400000 << QStringList { "checkBox_listbox_mselect" }
                                              << 0x600000;
    QTest::newRow("list, sort off again") << 6 << 0x480000 << QStringList { "checkBox_listbox_sort" } << 0x400000;
    // The click rewrites the page's own bits for a combo box: 0x400000 is dropped, 0x40000 stays
    // because its box opened checked, and 0x4000000 is added.
    QTest::newRow("combo, Edit and DoNotSpellCheck are the page's")
        << 5 << 0x460000 << QStringList { "checkBox_listbox_commit" } << 0x4060000;
    // Bits the page does not own must survive a click. 0x4, 0x1000 and 0x8000000 come back
    // unchanged beside the two bits the click sets.
    QTest::newRow("foreign bits kept")
        << 6 << (0x4 | 0x1000 | 0x8000000) << QStringList { "checkBox_listbox_commit" }
        << (0x4 | 0x1000 | 0x8000000 | 0x400000 | 0x4000000);
}

void tst_FormDialogPropChoice::flags()
{
    QFETCH(int, kind);
    QFETCH(int, flags);
    QFETCH(QStringList, clicks);
    QFETCH(int, expected);

    FieldProperties record = choiceField(kind, { "a" }, { "a" }, 0);
    record.fieldFlags = flags;
    // The driver holds a pointer to the record, so the record is declared first and outlives it.
    FormDialogDriver driver(&record);
    for (const QString& box : clicks)
        driver.click(qPrintable(box));
    // Compared as hexadecimal strings, so a failure prints the masks in the notation of the table.
    QCOMPARE(QString::number(record.fieldFlags, 16), QString::number(expected, 16));
}

void tst_FormDialogPropChoice::boxesOpenFromTheFlags_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("checked");

    // The four bits behind the checkboxes: sort, custom text, multiple selection and commit. Each
    // kind ignores one of them: a list box leaves custom text unchecked, a combo box multiple
    // selection.
    const int all = 0x80000 | 0x40000 | 0x200000 | 0x4000000;
    QTest::newRow("list box, every bit")
        << 6 << all << QStringList { "checkBox_listbox_sort", "checkBox_listbox_mselect", "checkBox_listbox_commit" };
    QTest::newRow("combo box, every bit")
        << 5 << all << QStringList { "checkBox_listbox_sort", "checkBox_ComBox_text", "checkBox_listbox_commit" };
    QTest::newRow("combo box, nothing") << 5 << 0x20000 << QStringList();
}

void tst_FormDialogPropChoice::boxesOpenFromTheFlags()
{
    QFETCH(int, kind);
    QFETCH(int, flags);
    QFETCH(QStringList, checked);

    FieldProperties record = choiceField(kind, { "a" }, { "a" }, 0);
    record.fieldFlags = flags;
    FormDialogDriver driver(&record);
    QStringList checkedNow;
    // The names are visited in this fixed order, so the expected lists in the table must follow it
    // too.
    for (const char* name : { "checkBox_listbox_sort", "checkBox_ComBox_text", "checkBox_listbox_mselect",
                              "checkBox_listbox_commit" }) {
        if (driver.widget<QCheckBox>(name)->isChecked())
            checkedNow << name;
    }
    QCOMPARE(checkedNow, checked);
    // Opening alone must not write flags, even where a click would add or drop bits, as it would
    // for 0x400000.
    QCOMPARE(record.fieldFlags, flags);
}

void tst_FormDialogPropChoice::optionList_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("exports");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expectedTexts");
    QTest::addColumn<QStringList>("expectedExports");
    QTest::addColumn<int>("expectedSelected");
    // value, export value, then the texts of "Item" and "Export Value"
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<int>("currentRow");

    const QStringList abc = { "A", "B", "C" };
    const QStringList abcExports = { "a", "b", "c" };

    QTest::newRow("click takes the item")
        << abc << abcExports << 0 << QStringList { "click 2" } << abc << abcExports << 2
        << QStringList { "C", "c", "C", "c" } << 2;
    // The typed text reaches the value but not the option list, which still holds B.
    QTest::newRow("typing in Item changes the value only")
        << abc << abcExports << 1 << QStringList { "item X" } << abc << abcExports << 1
        << QStringList { "BX", "b", "BX", "b" } << 1;
    QTest::newRow("typing in Export Value writes the entry")
        << abc << abcExports << 0 << QStringList { "click 1", "export 2" } << abc
        << QStringList { "a", "b2", "c" } << 1 << QStringList { "B", "b2", "B", "b2" } << 1;
    // An empty export value falls back to the item text in the new entry and in the record, while
    // the edit itself stays empty.
    QTest::newRow("add with empty export value")
        << QStringList() << QStringList() << 0 << QStringList { "item A", "add" } << QStringList { "A" }
        << QStringList { "A" } << 0 << QStringList { "A", "A", "A", "" } << 0;
    // Adding moves the current row to 3 but leaves selectedIndex at 1, so the two differ
    // afterwards.
    QTest::newRow("add keeps the selected index, takes the current export value")
        << abc << abcExports << 1 << QStringList { "clear item", "item D", "add" }
        << QStringList { "A", "B", "C", "D" } << QStringList { "a", "b", "c", "b" } << 1
        << QStringList { "D", "b", "D", "b" } << 3;
    // Typing the export value writes straight into the entry at selectedIndex, so b turns into d
    // before add appends a second d.
    QTest::newRow("typing an export value renames the selected entry's")
        << abc << abcExports << 1 << QStringList { "clear item", "item D", "clear export", "export d", "add" }
        << QStringList { "A", "B", "C", "D" } << QStringList { "a", "d", "c", "d" } << 1
        << QStringList { "D", "d", "D", "d" } << 3;
    QTest::newRow("add the same text twice")
        << QStringList() << QStringList() << 0 << QStringList { "item A", "add", "add" }
        << QStringList { "A", "A" } << QStringList { "A", "A" } << 0 << QStringList { "A", "A", "A", "" } << 1;
    // With no selected index, the typed z reaches the record's export value but no entry of the
    // list.
    QTest::newRow("add with empty item does nothing")
        << abc << abcExports << -1 << QStringList { "export z", "add" } << abc << abcExports << -1
        << QStringList { "", "z", "", "z" } << -1;
    // The record is emptied and the index becomes -1, yet both edits keep their last texts.
    QTest::newRow("delete the only item")
        << QStringList { "A" } << QStringList { "a" } << 0 << QStringList { "delete" } << QStringList()
        << QStringList() << -1 << QStringList { "", "", "A", "a" } << -1;
    QTest::newRow("delete takes row 0")
        << abc << abcExports << 0 << QStringList { "click 1", "delete" } << QStringList { "A", "C" }
        << QStringList { "a", "c" } << 0 << QStringList { "A", "a", "A", "a" } << 0;
    QTest::newRow("delete without a current row")
        << abc << abcExports << -1 << QStringList { "delete" } << abc << abcExports << -1
        << QStringList { "", "", "", "" } << -1;
    // The typed X replaces C as the row moves from 2 to 1, and export value c travels with it.
    QTest::newRow("up carries the typed text")
        << QStringList { "A", "B", "C", "D" } << QStringList { "a", "b", "c", "d" } << 0
        << QStringList { "click 2", "clear item", "item X", "up" } << QStringList { "A", "X", "B", "D" }
        << QStringList { "a", "c", "b", "d" } << 1 << QStringList { "X", "c", "X", "c" } << 1;
    QTest::newRow("up on the first row")
        << abc << abcExports << 2 << QStringList { "click 0", "up" } << abc << abcExports << 0
        << QStringList { "A", "a", "A", "a" } << 0;
    QTest::newRow("down twice")
        << abc << abcExports << 0 << QStringList { "click 0", "down", "down" } << QStringList { "B", "C", "A" }
        << QStringList { "b", "c", "a" } << 2 << QStringList { "A", "a", "A", "a" } << 2;
    QTest::newRow("down on the last row")
        << abc << abcExports << 2 << QStringList { "down" } << abc << abcExports << 2
        << QStringList { "C", "c", "C", "c" } << 2;
    // Index 2 has no export entry, so z is kept as the current export value and the list is not
    // extended.
    QTest::newRow("shorter export list: a missing value reads empty")
        << abc << QStringList { "a" } << 0 << QStringList { "click 2", "export z" } << abc << QStringList { "a" }
        << 2 << QStringList { "C", "z", "C", "z" } << 2;
    // The export list is padded with empty strings up to the old row count of 3 before D goes in
    // at index 3, which keeps both lists aligned.
    QTest::newRow("shorter export list: add fills the gap")
        << abc << QStringList { "a" } << -1 << QStringList { "item D", "add" }
        << QStringList { "A", "B", "C", "D" } << QStringList { "a", "", "", "D" } << -1
        << QStringList { "D", "D", "D", "" } << 3;
    QTest::newRow("shorter export list: up and delete")
        << abc << QStringList { "a" } << 0 << QStringList { "click 2", "up", "click 0", "delete" }
        << QStringList { "C", "B" } << QStringList { "", "" } << 0 << QStringList { "C", "", "C", "" } << 0;
    // The new export value is inserted at index 1, the row of the new item, and pushes the surplus
    // entry behind it.
    QTest::newRow("longer export list: add lands at the new row")
        << QStringList { "A" } << QStringList { "a", "orphan" } << 0 << QStringList { "clear item", "item B", "add" }
        << QStringList { "A", "B" } << QStringList { "a", "a", "orphan" } << 0 << QStringList { "B", "a", "B", "a" }
        << 1;
}

void tst_FormDialogPropChoice::optionList()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, exports);
    QFETCH(int, selected);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expectedTexts);
    QFETCH(QStringList, expectedExports);
    QFETCH(int, expectedSelected);
    QFETCH(QStringList, current);
    QFETCH(int, currentRow);

    // Both kinds must treat the option list alike, so every row runs twice. A failing QCOMPARE
    // returns from the function, so a combo box failure skips the list box pass.
    for (int kind : { FieldProperties::KindComboBox, FieldProperties::KindListBox }) {
        FieldProperties record = choiceField(kind, texts, exports, selected);
        const int flags = record.fieldFlags;
        FormDialogDriver driver(&record);
        auto* list = driver.widget<QListWidget>("listWidget_listbox");
        QCOMPARE(rows(list), texts);
        for (const QString& step : steps)
            perform(driver, step);
        QCOMPARE(toList(record.optionTexts), expectedTexts);
        QCOMPARE(toList(record.exportValues), expectedExports);
        QCOMPARE(record.selectedIndex, expectedSelected);
        QCOMPARE(QStringList({ record.value, record.exportValue, driver.widget<QLineEdit>("lineEdit_listbox")->text(),
                               driver.widget<QLineEdit>("lineEdit_listbox_export")->text() }),
                 current);
        // The widget must show the same texts as the record, in the same order.
        QCOMPARE(rows(list), expectedTexts);
        QCOMPARE(list->currentRow(), currentRow);
        // Steps on the option list leave the flags alone, unlike a click on a checkbox.
        QCOMPARE(record.fieldFlags, flags);
    }
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_FormDialogPropChoice)
#include "tst_FormDialogPropChoice.moc"
