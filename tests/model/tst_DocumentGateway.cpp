/*
 * Checks DocumentGateway, which lets a worker thread build a Document that lives in the GUI
 * thread. Calls made in the GUI thread act at once; calls from a worker are queued and run when
 * the GUI thread handles its events. Those without a result are collected into batches first,
 * while those with a result make the worker wait. The tests steer this by choosing when events
 * run: an event loop lets both sides proceed, while sleeping without events holds the worker at a
 * known point until sendPostedEvents() or a cancel lets it go.
 */
#include "CancelToken.h"
#include "DocPage.h"
#include "Document.h"
#include "DocumentGateway.h"
#include "ModelLimits.h"
#include "PdfTextRun.h"
#include "TestFace.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// A thread that runs one function and ends with it. It has no event loop of its own. The bodies
// capture local variables by reference, so each test must wait for the thread before it returns.
class Worker : public QThread
{
public:
    explicit Worker(std::function<void()> body) : m_body(std::move(body)) {}

protected:
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

QByteArray dejaVuBytes()
{
    QFile file(TestFace::dejaVuSans());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the run follows from fontIndex and i, so two documents fed with the same numbers
// get equal runs.
PdfTextRun runOf(int fontIndex, int i)
{
    PdfTextRun run;
    run.fontIndex = fontIndex;
    run.fontSize = 10 + i % 5;
    run.boundingBox = { { float(i % 50), 20, float(i % 50) + 40, 32 } };
    for (char16_t c : u"Run") {
        // The loop also visits the literal's closing zero, which is not part of the text.
        if (!c)
            break;
        PdfTextGlyph g;
        g.unicode = c;
        g.glyphIndex = -int(c);
        // The size is read before the append and counts 0, 1, 2, so the glyphs stand 10 apart. For
        // i = 7 they are at 7, 17 and 27.
        g.x = float(i % 50) + 10 * float(run.glyphs.size());
        g.y = 30;
        run.append(g);
    }
    run.red = i % 256;
    return run;
}

// The importer's side of a page import: a mix of every call, each depending on the
// results before it (the font index of the runs). Returns every result.
QVector<int> importScript(DocumentBuilder& builder, const QByteArray& font, int page, int calls)
{
    QVector<int> results;
    // Not used as -1: the first pass, i = 0, loads a font before any run needs the index.
    int fontIndex = -1;
    for (int i = 0; i < calls; ++i) {
        switch (i % 5) {
        case 0:
            // Loads a font at i = 0, 200, 400 and so on; the other multiples of 5 fall through and
            // add a text run. A script of 1000 calls thus loads five fonts, and the runs after
            // each load use its index.
            if (i % 200 == 0) {
                fontIndex = builder.loadFontData(font.constData(), font.size(), "DejaVuSans",
                                                 "F1");
                results << fontIndex;
                break;
            }
            Q_FALLTHROUGH();
        case 1:
            builder.addTextRun(runOf(fontIndex, i), page);
            break;
        case 2: {
            QPainterPath path;
            path.addRect(i % 90, 5, 10, 20 + i % 7);
            builder.addPath(path, QBrush(QColor(i % 256, 0, 0)), QPen(Qt::blue, i % 4), page);
            break;
        }
        case 3: {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(QColor(0, i % 256, 0));
            builder.addImage(QRect(i % 80, 40, 8, 8), image, page);
            break;
        }
        default: {
            Shape link(Shape::Link, QColor(), QString(), QRect(i % 70, 60, 20, 10));
            link.setIsField(true);
            link.fieldProperties().name = QStringLiteral("link %1").arg(i);
            builder.addFormShape(link, page);
            break;
        }
        }
    }
    return results;
}

// Shapes compared without their faces, which belong to each document's own font table.
QList<Shape> withoutFaces(QList<Shape> shapes)
{
    // The list came in by value, so clearing the faces here does not reach the document's own
    // shapes.
    for (Shape& s : shapes)
        s.setFace(nullptr);
    return shapes;
}

QPainterPath rectPath(int i)
{
    QPainterPath path;
    path.addRect(i, 5, 10, 20);
    return path;
}

// Sleeps without running events until done() holds (ten seconds at most).
bool waitWithoutEvents(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QThread::msleep(1);
    // Asked once more, so a condition that comes true just as the time runs out still counts.
    return done();
}

// Waits until the worker's call has been posted while the GUI thread handles no events, so the
// call is known to be queued and not yet run. More than one queued call counts as a failure.
bool waitForQueuedCall(const DocumentGateway& gateway)
{
    waitWithoutEvents([&] { return gateway.queuedCalls() != 0; });
    return gateway.queuedCalls() == 1;
}

} // namespace

// The slots run in the GUI thread, where each test creates its document and gateway. Variables
// that a worker writes are atomic if they are read while it runs; plain ones are read after
// wait().
class tst_DocumentGateway : public QObject
{
    Q_OBJECT

private slots:
    void guiThreadCallsDirectly();
    void workerCallsMatchDirectCalls();
    void stopWhileQueuedEndsWorkerAndSkipsCall();
    void gatewayGoneWakesWorker();
    void cancelledTokenPostsNothing();
    void callsWithoutResultGoAtFlush();
    void manyCallsWithoutResultGoByThemselves();
    void sharedFontBytesReachTheTableUncopied();
    void handOverKeepsOnePageOnItsWay();
    void cancelGivesUpThePageOnItsWay();
};

void tst_DocumentGateway::guiThreadCallsDirectly()
{
    Document doc(nullptr, 100, 100);
    DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
    // No event loop runs here: a posted call would never come back.
    QCOMPARE(gateway.addPage(false, 100, 100), 0);
    // Has no result and would be batched in a worker. Here it must take effect without a flush, as
    // the next line reads it back.
    gateway.setCropBox(1, 2, 99, 98, 0);
    QCOMPARE(doc.page(0)->cropBox(), (std::array<float, 4> { { 1, 2, 99, 98 } }));
    const QByteArray font = dejaVuBytes();
    QCOMPARE(gateway.loadFontData(font.constData(), font.size(), "DejaVuSans", "F1"), 0);
    QCOMPARE(gateway.queuedCalls(), 0);
}

// Runs the same script once directly on a document and once through the gateway from a worker,
// then compares all results and shapes. This covers the order of batched calls as well as the
// calls that wait for a result.
void tst_DocumentGateway::workerCallsMatchDirectCalls()
{
    const QByteArray font = dejaVuBytes();
    QVERIFY(!font.isEmpty());
    const int calls = 1000;

    Document direct(nullptr, 100, 100);
    direct.addPage(true, 100, 100);
    direct.addPage(false, 100, 100);
    const QVector<int> directResults = importScript(direct, font, 1, calls);

    Document loaded(nullptr, 100, 100);
    loaded.addPage(true, 100, 100);
    loaded.addPage(false, 100, 100);
    DocumentGateway gateway(&loaded, std::make_shared<CancelToken>());
    QVector<int> workerResults;
    Worker worker([&] {
        workerResults = importScript(gateway, font, 1, calls);
        // The calls after the last font load have no result, so some may still be collected when
        // the script ends. Without the flush they would not reach the document.
        gateway.flush();
    });
    QEventLoop loop;
    // Connected before the start, so that a worker that ends quickly cannot finish unnoticed and
    // leave the loop running.
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker.start();
    loop.exec();
    // finished() is emitted from the thread itself shortly before it ends, so the wait is still
    // needed before its results are read.
    QVERIFY(worker.wait(10000));

    QCOMPARE(workerResults, directResults);
    // One index for each of the five loads at i = 0, 200, 400, 600 and 800.
    QCOMPARE(workerResults, (QVector<int> { 0, 1, 2, 3, 4 }));
    QCOMPARE(loaded.fonts().size(), direct.fonts().size());
    QCOMPARE(loaded.page(1)->shapes().size(), direct.page(1)->shapes().size());
    QCOMPARE(withoutFaces(loaded.page(1)->shapes()), withoutFaces(direct.page(1)->shapes()));
    QVERIFY(loaded.page(0)->shapes().isEmpty());
    QCOMPARE(gateway.queuedCalls(), 0);
}

void tst_DocumentGateway::stopWhileQueuedEndsWorkerAndSkipsCall()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    auto token = std::make_shared<CancelToken>();
    DocumentGateway gateway(&doc, token);
    const QByteArray font = dejaVuBytes();
    // Starts at 0, which is a valid index, so the -1 checked below can only come from the call.
    int result = 0;
    Worker worker([&] { result = gateway.loadFontData(font.constData(), font.size(), "F", "F1"); });
    worker.start();
    // The GUI thread runs no events meanwhile, as when it is busy closing the window.
    QVERIFY(waitForQueuedCall(gateway));
    // The posted call has not run, so the cancel alone has to wake the waiting worker.
    token->cancel();
    QVERIFY(worker.wait(5000));
    QCOMPARE(result, -1);
    // The event posted before the cancel is still due. It must notice the cancel and leave the
    // font table alone.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(gateway.queuedCalls(), 0);
    QVERIFY(doc.fonts().isEmpty());
}

