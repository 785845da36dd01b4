// Save, Save As and New on a shown window, and the question about unsaved changes that
// New and closing the window ask. Every file written is checked by the outside tools
// (qpdf, poppler, MuPDF, pikepdf) and read back with pdfinfo. A save asked for while the
// loader imports is written once the loader is done, with every page; a failed save is
// told and keeps the document's unsaved state.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "PdfValidator.h"
#include "ProgramGlobals.h"
#include "QBookmarksTree.h"
#include "QThumbnailsList.h"
#include "ScriptedPrompter.h"
#include "UrlRecorder.h"
#include "TestData.h"
#include "WindowSandbox.h"
#include "WindowScripts.h"
#include "pdf_bookmarks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace WindowScripts;

namespace {

// plain.pdf's pages.
const QList<QSize> kPlainPages{ QSize(300, 400), QSize(500, 500), QSize(612, 792) };
constexpr int kLoadingPages = 300;

struct FileInfo
{
    QString version;
    QList<QSize> pageSizes;
    QString title;
    QString author;
};

// What pdfinfo says of the file; an empty version when it could not read it.
FileInfo pdfinfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), { QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("100000"), path });
    FileInfo info;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return info;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QRegularExpression pageSize(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (const QString& line : lines) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.startsWith(QLatin1String("PDF version:")))
            info.version = value;
        else if (line.startsWith(QLatin1String("Title:")))
            info.title = value;
        else if (line.startsWith(QLatin1String("Author:")))
            info.author = value;
        const QRegularExpressionMatch match = pageSize.match(line);
        if (match.hasMatch())
            info.pageSizes << QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
    }
    return info;
}

int linkCount(const QString& path)
{
    QString error;
    const QJsonValue count = PdfValidator::pikepdf(
        path, QStringLiteral("emit(sum(len(p.obj.get('/Annots', [])) for p in pdf.pages))"), &error);
    return count.isDouble() ? count.toInt() : -1;
}


enum class Answer { NotAsked, Save, No, Cancel };

QMessageBox::StandardButton buttonOf(Answer answer)
{
    switch (answer) {
    case Answer::Save:
        return QMessageBox::Save;
    case Answer::No:
        return QMessageBox::No;
    default:
        return QMessageBox::Cancel;
    }
}

const QString kQuestion = QStringLiteral("Do you want to save changes to PDF before closing?");

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class tst_MainWindowSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAsNames_data();
    void saveAsNames();
    void savedFileHoldsTheDocument();
    void appendedSuffixAsksBeforeReplacing_data();
    void appendedSuffixAsksBeforeReplacing();
    void failedSaveKeepsTheUnsavedState_data();
    void failedSaveKeepsTheUnsavedState();
    void protectionWithoutPasswordsIsTold();
    void saveWhileLoadingWaitsForEveryPage_data();
    void saveWhileLoadingWaitsForEveryPage();
    void newDocument_data();
    void newDocument();
    void newEmptiesThePanels();
    void newWhileLoadingStopsTheLoader();
    void newWhileLoadingSavesEveryPageFirst();
    void closeQuestion_data();
    void closeQuestion();
    void openAsksTheQuestionFirst_data();
    void openAsksTheQuestionFirst();

private:
    Document* document() const { return m_window->findChild<Document*>(); }
    QBookmarksTree* bookmarks() const { return m_window->findChild<QBookmarksTree*>(); }
    QThumbnailsList* thumbnails() const { return m_window->findChild<QThumbnailsList*>(); }
    void waitUntilLoaded() const { WindowScripts::waitUntilLoaded(document()); }
    // Opens the fixture's copy and waits for the loader; then adds a page when edited.
    QString openPlain(const QString& name, bool edited);
    // The folder the next Save As starts in, asked without saving.
    QString saveAsStart();

    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<TestFolder> m_files;
    std::unique_ptr<MainWindow> m_window;
    UrlRecorder m_viewer;
};

void tst_MainWindowSaving::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QCOMPARE(PdfValidator::missingTools(), QStringList());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "pdfinfo is missing");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_viewer, "open");
}

void tst_MainWindowSaving::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_sandbox->passwords.entries.clear();
    m_viewer.urls.clear();
    m_files = std::make_unique<TestFolder>();
    QVERIFY(m_files->isValid());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowSaving::cleanup()
{
    m_window.reset();
    m_files.reset();
}




