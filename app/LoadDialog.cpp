#include "LoadDialog.h"

#include "ui_LoadDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

LoadDialog::LoadDialog(QWidget* parent, int maximum)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::LoadDialog>())
{
    m_ui->setupUi(this);
    setMaximum(maximum);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centredOn(screen->geometry(), frameGeometry().size()));
}

LoadDialog::~LoadDialog() = default;

// Halfway between the screen's first and last pixel: a screen that does not start at the
// origin (a primary screen right of another) keeps the window on it.
QPoint LoadDialog::centredOn(const QRect& screen, const QSize& frame)
{
    return QPoint(screen.x() + (screen.width() - 1 - frame.width()) / 2,
                  screen.y() + (screen.height() - 1 - frame.height()) / 2);
}

void LoadDialog::setMaximum(int maximum)
{
    m_ui->progressBar->setMaximum(maximum);
    m_ui->progressBar->setValue(0);
}

void LoadDialog::setProgress(int value)
{
    m_ui->progressBar->setValue(value);
    m_ui->progressBar->repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void LoadDialog::begin(int maximum)
{
    setMaximum(maximum);
    show();
}

void LoadDialog::end()
{
    close();
}
