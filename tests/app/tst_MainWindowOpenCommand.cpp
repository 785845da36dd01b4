// The Open command: which names it takes, the password prompts of an encrypted file, and
// an open asked for while the loader still imports, which waits until the loader has
// stopped and never lets the old file's pages into the new document.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "ProgramGlobals.h"
#include "ScriptedPrompter.h"
#include "TestData.h"
#include "WindowSandbox.h"
#include "WindowScripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace WindowScripts;

namespace {

// plain.pdf's pages.
const QList<QSize> kPlainPages{ QSize(300, 400), QSize(500, 500), QSize(612, 792) };

// How soon a loader asked to stop has stopped.
constexpr int kStoppedWithinMs = 3000;


} // namespace

class tst_MainWindowOpenCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesTheCommandTakes_data();
    void namesTheCommandTakes();
    void passwordPrompts_data();
    void passwordPrompts();
    void openWhileLoadingWaitsForTheStop();
    void closeWinsOverAPendingOpen();

private:
    Document* document() const { return m_window->findChild<Document*>(); }
    int pagesHoldingLinks() const;
    void waitUntilLoaded() const { WindowScripts::waitUntilLoaded(document()); }

    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<TestFolder> m_files;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowOpenCommand::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowOpenCommand::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_files = std::make_unique<TestFolder>();
    QVERIFY(m_files->isValid());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowOpenCommand::cleanup()
{
    m_window.reset();
    m_files.reset();
}



// Pages holding a link, as each page of the long file does once imported.
int tst_MainWindowOpenCommand::pagesHoldingLinks() const
{
    int count = 0;
    for (int i = 0; i < document()->pageCount(); ++i) {
        const QList<Shape>& shapes = document()->page(i)->shapes();
        count += std::any_of(shapes.begin(), shapes.end(),
                             [](const Shape& shape) { return shape.type() == Shape::Link; })
            ? 1
            : 0;
    }
    return count;
}

void tst_MainWindowOpenCommand::namesTheCommandTakes_data()
{
    QTest::addColumn<QString>("name"); // empty: the dialog cancelled
    QTest::addColumn<bool>("opens");

    QTest::newRow("plain") << "plain.pdf" << true;
    QTest::newRow("suffix in capitals") << "PLAIN.PDF" << true;
    QTest::newRow("suffix in mixed case") << "Plain.Pdf" << true;
    QTest::newRow("suffix twice") << "plain.pdf.pdf" << true;
    QTest::newRow("in a folder named like a file") << "a.pdf.d/plain.pdf" << true;
    QTest::newRow("another suffix after it") << "plain.pdf.txt" << false;
    QTest::newRow("a longer suffix") << "plain.pdfx" << false;
    QTest::newRow("no dot") << "plainpdf" << false;
    QTest::newRow("in a folder named like a file, another suffix") << "a.pdf.d/plain.txt" << false;
    QTest::newRow("dialog cancelled") << QString() << false;
}

// A name that is no PDF name changes nothing, as a cancelled dialog does: the document,
// its title and the loader's state stay.
void tst_MainWindowOpenCommand::namesTheCommandTakes()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);

    const QString before = m_files->copyOf("app/plain.pdf", "before.pdf");
    QVERIFY(m_window->openFile(before));
    waitUntilLoaded();
    const QString path = name.isEmpty() ? QString() : m_files->copyOf("app/plain.pdf", name);
    QVERIFY(name.isEmpty() || !path.isEmpty());
    // One page only: a document the command replaced looks different.
    document()->deletePage(document()->pageCount() - 1);
    document()->deletePage(document()->pageCount() - 1);

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(path);
    trigger(*m_window, "actionOpen");
    QCOMPARE(prompter.fileCaptions, QStringList{ "Open File" });
    QCOMPARE(prompter.fileDirs, QStringList{ before });
    QCOMPARE(prompter.fileFilters, QStringList{ "PDF Files (*.pdf)" });
    QCOMPARE(prompter.dialogNames, QStringList());

    const QString shownPath = opens ? path : before;
    QCOMPARE(m_window->windowTitle(), "Orvella- " + shownPath);
    QCOMPARE(document()->pageCount(), opens ? 3 : 1);
    if (opens) {
        waitUntilLoaded();
        QCOMPARE(pageSizes(document()), kPlainPages);
        QCOMPARE(pdf_title, QStringLiteral("Plain fixture"));
        // The next Open starts at the opened file.
        prompter.fileNames.enqueue(QString());
        trigger(*m_window, "actionOpen");
        QCOMPARE(prompter.fileDirs.value(1), path);
    }
}