void tst_DocumentGateway::gatewayGoneWakesWorker()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    auto token = std::make_shared<CancelToken>();
    auto gateway = std::make_unique<DocumentGateway>(&doc, token);
    int result = 0;
    // The worker gets the plain pointer, taken before it starts, because the main thread resets
    // the unique_ptr while the call is waiting.
    Worker worker([&, g = gateway.get()] { result = g->addPage(false, 50, 50); });
    worker.start();
    QVERIFY(waitForQueuedCall(*gateway));
    // Destroying the gateway has to release the worker waiting inside it. The page it asked for is
    // not added.
    gateway.reset();
    QVERIFY(worker.wait(5000));
    QCOMPARE(result, -1);
    QCOMPARE(doc.pageCount(), 1);
}

void tst_DocumentGateway::cancelledTokenPostsNothing()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    auto token = std::make_shared<CancelToken>();
    token->cancel();
    DocumentGateway gateway(&doc, token);
    int result = 0;
    Worker worker([&] {
        QPainterPath path;
        path.addRect(0, 0, 5, 5);
        // One call without a result and one with: the first is dropped, the second returns -1 at
        // once, although no events run.
        gateway.addPath(path, QBrush(), QPen(), 0);
        result = gateway.addPage(false, 10, 10);
    });
    worker.start();
    QVERIFY(worker.wait(5000));
    QCOMPARE(result, -1);
    QCoreApplication::sendPostedEvents();
    QVERIFY(doc.page(0)->shapes().isEmpty());
    QCOMPARE(doc.pageCount(), 1);
}