QString tst_MainWindowSaving::openPlain(const QString& name, bool edited)
{
    const QString path = m_files->copyOf("app/plain.pdf", name);
    if (path.isEmpty() || !m_window->openFile(path))
        return QString();
    waitUntilLoaded();
    if (edited)
        trigger(*m_window, "actionInsert_Page");
    return path;
}

QString tst_MainWindowSaving::saveAsStart()
{
    ScriptedPrompter prompter;
    trigger(*m_window, "actionSave_As");
    return prompter.fileDirs.value(0);
}

void tst_MainWindowSaving::saveAsNames_data()
{
    QTest::addColumn<QString>("answer"); // in the test's folder; "" a cancelled dialog
    QTest::addColumn<QString>("written"); // the same; "" for none

    QTest::newRow("no suffix") << "out" << "out.pdf";
    QTest::newRow("suffix in capitals") << "OUT.PDF" << "OUT.PDF";
    QTest::newRow("a longer suffix") << "out.pdfx" << "out.pdfx.pdf";
    QTest::newRow("suffix twice") << "out.pdf.pdf" << "out.pdf.pdf";
    QTest::newRow("another suffix") << "out.txt" << "out.txt.pdf";
    QTest::newRow("dialog cancelled") << QString() << QString();
}

// Ctrl+S on the blank document of the start: Save As with the name made a PDF name, the
// title and savepath following it, the viewer handed the file once; afterwards Save
// writes to it without asking.
void tst_MainWindowSaving::saveAsNames()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QVERIFY(open_pdf_after_saving);
    trigger(*m_window, "actionInsert_Page");
    QVERIFY(m_window->isModified());
    const QString startFolder = saveAsStart();

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(answer.isEmpty() ? QString() : m_files->filePath(answer));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompter.fileCaptions, QStringList{ "Save As PDF" });
    QCOMPARE(prompter.fileFilters, QStringList{ "PDF Files (*.pdf)" });
    QCOMPARE(prompter.fileDirs, QStringList{ startFolder });
    QCOMPARE(prompter.dialogNames, QStringList());

    if (written.isEmpty()) {
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
        QVERIFY(m_window->isModified());
        QCOMPARE(m_viewer.urls, QList<QUrl>());
        return;
    }
    const QString path = m_files->filePath(written);
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{ written });
    QCOMPARE(PdfValidator::check(path), QString());
    const FileInfo info = pdfinfo(path);
    QCOMPARE(info.version, QStringLiteral("1.4"));
    QCOMPARE(info.pageSizes, (QList<QSize>{ QSize(450, 600), QSize(450, 600) }));
    QCOMPARE(m_window->windowTitle(), "Orvella- " + path);
    QVERIFY(!m_window->isModified());
    QCOMPARE(m_viewer.urls, QList<QUrl>{ QUrl::fromLocalFile(path) });
    QCOMPARE(saveAsStart(), m_files->path() + "/");

    // Save goes to the same file without a question.
    QVERIFY(QFile::remove(path));
    trigger(*m_window, "actionInsert_Page");
    ScriptedPrompter again;
    trigger(*m_window, "actionSave");
    QCOMPARE(again.fileCaptions, QStringList());
    QCOMPARE(pdfinfo(path).pageSizes.size(), 3);
}

// An opened file saved under a new name: its pages and the information the open took.
void tst_MainWindowSaving::savedFileHoldsTheDocument()
{
    QVERIFY(!openPlain("plain.pdf", false).isEmpty());
    ScriptedPrompter prompter;
    const QString path = m_files->filePath("copy.pdf");
    prompter.fileNames.enqueue(path);
    trigger(*m_window, "actionSave_As");

    QCOMPARE(PdfValidator::check(path), QString());
    const FileInfo info = pdfinfo(path);
    QCOMPARE(info.version, QStringLiteral("1.4"));
    QCOMPARE(info.pageSizes, kPlainPages);
    QCOMPARE(info.title, QStringLiteral("Plain fixture"));
    QCOMPARE(info.author, QStringLiteral("Ann Author"));
    QCOMPARE(m_window->windowTitle(), "Orvella- " + path);
}

