// The loader: the signals of a run and their order, the stop cases, the pages marked
// importing while it runs, and tearing everything down in the middle of a long run.

#include "DocPage.h"
#include "Document.h"
#include "PageFixtures.h"
#include "PdfThread.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Collects the signals of a run on the GUI thread, in the order they arrive, and checks
// the import flags of the document at each.
class SignalLog : public QObject
{
public:
    SignalLog(QPDFParser& parser, PdfThread& thread, const Document* document = nullptr)
        : m_document(document)
    {
        connect(&parser, &QPDFParser::updatePage, this, [this](int i) {
            entries << QStringLiteral("update %1").arg(i);
            // Cleared before its updatePage; the pages two ahead are not handed over yet.
            if (m_document && (m_document->isPageImporting(i)
                               || (i + 2 < m_document->pageCount() && !m_document->isPageImporting(i + 2))))
                wrongFlags << i;
        });
        connect(&parser, &QPDFParser::Exit, this, [this] {
            entries << QStringLiteral("exit");
            // The importer's own handler of Exit ran first: it was connected first.
            if (m_document && m_document->isAnyPageImporting())
                wrongFlags << -1;
        });
        connect(&thread, &PdfThread::endRead, this, [this] { entries << QStringLiteral("endRead"); });
    }

    bool waitForEndRead(int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!entries.contains(QStringLiteral("endRead")) && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return entries.contains(QStringLiteral("endRead"));
    }

    QStringList entries;
    QList<int> wrongFlags;

private:
    const Document* m_document;
};

QStringList updates(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("update %1").arg(i);
    return list;
}

QByteArray pagesWithContent(int count, const QByteArray& content = QByteArray("q 1 0 0 1 1 1 cm Q"))
{
    return PageFixtures::document(QVector<QByteArray>(count, "/Contents {SHARED}"), "/MediaBox [0 0 200 300]", {},
                                  content);
}

// Calls back when the loader clears the mark of one page: the moment that page is done
// but not yet reported.
class ClearHook : public RecordingDocumentBuilder
{
public:
    using RecordingDocumentBuilder::RecordingDocumentBuilder;
    void setPageImporting(int index, bool on) override
    {
        RecordingDocumentBuilder::setPageImporting(index, on);
        if (!on && index == page && onClear)
            onClear();
    }
    int page = -1;
    std::function<void()> onClear;
};

// A file imported into a recording document, with its loader and a log on both. The
// thread goes before the importer.
struct RecordedRun
{
    RecordedRun() : log(parser, thread) { parser.SetDocument(&builder); }
    bool open(int pages) { return parser.OpenData(pagesWithContent(pages), QString()) == 0; }

    RecordingDocumentBuilder builder;
    QPDFParser parser;
    PdfThread thread;
    SignalLog log;
};

} // namespace

class tst_PdfThread : public QObject
{
    Q_OBJECT

private slots:
    void runReportsEveryPageInOrder();
    void onePageGivesExitAndEndRead();
    void stopWhilePageIsImported();
    void stopBeforeTheFirstPage();
    void stopRightAfterStart();
    void runThatNeverBeganClearsMarks();
    void secondRunImportsNothing();
    void startWithoutImporter();
    void teardownDuringLongRun_data();
    void teardownDuringLongRun();
};

void tst_PdfThread::runReportsEveryPageInOrder()
{
    Document document(nullptr, 100, 100);
    RecordingThumbnailSink thumbnails;
    QPDFParser parser;
    parser.SetDocument(&document);
    parser.SetThumbnailsList(&thumbnails);
    PdfThread thread;
    SignalLog log(parser, thread, &document);
    QCOMPARE(parser.OpenData(pagesWithContent(40), QString()), 0);
    QCOMPARE(document.pageCount(), 40);
    QVERIFY(!document.isPageImporting(0));
    for (int i = 1; i < 40; ++i)
        QVERIFY(document.isPageImporting(i));
    thread.startLoading(&parser);
    QVERIFY(log.waitForEndRead());
    QCOMPARE(log.entries, updates(1, 39) << "exit" << "endRead");
    QVERIFY2(log.wrongFlags.isEmpty(), qPrintable(QString::number(log.wrongFlags.value(0))));
    QCOMPARE(parser.LastPageImported(), 39);
    QVERIFY(thread.wait(5000));
}

void tst_PdfThread::onePageGivesExitAndEndRead()
{
    RecordedRun run;
    QVERIFY(run.open(1));
    run.thread.startLoading(&run.parser);
    QVERIFY(run.log.waitForEndRead());
    QCOMPARE(run.log.entries, (QStringList { "exit", "endRead" }));
}