void tst_DocumentGateway::callsWithoutResultGoAtFlush()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.addPage(false, 100, 100);
    DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
    std::atomic<bool> collected { false };
    Worker worker([&] {
        for (int i = 0; i < 10; ++i)
            gateway.addPath(rectPath(i), QBrush(), QPen(), 1);
        gateway.setPageImporting(1, true);
        collected = true;
        gateway.flush();
    });
    worker.start();
    // The GUI thread runs no events: the worker still gets past its calls without a result.
    QVERIFY(waitWithoutEvents([&] { return collected.load(); }));
    // Ten paths and the importing flag are eleven calls but make only two queued entries, so they
    // cross to the GUI thread together.
    QVERIFY(waitWithoutEvents([&] { return gateway.queuedCalls() == 2; }));
    QVERIFY(doc.page(1)->shapes().isEmpty());
    QVERIFY(!doc.isPageImporting(1));
    QVERIFY(!worker.isFinished());

    // Runs the batch in this thread, which also ends the worker's wait in flush().
    QCoreApplication::sendPostedEvents();
    QVERIFY(worker.wait(5000));
    QCOMPARE(gateway.queuedCalls(), 0);
    QVERIFY(doc.isPageImporting(1));
    const QList<Shape>& shapes = doc.page(1)->shapes();
    QCOMPARE(shapes.size(), 10);
    // The paths differ in their x value, so this checks the order of the calls and not just their
    // number.
    for (int i = 0; i < shapes.size(); ++i)
        QCOMPARE(shapes[i].path(), rectPath(i));
}

void tst_DocumentGateway::manyCallsWithoutResultGoByThemselves()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
    // Five more than a full batch. The worker does not flush, so exactly these five must be absent
    // from the page at the end.
    const int calls = ModelLimits::kMaxBatchedCalls + 5;
    Worker worker([&] {
        for (int i = 0; i < calls; ++i)
            gateway.addPath(rectPath(i % 50), QBrush(), QPen(), 0);
    });
    QEventLoop loop;
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker.start();
    loop.exec();
    QVERIFY(worker.wait(10000));
    // The first full batch was handed over and awaited; the rest waits for a flush.
    QCOMPARE(doc.page(0)->shapes().size(), ModelLimits::kMaxBatchedCalls);
    QCOMPARE(gateway.queuedCalls(), 0);
}

