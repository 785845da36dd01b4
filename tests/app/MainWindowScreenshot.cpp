// Starts the program's window as main does, opens FILE through openFile, and once the
// first page has painted for the first time takes the whole screen with ImageMagick's
// `import -window root` into OUTPUT.png, for a person to look at. Run it on an X server
// (run-on-xvfb.sh): a screen grab needs a real one.
//
//     MainWindowScreenshot FILE.pdf OUTPUT.png
//
// Exit 0 when the screen was saved and shows what it should: the window titled after the
// file, a picture that is not one plain colour, and white page area where the page lies.
// Exit 1 otherwise, with the reason on standard error.

#include "Document.h"
#include "DocPage.h"
#include "FirstPaintWatcher.h"
#include "MainWindow.h"
#include "PictureChecks.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kGiveUpMs = 30000;
constexpr int kGrabWaitMs = 20000;
// The screen settles (window manager-less X: no animation, but the flush may lag).
constexpr int kSettleMs = 300;
// Most of a page is paper: white wherever nothing is drawn.
constexpr double kMinimumWhiteShare = 0.5;

bool fail(const QString& reason)
{
    std::fprintf(stderr, "MainWindowScreenshot: %s\n", qPrintable(reason));
    return false;
}

bool grabScreen(const QString& output)
{
    QDir().mkpath(QFileInfo(output).absolutePath());
    QProcess import;
    import.start(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"),
                                             output });
    if (!import.waitForFinished(kGrabWaitMs) || import.exitCode() != 0)
        return fail(QStringLiteral("import -window root failed: ")
                    + QString::fromLocal8Bit(import.readAllStandardError()));
    return true;
}

double whiteShare(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return 0;
    qint64 white = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            white += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    }
    return double(white) / (qint64(inside.width()) * inside.height());
}

bool check(const MainWindow& window, const QString& file, const QString& output,
           const QRect& pageOnScreen)
{
    const QString title = QStringLiteral("Orvella- ") + file;
    if (window.windowTitle() != title)
        return fail(QStringLiteral("the title is \"%1\", not \"%2\"").arg(window.windowTitle(), title));
    const QImage screen(output);
    if (screen.isNull())
        return fail(QStringLiteral("%1 cannot be read back").arg(output));
    if (isOnePlainColour(screen, 4))
        return fail(QStringLiteral("the screen is one plain colour"));
    const double share = whiteShare(screen, pageOnScreen);
    if (share < kMinimumWhiteShare)
        return fail(QStringLiteral("only %1 of the page area shown is white").arg(share));
    std::printf("saved %s (%dx%d), page area %d%% white\n", qPrintable(output), screen.width(),
                screen.height(), int(share * 100));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    ProgramStart::setIdentity();
    QApplication application(argc, argv);
    ProgramStart::configure();
    if (argc != 3) {
        std::fprintf(stderr, "usage: MainWindowScreenshot FILE.pdf OUTPUT.png\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString output = QString::fromLocal8Bit(argv[2]);

    MainWindow window;
    window.showMaximized();
    if (!window.openFile(file)) {
        fail(QStringLiteral("%1 did not open").arg(file));
        return 1;
    }
    DocPage* page = window.findChild<Document*>()->currentPage();
    if (!page) {
        fail(QStringLiteral("no current page after the open"));
        return 1;
    }

    bool ok = false;
    FirstPaintWatcher watcher(page, [&] {
        QTimer::singleShot(kSettleMs, [&] {
            // The part of the page the scroll area shows, in screen coordinates.
            const QRect shown = page->visibleRegion().boundingRect();
            const QRect pageOnScreen(page->mapToGlobal(shown.topLeft()), shown.size());
            ok = grabScreen(output) && check(window, file, output, pageOnScreen);
            application.quit();
        });
    });
    QTimer::singleShot(kGiveUpMs, [&] {
        fail(QStringLiteral("the page was never painted"));
        application.quit();
    });
    application.exec();
    return ok ? 0 : 1;
}
