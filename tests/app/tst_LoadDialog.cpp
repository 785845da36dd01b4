// The progress window of a long import on the GUI thread: centred on the primary screen,
// and each step drawn before setProgress returns, with the application's pending events
// handled once, as the caller's loop has no event loop of its own.

#include "LoadDialog.h"
#include "ProgressSink.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// Records the bar's value at each of its paints.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QProgressBar* bar) : m_bar(bar) { bar->installEventFilter(this); }

    QList<int> paintedValues;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint)
            paintedValues << m_bar->value();
        return false;
    }

private:
    QProgressBar* m_bar;
};

QProgressBar* barOf(const LoadDialog& dialog)
{
    return dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
}

// The bar's colour in the middle row at the given fraction of its width.
QColor colourAt(const QImage& bar, double fraction)
{
    return bar.pixelColor(int(bar.width() * fraction), bar.height() / 2);
}

} // namespace

class tst_LoadDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void centredOn_data();
    void centredOn();
    void setProgressDrawsBeforeItReturns();
    void setProgressServesPendingEvents();
    void progressSinkShowsAndCloses();
};

void tst_LoadDialog::form()
{
    LoadDialog dialog(nullptr, 10);
    QCOMPARE(dialog.objectName(), QStringLiteral("LoadDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvella"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Loading Document"));
    QCOMPARE(barOf(dialog)->minimum(), 0);
    QCOMPARE(barOf(dialog)->maximum(), 10);
    QCOMPARE(barOf(dialog)->value(), 0);
    QVERIFY(!dialog.isVisible());

    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(dialog.pos(), LoadDialog::centredOn(screen->geometry(), dialog.frameGeometry().size()));
}

void tst_LoadDialog::centredOn_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("1280 x 1024, frame 470 x 110") << QRect(0, 0, 1280, 1024) << QSize(470, 110)
                                                 << QPoint(404, 456);
    QTest::newRow("1920 x 1080, the form's size") << QRect(0, 0, 1920, 1080) << QSize(462, 83)
                                                  << QPoint(728, 498);
    // Rounded toward zero, also when the frame is larger than the screen.
    QTest::newRow("frame wider than the screen") << QRect(0, 0, 400, 300) << QSize(461, 100)
                                                 << QPoint(-31, 99);
    QTest::newRow("screen right of another") << QRect(1280, 0, 1920, 1080) << QSize(462, 83)
                                             << QPoint(2008, 498);
}

void tst_LoadDialog::centredOn()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, frame);
    QFETCH(QPoint, position);
    QCOMPARE(LoadDialog::centredOn(screen, frame), position);
}

// 5 of 10: painted before the call returns, half full.
void tst_LoadDialog::setProgressDrawsBeforeItReturns()
{
    LoadDialog dialog(nullptr, 10);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QProgressBar* bar = barOf(dialog);
    bar->setTextVisible(false);
    QCoreApplication::processEvents();
    const QImage empty = bar->grab().toImage();

    PaintRecorder recorder(bar);
    dialog.setProgress(5);
    QCOMPARE(recorder.paintedValues.value(0, -1), 5);
    QCOMPARE(bar->value(), 5);

    const QImage half = bar->grab().toImage();
    QVERIFY(colourAt(half, 0.25) != colourAt(empty, 0.25));
    QCOMPARE(colourAt(half, 0.75), colourAt(empty, 0.75));
}

void tst_LoadDialog::setProgressServesPendingEvents()
{
    LoadDialog dialog(nullptr, 10);
    bool served = false;
    QTimer::singleShot(0, &dialog, [&served] { served = true; });
    dialog.setProgress(1);
    QVERIFY(served);
}

// The print-job reader begins the progress with its page limit and ends it.
void tst_LoadDialog::progressSinkShowsAndCloses()
{
    LoadDialog dialog(nullptr, 0);
    ProgressSink& sink = dialog;
    sink.begin(7);
    QVERIFY(dialog.isVisible());
    QCOMPARE(barOf(dialog)->maximum(), 7);
    QCOMPARE(barOf(dialog)->value(), 0);
    sink.setProgress(3);
    QCOMPARE(barOf(dialog)->value(), 3);
    sink.end();
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_LoadDialog)
#include "tst_LoadDialog.moc"
