// FormDialogProp's text-field page: the flags its seven boxes make, which boxes exclude
// which, the two counts and the maximum length, the alignment and the default value.

#include "FormDialogDriver.h"

#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

namespace {

// The page's boxes, by a short name.
const QList<QPair<QString, const char*>> kBoxes = {
    { "comb", "checkBox_comb_char" },    { "limit", "checkBox_maxchar" },
    { "password", "checkBox_Password" }, { "multiline", "checkBox_MultipleLineText" },
    { "scroll", "checkBox_ScrollLongText" }, { "spelling", "checkBox_spelling" },
    { "rich", "checkBox_AllowRichText" },
};

// An unknown short name stops the program at once, so a typing slip in a table row cannot go
// unnoticed. The return after qFatal() is not reached.
const char* boxName(const QString& shortName)
{
    for (const auto& box : kBoxes) {
        if (box.first == shortName)
            return box.second;
    }
    qFatal("no box %s", qPrintable(shortName));
    return nullptr;
}

FieldProperties textField(int flags, int maxLength, const QString& value)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = FieldProperties::KindTextField;
    p.name = "Text1";
    p.fieldFlags = flags;
    p.maxLength = maxLength;
    p.value = value;
    return p;
}

// Lists the short names of the boxes that pass the test, in the order of kBoxes. The expected
// lists in the rows must keep that order, because string lists are compared position by position.
QStringList boxes(FormDialogDriver& driver, bool (*test)(const QCheckBox*))
{
    QStringList names;
    for (const auto& box : kBoxes) {
        if (test(driver.widget<QCheckBox>(box.second)))
            names << box.first;
    }
    return names;
}

bool checked(const QCheckBox* box)
{
    return box->isChecked();
}

bool enabled(const QCheckBox* box)
{
    return box->isEnabled();
}

} // namespace

class tst_FormDialogPropTextField : public QObject
{
    Q_OBJECT

private slots:
    void boxesAndFlags_data();
    void boxesAndFlags();
    void countsFollowTheBoxes_data();
    void countsFollowTheBoxes();
    void alignmentAndDefaultValue();
};

