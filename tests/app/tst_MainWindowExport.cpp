// Save As Image through its action on a shown window, the export dialog answered by a
// script: the files written, their pixel size and resolution against pdftoppm's picture
// of the same document saved as PDF, the pages chosen, the files that could not be
// written, and an export chosen while the loader still imports.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "SaveSettings.h"
#include "ScriptedPrompter.h"
#include "WindowSandbox.h"
#include "WindowScripts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

struct ExportChoice
{
    QString prefix;
    QString formatButton; // "rb_png", ...
    QString dpi;
    int first = 0; // 0: all pages
    int last = 0;
};

// Fills the export dialog as a user would and presses "Save".
std::function<int(QDialog&)> chooseExport(const ExportChoice& choice)
{
    return [choice](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("le_filename")->setText(choice.prefix);
        dialog.findChild<QRadioButton*>(choice.formatButton)->click();
        dialog.findChild<QComboBox*>("comboBox_dpi")->setCurrentText(choice.dpi);
        if (choice.first > 0) {
            dialog.findChild<QRadioButton*>("rb_select")->click();
            dialog.findChild<QSpinBox*>("sp_from")->setValue(choice.first);
            dialog.findChild<QSpinBox*>("sp_to")->setValue(choice.last);
        }
        QMetaObject::invokeMethod(&dialog, "pb_ok");
        return dialog.result();
    };
}

int dotsPerInch(const QImage& image)
{
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

// pdftoppm's picture of page 1 of the file at the resolution: its size.
QSize pdftoppmSize(const QString& pdf, int dpi, const QString& folder)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("ppm%1").arg(dpi));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), { "-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", pdf, prefix });
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QSize();
    return QImageReader(prefix + QStringLiteral("-1.png")).size();
}

// Pages the loader takes a while over: until the event loop runs again it still imports.
QByteArray pages(int count, const QSize& size = QSize(200, 300))
{
    return WindowScripts::pagesWithLinks(count, size, "Export");
}

} // namespace

class tst_MainWindowExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeAndResolution_data();
    void sizeAndResolution();
    void chosenPagesOnly();
    void dialogStartsFromTheLastExport();
    void cancelWritesNothing();
    void filesNotWrittenAreNamed();
    void exportWaitsForTheLoader();
    void openWaitsBehindAWaitingExport();

private:
    Document* document() const { return m_window->findChild<Document*>(); }
    void trigger() { WindowScripts::trigger(*m_window, "actionSave_As_Image"); }
    QString path(const QString& name) const { return m_files.filePath(name); }

    std::unique_ptr<WindowSandbox> m_sandbox;
    WindowScripts::TestFolder m_files;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowExport::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowExport::init()
{
    QVERIFY(m_files.isValid());
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowExport::cleanup()
{
    m_window.reset();
    QDir(m_files.path()).removeRecursively();
    QDir().mkpath(m_files.path());
}

// The blank start page, 450 x 600 units at 72 dpi, exported at each resolution: the file
// is as large as pdftoppm's picture of the document saved as PDF, and says its dpi.
void tst_MainWindowExport::sizeAndResolution_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG at 72") << "rb_png" << "png" << 72 << QSize(450, 600);
    QTest::newRow("JPEG at 150") << "rb_jpg" << "jpg" << 150 << QSize(938, 1250);
    QTest::newRow("BMP at 300") << "rb_bmp" << "bmp" << 300 << QSize(1875, 2500);
    QTest::newRow("PNG at 300") << "rb_png" << "png" << 300 << QSize(1875, 2500);
}

void tst_MainWindowExport::sizeAndResolution()
{
    QFETCH(QString, button);
    QFETCH(QString, suffix);
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue(chooseExport({ path("page"), button, QString::number(dpi) }));
    trigger();
    QCOMPARE(prompter.dialogNames, QStringList { "SaveDialog" });

    const QImage image(path("page_0.") + suffix);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QCOMPARE(dotsPerInch(image), dpi);
    QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::white));

    const QString pdf = path("page.pdf");
    QCOMPARE(int(document()->save(pdf, false, SaveSettings()).status), int(SaveResult::Written));
    const QSize reference = pdftoppmSize(pdf, dpi, m_files.path());
    QVERIFY2(reference.isValid(), "pdftoppm made no picture");
    QVERIFY2(std::abs(reference.width() - size.width()) <= 1 && std::abs(reference.height() - size.height()) <= 1,
             qPrintable(QStringLiteral("pdftoppm %1 x %2").arg(reference.width()).arg(reference.height())));
}

void tst_MainWindowExport::chosenPagesOnly()
{
    for (int i = 0; i < 3; ++i)
        document()->addPage(true, 300 + 100 * i, 200);
    QCOMPARE(document()->pageCount(), 4);
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue(chooseExport({ path("range"), "rb_png", "72", 2, 3 }));
    trigger();
    QStringList written = QDir(m_files.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, (QStringList { "range_1.png", "range_2.png" }));
    QCOMPARE(QImageReader(path("range_1.png")).size(), QSize(300, 200));
    QCOMPARE(QImageReader(path("range_2.png")).size(), QSize(400, 200));
}

