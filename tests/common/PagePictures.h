#pragma once
// A page's picture as the screen paints it, with or without what editing draws over the
// shapes (selection frames and handles, hover frame, rubber band, crosshair, crop box).
// The two are equal exactly when the page shows nothing picked.

#include "DocPage.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace PagePictures {

inline QImage painted(DocPage& page, bool decorations)
{
    QImage image(page.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DocPage::PaintOptions options = page.screenPaintOptions();
    options.decorations = decorations;
    page.paintPage(painter, QRegion(image.rect()), options);
    return image;
}

inline bool showsDecorations(DocPage& page)
{
    return painted(page, true) != painted(page, false);
}

} // namespace PagePictures
