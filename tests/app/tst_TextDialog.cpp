// The text dialog of a new text object, driven as a user would: what reset() puts back,
// what OK takes, and which choices show in the text edit at once.

#include "ColorComboBox.h"
#include "DialogDriver.h"
#include "QtFontComboBox.h"
#include "SystemFontCatalog.h"
#include "TestFace.h"
#include "TextDialog.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// Types the text line by line, pressing Return between the lines.
void typeLines(DialogDriver& driver, const QString& text)
{
    // An empty text splits into one empty line, so nothing is typed and no Return is pressed.
    // "Dear Sir,\nyours" gives two lines with one Return between them.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(driver.widget("plainTextEdit"), Qt::Key_Return);
        driver.type("plainTextEdit", lines.at(i));
    }
}

} // namespace

class tst_TextDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void form();
    void resetPutsBackEveryChoice();
    void okTakesTheWholeText_data();
    void okTakesTheWholeText();
    void cancelKeepsTheLastText();
    void sizeShowsAtOnce_data();
    void sizeShowsAtOnce();
    void colourIsTakenWhenChosen();
    void fontNameLeavesTheLookAlone();
    void languageChangeSetsTheTextsAgain();

private:
    // install() is handed the address of this member, so the catalogue has to stay in place for as
    // long as any dialog of this class may use it.
    SystemFontCatalog m_catalog;
};

void tst_TextDialog::initTestCase()
{
    // The fonts come from a fixed folder and not from those of the machine. At least two entries
    // are needed, because tests choose the name at index 1 to get away from the first.
    m_catalog = SystemFontCatalog::fromFolder(TestFace::dejaVuFolder());
    QVERIFY(m_catalog.entries().size() >= 2);
    SystemFontCatalog::install(&m_catalog);
}

void tst_TextDialog::cleanupTestCase()
{
    // Takes the pointer back before the test object, and the catalogue with it, is destroyed.
    SystemFontCatalog::install(nullptr);
}

void tst_TextDialog::form()
{
    TextDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("TextDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Settings"));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), QSize(470, 335));
    QCOMPARE(dialog.maximumSize(), QSize(470, 335));
    QCOMPARE(dialog.findChild<QLabel*>("lb_font")->text(), QStringLiteral("Font:"));
    QCOMPARE(dialog.findChild<QLabel*>("lb_fontcolor")->text(), QStringLiteral("Font color:"));
    QCOMPARE(dialog.findChild<QLabel*>("lb_fontsize")->text(), QStringLiteral("Font size:"));
    auto* size = dialog.findChild<QSpinBox*>("sb_size");
    // sizeShowsAtOnce_data() builds its rows on these limits; change them together.
    QCOMPARE(size->minimum(), 1);
    QCOMPARE(size->maximum(), 1000);
    auto* fonts = dialog.findChild<QtFontComboBox*>("fontCombo");
    QCOMPARE(fonts->geometry(), QRect(20, 40, 231, 22));
    // The order counts as well as the names, since reset() goes back to index 0 and expects the
    // first catalogue name there.
    QCOMPARE(itemTexts(fonts), m_catalog.names());
    auto* colours = dialog.findChild<ColorComboBox*>("colorCombo");
    QCOMPARE(colours->geometry(), QRect(270, 40, 91, 22));
    QCOMPARE(itemTexts(colours), kStandardColors);
    QVERIFY(!colours->isColorDialogEnabled());
}

// The second new text opens the same dialog: whatever the first use left, reset() gives
// size 12, no text, the first font name and black.
void tst_TextDialog::resetPutsBackEveryChoice()
{
    TextDialog dialog;
    DialogDriver driver(dialog);
    // Each of the four choices is moved off its reset value first: some text, 30 for 12, red for
    // black and the second font for the first.
    driver.type("plainTextEdit", QStringLiteral("first"));
    driver.retype("sb_size", QStringLiteral("30"));
    driver.choose("colorCombo", QStringLiteral("Red"));
    driver.choose("fontCombo", 1);
    // Checked before the reset, because the checks after it would also pass if the driver had
    // changed nothing. The colour, like selectedFont() and enteredText(), is asked of the class
    // and not of one dialog, so it can outlast the dialog that set it.
    QCOMPARE(TextDialog::selectedColor(), QColor(Qt::red));
    QCOMPARE(dialog.fontName(), m_catalog.names().at(1));

    dialog.reset();
    auto* edit = dialog.findChild<QPlainTextEdit*>("plainTextEdit");
    // The size is kept in three places, the box, the shared font and the font of the text edit,
    // and a reset has to bring all three back to 12.
    QCOMPARE(dialog.findChild<QSpinBox*>("sb_size")->value(), 12);
    QCOMPARE(TextDialog::selectedFont().pointSize(), 12);
    QCOMPARE(edit->font().pointSize(), 12);
    QVERIFY(edit->toPlainText().isEmpty());
    QCOMPARE(dialog.findChild<QComboBox*>("fontCombo")->currentIndex(), 0);
    QCOMPARE(dialog.fontName(), m_catalog.names().at(0));
    QCOMPARE(dialog.findChild<QComboBox*>("colorCombo")->currentIndex(), 0);
    QCOMPARE(TextDialog::selectedColor(), QColor(Qt::black));
    // The Active group is named outright, so the answer does not depend on whether the window has
    // the focus.
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
}

