#include "ThumbnailItem.h"

namespace {

// Alpha 0: transparent, not white.
constexpr QRgb kBlankPixel = 3;

} // namespace

ThumbnailItem::ThumbnailItem(bool ready)
    : image(kImageSize, kImageSize, QImage::Format_ARGB32)
    , ready(ready)
{
    image.fill(kBlankPixel);
}
