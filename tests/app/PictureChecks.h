#pragma once
// What the screenshot programs check of a picture before a person looks at it.

#include <QImage>
#include <QSet>

// True when every step-th pixel of every step-th row has the same colour: nothing was
// drawn, or the grab caught no window.
inline bool isOnePlainColour(const QImage& image, int step)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 1)
                return false;
        }
    }
    return true;
}
