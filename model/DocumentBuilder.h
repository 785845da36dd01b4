#pragma once
// What the importer does to a document: create its pages, fill them with fonts and page
// objects, and mark the pages it has not filled yet. Every call names its page; none depends on the document's current page
// except setCropBox, which sets the page that addPage has just added. The importer holds
// this interface only, so it can be run against a recording double.

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRect>

class PdfTextRun;
class Shape;

class DocumentBuilder
{
public:
    virtual ~DocumentBuilder() = default;

    // Appends a page; the result is the document's current page index afterwards (the new
    // page's), -1 when nothing was added.
    virtual int addPage(bool makeCurrent, int width, int height) = 0;
    // The crop box of the page just added, in the file's numbers; rotation is the page's
    // /Rotate (0, 90, 180, 270).
    virtual void setCropBox(float x1, float y1, float x2, float y2, int rotation) = 0;
    // The font-table index of the registered program, -1 when it is unusable.
    virtual int loadFontData(const char* bytes, int size, const char* fontName,
                             const char* resourceName) = 0;
    // The same for a program the caller keeps too: a document that stores the bytes can
    // share them (copy-on-write) instead of copying a large font once more.
    virtual int loadFontData(const QByteArray& bytes, const char* fontName, const char* resourceName)
    {
        return loadFontData(bytes.constData(), bytes.size(), fontName, resourceName);
    }
    virtual void addTextRun(const PdfTextRun& run, int page) = 0;
    virtual void addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen,
                         int page) = 0;
    virtual void addImage(QRect rect, const QImage& image, int page) = 0;
    virtual void addFormShape(const Shape& shape, int page) = 0;
    // A page the loader is still filling refuses editing until it is cleared again.
    virtual void setPageImporting(int index, bool importing) = 0;
};
