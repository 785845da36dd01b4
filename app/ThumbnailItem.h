#pragma once
// One cell of the thumbnails panel: the page's picture and where the layout put it. The
// picture starts fully transparent, so a cell never rendered shows the panel's background.

#include <QImage>

class ThumbnailItem
{
public:
    // Side of the picture a page is rendered into.
    static constexpr int kImageSize = 350;

    explicit ThumbnailItem(bool ready);

    QImage image;
    // The picture holds the page.
    bool rendered = false;
    // Cell corner in the panel, set by the layout.
    int x = 0;
    int y = 0;
    // The page's content exists, so painting may render it.
    bool ready = false;
};
