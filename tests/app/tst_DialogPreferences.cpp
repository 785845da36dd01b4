// The preferences dialog: its boxes start from the three flags, and only OK writes the
// flags back, whichever way the dialog is left otherwise.

#include "DialogDriver.h"
#include "DialogPreferences.h"
#include "ProgramGlobals.h"

#include <QtTest>

namespace {

// The member order is the order used throughout: setFlags, currentFlags and boxStates follow it,
// so { true, false, true } means checkBox on, checkBox_2 off, checkBox_3 on. As the members are
// all bool, reordering them would still compile and shift the meaning of the braces.
struct Flags
{
    bool openAfterSaving;
    bool hoverSelects;
    bool antialiasing;
};

// The flags are globals that outlive a test, so a test that depends on them sets them itself
// instead of relying on what the last one left.
void setFlags(const Flags& flags)
{
    open_pdf_after_saving = flags.openAfterSaving;
    selected_item_hover_mouse = flags.hoverSelects;
    antialiasing_text_images = flags.antialiasing;
}

// Listed in the order of boxStates, so flags and boxes can be held against the same expected list.
QList<bool> currentFlags()
{
    return { open_pdf_after_saving, selected_item_hover_mouse, antialiasing_text_images };
}

QList<bool> boxStates(DialogDriver& driver)
{
    return { driver.widget<QCheckBox>("checkBox")->isChecked(),
             driver.widget<QCheckBox>("checkBox_2")->isChecked(),
             driver.widget<QCheckBox>("checkBox_3")->isChecked() };
}

enum class Ending { Ok, Cancel, Escape, CloseWindow };

} // namespace

// Needed to carry Ending through a test data column; it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Ending)

class tst_DialogPreferences : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void boxesStartFromTheFlags_data();
    void boxesStartFromTheFlags();
    void onlyOkWritesTheFlags_data();
    void onlyOkWritesTheFlags();
};

void tst_DialogPreferences::form()
{
    DialogPreferences dialog;
    DialogDriver driver(dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogPreferences"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(driver.widget<QCheckBox>("checkBox")->text(),
             QStringLiteral("Open saved PDF file with the default PDF viewer after saving"));
    QCOMPARE(driver.widget<QCheckBox>("checkBox_2")->text(),
             QStringLiteral("Select item when hover the mouse"));
    QCOMPARE(driver.widget<QCheckBox>("checkBox_3")->text(),
             QStringLiteral("Antialiasing text and images"));
    // Compared as a whole set, so an additional button fails as well as a missing one.
    QCOMPARE(driver.widget<QDialogButtonBox>("buttonBox")->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void tst_DialogPreferences::boxesStartFromTheFlags_data()
{
    QTest::addColumn<bool>("openAfterSaving");
    QTest::addColumn<bool>("hoverSelects");
    QTest::addColumn<bool>("antialiasing");

    QTest::newRow("all on") << true << true << true;
    QTest::newRow("all off") << false << false << false;
    // With equal flags a box wired to the wrong one could pass; the two mixed rows tell the middle
    // box from its neighbours.
    QTest::newRow("first and last") << true << false << true;
    QTest::newRow("middle only") << false << true << false;
}

void tst_DialogPreferences::boxesStartFromTheFlags()
{
    QFETCH(bool, openAfterSaving);
    QFETCH(bool, hoverSelects);
    QFETCH(bool, antialiasing);
    // Set before the dialog is built, as its boxes are read without any further loading call.
    setFlags({ openAfterSaving, hoverSelects, antialiasing });

    DialogPreferences dialog;
    DialogDriver driver(dialog);
    QCOMPARE(boxStates(driver), (QList<bool>{ openAfterSaving, hoverSelects, antialiasing }));
}

void tst_DialogPreferences::onlyOkWritesTheFlags_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<bool>>("flagsAfter");

    // Every box is clicked before the dialog ends, from on, off, on.
    const QList<bool> kept{ true, false, true };
    // Differs from kept in every position, so a single flag that OK fails to write shows up.
    const QList<bool> toggled{ false, true, false };
    // The casts match the int column, which QFETCH reads back with exactly that type.
    QTest::newRow("Ok") << Ending::Ok << int(QDialog::Accepted) << toggled;
    QTest::newRow("Cancel") << Ending::Cancel << int(QDialog::Rejected) << kept;
    QTest::newRow("Escape") << Ending::Escape << int(QDialog::Rejected) << kept;
    QTest::newRow("window closed") << Ending::CloseWindow << int(QDialog::Rejected) << kept;
}

void tst_DialogPreferences::onlyOkWritesTheFlags()
{
    QFETCH(Ending, ending);
    QFETCH(int, result);
    QFETCH(QList<bool>, flagsAfter);
    setFlags({ true, false, true });

    DialogPreferences dialog;
    DialogDriver driver(dialog);
    driver.click("checkBox");
    driver.click("checkBox_2");
    driver.click("checkBox_3");
    QCOMPARE(boxStates(driver), (QList<bool>{ false, true, false }));
    // The boxes have changed but the flags have not: a click alone must not write through.
    QCOMPARE(currentFlags(), (QList<bool>{ true, false, true }));

    switch (ending) {
    case Ending::Ok:
        driver.press(QDialogButtonBox::Ok);
        break;
    case Ending::Cancel:
        driver.press(QDialogButtonBox::Cancel);
        break;
    case Ending::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Ending::CloseWindow:
        dialog.close();
        break;
    }
    QVERIFY(!dialog.isVisible());
    // Escape and closing the window both end in reject(), hence the same result as Cancel.
    QCOMPARE(dialog.result(), result);
    QCOMPARE(currentFlags(), flagsAfter);
}

QTEST_MAIN(tst_DialogPreferences)
#include "tst_DialogPreferences.moc"