void tst_PdfThread::stopWhilePageIsImported()
{
    // The stop arrives while page 5 is handed over: page 5 is finished but not reported.
    Document document(nullptr, 100, 100);
    ClearHook builder(&document);
    QPDFParser parser;
    parser.SetDocument(&builder);
    PdfThread thread;
    SignalLog log(parser, thread, &document);
    builder.page = 5;
    builder.onClear = [&] { thread.stopProcess(); };
    QCOMPARE(parser.OpenData(pagesWithContent(12), QString()), 0);
    thread.startLoading(&parser);
    QVERIFY(log.waitForEndRead());
    QCOMPARE(log.entries, updates(1, 4) << "exit" << "endRead");
    // While page 5 was handed over the loader may have read page 6 already.
    QVERIFY(parser.LastPageImported() == 5 || parser.LastPageImported() == 6);
    QVERIFY(!document.isAnyPageImporting());
    // Pages the run never reached stay empty and editable.
    QVERIFY(document.page(9)->isEditable());
    QVERIFY(document.page(9)->shapes().isEmpty());
}

void tst_PdfThread::stopBeforeTheFirstPage()
{
    RecordedRun run;
    QVERIFY(run.open(5));
    run.parser.RequestStop();
    run.thread.startLoading(&run.parser);
    QVERIFY(run.log.waitForEndRead());
    QCOMPARE(run.log.entries, (QStringList { "exit", "endRead" }));
    QCOMPARE(run.parser.LastPageImported(), 0);
}

void tst_PdfThread::stopRightAfterStart()
{
    // Whether the run has begun when the stop comes is a race: either it imports nothing
    // at all (endRead alone), or the stop reaches the importer before its first page.
    RecordedRun run;
    QVERIFY(run.open(5));
    run.thread.startLoading(&run.parser);
    run.thread.stopProcess();
    QVERIFY(run.log.waitForEndRead());
    QVERIFY2(run.log.entries == QStringList { "endRead" } || run.log.entries == (QStringList { "exit", "endRead" }),
             qPrintable(run.log.entries.join(", ")));
    QCOMPARE(run.parser.LastPageImported(), 0);
    // Either way the pages the run never reached are no longer marked.
    QVERIFY(run.builder.importing.isEmpty());
}

void tst_PdfThread::runThatNeverBeganClearsMarks()
{
    // What the thread does when its stop came before the run: no Exit, yet the marks go.
    RecordedRun run;
    QVERIFY(run.open(3));
    run.parser.BeginRun();
    run.parser.AbandonRun();
    QCOMPARE(run.builder.importing, (QSet<int> { 1, 2 }));
    QCoreApplication::processEvents();
    QVERIFY(run.builder.importing.isEmpty());
    QVERIFY(run.log.entries.isEmpty());
}

void tst_PdfThread::secondRunImportsNothing()
{
    RecordedRun run;
    QVERIFY(run.open(3));
    run.thread.startLoading(&run.parser);
    QVERIFY(run.log.waitForEndRead());
    QVERIFY(run.thread.wait(5000));
    run.log.entries.clear();
    const QStringList callsBefore = run.builder.calls;
    run.parser.LoadRemainingPages();
    QCOMPARE(run.log.entries, (QStringList { "exit" }));
    run.thread.startLoading(&run.parser);
    QVERIFY(run.log.waitForEndRead());
    QCOMPARE(run.log.entries, (QStringList { "exit", "exit", "endRead" }));
    // Only the marks are cleared again, at each Exit.
    const QStringList added = run.builder.calls.mid(callsBefore.size());
    QCOMPARE(added.filter(QRegularExpression("^setPageImporting \\d+ 0$")), added);
}

void tst_PdfThread::startWithoutImporter()
{
    QPDFParser parser;
    PdfThread thread;
    SignalLog log(parser, thread);
    thread.startLoading(nullptr);
    QVERIFY(log.waitForEndRead());
    QCOMPARE(log.entries, (QStringList { "endRead" }));
}

void tst_PdfThread::teardownDuringLongRun_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("thread, importer, document") << "TPD";
    QTest::newRow("importer, thread, document") << "PTD";
    QTest::newRow("document, importer, thread") << "DPT";
}

void tst_PdfThread::teardownDuringLongRun()
{
    QFETCH(QString, order);
    auto document = std::make_unique<Document>(nullptr, 100, 100);
    auto parser = std::make_unique<QPDFParser>();
    auto thread = std::make_unique<PdfThread>();
    parser->SetDocument(document.get());
    int updates = 0;
    connect(parser.get(), &QPDFParser::updatePage, this, [&] { ++updates; });
    QCOMPARE(parser->OpenData(pagesWithContent(2000, QByteArray("q Q ").repeated(2000)), QString()), 0);
    thread->startLoading(parser.get());
    QElapsedTimer running;
    running.start();
    while (updates < 3 && running.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QVERIFY(updates >= 3);
    QVERIFY2(updates < 1999, "the run ended before the teardown");

    QElapsedTimer teardown;
    teardown.start();
    for (QChar c : order) {
        if (c == 'T')
            thread.reset();
        else if (c == 'P')
            parser.reset();
        else
            document.reset();
    }
    QVERIFY2(teardown.elapsed() < 1000, qPrintable(QString::number(teardown.elapsed())));
    QCoreApplication::processEvents();
}

QTEST_MAIN(tst_PdfThread)
#include "tst_PdfThread.moc"
