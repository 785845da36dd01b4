// A user's whole session with files other programs wrote: open, move an object (a second
// move undone), add a text and an image, delete the last page, Save As, and open the saved
// file again; a protected save opened again with its password, and encrypted files saved
// without protection. Each saved file must pass the outside tools and hold every edit.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "PageEvents.h"
#include "PdfValidator.h"
#include "ScriptedPrompter.h"
#include "SystemFontCatalog.h"
#include "TestData.h"
#include "TestFace.h"
#include "WindowSandbox.h"
#include "WindowScripts.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace WindowScripts;

namespace {

// Drives a shown main window through its actions and mouse input, then judges the result through
// pdftotext, pdfimages, pdfinfo and PdfValidator and, in two of the tests, by loading the saved
// file back into the window. Dialogs are answered from queues in a ScriptedPrompter, so an answer
// has to be queued before the click, action or open that brings its dialog up, and in the order
// the dialogs come. The sandbox, the file folder and the font catalog are made once and shared by
// all tests, while each test starts with cleared settings and a new window.
const QString kAddedText = QStringLiteral("Orvella was here");
const QString kSecondText = QStringLiteral("and here again");

// The text dialog answered with the text, at 14 points.
void answerText(ScriptedPrompter& prompter, const QString& text)
{
    // The text is captured by value because the function runs later, when the dialog opens and
    // answerText has long returned. The dialog is worked through object names: renaming
    // plainTextEdit, sb_size or the slot onOk in the dialog breaks every test that adds a text.
    prompter.dialogs.enqueue([text](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(text);
        dialog.findChild<QSpinBox*>("sb_size")->setValue(14);
        QMetaObject::invokeMethod(&dialog, "onOk");
        return dialog.result();
    });
}

// Failure comes back as text, for example "<pdftotext failed>", so a check that looks for expected
// words fails and its message shows which program was the cause. A program that cannot be started,
// runs longer than 60 seconds or exits with a code other than 0 all end this way.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString firstPageText(const QString& path)
{
    // The "-" sends the text to standard output. simplified() turns line breaks and runs of spaces
    // into single spaces, so a phrase is found even when the tool breaks it across lines.
    return toolOutput(QStringLiteral("pdftotext"),
                      { "-f", "1", "-l", "1", path, "-" }).simplified();
}

int firstPageImages(const QString& path)
{
    const QString list = toolOutput(QStringLiteral("pdfimages"), { "-list", "-f", "1", "-l", "1", path });
    // Three images give five lines and so 3. A failed tool gives a text without line breaks and so
    // -2, which cannot pass as a match: the callers compare with the earlier count plus one, and
    // -2 is never equal to that.
    return list.count(QLatin1Char('\n')) - 2; // two header lines
}

} // namespace

class tst_MainWindowRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void editSaveAndReopen_data();
    void editSaveAndReopen();
    void protectedSaveOpensWithItsPassword();
    void encryptedFileSavedAgain_data();
    void encryptedFileSavedAgain();

private:
    // Looked up on each call rather than kept, because the window, and its document with it, is
    // replaced between tests and once inside the protected save test.
    Document* document() const { return m_window->findChild<Document*>(); }
    DocPage* page() const { return document()->currentPage(); }
    void clickWithTool(int tool, const QPoint& at) { WindowScripts::clickWithTool(document(), tool, at); }

    // Members are destroyed in reverse order, so a window still alive goes before the catalog, the
    // folder and the sandbox it works with.
    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<TestFolder> m_files;
    SystemFontCatalog m_catalog;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowRoundTrip::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    // Checked here because a failure in initTestCase stops the whole run, instead of every row
    // failing later for the same reason.
    QCOMPARE(PdfValidator::missingTools(), QStringList());
    m_files = std::make_unique<TestFolder>();
    QVERIFY(m_files->isValid());
    QVERIFY(QDir(m_files->path()).mkpath("fonts"));
    QVERIFY(QFile::copy(TestFace::dejaVuSans(), m_files->filePath("fonts/regular.ttf")));
    // install() is given the address of the member, so the catalog is filled first and has to stay
    // in place until cleanupTestCase takes it out again.
    m_catalog = SystemFontCatalog::fromFolder(m_files->filePath("fonts"));
    SystemFontCatalog::install(&m_catalog);
}

void tst_MainWindowRoundTrip::cleanupTestCase()
{
    SystemFontCatalog::install(nullptr);
}

void tst_MainWindowRoundTrip::init()
{
    // Windows write settings when they are destroyed, so those left by the previous test are
    // cleared before the new window is built.
    QVERIFY(m_sandbox->clearSettings());
    m_sandbox->passwords.entries.clear();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowRoundTrip::cleanup()
{
    m_window.reset();
}

void tst_MainWindowRoundTrip::editSaveAndReopen_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : { "realistic/gs-pdfwrite.pdf", "realistic/pikepdf-many-pages.pdf",
                              "realistic/qpdf-linearized-objstm.pdf", "realistic/update-xrefstm.pdf",
                              "realistic/hybrid.pdf", "realistic/pikepdf-inherit.pdf",
                              "realistic/gs-ps2pdf.pdf", "realistic/pikepdf-boxes.pdf" })
        QTest::newRow(name) << TestData::path(name);
}

