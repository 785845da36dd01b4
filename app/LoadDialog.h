#pragma once
// "Loading Document": the progress window of a long import that runs on the GUI thread
// (the print job of printer mode). It has no event loop of its own: each setProgress
// repaints the bar at once and then lets the application handle its pending events once,
// so the window stays drawn while the caller's loop runs.

#include "ProgressSink.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class QRect;
class QSize;
namespace Ui {
class LoadDialog;
}

class LoadDialog : public QDialog, public ProgressSink
{
    Q_OBJECT

public:
    // Empty bar of the given maximum, centred on the primary screen; not shown yet.
    LoadDialog(QWidget* parent, int maximum);
    ~LoadDialog() override;

    void setProgress(int value) override;

    // As a progress sink: begin sets the maximum, empties the bar and shows the window;
    // end closes it.
    void begin(int maximum) override;
    void end() override;

    // Where a window whose frame has the given size goes on the screen: its free space
    // up to the screen's last column and row halved, rounded toward zero.
    static QPoint centredOn(const QRect& screen, const QSize& frame);

private:
    void setMaximum(int maximum);

    std::unique_ptr<Ui::LoadDialog> m_ui;
};
