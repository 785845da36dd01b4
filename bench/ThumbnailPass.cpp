/*
 * Drives a live main window through widgets found by type and measures its previews in a fixed
 * order: loading, scrolling, size steps, repaints. One RenderCounter spans all the phases, sampled
 * at their borders, so each phase can report its own renders while the final verdict rests on the
 * totals. Events are processed by hand between the steps, since painting and loading advance only
 * when the event loop runs.
 */
#include "ThumbnailPass.h"

#include "Document.h"
#include "MainWindow.h"
#include "QThumbnailsList.h"
#include "ScrollArea.h"
#include "ThumbnailItem.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <numeric>
#include <cstdio>

namespace {

constexpr int kLoadTimeoutMs = 300000;
constexpr int kRepaintRuns = 50;
constexpr double kFrameMs = 1000.0 / 60.0;

// Repeated rounds let work queued or timed by one round run in the next. A round handles events
// for up to about 50 ms and then sleeps 10 ms.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

// A render replaces the item's picture, so a new cache key is one render; painting renders
// an item at most once, so sampling after every step misses none. What was rendered
// before the count began (page 1, as the window first showed) counts once.
class RenderCounter
{
public:
    // The vectors are sized once, so the list must keep its item count, and outlive the counter,
    // while sampling goes on.
    explicit RenderCounter(const QThumbnailsList& list)
        : m_list(list), m_keys(list.count()), m_renders(list.count(), 0)
    {
        for (int i = 0; i < list.count(); ++i) {
            m_keys[i] = list.item(i)->image.cacheKey();
            m_renders[i] = list.item(i)->rendered ? 1 : 0;
        }
    }

    int total() const { return std::accumulate(m_renders.begin(), m_renders.end(), 0); }

    // Renders since the last sample.
    int sample()
    {
        int seen = 0;
        for (int i = 0; i < m_list.count(); ++i) {
            const qint64 key = m_list.item(i)->image.cacheKey();
            if (key != m_keys[i]) {
                m_keys[i] = key;
                ++m_renders[i];
                ++seen;
            }
        }
        return seen;
    }

    // Pages with at least one render: for counts 1, 0, 2 this gives 2, while total gives 3 and
    // mostRenders 2.
    int pagesRendered() const { return int(m_renders.size() - m_renders.count(0)); }
    int mostRenders() const
    {
        return m_renders.isEmpty() ? 0 : *std::max_element(m_renders.begin(), m_renders.end());
    }

private:
    const QThumbnailsList& m_list;
    QVector<qint64> m_keys;
    QVector<int> m_renders;
};

// Resident memory now, from /proc; -1 unknown.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line holds a label, padding and a figure in kB: "VmRSS: 204800 kB" loses its
    // six-character label, is trimmed and cut at the space, and yields 200.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

bool waitForLoader(const Document& document, const QThumbnailsList& list)
{
    QElapsedTimer waited;
    waited.start();
    // Needs a list that is not empty, which runThumbnailPass checks first. The last item must be
    // ready as well as the import finished, and the time limit is tested between event rounds.
    while (document.isAnyPageImporting() || !list.item(list.count() - 1)->ready) {
        if (waited.elapsed() > kLoadTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    settle();
    return true;
}

int sizeStep(MainWindow& window, RenderCounter& counter, const char* action)
{
    // Discards what was rendered earlier, so the closing sample counts only this step's renders.
    counter.sample();
    window.findChild<QAction*>(QLatin1String(action))->trigger();
    settle();
    return counter.sample();
}

} // namespace

int runThumbnailPass(MainWindow& window)
{
    auto* list = window.findChild<QThumbnailsList*>();
    auto* area = window.findChild<ScrollArea*>();
    const Document* document = window.findChild<Document*>();
    if (!list || !area || !document || list->count() == 0)
        return 1;
    // Made before the wait, so that previews rendered during loading are counted too.
    RenderCounter counter(*list);
    if (!waitForLoader(*document, *list)) {
        std::fprintf(stderr, "startbench: the loader did not finish\n");
        return 1;
    }
    counter.sample();
    const int beforeScrolling = counter.total();
    const double loadedMb = residentMb();

    QScrollBar* bar = area->verticalScrollBar();
    QElapsedTimer scrolling;
    scrolling.start();
    int steps = 0;
    // The step that reaches or passes the maximum still runs, as the bar clamps it: with a maximum
    // of 2500 and a page step of 1000 the values are 0, 1000, 2000 and 3000, four steps ending at
    // 2500. The maximum is read afresh each time.
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        QCoreApplication::processEvents();
        counter.sample();
        ++steps;
        if (value >= bar->maximum())
            break;
    }
    const double scrollMs = scrolling.nsecsElapsed() / 1e6;
    const double scrolledMb = residentMb();
    const int enlargeRenders = sizeStep(window, counter, "actionEnlarge_Size");
    const int reduceRenders = sizeStep(window, counter, "actionReduce_Size");

    bar->setValue(0);
    settle();
    counter.sample();
    QVector<double> repaintMs;
    for (int i = 0; i < kRepaintRuns; ++i) {
        QElapsedTimer repaint;
        repaint.start();
        // repaint paints before it returns, so the timer covers the painting itself; update would
        // only queue it.
        list->repaint();
        repaintMs.append(repaint.nsecsElapsed() / 1e6);
    }
    const int repaintRenders = counter.sample();
    // Once sorted, the middle element serves as the median and the last is the maximum.
    std::sort(repaintMs.begin(), repaintMs.end());
    qint64 pictureBytes = 0;
    for (int i = 0; i < list->count(); ++i)
        pictureBytes += list->item(i)->rendered ? list->item(i)->image.sizeInBytes() : 0;
    const QSize firstPicture = list->item(0)->image.size();

    std::printf("thumbnails=%d\trendered_before_scrolling=%d\tscroll_steps=%d\tscroll_ms=%.0f"
                "\tms_per_render=%.2f\n",
                list->count(), beforeScrolling, steps, scrollMs,
                scrollMs / std::max(counter.total() - beforeScrolling, 1));
    std::printf("pages_rendered=%d\trenders=%d\tmost_renders_of_a_page=%d\tenlarge_renders=%d"
                "\treduce_renders=%d\n",
                counter.pagesRendered(), counter.total(), counter.mostRenders(), enlargeRenders,
                reduceRenders);
    std::printf("repaint_ms_median=%.2f\trepaint_ms_max=%.2f\trepaint_renders=%d\tframe_ms=%.1f\n",
                repaintMs.at(repaintMs.size() / 2), repaintMs.last(), repaintRenders, kFrameMs);
    std::printf("picture=%dx%d\tpictures_mb=%.1f\tresident_mb_loaded=%.0f"
                "\tresident_mb_scrolled=%.0f\n",
                firstPicture.width(), firstPicture.height(), pictureBytes / 1048576.0, loadedMb,
                scrolledMb);

    // Both halves are needed: a highest count of 1 alone would allow unrendered pages, and full
    // coverage alone would allow repeated renders.
    const bool once = counter.pagesRendered() == list->count() && counter.mostRenders() == 1;
    const bool stepsRenderNothing = enlargeRenders == 0 && reduceRenders == 0 && repaintRenders == 0;
    return once && stepsRenderNothing ? 0 : 1;
}