void tst_MainWindowRoundTrip::editSaveAndReopen()
{
    QFETCH(QString, file);
    ScriptedPrompter prompter;
    QVERIFY(m_window->openFile(file));
    waitUntilLoaded(document());
    // The page and image counts are taken from the untouched input and serve as the baseline for
    // the checks after the save.
    const int pages = document()->pageCount();
    const int firstPageImagesBefore = firstPageImages(file);
    QCOMPARE(document()->currentPageIndex(), 0);

    // Move the topmost object of the first page large enough to be grabbed away from its
    // handles, twice; the second move is undone.
    QString moved;
    QRect movedTo;
    // Runs from the highest index down and stops at the first fit. The centre must hit this very
    // shape, or the drag would take hold of another one lying over it. When no shape fits, the
    // name stays empty and both the move and its later check are skipped.
    for (int i = page()->shapes().size() - 1; i >= 0 && moved.isEmpty(); --i) {
        const Shape& shape = page()->shapes().at(i);
        if (shape.rect().width() > 4 * Shape::HandleSize && shape.rect().height() > 4 * Shape::HandleSize
            && page()->shapeAt(shape.rect().center()) == i)
            moved = shape.name();
    }
    if (!moved.isEmpty()) {
        document()->setTool(DocPage::NoTool);
        const QRect before = page()->shapeByName(moved).baseRect();
        const QPoint from = page()->shapeByName(moved).rect().center();
        PageEvents::drag(page(), from, from + QPoint(7, 5));
        movedTo = page()->shapeByName(moved).baseRect();
        QVERIFY(movedTo.left() > before.left());
        // Starts where the first drag ended. With the centre at (100, 100), the first drag ends at
        // (107, 105) and the second at (140, 130); one undo must bring back the first position,
        // not the original one.
        PageEvents::drag(page(), from + QPoint(7, 5), from + QPoint(40, 30));
        QVERIFY(page()->shapeByName(moved).baseRect() != movedTo);
        trigger(*m_window, "actionUndo");
        QCOMPARE(page()->shapeByName(moved).baseRect(), movedTo);
    }
    // A copy, not a reference, since its type and text are still compared after the saved file has
    // replaced the document.
    const Shape movedShape = page()->shapeByName(moved);

    answerText(prompter, kAddedText);
    clickWithTool(DocPage::TextTool, QPoint(30, 30));
    const QString image = m_files->filePath("picture.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(image));
    prompter.fileNames.enqueue(image);
    clickWithTool(DocPage::ImageTool, QPoint(120, 120));

    // The edits are on the first page, so a file with a single page keeps it; otherwise they would
    // be deleted too.
    if (pages > 1) {
        trigger(*m_window, "actionLast_Page");
        trigger(*m_window, "actionDelete_Page");
        QCOMPARE(document()->pageCount(), pages - 1);
    }
    QVERIFY(m_window->isModified());

    const QString saved = m_files->filePath(QFileInfo(file).completeBaseName() + "-saved.pdf");
    // Removed beforehand so that the file's existence further down proves this save wrote it.
    QFile::remove(saved);
    prompter.fileNames.enqueue(saved);
    trigger(*m_window, "actionSave_As");
    QVERIFY2(prompter.dialogs.isEmpty(), "a question was left unanswered");
    QVERIFY2(QFileInfo::exists(saved), qPrintable(prompter.dialogNames.join(',')));
    QVERIFY(!m_window->isModified());
    // check() gives an empty string when there is nothing to report, so a mismatch prints the
    // complaint itself.
    QCOMPARE(PdfValidator::check(saved), QString());

    const QString text = firstPageText(saved);
    QVERIFY2(text.contains(kAddedText), qPrintable(text.left(300)));
    QCOMPARE(firstPageImages(saved), firstPageImagesBefore + 1);

    QVERIFY(m_window->openFile(saved));
    waitUntilLoaded(document());
    QCOMPARE(document()->pageCount(), pages > 1 ? pages - 1 : pages);
    QCOMPARE(m_window->currentFileName(), saved);
    // The moved object is where it was left. A text read back may come out narrower on
    // one side (the saved file carries the metrics of the embedded font): one of its
    // edges stays.
    if (!moved.isEmpty()) {
        bool found = false;
        for (const Shape& shape : document()->page(0)->shapes()) {
            const QRect r = shape.baseRect();
            // With the left edge left at 100, a shape of the same type and text read back at 101
            // matches; one at 104 matches only if its right edge is within 1.
            found = found
                || (shape.type() == movedShape.type() && shape.text() == movedShape.text()
                    && (qAbs(r.left() - movedTo.left()) <= 1 || qAbs(r.right() - movedTo.right()) <= 1));
        }
        QVERIFY2(found, qPrintable(QStringLiteral("nothing at %1, %2").arg(movedTo.left()).arg(movedTo.top())));
    }

    // Save over the file the document was opened from: its images and fonts are still
    // read from there while it is written.
    answerText(prompter, kSecondText);
    clickWithTool(DocPage::TextTool, QPoint(30, 300));
    trigger(*m_window, "actionSave");
    QVERIFY(!m_window->isModified());
    QCOMPARE(PdfValidator::check(saved), QString());
    const QString again = firstPageText(saved);
    QVERIFY2(again.contains(kAddedText) && again.contains(kSecondText), qPrintable(again.left(300)));
    // Still one more than in the input: the second save must neither lose the added picture nor
    // write it twice.
    QCOMPARE(firstPageImages(saved), firstPageImagesBefore + 1);
}

// Saved with protection, the file opens again only with its password: a wrong one is
// asked again, the right one opens it with the added text.
void tst_MainWindowRoundTrip::protectedSaveOpensWithItsPassword()
{
    // The window from init() goes first, because its destruction writes settings. The new one is
    // built only after the protection setting and the passwords are in place.
    m_window.reset();
    QSettings().setValue("pdf_protect", true);
    m_sandbox->passwords.entries.insert("pdf_user_pw", QStringLiteral("user secret"));
    m_sandbox->passwords.entries.insert("pdf_owner_pw", QStringLiteral("owner secret"));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    ScriptedPrompter prompter;
    QVERIFY(m_window->openFile(TestData::path("realistic/qpdf-objstm.pdf")));
    waitUntilLoaded(document());
    const int pages = document()->pageCount();
    answerText(prompter, kAddedText);
    clickWithTool(DocPage::TextTool, QPoint(30, 30));
    const QString saved = m_files->filePath("protected.pdf");
    QFile::remove(saved);
    prompter.fileNames.enqueue(saved);
    trigger(*m_window, "actionSave_As");
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(PdfValidator::check(saved, QStringLiteral("user secret")), QString());

    QStringList prompts;
    // Answers are used in the order queued, so the wrong password comes first. Two recorded
    // prompts then show that it was refused and that the second was accepted.
    answerPassword(prompter, QStringLiteral("wrong"), &prompts);
    answerPassword(prompter, QStringLiteral("user secret"), &prompts);
    QVERIFY(m_window->openFile(saved));
    QCOMPARE(prompts.size(), 2);
    waitUntilLoaded(document());
    QCOMPARE(document()->pageCount(), pages);
    bool hasText = false;
    for (const Shape& shape : document()->page(0)->shapes())
        hasText = hasText || shape.text() == kAddedText;
    QVERIFY(hasText);
}

void tst_MainWindowRoundTrip::encryptedFileSavedAgain_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::newRow("RC4 40 bits, user password") << "r2-rc4-40.pdf" << "user";
    QTest::newRow("AES 128 bits, owner password") << "r4-aes-objstm.pdf" << "owner";
    QTest::newRow("Latin-1 password") << "r4-latin1-password.pdf" << QStringLiteral("p\u00e4ssw\u00f6rd");
    // The euro sign is not in Latin-1, so unlike the row above this password cannot be carried in
    // that encoding.
    QTest::newRow("AES 256 bits, UTF-8 password") << "r5-utf8-password.pdf" << QStringLiteral("p\u00e4ssw\u00f6rd\u20ac");
}

