#include "Prompter.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

namespace {

Prompter* g_installed = nullptr; // borrowed

} // namespace

QString Prompter::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontResolveSymlinks);
}

QString Prompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontResolveSymlinks);
}

QColor Prompter::color(const QColor& initial, QWidget* parent)
{
    return QColorDialog::getColor(initial, parent);
}

int Prompter::exec(QDialog& dialog)
{
    return dialog.exec();
}

Prompter& Prompter::current()
{
    static Prompter real;
    return g_installed ? *g_installed : real;
}

Prompter* Prompter::install(Prompter* prompter)
{
    Prompter* previous = g_installed;
    g_installed = prompter;
    return previous;
}
