/*
 * Answers from the installed source if there is one, otherwise from the primary screen.
 */
#include "ScreenResolution.h"

#include "Rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

ScreenResolution* g_source = nullptr; // borrowed

constexpr int kFallbackDpi = 96;

int primaryScreenDpiX()
{
    // The cast also fails for a null instance or an application without a GUI.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kFallbackDpi;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kFallbackDpi;
    const int dpi = roundHalfUp(screen->physicalDotsPerInchX());
    // A screen that reports no usable size must not yield 0.
    return dpi > 0 ? dpi : kFallbackDpi;
}

} // namespace

int ScreenResolution::screenDpiX()
{
    return g_source ? g_source->physicalDpiX() : primaryScreenDpiX();
}

// The caller can pass the returned source back to restore it; an installed one must outlive its
// use here.
ScreenResolution* ScreenResolution::install(ScreenResolution* source)
{
    ScreenResolution* previous = g_source;
    g_source = source;
    return previous;
}