// Opened with its password and saved without protection, the file's information and
// annotation text come out readable.
void tst_MainWindowRoundTrip::encryptedFileSavedAgain()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    ScriptedPrompter prompter;
    QStringList prompts;
    answerPassword(prompter, password, &prompts);
    QVERIFY(m_window->openFile(TestData::path("encrypted/" + file)));
    // Exactly one prompt: the password was accepted the first time.
    QCOMPARE(prompts.size(), 1);
    waitUntilLoaded(document());
    answerText(prompter, kAddedText);
    clickWithTool(DocPage::TextTool, QPoint(30, 30));

    const QString saved = m_files->filePath("decrypted " + file);
    QFile::remove(saved);
    prompter.fileNames.enqueue(saved);
    // init() cleared the settings and the stored passwords, so this save runs without protection
    // although the input was encrypted.
    trigger(*m_window, "actionSave_As");
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(PdfValidator::check(saved), QString());
    const QString info = toolOutput(QStringLiteral("pdfinfo"), { saved });
    // The pattern allows for the spaces pdfinfo pads its labels with, and the line break at the
    // end rules out a longer title. The omega in the author shows that a character outside Latin-1
    // survives as well.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +Encrypted fixture\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author: +Orvella \u03a9\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Encrypted: +no"))), qPrintable(info));
    QVERIFY(firstPageText(saved).contains(kAddedText));
}

QTEST_MAIN(tst_MainWindowRoundTrip)
#include "tst_MainWindowRoundTrip.moc"