void tst_MainWindowSaving::appendedSuffixAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QMessageBox::StandardButton>("reply"); // NoButton: no question
    QTest::addColumn<bool>("replaced");

    QTest::newRow("suffix appended, Yes") << "out" << QMessageBox::Yes << true;
    QTest::newRow("suffix appended, No") << "out" << QMessageBox::No << false;
    QTest::newRow("suffix appended, box closed") << "out" << QMessageBox::Cancel << false;
    // The file dialog asked about this very name.
    QTest::newRow("suffix given") << "out.pdf" << QMessageBox::NoButton << true;
}

void tst_MainWindowSaving::appendedSuffixAsksBeforeReplacing()
{
    QFETCH(QString, answer);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, replaced);
    const QString existing = m_files->write("out.pdf", "an older file");
    trigger(*m_window, "actionInsert_Page");

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(m_files->filePath(answer));
    QStringList questions;
    if (reply != QMessageBox::NoButton)
        answerBox(prompter, reply, &questions);
    trigger(*m_window, "actionSave_As");

    const QStringList expectedQuestions = reply == QMessageBox::NoButton
        ? QStringList()
        : QStringList{ "The file \"" + existing + "\" already exists.\nDo you want to replace it?" };
    QCOMPARE(questions, expectedQuestions);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() != "an older file", replaced);
    QCOMPARE(m_window->isModified(), !replaced);
    QCOMPARE(m_viewer.urls.size(), replaced ? 1 : 0);
}

void tst_MainWindowSaving::failedSaveKeepsTheUnsavedState_data()
{
    QTest::addColumn<QString>("target");       // relative to the test's folder
    QTest::addColumn<QString>("userPassword"); // with protection on when not empty
    QTest::addColumn<QString>("reason");       // the message's second line; "*" any

    QTest::newRow("folder does not exist") << "no such folder/out.pdf" << QString() << "*";
    QTest::newRow("a folder in the way") << "in the way.pdf" << QString() << "*";
    QTest::newRow("password the format cannot carry")
        << "out.pdf" << QStringLiteral("\u4e2d\u6587") << "A password holds a character that a PDF password cannot carry.";
}

// The message names the file and says why; the document stays modified, the title and
// the file name stay, the viewer gets nothing, and New after the failed save stops.
void tst_MainWindowSaving::failedSaveKeepsTheUnsavedState()
{
    QFETCH(QString, target);
    QFETCH(QString, userPassword);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_files->path()).mkdir("in the way.pdf"));
    if (!userPassword.isEmpty()) {
        m_window.reset();
        QSettings().setValue("pdf_protect", true);
        m_sandbox->passwords.entries.insert("pdf_user_pw", userPassword);
        m_window = std::make_unique<MainWindow>();
    }
    trigger(*m_window, "actionInsert_Page");
    const QString startFolder = saveAsStart();
    const QString path = m_files->filePath(target);

    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(path);
    QStringList messages;
    answerBox(prompter, QMessageBox::Ok, &messages);
    trigger(*m_window, "actionSave_As");

    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.first().split('\n');
    QCOMPARE(lines.value(0), "The file \"" + path + "\" could not be saved.");
    if (reason == "*")
        QVERIFY2(!lines.value(1).isEmpty(), qPrintable(messages.first()));
    else
        QCOMPARE(lines.value(1), reason);
    QVERIFY(!QFileInfo(path).isFile());
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    QCOMPARE(m_viewer.urls, QList<QUrl>());
    QCOMPARE(saveAsStart(), startFolder);

    // New: Save, the same failure, and no page-size form.
    ScriptedPrompter newPrompter;
    answerBox(newPrompter, QMessageBox::Save, nullptr);
    newPrompter.fileNames.enqueue(path);
    answerBox(newPrompter, QMessageBox::Ok, nullptr);
    acceptSize(newPrompter, QSize(100, 100));
    trigger(*m_window, "actionNew");
    QCOMPARE(newPrompter.dialogNames, (QStringList{ "saveChangesBox", "messageBox" }));
    QCOMPARE(document()->pageCount(), 2);
}

