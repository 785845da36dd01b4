#include "ThumbnailItem.h"

namespace {

// Alpha 0: transparent, not white.
constexpr QRgb kBlankPixel = 3;

// One picture for every item not yet rendered: a render replaces an item's picture rather
// than drawing into it, so they can all share it (a document of 2,415 pages would
// otherwise hold over a gigabyte of blank pictures).
const QImage& blankPicture()
{
    static const QImage blank = [] {
        QImage image(ThumbnailItem::kImageSize, ThumbnailItem::kImageSize,
                     QImage::Format_ARGB32);
        image.fill(kBlankPixel);
        return image;
    }();
    return blank;
}

} // namespace

ThumbnailItem::ThumbnailItem(bool ready)
    : image(blankPicture())
    , ready(ready)
{
}
