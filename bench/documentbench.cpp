// Builds a document of 200 pages x 200 text runs (DejaVu Sans) through the factories,
// paints every page at zoom 1.333 (first paint renders the glyph images, the second draws
// them from cache) and renders every page to a thumbnail. Prints per-page times, the bytes
// of the text images the shapes keep, and the peak resident memory.
// Usage: documentbench [--loader] [--save DIR] [pages] [runs-per-page] [font-file]
// --save writes each page's first paint to DIR/page-N.png, so two builds can be compared
// pixel by pixel. --loader hands the same text runs over from a second thread through a
// DocumentGateway, a page at a time as the importer's loader does, while the GUI thread
// runs its event loop.
//
// documentbench --drag [runs] [moves] [font-file]: one shown page of 2,000 text runs at
// zoom 1.333, all selected, dragged by 100 mouse moves; each move is timed with the paint
// of the region the page asked for. Then the undo of the whole drag (one record a run) is
// timed, and a paint of the whole page for comparison.

#include "CancelToken.h"
#include "DocPage.h"
#include "Document.h"
#include "DocumentGateway.h"
#include "PdfTextRun.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

PdfTextRun makeRun(int fontIndex, int row, int column, float columnWidth = 300.0f)
{
    static const char16_t kText[] = u"The quick brown fox jumps";
    PdfTextRun run;
    run.fontIndex = fontIndex;
    run.fontSize = 9;
    const float x0 = 20.0f + columnWidth * float(column);
    const float y0 = 20.0f + 7.6f * float(row);
    float x = x0;
    for (const char16_t* c = kText; *c; ++c) {
        PdfTextGlyph g;
        g.unicode = *c;
        g.glyphIndex = -int(*c);
        g.x = x;
        g.y = y0 + 7;
        run.append(g);
        x += 5.2f;
    }
    run.boundingBox = { { x0, y0, x + 5, y0 + 9 } };
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double maximum(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

double paintOnce(DocPage* page, const QString& saveAs = QString())
{
    QImage image(page->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QElapsedTimer t;
    t.start();
    QPainter painter(&image);
    page->paintPage(painter, QRegion(image.rect()), page->screenPaintOptions());
    painter.end();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!saveAs.isEmpty())
        image.save(saveAs);
    return ms;
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray readFont(const QByteArray& fontFile)
{
    QFile file(QString::fromLocal8Bit(fontFile));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", fontFile.constData());
        return QByteArray();
    }
    return file.readAll();
}

// Keeps what the page's paint events ask for.
class PaintWatcher : public QObject
{
public:
    int paints = 0;
    int rectangles = 0;
    QRect bounds;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            ++paints;
            rectangles += region.rectCount();
            bounds |= region.boundingRect();
        }
        return false;
    }
};

void sendMouse(QWidget* page, QEvent::Type type, const QPoint& p, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(p), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &event);
}

