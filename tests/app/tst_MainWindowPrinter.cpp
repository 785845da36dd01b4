// The printer-mode start: three arguments that name a virtual printer's job build the
// document from it before the window shows, marked changed and without a file name, and
// the job's files are gone; three arguments that name anything else start as usual and
// leave every file alone.

#include "DocPage.h"
#include "Document.h"
#include "LoadDialog.h"
#include "MainWindow.h"
#include "PrintJobBuilder.h"
#include "ProgramGlobals.h"
#include "ScriptedPrompter.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A4 at 300 dpi, as the printer writes it: 794 x 1123 page units at 96 dpi.
constexpr int kDpi = 300;
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

// What main leaves for a command line of three arguments.
void takePrinterArguments(const QString& prefix, const QByteArray& count, const QString& job)
{
    printerMode = true;
    printerImagePrefix = QString::fromLatin1(QFile::encodeName(prefix));
    printerPageCount = count.toInt() - 1;
    printerJobFile = QString::fromLatin1(QFile::encodeName(job));
}

// Watches every widget of the application for the progress window.
class ProgressWatcher : public QObject
{
public:
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    QList<int> shownWithMaximum;
    QList<int> values; // at each paint of its bar
    bool visibleAtTheEnd = false;

    QString describe() const
    {
        QStringList parts;
        for (int value : values)
            parts << QString::number(value);
        return parts.join(QLatin1Char(' '));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<LoadDialog*>(watched)) {
            auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
            if (event->type() == QEvent::Show)
                shownWithMaximum << bar->maximum();
            if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                visibleAtTheEnd = event->type() == QEvent::Show;
        } else if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
            if (event->type() == QEvent::Paint && qobject_cast<LoadDialog*>(bar->window()))
                values << bar->value();
        }
        return false;
    }
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_MainWindowPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jobBecomesTheDocument_data();
    void jobBecomesTheDocument();
    void argumentsThatNameNoJob_data();
    void argumentsThatNameNoJob();
    void progressWindowWhileTheJobIsRead();
    void saveAsStartsAtTheJobsName();

private:
    Document* document() const { return m_window->findChild<Document*>(); }

    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<QTemporaryDir> m_spool;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowPrinter::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowPrinter::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_spool = std::make_unique<QTemporaryDir>();
    QVERIFY(m_spool->isValid());
    printerMode = false;
}

void tst_MainWindowPrinter::cleanup()
{
    m_window.reset();
    printerMode = false;
    printerImagePrefix.clear();
    printerJobFile.clear();
    printerPageCount = 0;
}

void tst_MainWindowPrinter::jobBecomesTheDocument_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<int>("pages");

    // The count argument less one is the most pages the job may make; what lies beyond
    // goes onto the last page made.
    QTest::newRow("count 3, two pages printed") << QByteArray("3") << 2;
    QTest::newRow("count 2 allows one page") << QByteArray("2") << 1;
}

void tst_MainWindowPrinter::jobBecomesTheDocument()
{
    QFETCH(QByteArray, count);
    QFETCH(int, pages);

    PrintJobBuilder job;
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    job.band(0, kA4Width, 1000, QColor(255, 255, 0));
    job.text({ "", "DejaVu Sans", "300 200 1500 500", "300 600 900", "400", "0", "Hi!" });
    job.startPage(kDpi, kA4Width, kA4Height);
    job.band(0, kA4Width, 1000, QColor(0, 255, 255));
    // Paths in the system's 8-bit encoding, as the printer writes them.
    const QString jobFile = m_spool->filePath(QString::fromUtf8("Auftr\xc3\xa4ge.inf"));
    const QString prefix = m_spool->filePath(QString::fromUtf8("Brief an B\xc3\xb6"));
    QVERIFY(job.write(jobFile, prefix));
    QCOMPARE(filesIn(m_spool->path()).size(), 3);
    takePrinterArguments(prefix, count, jobFile);

    m_window = std::make_unique<MainWindow>();
    Document* doc = document();
    QCOMPARE(doc->pageCount(), pages);
    QCOMPARE(doc->currentPageIndex(), 0);
    QCOMPARE(doc->resolution(), 96);
    QCOMPARE(doc->zoom(), 1.0); // the sandbox's 96 dpi screen over 96 dpi pages
    QCOMPARE(doc->pageWidth(), 794);
    QCOMPARE(doc->pageHeight(), 1123);
    QVERIFY(doc->currentPage()->shapes().size() >= 2); // the band and the text
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->currentFileName(), QString());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella"));
    QCOMPARE(filesIn(m_spool->path()), QStringList());
    QVERIFY(printerMode);

    // A printed document's information and protection become the next runs' defaults.
    pdf_title = QStringLiteral("From the printer");
    m_window.reset();
    QCOMPARE(QSettings().value("pdf_title").toString(), QStringLiteral("From the printer"));
}

