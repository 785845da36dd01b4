#pragma once
// Where the importer announces the pages it creates: one preview item per page, in page
// order. The thumbnails panel implements it; the importer only borrows it.

class ThumbnailSink
{
public:
    virtual ~ThumbnailSink() = default;

    // Appends the next page's item. needsRender false makes it a placeholder whose preview
    // is rendered once the page has been imported.
    virtual void addItem(bool needsRender) = 0;
};
