// The export dialog, driven as a user would with every prompt answered by a script: the
// range, the formats it offers, the size a page gets at each resolution, and the file
// name that "Save" insists on.

#include "DialogDriver.h"
#include "SaveDialog.h"
#include "ScriptedPrompter.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Collects the object names met when tabbing on from the first widget. An unknown first name gives
// an empty list, so the caller's comparison fails instead of crashing.
QStringList focusChain(QDialog& dialog, const QString& first, int length)
{
    QWidget* w = dialog.findChild<QWidget*>(first);
    QStringList names;
    for (int i = 0; w && i < length; ++i) {
        names << w->objectName();
        // Skips what a user can't tab to or the form didn't name, along with Qt's internal
        // children, such as the line edit inside a spin box, whose names begin with "qt_". The
        // chain is circular, so the search ends at the latest back at a widget that passes.
        do {
            w = w->nextInFocusChain();
        } while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty()
                 || w->objectName().startsWith(QLatin1String("qt_")));
    }
    return names;
}

} // namespace

// Each test builds a fresh dialog and finds its widgets by object name, so renaming a widget in
// the form breaks these tests even if the dialog works. The _data slots supply the rows for the
// slot of the same name.
class tst_SaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void pageRange_data();
    void pageRange();
    void pixelSize_data();
    void pixelSize();
    void defaults_data();
    void defaults();
    void formatFollowsTheButtons();
    void saveNeedsAName_data();
    void saveNeedsAName();
    void fileButtonReplacesTheName_data();
    void fileButtonReplacesTheName();
    void cancelRejects();
    void languageChangeKeepsTheResolution();
};

void tst_SaveDialog::form()
{
    SaveDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("SaveDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
    // Equal minimum and maximum sizes mean that the user can't resize the dialog.
    QCOMPARE(dialog.minimumSize(), QSize(471, 432));
    QCOMPARE(dialog.maximumSize(), QSize(471, 432));
    QStringList formats;
    for (QRadioButton* button : dialog.findChild<QGroupBox*>("groupBox_3")->findChildren<QRadioButton*>())
        formats << button->text();
    // findChildren returns the buttons in the order of the child list, which differs from the tab
    // order checked below, where JPEG comes first.
    QCOMPARE(formats, (QStringList { "BMP", "PNG", "JPEG" }));
    // Three formats plus the two range buttons, rb_all and rb_select.
    QCOMPARE(dialog.findChildren<QRadioButton*>().size(), 5);
    auto* dpi = dialog.findChild<QComboBox*>("comboBox_dpi");
    QCOMPARE(itemTexts(dpi), (QStringList { "72", "96", "120", "150", "200", "240", "300", "400", "500", "600" }));
    QCOMPARE(dpi->currentText(), QStringLiteral("96"));
    QCOMPARE(dialog.dpi(), 96);
    QCOMPARE(dialog.format(), QStringLiteral("jpg"));
    QVERIFY(dialog.findChild<QRadioButton*>("rb_all")->isChecked());
    QVERIFY(dialog.findChild<QLineEdit*>("lineEdit")->isReadOnly());
    QVERIFY(dialog.findChild<QLineEdit*>("lineEdit_2")->isReadOnly());
    QCOMPARE(dialog.findChild<QPushButton*>("pb_ok")->text(), QStringLiteral("Save"));
    QCOMPARE(focusChain(dialog, "pb_ok", 12),
             (QStringList { "pb_ok", "pushButton", "le_filename", "pb_filename", "rb_all", "rb_select",
                            "sp_from", "sp_to", "rb_jpg", "rb_bmp", "rb_png", "comboBox_dpi" }));
}

void tst_SaveDialog::pageRange_data()
{
    QTest::addColumn<bool>("select");
    // Typed in this order, each box's whole text replaced.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QStringList fromThenTo = { "sp_from", "sp_to" };
    const QStringList toThenFrom = { "sp_to", "sp_from" };
    // The boxes are filled with 3 and 5 but rb_select is never clicked, so the range stays 1 to
    // 12.
    QTest::newRow("all, whatever the boxes say") << false << fromThenTo << QStringList { "3", "5" } << 1 << 12;
    QTest::newRow("pages 3 to 5") << true << fromThenTo << QStringList { "3", "5" } << 3 << 5;
    // "To" is typed first so that 5 is already the limit when 7 arrives in "from"; the box typed
    // last is the one that gives way, and the range becomes 5 to 5.
    QTest::newRow("from past to goes back") << true << toThenFrom << QStringList { "5", "7" } << 5 << 5;
    // The mirror case: "from" holds 3, so a "to" of 2 is raised to 3.
    QTest::newRow("to below from goes back") << true << fromThenTo << QStringList { "3", "2" } << 3 << 3;
}

void tst_SaveDialog::pageRange()
{
    QFETCH(bool, select);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, typed);
    QFETCH(int, first);
    QFETCH(int, last);
    SaveDialog dialog;
    dialog.setPageCount(12);
    DialogDriver driver(dialog);
    auto* fromBox = dialog.findChild<QSpinBox*>("sp_from");
    auto* toBox = dialog.findChild<QSpinBox*>("sp_to");
    QCOMPARE(fromBox->maximum(), 12);
    QCOMPARE(toBox->maximum(), 12);
    // Setting the page count also moves "to" to the last page, so that the range covers the whole
    // document until the user narrows it.
    QCOMPARE(toBox->value(), 12);
    if (select)
        driver.click("rb_select");
    for (int i = 0; i < boxes.size(); ++i) {
        // Kept in a local so that the pointer from constData() stays valid for both calls below.
        const QByteArray box = boxes.at(i).toLatin1();
        driver.retype(box.constData(), typed.at(i));
        // Makes the spin box turn its text into a value now, as it otherwise may wait for Return
        // or loss of focus. The next box is then checked against the number just typed.
        driver.widget<QSpinBox>(box.constData())->interpretText();
    }
    int firstPage = 0;
    int lastPage = 0;
    dialog.pageRange(firstPage, lastPage);
    QCOMPARE(firstPage, first);
    QCOMPARE(lastPage, last);
}