void tst_DocumentGateway::sharedFontBytesReachTheTableUncopied()
{
    // A substitute face of megabytes is registered once per font dictionary: the table
    // keeps the importer's bytes, from either thread, instead of a copy each time.
    const QByteArray font = dejaVuBytes();
    QVERIFY(!font.isEmpty());
    Document doc(nullptr, 100, 100);
    DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
    // The overload that takes a QByteArray shares its data. The first call comes from the GUI
    // thread and the second from a worker, to cover both ways.
    QCOMPARE(gateway.loadFontData(font, "DejaVuSans", "F1"), 0);
    int fromWorker = -1;
    Worker worker([&] { fromWorker = gateway.loadFontData(font, "DejaVuSans", "F2"); });
    QEventLoop loop;
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker.start();
    loop.exec();
    QVERIFY(worker.wait(10000));
    QCOMPARE(fromWorker, 1);
    const QList<FontEntry> fonts = doc.fonts();
    QCOMPARE(fonts.size(), 2);
    for (const FontEntry& entry : fonts) {
        // Compared as numbers because QCOMPARE would compare two char pointers as strings, and a
        // copy would then pass too. constData() does not detach the shared data.
        QCOMPARE(quintptr(entry.data.constData()), quintptr(font.constData()));
        QCOMPARE(entry.dataSize, font.size());
        QVERIFY(entry.face);
    }
    QCOMPARE(fonts.at(1).style, QStringLiteral("F2"));
    QCOMPARE(doc.loadFontData(QByteArray(), "Empty", "F3"), -1);
}

// handOver() sends the collected calls off without waiting for them, but first waits for the batch
// handed over before. This lets the worker prepare one page ahead and no more. confirm() waits for
// the last batch.
void tst_DocumentGateway::handOverKeepsOnePageOnItsWay()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
    std::atomic<int> stage { 0 };
    bool first = false;
    bool second = false;
    bool last = false;
    Worker worker([&] {
        for (int i = 0; i < 3; ++i)
            gateway.addPath(rectPath(i), QBrush(), QPen(), 0);
        first = gateway.handOver();
        stage = 1;
        for (int i = 3; i < 5; ++i)
            gateway.addPath(rectPath(i), QBrush(), QPen(), 0);
        second = gateway.handOver();
        stage = 2;
        last = gateway.confirm();
    });
    worker.start();
    // The first page's batch is on its way and the worker goes on without waiting for it;
    // the second hand-over waits for the first batch.
    QVERIFY(waitWithoutEvents([&] { return stage.load() == 1; }));
    QVERIFY(waitWithoutEvents([&] { return gateway.queuedCalls() == 2; }));
    // Gives the worker time to go on if it wrongly could. The stage must still be 1 afterwards,
    // which shows that it is held in the second hand-over.
    QThread::msleep(20);
    QCOMPARE(stage.load(), 1);
    QVERIFY(doc.page(0)->shapes().isEmpty());

    QCoreApplication::sendPostedEvents();
    QVERIFY(worker.wait(5000));
    QVERIFY(first && second && last);
    const QList<Shape>& shapes = doc.page(0)->shapes();
    QCOMPARE(shapes.size(), 5);
    // Paths 0 to 2 come from the first batch and 3 and 4 from the second, so the order must hold
    // across batches too.
    for (int i = 0; i < shapes.size(); ++i)
        QCOMPARE(shapes[i].path(), rectPath(i));
}

void tst_DocumentGateway::cancelGivesUpThePageOnItsWay()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    auto token = std::make_shared<CancelToken>();
    DocumentGateway gateway(&doc, token);
    // Both start as true, so the false values checked below must come from handOver() and
    // confirm().
    bool second = true;
    bool last = true;
    Worker worker([&] {
        gateway.addPath(rectPath(1), QBrush(), QPen(), 0);
        gateway.handOver();
        gateway.addPath(rectPath(2), QBrush(), QPen(), 0);
        second = gateway.handOver();
        last = gateway.confirm();
    });
    worker.start();
    QVERIFY(waitWithoutEvents([&] { return gateway.queuedCalls() == 2; }));
    token->cancel();
    QVERIFY(worker.wait(5000));
    QVERIFY(!second);
    QVERIFY(!last);
    // Lets anything still posted run. Neither path may appear, not even the first, whose batch was
    // already on its way before the cancel.
    QCoreApplication::sendPostedEvents();
    QVERIFY(doc.page(0)->shapes().isEmpty());
    QCOMPARE(gateway.queuedCalls(), 0);
}

QTEST_MAIN(tst_DocumentGateway)
#include "tst_DocumentGateway.moc"