// The file is written, without encryption, and the user is told so.
void tst_MainWindowSaving::protectionWithoutPasswordsIsTold()
{
    m_window.reset();
    QSettings().setValue("pdf_protect", true);
    m_window = std::make_unique<MainWindow>();
    ScriptedPrompter prompter;
    const QString path = m_files->filePath("open.pdf");
    prompter.fileNames.enqueue(path);
    QStringList messages;
    answerBox(prompter, QMessageBox::Ok, &messages);
    trigger(*m_window, "actionSave_As");

    QCOMPARE(messages, QStringList{ "The file \"" + path
                                    + "\" was saved without protection: both passwords are empty." });
    QCOMPARE(PdfValidator::check(path), QString());
    QProcess qpdf;
    qpdf.start("qpdf", { "--show-encryption", path });
    QVERIFY(qpdf.waitForFinished(30000));
    QVERIFY(qpdf.readAllStandardOutput().contains("File is not encrypted"));
    QVERIFY(!m_window->isModified());
    QCOMPARE(m_viewer.urls.size(), 1);
}

void tst_MainWindowSaving::saveWhileLoadingWaitsForEveryPage_data()
{
    QTest::addColumn<QString>("target"); // in the test's folder
    QTest::addColumn<bool>("thenClose");  // closed after the save was asked for
    QTest::addColumn<QMessageBox::StandardButton>("closeAnswer");
    QTest::addColumn<bool>("written");

    QTest::newRow("save") << "copy.pdf" << false << QMessageBox::No << true;
    // The recorded save is to write every page: the close does not stop the loader.
    QTest::newRow("save, then close") << "copy.pdf" << true << QMessageBox::No << true;
    // The close's save goes to the name the document has by then: the opened file is
    // left as it was.
    QTest::newRow("save, then close with Save") << "copy.pdf" << true << QMessageBox::Save << true;
    // The close waited behind the save; the failure keeps the window and its edits.
    QTest::newRow("failing save, then close") << "no such folder/copy.pdf" << true << QMessageBox::No << false;
}

// Recorded with the wait cursor, and written once the loader is done: every page with
// what the loader imported into it, and the page added meanwhile.
void tst_MainWindowSaving::saveWhileLoadingWaitsForEveryPage()
{
    QFETCH(QString, target);
    QFETCH(bool, thenClose);
    QFETCH(QMessageBox::StandardButton, closeAnswer);
    QFETCH(bool, written);
    const QByteArray original = pagesWithLinks(kLoadingPages, QSize(200, 300), "Long");
    const QString source = m_files->write("long.pdf", original);
    QVERIFY(m_window->openFile(source));
    QVERIFY(document()->isAnyPageImporting());
    trigger(*m_window, "actionInsert_Page");
    ScriptedPrompter prompter;
    const QString path = m_files->filePath(target);
    prompter.fileNames.enqueue(path);
    QStringList messages;
    if (thenClose)
        answerBox(prompter, closeAnswer, &messages);
    if (!written)
        answerBox(prompter, QMessageBox::Ok, &messages);
    trigger(*m_window, "actionSave_As");
    QCOMPARE(prompter.fileCaptions, QStringList{ "Save As PDF" });
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_window->cursor().shape(), Qt::WaitCursor);
    QVERIFY(m_window->isModified());
    if (thenClose) {
        m_window->close();
        QCOMPARE(messages, QStringList{ kQuestion });
        QVERIFY(m_window->isVisible());
    }

    QTRY_VERIFY_WITH_TIMEOUT(!document()->isAnyPageImporting(), 20000);
    QTest::qWait(100);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_window->isVisible(), !(thenClose && written));
    QCOMPARE(m_window->isModified(), !written);
    if (!written) {
        QCOMPARE(messages.size(), thenClose ? 2 : 1);
        QVERIFY(messages.last().startsWith("The file \"" + path + "\" could not be saved."));
        QCOMPARE(m_window->windowTitle(), "Orvella- " + source);
        QCOMPARE(m_viewer.urls, QList<QUrl>());
        return;
    }
    QCOMPARE(m_window->windowTitle(), "Orvella- " + path);
    QCOMPARE(PdfValidator::check(path), QString());
    const FileInfo info = pdfinfo(path);
    QCOMPARE(info.pageSizes.size(), kLoadingPages + 1);
    QCOMPARE(info.pageSizes.last(), QSize(450, 600));
    QCOMPARE(linkCount(path), kLoadingPages);
    // Each save hands its file to the viewer.
    const int saves = closeAnswer == QMessageBox::Save ? 2 : 1;
    QCOMPARE(m_viewer.urls, QList<QUrl>() << QVector<QUrl>(saves, QUrl::fromLocalFile(path)).toList());
    QFile opened(source);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), original);
}