// The size shown is the page size times the chosen dpi, divided by the page's own resolution: 600
// * 300 / 96 = 1875 and 800 * 300 / 96 = 2500.
void tst_SaveDialog::pixelSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("shownHeight");
    QTest::newRow("96-dpi page at 300") << 600 << 800 << 96 << "300" << "1875" << "2500";
    QTest::newRow("96-dpi page at 72") << 600 << 800 << 96 << "72" << "450" << "600";
    // 96 is the entry a new dialog already shows, so these sizes must be right without the index
    // changing.
    QTest::newRow("blank page as opened") << 450 << 600 << 72 << "96" << "600" << "800";
    // 450 * 150 / 72 is 937.5 and becomes 938, where truncation would give 937. The height, 601 *
    // 150 / 72, is about 1252.08 and becomes 1252.
    QTest::newRow("halves round up") << 450 << 601 << 72 << "150" << "938" << "1252";
    // A resolution of 0 counts as 72, which also avoids a division by zero: 450 * 600 / 72 = 3750.
    QTest::newRow("no resolution given") << 450 << 600 << 0 << "600" << "3750" << "5000";
}

void tst_SaveDialog::pixelSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, resolution);
    QFETCH(QString, dpi);
    QFETCH(QString, shownWidth);
    QFETCH(QString, shownHeight);
    SaveDialog dialog;
    dialog.setResolution(resolution);
    dialog.pageWidth(width);
    dialog.pageHeight(height);
    DialogDriver driver(dialog);
    driver.choose("comboBox_dpi", dpi);
    QCOMPARE(dialog.dpi(), dpi.toInt());
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit")->text(), shownWidth);
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit_2")->text(), shownHeight);
}

void tst_SaveDialog::defaults_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("format");
    QTest::newRow("bmp") << "bmp" << "rb_bmp" << "bmp";
    QTest::newRow("png") << "png" << "rb_png" << "png";
    QTest::newRow("jpg") << "jpg" << "rb_jpg" << "jpg";
    // An unsupported or empty format falls back to JPEG instead of leaving the buttons as they
    // were.
    QTest::newRow("gif is not written") << "gif" << "rb_jpg" << "jpg";
    QTest::newRow("none yet") << "" << "rb_jpg" << "jpg";
}

void tst_SaveDialog::defaults()
{
    QFETCH(QString, given);
    QFETCH(QString, button);
    QFETCH(QString, format);
    SaveDialog dialog;
    // The first call checks PNG, so the fallback rows can pass only if the second call really
    // moves the selection to JPEG. It also shows that a later file name replaces an earlier one.
    dialog.setDefaults(QStringLiteral("/home/me/page"), QStringLiteral("png"));
    dialog.setDefaults(QStringLiteral("/home/me/scan"), given);
    QVERIFY(dialog.findChild<QRadioButton*>(button)->isChecked());
    QCOMPARE(dialog.format(), format);
    QCOMPARE(dialog.fileName(), QStringLiteral("/home/me/scan"));
    QCOMPARE(dialog.findChild<QLineEdit*>("le_filename")->text(), QStringLiteral("/home/me/scan"));
}