int runDrag(const QByteArray& font, int runs, int moves)
{
    Document doc(nullptr, 612, 792);
    doc.show();
    doc.addPage(true, 612, 792);
    const int fontIndex = doc.loadFontData(font.constData(), font.size(), "DejaVuSans", "F1");
    // 100 lines of runs a column, the columns 28 units apart, so 2,000 runs cover the page.
    for (int r = 0; r < runs; ++r)
        doc.addTextRun(makeRun(fontIndex, r % 100, r / 100, 28.0f), 0);
    doc.zoomBy(0.333);
    DocPage* page = doc.currentPage();
    page->selectAllShapes();
    QCoreApplication::processEvents(); // the first paint renders every text image

    PaintWatcher watcher;
    page->installEventFilter(&watcher);
    // Left of the first run's middle, clear of its handles: a move, not a resize.
    const QRect first = page->shapes().first().rect();
    QPoint p(first.left() + 20, first.top() + 2);
    sendMouse(page, QEvent::MouseButtonPress, p, Qt::LeftButton);
    std::vector<double> perMove;
    QElapsedTimer t;
    for (int i = 0; i < moves; ++i) {
        p += QPoint(1, 1);
        t.start();
        sendMouse(page, QEvent::MouseMove, p, Qt::LeftButton);
        QCoreApplication::processEvents();
        perMove.push_back(t.nsecsElapsed() / 1e6);
    }
    sendMouse(page, QEvent::MouseButtonRelease, p, Qt::NoButton);
    QCoreApplication::processEvents();
    page->removeEventFilter(&watcher);
    const int records = page->undoStack().size();

    const double wholePage = paintOnce(page);
    t.start();
    while (!page->undoStack().isEmpty())
        page->undo();
    QCoreApplication::processEvents();
    const double undoMs = t.nsecsElapsed() / 1e6;
    const bool back = page->shapes().first().rect() == first;

    std::printf("drag: %d text runs, all selected, zoom %.3f, %d moves\n", runs, doc.zoom(), moves);
    std::printf("move + paint of the asked region: median %.2f ms, max %.2f ms per move\n",
                median(perMove), maximum(perMove));
    std::printf("paints %d, %.1f rectangles a paint, bounds %d x %d\n", watcher.paints,
                watcher.paints ? double(watcher.rectangles) / watcher.paints : 0.0,
                watcher.bounds.width(), watcher.bounds.height());
    std::printf("paint of the whole page (cached): %.2f ms\n", wholePage);
    std::printf("undo of the drag: %d records in %.1f ms%s\n", records, undoMs,
                back ? "" : " (NOT restored)");
    return back ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--drag") {
        const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
        const int moves = argc > 3 ? std::max(1, atoi(argv[3])) : 100;
        const QByteArray font = readFont(
            argc > 4 ? QByteArray(argv[4])
                     : QByteArray("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return font.isEmpty() ? 1 : runDrag(font, runs, moves);
    }
    bool loader = false;
    if (argc > 1 && QByteArray(argv[1]) == "--loader") {
        loader = true;
        ++argv;
        --argc;
    }
    QString saveDir;
    if (argc > 2 && QByteArray(argv[1]) == "--save") {
        saveDir = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(saveDir);
        argv += 2;
        argc -= 2;
    }
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    const QByteArray fontFile = argc > 3 ? QByteArray(argv[3])
                                         : QByteArray("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const QByteArray font = readFont(fontFile);
    if (font.isEmpty())
        return 1;

    Document doc(nullptr, 612, 792);
    QElapsedTimer total;
    total.start();
    const int fontIndex = doc.loadFontData(font.constData(), font.size(), "DejaVuSans", "F1");
    for (int p = 0; p < pages; ++p)
        doc.addPage(false, 612, 792);
    const double pagesMs = total.nsecsElapsed() / 1e6;
    total.restart();
    if (loader) {
        DocumentGateway gateway(&doc, std::make_shared<CancelToken>());
        std::unique_ptr<QThread> worker(QThread::create([&] {
            for (int p = 0; p < pages; ++p) {
                for (int r = 0; r < runs; ++r)
                    gateway.addTextRun(makeRun(fontIndex, r % 100, r / 100), p);
                gateway.handOver();
            }
            gateway.confirm();
        }));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        worker->wait();
    } else {
        for (int p = 0; p < pages; ++p)
            for (int r = 0; r < runs; ++r)
                doc.addTextRun(makeRun(fontIndex, r % 100, r / 100), p);
    }
    const double buildMs = total.nsecsElapsed() / 1e6;

    doc.zoomBy(0.333);
    std::vector<double> first, cached, thumbs;
    for (int p = 0; p < pages; ++p) {
        DocPage* page = doc.page(p);
        first.push_back(paintOnce(page, saveDir.isEmpty() ? QString()
                                                          : QStringLiteral("%1/page-%2.png").arg(saveDir).arg(p)));
        cached.push_back(paintOnce(page));
        QImage thumb(155, 200, QImage::Format_RGB32);
        QElapsedTimer t;
        t.start();
        doc.renderPage(thumb, true, p);
        thumbs.push_back(t.nsecsElapsed() / 1e6);
    }

    std::printf("pages %d, runs per page %d, zoom %.3f\n", pages, runs, doc.zoom());
    std::printf("add pages: %.1f ms; factories%s: %.1f ms (%.3f ms per page)\n", pagesMs,
                loader ? " (loader thread)" : "", buildMs, buildMs / pages);
    std::printf("paint, first (glyphs rendered): median %.2f ms, max %.2f ms per page\n",
                median(first), maximum(first));
    std::printf("paint, cached: median %.2f ms, max %.2f ms per page\n", median(cached),
                maximum(cached));
    std::printf("thumbnail: median %.2f ms, max %.2f ms per page\n", median(thumbs),
                maximum(thumbs));
    qint64 imageBytes = 0;
    for (int p = 0; p < pages; ++p)
        for (const Shape& shape : doc.page(p)->shapes())
            imageBytes += shape.image().sizeInBytes();
    std::printf("text images held: %.1f MB\n", imageBytes / (1024.0 * 1024.0));
    std::printf("peak resident memory: %.1f MB\n", peakKilobytes() / 1024.0);
    return 0;
}