// Opens a text field, clicks the listed boxes in order and looks at the page and record.
void tst_FormDialogPropTextField::boxesAndFlags_data()
{
    // Two bits work in reverse: the spelling box is ticked while 0x400000 is clear, and the scroll
    // box while 0x800000 is clear. The others add a bit when ticked: multiline 0x1000, password
    // 0x2000, comb 0x1000000, rich text 0x2000000. The limit box has no bit and shows in maxLength
    // alone.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("expectedFlags");
    QTest::addColumn<int>("expectedMaxLength");
    QTest::addColumn<QStringList>("checkedBoxes");
    QTest::addColumn<QStringList>("enabledBoxes");

    const QStringList all = { "comb", "limit", "password", "multiline", "scroll", "spelling", "rich" };

    // With both reversed bits clear, scroll and spelling open ticked. Ticked scroll disables comb,
    // and ticked spelling disables password, so those two are absent from the enabled list.
    QTest::newRow("flags 0 open with scroll and spelling")
        << 0 << 0 << QStringList() << 0 << 0 << QStringList { "scroll", "spelling" }
        << QStringList { "limit", "multiline", "scroll", "spelling", "rich" };
    QTest::newRow("NoExport alone opens the same and stays")
        << 4 << 0 << QStringList() << 4 << 0 << QStringList { "scroll", "spelling" }
        << QStringList { "limit", "multiline", "scroll", "spelling", "rich" };
    // Sets 0x400000 and frees password; comb stays disabled because scroll is still ticked.
    QTest::newRow("unchecking spelling")
        << 0 << 0 << QStringList { "spelling" } << 0x400000 << 0 << QStringList { "scroll" }
        << QStringList { "limit", "password", "multiline", "scroll", "spelling", "rich" };
    QTest::newRow("spelling off and on again")
        << 0 << 0 << QStringList { "spelling", "spelling" } << 0 << 0 << QStringList { "scroll", "spelling" }
        << QStringList { "limit", "multiline", "scroll", "spelling", "rich" };
    // 0x1C00000 is comb's 0x1000000 with 0x800000 and 0x400000, so scroll and spelling open
    // unticked.
    QTest::newRow("comb of 5 disables the rest")
        << 0x1C00000 << 5 << QStringList() << 0x1C00000 << 5 << QStringList { "comb" } << QStringList { "comb" };
    QTest::newRow("comb kept with other bits")
        << (0x1C00000 | 0x100000) << 8 << QStringList() << 0x1D00000 << 8 << QStringList { "comb" }
        << QStringList { "comb" };
    // Clears 0x1000000 alone, 0x1D00000 to 0xD00000, and drops the length from 8 to 0. The
    // 0x100000 bit has no box on the page and must survive.
    QTest::newRow("unchecking comb keeps FileSelect")
        << 0x1D00000 << 8 << QStringList { "comb" } << 0xD00000 << 0 << QStringList() << all;
    // 0xC00000 plus 0x2000. Password shuts out comb, multiline, spelling and rich text, but leaves
    // limit and scroll.
    QTest::newRow("password")
        << 0xC00000 << 0 << QStringList { "password" } << 0xC02000 << 0 << QStringList { "password" }
        << QStringList { "limit", "password", "scroll" };
    // 0xC00000 + 0x1000 + 0x2000000 = 0x2C01000. These two can be ticked together; comb and
    // password are shut out.
    QTest::newRow("multiline and rich text")
        << 0xC00000 << 0 << QStringList { "multiline", "rich" } << 0x2C01000 << 0
        << QStringList { "multiline", "rich" } << QStringList { "limit", "multiline", "scroll", "spelling", "rich" };
    QTest::newRow("scroll disables comb only")
        << 0xC00000 << 0 << QStringList { "scroll" } << 0x400000 << 0 << QStringList { "scroll" }
        << QStringList { "limit", "password", "multiline", "scroll", "spelling", "rich" };
    QTest::newRow("foreign bits kept")
        << 0xD00004 << 0 << QStringList { "multiline" } << 0xD01004 << 0 << QStringList { "multiline" }
        << QStringList { "limit", "multiline", "scroll", "spelling", "rich" };
    // The length is 0, so ticking the box takes it from the value "abcd", which the test puts in
    // each record: 4.
    QTest::newRow("comb from the value's length")
        << 0xC00000 << 0 << QStringList { "comb" } << 0x1C00000 << 4 << QStringList { "comb" }
        << QStringList { "comb" };
    QTest::newRow("limit from the value's length")
        << 0xC00000 << 0 << QStringList { "limit" } << 0xC00000 << 4 << QStringList { "limit" }
        << QStringList { "limit", "password", "multiline", "scroll", "spelling", "rich" };
    // A length above 0 opens the limit box ticked, so this one click unticks it.
    QTest::newRow("unchecking limit resets the length")
        << 0xC00000 << 10 << QStringList { "limit" } << 0xC00000 << 0 << QStringList() << all;
    // The counts stop at 99, so 150 cannot be displayed. An edit to another box must not write the
    // capped count back over it.
    QTest::newRow("a length too long to show survives another box")
        << 0xC00000 << 150 << QStringList { "password" } << 0xC02000 << 150
        << QStringList { "limit", "password" } << QStringList { "limit", "password", "scroll" };
}

void tst_FormDialogPropTextField::boxesAndFlags()
{
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QStringList, clicks);
    QFETCH(int, expectedFlags);
    QFETCH(int, expectedMaxLength);
    QFETCH(QStringList, checkedBoxes);
    QFETCH(QStringList, enabledBoxes);

    FieldProperties record = textField(flags, maxLength, "abcd");
    FormDialogDriver driver(&record);
    for (const QString& box : clicks)
        driver.click(boxName(box));
    QCOMPARE(boxes(driver, checked), checkedBoxes);
    QCOMPARE(boxes(driver, enabled), enabledBoxes);
    // Compared as hex text so that a failure prints in the notation of the table.
    QCOMPARE(QString::number(record.fieldFlags, 16), QString::number(expectedFlags, 16));
    QCOMPARE(record.maxLength, expectedMaxLength);
}