void tst_TextDialog::okTakesTheWholeText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    // OK with nothing typed is accepted and gives an empty text. QCOMPARE treats a null and an
    // empty QString as equal.
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("one line") << QStringLiteral("Hello") << QStringLiteral("Hello");
    QTest::newRow("two lines") << QStringLiteral("Dear Sir,\nyours") << QStringLiteral("Dear Sir,\nyours");
}

void tst_TextDialog::okTakesTheWholeText()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    TextDialog dialog;
    // selectedFont() and selectedColor() may still hold what an earlier test chose, so tests that
    // use the dialog's values start from a reset.
    dialog.reset();
    DialogDriver driver(dialog);
    typeLines(driver, typed);
    driver.click("button_ok");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(TextDialog::enteredText(), taken);
}

// The text waits for OK; reset() does not touch what the last OK took.
void tst_TextDialog::cancelKeepsTheLastText()
{
    TextDialog dialog;
    dialog.reset();
    DialogDriver driver(dialog);
    driver.type("plainTextEdit", QStringLiteral("kept"));
    driver.click("button_ok");
    // OK has hidden the dialog and left "kept" in the edit. The reset empties the edit, and show()
    // makes the dialog ready for typing again.
    dialog.reset();
    dialog.show();
    driver.type("plainTextEdit", QStringLiteral("dropped"));
    driver.click("button_cancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // "dropped" was in the edit when Cancel was clicked, so enteredText() can only have been set
    // by OK.
    QCOMPARE(TextDialog::enteredText(), QStringLiteral("kept"));
    dialog.reset();
    QCOMPARE(TextDialog::enteredText(), QStringLiteral("kept"));
}

void tst_TextDialog::sizeShowsAtOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size");
    QTest::newRow("larger") << QStringLiteral("36") << 36;
    QTest::newRow("smallest") << QStringLiteral("1") << 1;
    // A point size must be above 0: the box refuses 0 and keeps the size it had.
    QTest::newRow("zero") << QStringLiteral("0") << 12;
    // The keystrokes 5, 0, 0 are taken; the last 0 would make 5000, which is above 1000, so it is
    // refused and 500 remains.
    QTest::newRow("past the largest") << QStringLiteral("5000") << 500;
}

void tst_TextDialog::sizeShowsAtOnce()
{
    QFETCH(QString, typed);
    QFETCH(int, size);
    TextDialog dialog;
    dialog.reset();
    DialogDriver driver(dialog);
    driver.retype("sb_size", typed);
    auto* box = dialog.findChild<QSpinBox*>("sb_size");
    // Finishes the entry without leaving the box. For "0" this is the step that matters: the text
    // may stand while typing, and only here does the box go back to 12.
    box->interpretText();
    QCOMPARE(box->value(), size);
    QCOMPARE(TextDialog::selectedFont().pointSize(), size);
    QCOMPARE(dialog.findChild<QPlainTextEdit*>("plainTextEdit")->font().pointSize(), size);
}

// Passing over an entry in the open list and closing it keeps the colour; choosing one
// takes it and shows it in the text edit.
void tst_TextDialog::colourIsTakenWhenChosen()
{
    TextDialog dialog;
    dialog.reset();
    DialogDriver driver(dialog);
    auto* colours = dialog.findChild<ColorComboBox*>("colorCombo");
    // Moves only the highlight of the list. The current entry of the combo box does not change, so
    // black must remain the colour.
    colours->view()->setCurrentIndex(colours->model()->index(2, 0)); // highlights "Red"
    QCOMPARE(TextDialog::selectedColor(), QColor(Qt::black));

    driver.choose("colorCombo", QStringLiteral("Dark blue"));
    QCOMPARE(TextDialog::selectedColor(), QColor(Qt::darkBlue));
    auto* edit = dialog.findChild<QPlainTextEdit*>("plainTextEdit");
    // The choice has to arrive both in selectedColor() and in the palette of the edit, with no OK
    // in between.
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::darkBlue));
}

void tst_TextDialog::fontNameLeavesTheLookAlone()
{
    TextDialog dialog;
    dialog.reset();
    DialogDriver driver(dialog);
    auto* edit = dialog.findChild<QPlainTextEdit*>("plainTextEdit");
    const QString family = edit->font().family();
    // Index 0 is already current after the reset, so only another entry makes a real change.
    const QString picked = m_catalog.names().at(1);
    driver.choose("fontCombo", picked);
    QCOMPARE(dialog.fontName(), picked);
    // The chosen name is to be had from fontName() alone. The edit and selectedFont() keep the
    // family they had, so code that needs the chosen font must not take it from selectedFont().
    QCOMPARE(edit->font().family(), family);
    QCOMPARE(TextDialog::selectedFont().family(), family);
}

void tst_TextDialog::languageChangeSetsTheTextsAgain()
{
    TextDialog dialog;
    // Wrong texts are put in first, one on the dialog and one on a child widget, because without a
    // real change of language the right ones would already be there.
    dialog.setWindowTitle(QStringLiteral("other"));
    dialog.findChild<QPushButton*>("button_ok")->setText(QStringLiteral("other"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() handles the event before it returns and does not take ownership, so an event on
    // the stack will do and the dialog need not be shown.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Settings"));
    QCOMPARE(dialog.findChild<QPushButton*>("button_ok")->text(), QStringLiteral("OK"));
}

// With Qt Widgets in use this macro also creates the QApplication, which has to exist before any
// dialog is built.
QTEST_MAIN(tst_TextDialog)
#include "tst_TextDialog.moc"