void tst_MainWindowSaving::newDocument_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QSize>("size"); // invalid: the form cancelled
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("pagesOnDisk");

    const QStringList questionOnly{ "saveChangesBox" };
    const QStringList questionAndForm{ "saveChangesBox", "SizeForm" };
    const QSize size(300, 200);
    QTest::newRow("no edits") << false << Answer::NotAsked << size << QStringList{ "SizeForm" } << true << 3;
    QTest::newRow("no edits, form cancelled") << false << Answer::NotAsked << QSize() << QStringList{ "SizeForm" }
                                              << false << 3;
    QTest::newRow("Cancel") << true << Answer::Cancel << size << questionOnly << false << 3;
    QTest::newRow("No, form cancelled") << true << Answer::No << QSize() << questionAndForm << false << 3;
    QTest::newRow("No") << true << Answer::No << size << questionAndForm << true << 3;
    QTest::newRow("Save") << true << Answer::Save << size << questionAndForm << true << 4;
    // The save stays made.
    QTest::newRow("Save, form cancelled") << true << Answer::Save << QSize() << questionAndForm << false << 4;
    QTest::newRow("smallest page") << false << Answer::NotAsked << QSize(3, 3) << QStringList{ "SizeForm" }
                                   << true << 3;
}

// On an opened file: Save writes to it without asking for a name.
void tst_MainWindowSaving::newDocument()
{
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(QSize, size);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, replaced);
    QFETCH(int, pagesOnDisk);
    const QString path = openPlain("plain.pdf", edited);
    QVERIFY(!path.isEmpty());
    const QList<QSize> before = pageSizes(document());

    ScriptedPrompter prompter;
    QStringList questions;
    if (answer != Answer::NotAsked)
        answerBox(prompter, buttonOf(answer), &questions);
    if (size.isValid())
        acceptSize(prompter, size);
    else
        rejectDialog(prompter);
    trigger(*m_window, "actionNew");

    QCOMPARE(prompter.dialogNames, dialogs);
    QCOMPARE(prompter.fileCaptions, QStringList());
    QCOMPARE(questions, answer == Answer::NotAsked ? QStringList() : QStringList{ kQuestion });
    QCOMPARE(pdfinfo(path).pageSizes.size(), pagesOnDisk);
    if (!replaced) {
        QCOMPARE(pageSizes(document()), before);
        QCOMPARE(m_window->windowTitle(), "Orvella- " + path);
        QCOMPARE(m_window->isModified(), edited && answer != Answer::Save);
        return;
    }
    QCOMPARE(pageSizes(document()), QList<QSize>{ size });
    QCOMPARE(document()->resolution(), 72);
    QCOMPARE(document()->currentPageIndex(), 0);
    QCOMPARE(thumbnails()->count(), 1);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    QVERIFY(!m_window->isModified());
    // No file name: the next save asks for one.
    ScriptedPrompter next;
    trigger(*m_window, "actionSave");
    QCOMPARE(next.fileCaptions, QStringList{ "Save As PDF" });
}

void tst_MainWindowSaving::newEmptiesThePanels()
{
    pdf_bookmarks chapter = defaultBookmark();
    chapter.title = QStringLiteral("Chapter");
    bookmarks()->addBookmark(chapter);
    QCOMPARE(bookmarks()->topLevelItemCount(), 1);
    ScriptedPrompter prompter;
    acceptSize(prompter, QSize(600, 400));
    trigger(*m_window, "actionNew");
    QCOMPARE(bookmarks()->topLevelItemCount(), 0);
    QCOMPARE(thumbnails()->count(), 1);

    // A save of the new document writes no outline.
    prompter.fileNames.enqueue(m_files->filePath("new.pdf"));
    trigger(*m_window, "actionSave_As");
    QString error;
    const QJsonValue outlines = PdfValidator::pikepdf(
        m_files->filePath("new.pdf"), "with pdf.open_outline() as outline:\n    emit(len(outline.root))", &error);
    QVERIFY2(outlines.isDouble(), qPrintable(error));
    QCOMPARE(outlines.toInt(), 0);
    QCOMPARE(pdfinfo(m_files->filePath("new.pdf")).pageSizes, QList<QSize>{ QSize(600, 400) });
}