// The dialog starts from the settings' name and format and the current page in page
// units; the choices are kept for the next export.
void tst_MainWindowExport::dialogStartsFromTheLastExport()
{
    ScriptedPrompter prompter;
    QStringList shown;
    auto record = [&shown](QDialog& dialog) {
        shown << dialog.findChild<QLineEdit*>("le_filename")->text()
              << QString::number(dialog.findChild<QRadioButton*>("rb_bmp")->isChecked())
              << dialog.findChild<QLineEdit*>("lineEdit")->text()
              << dialog.findChild<QLineEdit*>("lineEdit_2")->text()
              << QString::number(dialog.findChild<QSpinBox*>("sp_to")->value());
    };
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        record(dialog);
        return chooseExport({ path("kept"), "rb_bmp", "72" })(dialog);
    });
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        record(dialog);
        return int(QDialog::Rejected);
    });
    trigger();
    trigger();
    QCOMPARE(shown.mid(0, 5), (QStringList { QDir::home().filePath("page"), "0", "600", "800", "1" }));
    QCOMPARE(shown.mid(5, 2), (QStringList { path("kept"), "1" }));
    QVERIFY(QFile::exists(path("kept_0.bmp")));
}

void tst_MainWindowExport::cancelWritesNothing()
{
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([this](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("le_filename")->setText(path("never"));
        return int(QDialog::Rejected);
    });
    trigger();
    QVERIFY(QDir(m_files.path()).entryList(QDir::Files).isEmpty());
}

void tst_MainWindowExport::filesNotWrittenAreNamed()
{
    document()->addPage(true, 100, 100);
    ScriptedPrompter prompter;
    const QString prefix = path("no such folder/page");
    prompter.dialogs.enqueue(chooseExport({ prefix, "rb_png", "72" }));
    QStringList shown;
    prompter.dialogs.enqueue([&shown](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        shown << box->text() << QString::number(box->textFormat());
        return int(QMessageBox::Ok);
    });
    trigger();
    QCOMPARE(prompter.dialogNames, (QStringList { "SaveDialog", "messageBox" }));
    QCOMPARE(shown.at(0), QStringLiteral("These image files could not be written:\n") + prefix + "_0.png\n"
                              + prefix + "_1.png");
    QCOMPARE(shown.at(1), QString::number(Qt::PlainText));
}

// Chosen while the pages are still being imported, the export happens once they all
// are, with every page's picture complete.
void tst_MainWindowExport::exportWaitsForTheLoader()
{
    ScriptedPrompter prompter;
    QVERIFY(m_window->openFile(m_files.write("long.pdf", pages(100))));
    QVERIFY2(document()->isAnyPageImporting(), "the loader ended before the export was chosen");
    prompter.dialogs.enqueue(chooseExport({ path("late"), "rb_png", "72", 99, 100 }));
    trigger();
    QVERIFY(!QFile::exists(path("late_98.png")));
    QCOMPARE(m_window->cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("late_99.png")), 30000);
    QVERIFY(QFile::exists(path("late_98.png")));
    QVERIFY(!document()->isAnyPageImporting());
    QCOMPARE(QImageReader(path("late_99.png")).size(), QSize(200, 300));
    QVERIFY(m_window->cursor().shape() != Qt::WaitCursor);
}

// Open asked for while an export waits comes after it: the export writes the pages of the
// document it was chosen for, then the other file is asked for and opened.
void tst_MainWindowExport::openWaitsBehindAWaitingExport()
{
    const QString second = m_files.write("second.pdf", pages(3, QSize(300, 200)));
    QVERIFY(!second.isEmpty());
    ScriptedPrompter prompter;
    QVERIFY(m_window->openFile(m_files.write("first.pdf", pages(100))));
    prompter.dialogs.enqueue(chooseExport({ path("first"), "rb_png", "72", 1, 2 }));
    trigger();
    bool exportedBeforeAsked = false;
    prompter.onFileDialog = [&] { exportedBeforeAsked = QFile::exists(path("first_1.png")); };
    prompter.fileNames.enqueue(second);
    WindowScripts::trigger(*m_window, "actionOpen");
    QVERIFY(prompter.fileCaptions.isEmpty()); // the open waits too

    QTRY_COMPARE_WITH_TIMEOUT(document()->pageCount(), 3, 30000);
    QVERIFY(exportedBeforeAsked);
    QCOMPARE(prompter.fileCaptions, QStringList { "Open File" });
    QCOMPARE(QImageReader(path("first_0.png")).size(), QSize(200, 300));
    QCOMPARE(QImageReader(path("first_1.png")).size(), QSize(200, 300));
    QVERIFY(!QFile::exists(path("first_2.png")));
}

QTEST_MAIN(tst_MainWindowExport)
#include "tst_MainWindowExport.moc"