void tst_MainWindowPrinter::argumentsThatNameNoJob_data()
{
    QTest::addColumn<QByteArray>("third"); // the third argument's file; empty: none there

    QTest::newRow("a text file") << QByteArray("Dear Bo,\nthis is a letter.\n");
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n[START   DOC]\n");
    QTest::newRow("no such file") << QByteArray();
}

void tst_MainWindowPrinter::argumentsThatNameNoJob()
{
    QFETCH(QByteArray, third);

    const QString named = m_spool->filePath("letter.txt");
    if (!third.isEmpty()) {
        QFile file(named);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(third), qint64(third.size()));
    }
    const QString prefix = m_spool->filePath("holiday");
    QVERIFY(PrintJobBuilder::writeBand(PrintJobBuilder::bandPath(prefix, 1), QSize(10, 10),
                                       Qt::red));
    const QStringList before = filesIn(m_spool->path());
    takePrinterArguments(prefix, "1", named);

    m_window = std::make_unique<MainWindow>();
    Document* doc = document();
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(doc->pageWidth(), 450);
    QCOMPARE(doc->pageHeight(), 600);
    QCOMPARE(doc->resolution(), 72);
    QVERIFY(doc->currentPage()->shapes().isEmpty());
    QVERIFY(!m_window->isModified());
    QVERIFY(!printerMode);
    QCOMPARE(filesIn(m_spool->path()), before);

    // Not a printed document: its information is no default for later runs.
    pdf_title = QStringLiteral("Not from the printer");
    m_window.reset();
    QVERIFY(!QSettings().contains("pdf_title"));
}

// The job is read inside the constructor, with the progress window up: begun at the
// page limit, moved on page by page, and closed before the window shows.
void tst_MainWindowPrinter::progressWindowWhileTheJobIsRead()
{
    PrintJobBuilder job;
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    job.band(0, kA4Width, 1000, QColor(255, 255, 0));
    job.startPage(kDpi, kA4Width, kA4Height);
    job.band(0, kA4Width, 1000, QColor(0, 255, 255));
    const QString jobFile = m_spool->filePath("job.inf");
    const QString prefix = m_spool->filePath("letter");
    QVERIFY(job.write(jobFile, prefix));
    takePrinterArguments(prefix, "6", jobFile);

    ProgressWatcher watcher;
    m_window = std::make_unique<MainWindow>();
    QCOMPARE(watcher.shownWithMaximum, QList<int>{ 5 });
    QVERIFY2(!watcher.values.isEmpty() && watcher.values.last() >= 2, qPrintable(watcher.describe()));
    QCOMPARE(watcher.visibleAtTheEnd, false);
    QCOMPARE(document()->pageCount(), 2);
}

// A printed document has no file name: Save As starts at the job's name in savepath.
void tst_MainWindowPrinter::saveAsStartsAtTheJobsName()
{
    PrintJobBuilder job;
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    job.band(0, kA4Width, 1000, QColor(255, 255, 0));
    const QString jobFile = m_spool->filePath("job.inf");
    QVERIFY(job.write(jobFile, m_spool->filePath("Invoice 42.page")));
    takePrinterArguments(m_spool->filePath("Invoice 42.page"), "3", jobFile);
    m_window = std::make_unique<MainWindow>();

    ScriptedPrompter prompter;
    m_window->findChild<QAction*>("actionSave_As")->trigger();
    QCOMPARE(prompter.fileDirs, QStringList{ QDir::homePath() + "/Invoice 42.pdf" });
    QCOMPARE(prompter.fileCaptions, QStringList{ "Save As PDF" });
}

QTEST_MAIN(tst_MainWindowPrinter)
#include "tst_MainWindowPrinter.moc"