// The loader is stopped and joined before the document goes: nothing of the old file
// reaches the new page, and no page is added later.
void tst_MainWindowSaving::newWhileLoadingStopsTheLoader()
{
    const QString source = m_files->write("long.pdf", pagesWithLinks(kLoadingPages, QSize(200, 300), "Long"));
    QVERIFY(m_window->openFile(source));
    QVERIFY(document()->isAnyPageImporting());
    ScriptedPrompter prompter;
    acceptSize(prompter, QSize(320, 240));
    trigger(*m_window, "actionNew");
    QCOMPARE(pageSizes(document()), QList<QSize>{ QSize(320, 240) });

    QTest::qWait(200);
    QCOMPARE(pageSizes(document()), QList<QSize>{ QSize(320, 240) });
    QVERIFY(document()->page(0)->shapes().isEmpty());
    QVERIFY(!document()->isAnyPageImporting());
    QCOMPARE(thumbnails()->count(), 1);
    // Idle again: the window closes at once.
    m_window->close();
    QVERIFY(!m_window->isVisible());
}

// Save answered while the loader imports: the file is written once every page is in,
// and only then does New ask for the page size.
void tst_MainWindowSaving::newWhileLoadingSavesEveryPageFirst()
{
    const QString path = m_files->write("long.pdf", pagesWithLinks(kLoadingPages, QSize(200, 300), "Long"));
    QVERIFY(m_window->openFile(path));
    trigger(*m_window, "actionInsert_Page");
    ScriptedPrompter prompter;
    answerBox(prompter, QMessageBox::Save, nullptr);
    acceptSize(prompter, QSize(320, 240));
    trigger(*m_window, "actionNew");
    QCOMPARE(prompter.dialogNames, QStringList{ "saveChangesBox" });
    QCOMPARE(document()->pageCount(), kLoadingPages + 1);

    QTRY_COMPARE_WITH_TIMEOUT(prompter.dialogNames, (QStringList{ "saveChangesBox", "SizeForm" }), 20000);
    QCOMPARE(prompter.fileCaptions, QStringList());
    QCOMPARE(pdfinfo(path).pageSizes.size(), kLoadingPages + 1);
    QCOMPARE(linkCount(path), kLoadingPages);
    QCOMPARE(pageSizes(document()), QList<QSize>{ QSize(320, 240) });
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    QVERIFY(!m_window->isModified());
}

void tst_MainWindowSaving::closeQuestion_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saveFails"); // the document's folder is gone
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    QTest::newRow("no edits") << false << false << Answer::NotAsked << false << true << false;
    QTest::newRow("Cancel") << false << true << Answer::Cancel << false << false << false;
    QTest::newRow("No") << false << true << Answer::No << false << true << false;
    QTest::newRow("Save") << false << true << Answer::Save << false << true << true;
    QTest::newRow("Save fails") << false << true << Answer::Save << true << false << false;
    QTest::newRow("no edits, loading") << true << false << Answer::NotAsked << false << true << false;
    QTest::newRow("Cancel, loading") << true << true << Answer::Cancel << false << false << false;
    QTest::newRow("No, loading") << true << true << Answer::No << false << true << false;
    QTest::newRow("Save, loading") << true << true << Answer::Save << false << true << true;
    QTest::newRow("Save fails, loading") << true << true << Answer::Save << true << false << false;
}

