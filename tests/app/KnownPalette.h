#pragma once
// The palette the style's tests run under. Its channels are chosen so that the blends hit
// exact halves (which round up) and 0 against 255, and so that the colours lie far apart:
// a pixel sample then names the colour it found.

#include <QColor>
#include <QPalette>

inline QPalette knownPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(0, 255, 90));
    palette.setColor(QPalette::Base, QColor(255, 0, 20));
    palette.setColor(QPalette::Text, QColor(10, 20, 30));
    palette.setColor(QPalette::WindowText, QColor(10, 20, 30));
    palette.setColor(QPalette::Dark, QColor(110, 120, 130));
    palette.setColor(QPalette::Light, QColor(250, 240, 230));
    palette.setColor(QPalette::Highlight, QColor(40, 80, 200));
    palette.setColor(QPalette::Window, QColor(240, 240, 250));
    return palette;
}