void tst_SaveDialog::formatFollowsTheButtons()
{
    SaveDialog dialog;
    DialogDriver driver(dialog);
    // JPEG is what a new dialog has selected, so it comes last: clicked first, it would pass even
    // if the click did nothing.
    const QList<QPair<const char*, QString>> clicks = { { "rb_png", "png" }, { "rb_bmp", "bmp" }, { "rb_jpg", "jpg" } };
    for (const auto& click : clicks) {
        driver.click(click.first);
        QCOMPARE(dialog.format(), click.second);
    }
}

// "Save" without a name says so, then asks with the file dialog at once; only a name
// chosen there lets the dialog end.
void tst_SaveDialog::saveNeedsAName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("asked");
    QTest::newRow("name typed") << "/tmp/out" << "" << true << false;
    // An empty string in the script stands for a cancelled file dialog.
    QTest::newRow("no name, file dialog cancelled") << "" << "" << false << true;
    QTest::newRow("no name, one chosen") << "" << "/tmp/chosen" << true << true;
}

void tst_SaveDialog::saveNeedsAName()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, accepted);
    QFETCH(bool, asked);
    ScriptedPrompter prompter;
    // Queued in every row, but in the "name typed" row no file dialog opens and the entry is left
    // unused.
    prompter.fileNames.enqueue(chosen);
    QStringList shown;
    // Answers the message box with Ok and records its title and text, which are compared after the
    // click.
    prompter.dialogs.enqueue([&shown](QDialog& box) {
        if (auto* message = qobject_cast<QMessageBox*>(&box))
            shown << message->windowTitle() << message->text();
        return int(QMessageBox::Ok);
    });
    SaveDialog dialog;
    DialogDriver driver(dialog);
    driver.retype("le_filename", typed);
    driver.click("pb_ok");
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // The result alone can't tell a dialog still open from a rejected one, since a new QDialog
    // already holds Rejected. Visibility shows that a cancelled file dialog leaves this one open
    // for another try.
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(prompter.dialogNames, asked ? QStringList { "fileNameMissing" } : QStringList());
    const QStringList message = { "Orvella", "Please define File Name!!!" };
    QCOMPARE(shown, asked ? message : QStringList());
    QCOMPARE(prompter.fileCaptions, asked ? QStringList { "Save As Image" } : QStringList());
    // When both strings are empty the name stays empty, so the next "Save" would have to ask
    // again.
    QCOMPARE(dialog.fileName(), typed.isEmpty() ? chosen : typed);
}

void tst_SaveDialog::fileButtonReplacesTheName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::newRow("chosen") << "/tmp/other" << "/tmp/other";
    // Cancelling keeps the name set beforehand, /tmp/kept, instead of clearing it.
    QTest::newRow("cancelled") << "" << "/tmp/kept";
}

void tst_SaveDialog::fileButtonReplacesTheName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(chosen);
    SaveDialog dialog;
    dialog.setDefaults(QStringLiteral("/tmp/kept"), QString());
    DialogDriver driver(dialog);
    driver.click("pb_filename");
    QCOMPARE(prompter.fileCaptions, QStringList { "Save As Image" });
    QCOMPARE(dialog.fileName(), name);
    // Choosing a name with this button fills the field but doesn't save: the dialog stays open
    // until "Save" is clicked.
    QVERIFY(dialog.isVisible());
}

void tst_SaveDialog::cancelRejects()
{
    SaveDialog dialog;
    dialog.setDefaults(QStringLiteral("/tmp/out"), QString());
    DialogDriver driver(dialog);
    driver.click("pushButton");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected is also the initial result, so only the closed window proves that the click had an
    // effect.
    QVERIFY(!dialog.isVisible());
}

void tst_SaveDialog::languageChangeKeepsTheResolution()
{
    SaveDialog dialog;
    dialog.pageWidth(450);
    dialog.pageHeight(600);
    DialogDriver driver(dialog);
    driver.choose("comboBox_dpi", QStringLiteral("300"));
    // A title the dialog would never set itself: its return to "Export" shows that the event was
    // handled and the texts were set again.
    dialog.setWindowTitle(QStringLiteral("other"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns and doesn't take ownership, so the event can live on
    // the stack and the checks can follow directly.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
    // Setting the texts again also touches the list of resolutions, where the choice could easily
    // fall back to the 96 of a new dialog.
    QCOMPARE(dialog.findChild<QComboBox*>("comboBox_dpi")->currentText(), QStringLiteral("300"));
    QCOMPARE(dialog.dpi(), 300);
    // The size still matches 300 dpi: 450 * 300 / 72 = 1875, with 72 as the page resolution
    // because none was set.
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit")->text(), QStringLiteral("1875"));
}

// Widgets need a QApplication, which this main creates. The .moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_SaveDialog)
#include "tst_SaveDialog.moc"