// The question comes before the loader is asked to stop; once answered, the close that
// follows the loader's end asks nothing more. A save for the close writes every page the
// loader brings. The settings are written by the window's destruction alone.
void tst_MainWindowSaving::closeQuestion()
{
    QFETCH(bool, loading);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QString path;
    QVERIFY(QDir(m_files->path()).mkdir("doc"));
    if (loading) {
        path = m_files->write("doc/long.pdf", pagesWithLinks(kLoadingPages, QSize(200, 300), "Long"));
        QVERIFY(m_window->openFile(path));
        if (edited)
            trigger(*m_window, "actionInsert_Page");
    } else {
        path = openPlain("doc/plain.pdf", edited);
    }
    const int pagesBefore = pdfinfo(path).pageSizes.size();
    // The reader keeps the file it reads open.
    if (saveFails)
        QVERIFY(QDir(m_files->filePath("doc")).removeRecursively());

    ScriptedPrompter prompter;
    QStringList questions;
    if (answer != Answer::NotAsked)
        answerBox(prompter, buttonOf(answer), &questions);
    QStringList messages;
    if (saveFails)
        answerBox(prompter, QMessageBox::Ok, &messages);
    m_window->close();
    QCOMPARE(questions, answer == Answer::NotAsked ? QStringList() : QStringList{ kQuestion });
    if (loading) {
        // The loader runs on until it stopped, or finished for the save.
        QVERIFY(m_window->isVisible());
        QVERIFY(document()->isAnyPageImporting());
        QTRY_VERIFY_WITH_TIMEOUT(!document()->isAnyPageImporting(), 20000);
        QTest::qWait(100);
    }
    QCOMPARE(!m_window->isVisible(), closes);
    QCOMPARE(prompter.dialogNames.size(), questions.size() + messages.size());
    QCOMPARE(messages.size(), saveFails ? 1 : 0);
    QCOMPARE(prompter.fileCaptions, QStringList());
    QCOMPARE(m_window->isModified(), edited && !saved);
    if (!saveFails)
        QCOMPARE(pdfinfo(path).pageSizes.size(), saved ? pagesBefore + 1 : pagesBefore);
    if (saved) {
        QCOMPARE(PdfValidator::check(path), QString());
        QCOMPARE(m_viewer.urls, QList<QUrl>{ QUrl::fromLocalFile(path) });
        if (loading)
            QCOMPARE(linkCount(path), kLoadingPages);
    }
    if (loading && !closes) {
        // Everything went on: every page was imported.
        for (int i = 0; i < kLoadingPages; ++i)
            QVERIFY2(!document()->page(i)->shapes().isEmpty(), qPrintable(QString::number(i)));
    }
    QVERIFY(!QFile::exists(m_sandbox->settingsFile()));
    m_window.reset();
    QVERIFY(QFile::exists(m_sandbox->settingsFile()));
}

void tst_MainWindowSaving::openAsksTheQuestionFirst_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("saved");

    QTest::newRow("Cancel") << false << Answer::Cancel << false << false;
    QTest::newRow("No") << false << Answer::No << true << false;
    QTest::newRow("Save") << false << Answer::Save << true << true;
    QTest::newRow("Cancel, loading") << true << Answer::Cancel << false << false;
    QTest::newRow("No, loading") << true << Answer::No << true << false;
    QTest::newRow("Save, loading") << true << Answer::Save << true << true;
}

// The question comes first; the file dialog after it, and while loading only once the
// loader has stopped (No) or finished and the file was saved (Save).
void tst_MainWindowSaving::openAsksTheQuestionFirst()
{
    QFETCH(bool, loading);
    QFETCH(Answer, answer);
    QFETCH(bool, opens);
    QFETCH(bool, saved);
    QString path;
    if (loading) {
        path = m_files->write("long.pdf", pagesWithLinks(kLoadingPages, QSize(200, 300), "Long"));
        QVERIFY(m_window->openFile(path));
    } else {
        path = m_files->copyOf("app/plain.pdf", "plain.pdf");
        QVERIFY(m_window->openFile(path));
        waitUntilLoaded();
    }
    trigger(*m_window, "actionInsert_Page");
    const int pagesBefore = pdfinfo(path).pageSizes.size();
    const QString next = m_files->copyOf("app/plain.pdf", "next.pdf");

    ScriptedPrompter prompter;
    QStringList questions;
    answerBox(prompter, buttonOf(answer), &questions);
    prompter.fileNames.enqueue(next);
    trigger(*m_window, "actionOpen");
    QCOMPARE(questions, QStringList{ kQuestion });
    if (loading) {
        QCOMPARE(prompter.fileCaptions, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!prompter.fileCaptions.isEmpty() || !document()->isAnyPageImporting(), 20000);
        QTest::qWait(100);
    }
    QCOMPARE(prompter.fileCaptions, opens ? QStringList{ "Open File" } : QStringList());
    QCOMPARE(m_window->windowTitle(), "Orvella- " + (opens ? next : path));
    QCOMPARE(pdfinfo(path).pageSizes.size(), saved ? pagesBefore + 1 : pagesBefore);
    QCOMPARE(prompter.dialogNames, QStringList{ "saveChangesBox" });
}

QTEST_MAIN(tst_MainWindowSaving)
#include "tst_MainWindowSaving.moc"
