// The page-size question of New: 450 x 600 every time, Yes accepts, and only sides the
// file format can carry (3 to 5000 units) can be entered.

#include "DialogDriver.h"
#include "SizeForm.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

// The ways a user can close the form, used as a column type in endings_data().
enum class Ending { Yes, Cancel, Escape };

QSize pageSizeOf(const SizeForm& form)
{
    // No page can have a side of -1, so a side that pageSize() fails to set shows in the
    // comparison.
    int width = -1;
    int height = -1;
    form.pageSize(width, height);
    return QSize(width, height);
}

} // namespace

// addColumn and QFETCH carry the value in a QVariant, which needs the type declared. The macro
// must stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Ending)

class tst_SizeForm : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void everyFormStartsAt450By600();
    void typedSides_data();
    void typedSides();
    void endings_data();
    void endings();
    void languageChangeKeepsTheValues();
};

void tst_SizeForm::form()
{
    SizeForm form;
    DialogDriver driver(form);
    QCOMPARE(form.objectName(), QStringLiteral("SizeForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("New PDF"));
    QCOMPARE(driver.widget<QGroupBox>("groupBox")->title(), QStringLiteral("Page size"));
    QCOMPARE(driver.widget<QLabel>("label")->text(), QStringLiteral("Width"));
    QCOMPARE(driver.widget<QLabel>("label_2")->text(), QStringLiteral("Height"));
    // Yes, not Ok.
    QCOMPARE(driver.widget<QDialogButtonBox>("buttonBox")->standardButtons(),
             QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
    QCOMPARE(pageSizeOf(form), QSize(450, 600));
}

void tst_SizeForm::everyFormStartsAt450By600()
{
    {
        // The block destroys the first form before the second is made, so a width of 1000 could
        // only reappear if it were kept outside the form.
        SizeForm first;
        DialogDriver driver(first);
        driver.retype("spinBox", "1000");
        driver.press(QDialogButtonBox::Yes);
        QCOMPARE(pageSizeOf(first), QSize(1000, 600));
    }
    SizeForm second;
    QCOMPARE(pageSizeOf(second), QSize(450, 600));
}

void tst_SizeForm::typedSides_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("taken");

    // Both limits are themselves allowed. The first column is what is typed, the second the width
    // after Yes.
    QTest::newRow("smallest") << "3" << 3;
    QTest::newRow("largest") << "5000" << 5000;
    QTest::newRow("ordinary") << "612" << 612;
    // Below the smallest the side stays as it was.
    QTest::newRow("zero") << "0" << 450;
    // 2 could be the start of 20 or 200, so the box lets it stand while typing and returns to 450
    // only when the entry is finished.
    QTest::newRow("two") << "2" << 450;
    // The minus is refused, which leaves 1, and that is below 3.
    QTest::newRow("minus one") << "-1" << 450;
    // The keystroke that would pass the largest is refused.
    QTest::newRow("above the largest") << "5001" << 500;
    // Typing 5001 in the row above gets as far as 500, as the last 1 would pass 5000. Here no
    // letter is taken at all.
    QTest::newRow("letters") << "abc" << 450;
}

// A side typed over the preset of the width, then Yes clicked with the mouse.
void tst_SizeForm::typedSides()
{
    QFETCH(QString, typed);
    QFETCH(int, taken);

    SizeForm form;
    DialogDriver driver(form);
    driver.retype("spinBox", typed);
    driver.press(QDialogButtonBox::Yes);
    // Yes closes the form even after an entry that was turned down; the page then gets the side
    // the box fell back to.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(pageSizeOf(form), QSize(taken, 600));
}

void tst_SizeForm::endings_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("result");

    QTest::newRow("Yes") << Ending::Yes << int(QDialog::Accepted);
    QTest::newRow("Cancel") << Ending::Cancel << int(QDialog::Rejected);
    QTest::newRow("Escape") << Ending::Escape << int(QDialog::Rejected);
}

void tst_SizeForm::endings()
{
    QFETCH(Ending, ending);
    QFETCH(int, result);

    SizeForm form;
    DialogDriver driver(form);
    // A changed height is waiting in all three rows, so Cancel and Escape are tried on a form with
    // something to discard.
    driver.retype("spinBox_2", "842");
    switch (ending) {
    case Ending::Yes:
        driver.press(QDialogButtonBox::Yes);
        break;
    case Ending::Cancel:
        driver.press(QDialogButtonBox::Cancel);
        break;
    case Ending::Escape:
        QTest::keyClick(&form, Qt::Key_Escape);
        break;
    }
    // A dialog that has not ended also reports 0, the value of Rejected, so the result alone would
    // not show that Cancel or Escape worked.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), result);
}

// A new language sets the texts again and keeps what was entered.
void tst_SizeForm::languageChangeKeepsTheValues()
{
    SizeForm form;
    DialogDriver driver(form);
    driver.retype("spinBox", "300");
    driver.retype("spinBox_2", "400");
    // Tab moves the focus out of the height box, which finishes the entry of 400 before the event
    // arrives.
    QTest::keyClick(driver.widget("spinBox_2"), Qt::Key_Tab);
    // No other language is installed, so the right texts would be there even if the event did
    // nothing. The stale ones show that it set them.
    form.setWindowTitle(QStringLiteral("stale"));
    driver.widget<QLabel>("label")->setText(QStringLiteral("stale"));

    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&form, &change);
    QCOMPARE(form.windowTitle(), QStringLiteral("New PDF"));
    QCOMPARE(driver.widget<QLabel>("label")->text(), QStringLiteral("Width"));
    QCOMPARE(pageSizeOf(form), QSize(300, 400));
}

QTEST_MAIN(tst_SizeForm)
#include "tst_SizeForm.moc"