void tst_MainWindowOpenCommand::passwordPrompts_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("opens");

    const QStringList wrongThenRight{ "wrong", "user" };
    QTest::newRow("R2, right on the second try") << "encrypted/r2-rc4-40.pdf" << wrongThenRight << 2 << true;
    QTest::newRow("R3, right on the second try") << "encrypted/r3-rc4-128.pdf" << wrongThenRight << 2 << true;
    QTest::newRow("R4, right on the second try") << "encrypted/r4-aes-128.pdf" << wrongThenRight << 2 << true;
    QTest::newRow("R5, right on the second try") << "encrypted/r5-aes-256.pdf" << wrongThenRight << 2 << true;
    QTest::newRow("R3, right on the third try") << "encrypted/r3-rc4-128.pdf"
                                                << QStringList{ "a", " ", "user" } << 3 << true;
    QTest::newRow("owner password") << "encrypted/r4-aes-128.pdf" << QStringList{ "owner" } << 1 << true;
    QTest::newRow("three wrong ones") << "encrypted/r3-rc4-128.pdf"
                                      << QStringList{ "a", "b", "c" } << 3 << false;
    QTest::newRow("Cancel at once") << "encrypted/r3-rc4-128.pdf" << QStringList{ kCancel } << 1
                                    << false;
    QTest::newRow("Cancel on the second try") << "encrypted/r5-aes-256.pdf"
                                              << QStringList{ "wrong", kCancel } << 2 << false;
    QTest::newRow("empty user password") << "encrypted/r3-empty-user.pdf" << QStringList() << 0 << true;
    // The reader cannot open revision 6 with any password: asking would be in vain.
    QTest::newRow("R6") << "encrypted/r6-aes-256.pdf" << QStringList() << 0 << false;
}

void tst_MainWindowOpenCommand::passwordPrompts()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, answers);
    QFETCH(int, prompts);
    QFETCH(bool, opens);

    const QString before = m_files->copyOf("app/plain.pdf", "before.pdf");
    QVERIFY(m_window->openFile(before));
    waitUntilLoaded();
    const QString path = m_files->copyOf(fixture, "locked file.pdf");
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(path);
    QStringList messages;
    for (const QString& answer : answers)
        answerPassword(prompter, answer, &messages);
    // A prompt beyond the scripted ones would take the error's answer.
    QStringList errors;
    if (!opens)
        answerBox(prompter, QMessageBox::Ok, &errors);
    trigger(*m_window, "actionOpen");

    QStringList expectedDialogs;
    for (int i = 0; i < prompts; ++i)
        expectedDialogs << "PasswordOpenDialog";
    if (!opens)
        expectedDialogs << "messageBox";
    QCOMPARE(prompter.dialogNames, expectedDialogs);
    const QString prompt = "The file '" + path + "' is protected. Please enter a Document Open Password.";
    QCOMPARE(messages, QVector<QString>(prompts, prompt).toList());
    QCOMPARE(errors, opens ? QStringList() : QStringList{ "ERROR Load File!" });
    if (opens) {
        QCOMPARE(m_window->windowTitle(), "Orvella- " + path);
        QCOMPARE(pageSizes(document()), QList<QSize>{ QSize(200, 200) });
        QCOMPARE(pdf_title, QStringLiteral("Encrypted fixture"));
        waitUntilLoaded();
    } else {
        QCOMPARE(m_window->windowTitle(), "Orvella- " + before);
        QCOMPARE(pageSizes(document()), QList<QSize>{ QSize(450, 600) });
        QCOMPARE(pdf_title, QStringLiteral("Plain fixture"));
        QVERIFY(!m_window->isModified());
    }
}

// The open only stops the loader; its file dialog comes once the loader has stopped, and
// what the stopped loader had not imported never reaches the new document.
void tst_MainWindowOpenCommand::openWhileLoadingWaitsForTheStop()
{
    const QString first = m_files->write("300 pages.pdf", pagesWithLinks(300, QSize(200, 300), "First"));
    const QString second = m_files->copyOf("app/plain.pdf", "second.pdf");
    QVERIFY(m_window->openFile(first));
    QCOMPARE(document()->pageCount(), 300);
    QVERIFY(document()->isAnyPageImporting());

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(second);
    int importedWhenAsked = -1;
    prompter.onFileDialog = [this, &importedWhenAsked] { importedWhenAsked = pagesHoldingLinks(); };
    trigger(*m_window, "actionOpen");
    QCOMPARE(prompter.fileCaptions, QStringList());
    QCOMPARE(m_window->windowTitle(), "Orvella- " + first);

    QTRY_COMPARE_WITH_TIMEOUT(prompter.fileCaptions, QStringList{ "Open File" }, kStoppedWithinMs);
    // Stopped, not finished: most of the old file was never imported.
    QVERIFY2(importedWhenAsked >= 1 && importedWhenAsked < 300, qPrintable(QString::number(importedWhenAsked)));
    QCOMPARE(m_window->windowTitle(), "Orvella- " + second);
    QCOMPARE(pdf_title, QStringLiteral("Plain fixture"));
    waitUntilLoaded();
    QCOMPARE(pageSizes(document()), kPlainPages);
    QCOMPARE(pagesHoldingLinks(), 0);
    QCOMPARE(prompter.dialogNames, QStringList());
}

// Both asked for while the loader runs: the window closes, and no file dialog is shown.
void tst_MainWindowOpenCommand::closeWinsOverAPendingOpen()
{
    const QString first = m_files->write("300 pages.pdf", pagesWithLinks(300, QSize(200, 300), "First"));
    QVERIFY(m_window->openFile(first));
    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(m_files->copyOf("app/plain.pdf", "second.pdf"));
    trigger(*m_window, "actionOpen");
    m_window->close();
    QVERIFY(m_window->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kStoppedWithinMs);
    QTest::qWait(50);
    QCOMPARE(prompter.fileCaptions, QStringList());
    QCOMPARE(m_window->windowTitle(), "Orvella- " + first);
}

QTEST_MAIN(tst_MainWindowOpenCommand)
#include "tst_MainWindowOpenCommand.moc"
