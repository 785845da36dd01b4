// The program's start as a user sees it: builds the window as main does, opens FILE
// through openFile and prints how long after the process started the first page had
// finished its first paint, then quits. Run it on an X server at 96 dpi with no reachable
// session bus (tests/app/run-on-xvfb.sh), so the timing is the window's and not a keyring
// prompt's; see bench/README.md for the comparison with pdftoppm.
//
//     startbench [--thumbnails] [FILE]      (default: Debian's r-doc-pdf fullrefman.pdf)
//
// Prints one line: file=  pages=  process_ms=  (from the process's start to the paint)
// main_ms= (from main to the paint) window_ms= open_ms= paint_ms= (each step's end, from
// main) teardown_ms= (the window's destruction, loader and pages included). Exit 1 when
// the file does not open or the page never paints. --thumbnails first goes on with the
// "Pages" panel (ThumbnailPass.h), whose lines come before that one.

#include "DocPage.h"
#include "Document.h"
#include "FirstPaintWatcher.h"
#include "MainWindow.h"
#include "ProgramStart.h"
#include "ThumbnailPass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

const char kDefaultFile[] = "/usr/share/R/doc/manual/fullrefman.pdf";
constexpr int kGiveUpMs = 60000;

double bootClockMs()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

// When the process started, on the boot clock, from /proc (in clock ticks): -1 unknown.
double processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: count fields after its end.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const int startTimeField = 22 - 3; // field 22 of the line, the first after ")" is 3
    if (fields.size() <= startTimeField)
        return -1;
    return fields.at(startTimeField).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double startMs = processStartMs();

    ProgramStart::setIdentity();
    QApplication application(argc, argv);
    ProgramStart::configure();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool thumbnails = arguments.contains(QStringLiteral("--thumbnails"));
    const QStringList files = arguments.filter(QRegularExpression(QStringLiteral("^(?!--)")));
    const QString file = QFileInfo(files.isEmpty() ? QString::fromLatin1(kDefaultFile)
                                                   : files.first())
                             .absoluteFilePath();

    auto window = std::make_unique<MainWindow>();
    window->showMaximized();
    const qint64 windowMs = sinceMain.elapsed();
    if (!window->openFile(file)) {
        std::fprintf(stderr, "startbench: %s did not open\n", qPrintable(file));
        return 1;
    }
    const qint64 openMs = sinceMain.elapsed();
    Document* document = window->findChild<Document*>();
    DocPage* page = document->currentPage();
    if (!page) {
        std::fprintf(stderr, "startbench: no current page\n");
        return 1;
    }
    const int pages = document->pageCount();

    qint64 paintMs = -1;
    double processMs = -1;
    FirstPaintWatcher watcher(page, [&] {
        paintMs = sinceMain.elapsed();
        processMs = startMs < 0 ? -1 : bootClockMs() - startMs;
        application.quit();
    });
    QTimer::singleShot(kGiveUpMs, [&] {
        std::fprintf(stderr, "startbench: the page was never painted\n");
        application.quit();
    });
    application.exec();
    if (paintMs < 0)
        return 1;
    const int status = thumbnails ? runThumbnailPass(*window) : 0;

    QElapsedTimer teardown;
    teardown.start();
    window.reset();
    std::printf("file=%s\tpages=%d\tprocess_ms=%.0f\tmain_ms=%lld\twindow_ms=%lld"
                "\topen_ms=%lld\tpaint_ms=%lld\tteardown_ms=%lld\n",
                qPrintable(QFileInfo(file).fileName()), pages, processMs, paintMs, windowMs,
                openMs, paintMs, teardown.elapsed());
    return status;
}