void tst_FormDialogPropTextField::countsFollowTheBoxes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("value");
    // Empty means no click, so the row checks the page as it opens.
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("limitCount");
    QTest::addColumn<int>("combCount");
    QTest::addColumn<bool>("limitEnabled");
    QTest::addColumn<bool>("combEnabled");

    QTest::newRow("limit of 10") << 0 << 10 << "x" << QString() << 10 << 0 << true << false;
    QTest::newRow("comb of 5") << 0x1C00000 << 5 << "x" << QString() << 0 << 5 << false << true;
    // No click here, yet the test expects maxLength to be 4: opening a comb field with length 0
    // writes the value's length into the record.
    QTest::newRow("comb of 0 takes the value's length") << 0x1C00000 << 0 << "abcd" << QString() << 0 << 4
                                                        << false << true;
    // The four escaped bytes are one character that takes two UTF-16 units, so the string has 3
    // characters but a QString size of 4. The literal is split because a "b" right after \x80
    // would be read as another hex digit.
    QTest::newRow("comb counts characters, not UTF-16 units")
        << 0xC00000 << 0 << QString::fromUtf8("a\xF0\x9F\x98\x80" "b") << "comb" << 0 << 3 << false << true;
    QTest::newRow("a count stops at 99") << 0xC00000 << 0 << QString(120, 'x') << "limit" << 99 << 0 << true
                                         << false;
    QTest::newRow("limit off") << 0 << 10 << "x" << "limit" << 0 << 0 << false << false;
}

void tst_FormDialogPropTextField::countsFollowTheBoxes()
{
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QString, value);
    QFETCH(QString, click);
    QFETCH(int, limitCount);
    QFETCH(int, combCount);
    QFETCH(bool, limitEnabled);
    QFETCH(bool, combEnabled);

    FieldProperties record = textField(flags, maxLength, value);
    FormDialogDriver driver(&record);
    if (!click.isEmpty())
        driver.click(boxName(click));
    auto* limit = driver.widget<QSpinBox>("spinBox_maxchar");
    auto* comb = driver.widget<QSpinBox>("spinBox_maxchar_comb");
    QCOMPARE(limit->value(), limitCount);
    QCOMPARE(comb->value(), combCount);
    QCOMPARE(limit->isEnabled(), limitEnabled);
    QCOMPARE(comb->isEnabled(), combEnabled);
    // The count not in use shows 0, so the larger one is the active length; with both off the
    // result is 0.
    QCOMPARE(record.maxLength, qMax(limitCount, combCount));

    // Either count writes the maximum length as the user changes it.
    QSpinBox* active = limitEnabled ? limit : comb;
    // False in the row "limit off", where neither count can be edited.
    if (active->isEnabled()) {
        active->setFocus();
        QTest::keyClick(active, Qt::Key_Down);
        QCOMPARE(record.maxLength, active->value());
    }
}

void tst_FormDialogPropTextField::alignmentAndDefaultValue()
{
    FieldProperties record = textField(0x1000, 0, "one\rtwo");
    FormDialogDriver driver(&record);
    QCOMPARE(driver.widget<QComboBox>("comboBox_textfiled_aligment")->currentIndex(), 0);
    driver.choose("comboBox_textfiled_aligment", "Right");
    QCOMPARE(record.quadding, 2);
    driver.choose("comboBox_textfiled_aligment", "Center");
    QCOMPARE(record.quadding, 1);

    // Opening the page and changing the alignment must not rewrite the value: the carriage return
    // is still there, although QPlainTextEdit separates its lines with a line feed.
    QCOMPARE(record.value, QString("one\rtwo"));
    auto* edit = driver.widget<QPlainTextEdit>("plainTextEdit_textfield");
    // The tab has to be in front first, because a widget on a hidden page cannot receive the
    // focus.
    driver.showTabOf(edit);
    edit->setFocus();
    // Moves to the end of the text, so the "!" lands after "two".
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, "!");
    // Once the user types, the record takes the text box's own form of the text, so the check goes
    // against toPlainText() and the ending, not a fixed string.
    QCOMPARE(record.value, edit->toPlainText());
    QVERIFY2(record.value.endsWith("two!"), qPrintable(record.value));
    QCOMPARE(record.fieldFlags, 0x1000);
}

QTEST_MAIN(tst_FormDialogPropTextField)
#include "tst_FormDialogPropTextField.moc"
