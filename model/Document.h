#pragma once
// The widget of the open document: its pages (one DocPage child each, only the current
// one shown), the zoom they all share, the resolution of its page units, the permission
// bits of the next protected save, the display flags every page copies, and the font
// table. The widget is fixed to the current page's size times the zoom.
//
// The factories are the only way page objects reach a page. The importer reaches them
// through the DocumentBuilder interface, from the loader thread by way of a
// DocumentGateway, so the document and its pages are only ever touched by the GUI thread;
// debug builds assert that in every mutating operation.
//
// A page the loader is still filling is marked importing: it paints, but refuses editing,
// and while any page imports no page may be deleted (the loader's page indices would
// shift under it).
//
// Invalid page or font indices in a factory, or in setCurrentShapeFont, change nothing and
// are reported to PdfReportError: a damaged file can produce them. Every factory keeps its
// object's corners inside ModelLimits::kMaxCoordinate.
//
// The commands for the current page's shapes do nothing without a page; the page itself
// refuses them while it imports.

#include "DocumentBuilder.h"
#include "FontEntry.h"
#include "FontTable.h"
#include "SaveResult.h"
#include "Shape.h"

#include <QList>
#include <QVector>
#include <QWidget>

class DocPage;
class FieldPropertiesEditor;
class OutlineSource;
class SaveSettings;

class Document : public QWidget, public DocumentBuilder
{
    Q_OBJECT

public:
    Document(QWidget* parent, int width, int height);
    ~Document() override;

    // Removes every page (cancelling an open edit first), then every font; zoom 1.
    void clear();

    // --- pages; each returns the current page index afterwards
    int addPage(bool makeCurrent, int width, int height) override;
    // Any index below the page count deletes the current page. Refused while a page imports.
    int deletePage(int index);
    int pageCount() const { return m_pageCount; }
    int currentPageIndex() const { return m_currentPage; }
    int firstPage();
    int previousPage();
    int nextPage();
    int lastPage();
    int gotoPage(int index);
    // Null out of range.
    DocPage* page(int index) const;
    DocPage* currentPage() const { return page(m_currentPage); }
    void setPageSize(int width, int height);
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    // The current page's crop box, in the file's numbers; nothing without a current page.
    void setCropBox(float x1, float y1, float x2, float y2, int rotation = 0) override;
    // Fixes the widget to the current page at the zoom; nothing without a current page.
    void updateSize();

    // --- import state
    void setPageImporting(int index, bool importing) override;
    bool isPageImporting(int index) const;
    bool isAnyPageImporting() const;

    // --- zoom and resolution
    double zoom() const { return m_zoom; }
    void zoomBy(const double& step);
    // Zoom = the screen's physical dpi / the document's resolution.
    void actualSize();
    int resolution() const { return m_resolution; }
    void setResolution(int dotsPerInch) { m_resolution = dotsPerInch; }

    // --- display flags, copied to every page
    bool highlightFields() const { return m_highlightFields; }
    void setHighlightFields(bool on);
    bool lockFields() const { return m_fieldsLocked; }
    void setLockFields(bool on);
    bool antialiasing() const { return m_antialiasing; }
    void setAntialiasing(const bool& on);
    bool hoverSelect() const { return m_hoverSelect; }
    void setHoverSelect(const bool& on);

    // --- permissions: true means allowed
    void setPermissions(bool print, bool edit, bool copy, bool editNotes, bool fillAndSign,
                        bool accessible, bool assemble, bool highPrint);
    int permissions() const { return m_permissions; }

    // --- the current page's shapes
    void setTool(int tool);
    void undo();
    void deleteSelectedShapes();
    void bringToFront();
    void sendToBack();
    // Records the current shape for undo and gives it the colour, before the main window
    // changes its attributes.
    void saveCurrentShapeUndo(const QColor& colour);
    void changeCurrentFontSize(int direction);
    // Borrowed; handed to every page, present and future. Null: Properties opens nothing.
    void setFieldPropertiesEditor(FieldPropertiesEditor* editor);
    // False without a page.
    bool undoStackEmpty() const;
    void setCurrentShapeFont(int fontIndex);
    void rerenderCurrentShape();
    // The default shape without a page or a current shape.
    Shape currentShape() const;

    // --- previews
    void renderPage(QImage& image, bool scaleToFit, int index);

    // --- saving and export (DocumentSaving.cpp)
    // Borrowed; a save takes its outline from it. Null: the file has no bookmarks.
    void setBookmarksTree(OutlineSource* tree) { m_bookmarksTree = tree; }
    // Writes every page as a new PDF file; fromPrinter: the document came from the
    // printer (its text sizes and annotation rectangles are written for that).
    SaveResult save(const QString& fileName, bool fromPrinter, const SaveSettings& settings);
    // Pages from to to (counted from 1) as prefix_<index from 0>.<format> ("bmp", "jpg" or
    // "png") at the zoom scale, with scale x resolution as their dots per inch. Pages
    // outside the document are skipped; returns the files that could not be written
    // (every file of an unknown format).
    QStringList saveAsImages(const QString& prefix, const QString& format, const int& from,
                             const int& to, const double& scale);

    // --- fonts
    int loadFontData(const char* bytes, int size, const char* fontName,
                     const char* resourceName) override;
    int loadFontData(const QByteArray& bytes, const char* fontName, const char* resourceName) override;
    int loadFontFile(const char* name, const char* style, const char* path);
    int findFont(const QString& name, const QString& path) const;
    int findFontByName(const QString& name) const;
    QString fontName(int index) const;
    QList<FontEntry> fonts() const { return m_fonts.entries(); }

    // --- factories; a negative page (or -1 where said) is the current page
    void addImageFile(QRect rect, const QString& path);
    void addImage(QRect rect, const QImage& image, int page) override;
    void addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen,
                 int page) override;
    void addFormShape(const Shape& shape, int page) override;
    void addTextRun(const PdfTextRun& run, int page) override;
    // One text object per line; the size is in points of the document's resolution.
    void addText(QRect rect, const QString& text, const QColor& colour, int fontIndex,
                 int pointSize);
    // One line on the current page; returns the new object's bottom.
    int addGlyphText(QRect rect, const QString& text, const QColor& colour, int fontIndex,
                     int pixelSize, const QVector<QPointF>& positions);

signals:
    void currentShapeChanged(const Shape& shape, int index);
    void needReloadDoc(int index);
    void add_new_control(const Shape::Type& type, const QPoint& pos);

private slots:
    void ShapeChanged(const QString& shapename);
    void reloadDoc();
    void new_control(const Shape::Type& type, const QPoint& pos);

private:
    void assertGuiThread() const;
    // Frees the faces the text shapes borrow: only once the pages are gone.
    void clearFonts();
    int showPage(int target);
    void applyZoomToPage(DocPage* page) const;
    void deletePages();
    // The page a factory puts its object on, or null (reported) when there is none.
    DocPage* factoryPage(int page, const char* factory) const;
    bool checkFontIndex(int fontIndex, const char* caller) const;

    int m_resolution = 72;
    int m_permissions = 0;
    bool m_fieldsLocked = false;
    QList<DocPage*> m_pages; // children of the document
    int m_pageCount = 0;
    int m_currentPage = -1;
    int m_pageWidth;
    int m_pageHeight;
    FontTable m_fonts;
    FieldPropertiesEditor* m_propertiesEditor = nullptr; // borrowed
    OutlineSource* m_bookmarksTree = nullptr;             // borrowed
    double m_zoom = 1.0;
    bool m_highlightFields = true;
    bool m_hoverSelect = false;
    bool m_antialiasing = true;
};
