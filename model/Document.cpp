/*
 * Runs a document widget made of DocPage widgets, one of them current, that share a zoom, a font
 * table and a set of display flags. Moving between pages changes m_currentPage and then calls
 * updateSize, which fits the widget to the page now shown; zoom and flag calls store the
 * document's value and pass it on to the pages. The factory methods wrap images, paths, text and
 * form shapes in Shape objects with bounded rectangles and add them to the page that factoryPage
 * finds. Those without a page argument demand an editable page, while those with one do not.
 * Shapes keep font faces owned by the table, so pages have to be emptied before the fonts are
 * cleared.
 */
#include "Document.h"

#include "DocPage.h"
#include "GlyphLayout.h"
#include "ModelLimits.h"
#include "PdfReportError.h"
#include "PdfTextRun.h"
#include "Rounding.h"
#include "ScreenResolution.h"

#include <QThread>

#include <algorithm>
#include <climits>

namespace {

using ModelLimits::boundedRect;

// A path object's box: the control points widened by the pen and a margin of 5.
// Path coordinates come from a file, so the sums are made in 64 bits and bounded.
QRect pathRect(const QPainterPath& path, const QPen& pen)
{
    // Pen width 3 gives h = 2. For control points at (10, 20) sized 100 by 50, left and top are 8
    // and 18, right and bottom 8 + 104 = 112 and 18 + 54 = 72, and the margin makes the box (3,
    // 13) to (117, 77).
    const qint64 w = pen.width();
    const qint64 h = (w + 1) / 2;
    const QRectF c = path.controlPointRect();
    const qint64 left = truncateToInt(c.x() - h);
    const qint64 top = truncateToInt(c.y() - h);
    const qint64 right = left + truncateToInt(c.width() + w + 1);
    const qint64 bottom = top + truncateToInt(c.height() + w + 1);
    return boundedRect(left - 5, top - 5, right + 5, bottom + 5);
}

// The rectangle's corners inside the bound, in displayed and zoom-1 slots alike.
Shape withBoundedRects(const Shape& shape)
{
    // Works on a copy, as the caller's shape is const. Both rectangles are read from the original,
    // so neither setter can influence what the other is given.
    Shape bounded = shape;
    bounded.setDisplayRect(boundedRect(shape.rect()));
    bounded.setBaseRect(boundedRect(shape.baseRect()));
    return bounded;
}

// Names the public method that was called, so a report from the shared lookup can be traced:
// addPath with page 7 gives "Document::addPath: page 7 out of range."
QString pageMessage(const char* caller, int page)
{
    return QStringLiteral("Document::%1: page %2 out of range.")
        .arg(QLatin1String(caller)).arg(page);
}

} // namespace

Document::Document(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_pageWidth(width)
    , m_pageHeight(height)
{
    // Done before any signal can be emitted: currentShapeChanged carries a Shape, and Qt delivers
    // a queued signal only if its argument types are registered.
    Shape::registerMetaTypes();
    setGeometry(0, 0, width, height);
}

Document::~Document()
{
    // Shapes borrow the faces of the font table: the pages go first.
    deletePages();
    clearFonts();
}

void Document::assertGuiThread() const
{
    // Q_ASSERT_X is compiled out of builds without Qt's debug checks, so there this costs nothing
    // and stops nothing; callers must keep to the GUI thread themselves.
    Q_ASSERT_X(QThread::currentThread() == thread(), "Document", "used off the GUI thread");
}

// Leaves the document with no pages and current index -1. The font table is untouched, so a caller
// that also drops the fonts does so afterwards.
void Document::deletePages()
{
    // qAsConst keeps the loop from detaching the implicitly shared list. An open edit is cancelled
    // while the page still has its shapes.
    for (DocPage* p : qAsConst(m_pages)) {
        p->cancelEdit();
        p->clearShapes();
        p->hide();
        delete p;
    }
    m_pages.clear();
    m_pageCount = 0;
    m_currentPage = -1;
}

// Pages go before fonts for the same reason as in the destructor. The zoom is reset once no page
// is left to rescale; the display flags stay and are given to pages added later.
void Document::clear()
{
    assertGuiThread();
    deletePages();
    clearFonts();
    m_zoom = 1.0;
}

// --- pages

DocPage* Document::page(int index) const
{
    // Any index outside the list, including the -1 of an empty document, gives null, so callers
    // test the pointer instead of the index.
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

// Sets the whole zoom, where zoomBy passes a step: the false argument marks the value as absolute.
// The geometry is computed from the page's zoom-1 size, so repeated calls do not add up; a page
// 600 wide at zoom 1.5 becomes 900 wide.
void Document::applyZoomToPage(DocPage* p) const
{
    p->setZoom(m_zoom, false);
    p->setGeometry(0, 0, roundHalfUp(m_zoom * p->pageWidth()),
                   roundHalfUp(m_zoom * p->pageHeight()));
}

int Document::addPage(bool makeCurrent, int width, int height)
{
    assertGuiThread();
    ++m_pageCount;
    if (makeCurrent && currentPage())
        currentPage()->hide();
    m_currentPage = m_pageCount - 1;
    m_pageWidth = width;
    m_pageHeight = height;
    auto* p = new DocPage(this, width, height);
    // A page starts with the document's present flags and editor, because the setters reach only
    // pages that already exist. A new shared flag needs a line here as well as its own setter.
    p->setHoverSelect(m_hoverSelect);
    p->setAntialiasing(m_antialiasing);
    p->setHighlightFields(m_highlightFields);
    p->setLockFields(m_fieldsLocked);
    p->setFieldPropertiesEditor(m_propertiesEditor);
    // The document relays page signals, so listeners connect once to the document and need not
    // follow pages as they come and go.
    connect(p, &DocPage::currentShapeChanged, this, &Document::ShapeChanged);
    connect(p, &DocPage::reloadDoc, this, &Document::reloadDoc);
    connect(p, &DocPage::add_new_control, this, &Document::new_control);
    // At the document's zoom at once, so objects added to it are placed and saved right.
    applyZoomToPage(p);
    m_pages.append(p);
    p->setVisible(makeCurrent);
    if (makeCurrent)
        updateSize();
    return m_currentPage;
}

int Document::deletePage(int index)
{
    assertGuiThread();
    if (m_pages.isEmpty() || index >= m_pageCount)
        return m_currentPage;
    // Removing a page shifts the indices of those behind it, while setPageImporting and the
    // factories address a page by index, so an import under way could end up on the wrong page.
    if (isAnyPageImporting()) {
        PdfReportError(0, "Document::deletePage: refused while pages are importing.");
        return m_currentPage;
    }
    DocPage* p = currentPage();
    p->cancelEdit();
    p->clearShapes();
    p->hide();
    // Taken out of the list before the delete, so the list never holds a dangling pointer.
    m_pages.removeAt(m_currentPage);
    delete p;
    // The page before the removed one becomes current. From index 2 that is 1; from index 0 it is
    // -1, which is raised to 0 below if pages remain, so the former second page is shown.
    --m_currentPage;
    --m_pageCount;
    if (m_pages.isEmpty()) {
        m_currentPage = -1;
        return m_currentPage;
    }
    m_currentPage = std::max(m_currentPage, 0);
    currentPage()->show();
    updateSize();
    return m_currentPage;
}

// The target must be a valid index, as the page is used without a null check; the navigation
// methods test the range first. They return the current index unchanged when there is nowhere to
// go.
int Document::showPage(int target)
{
    // There may be no current page yet, hence the test. Hiding comes before the index changes,
    // since afterwards currentPage() refers to the target.
    if (DocPage* p = currentPage())
        p->hide();
    m_currentPage = target;
    DocPage* p = currentPage();
    p->setZoom(m_zoom, false);
    p->show();
    updateSize();
    return m_currentPage;
}

int Document::firstPage()
{
    assertGuiThread();
    return m_pageCount > 0 ? showPage(0) : m_currentPage;
}

int Document::lastPage()
{
    assertGuiThread();
    return m_pageCount > 0 ? showPage(m_pageCount - 1) : m_currentPage;
}

int Document::previousPage()
{
    assertGuiThread();
    return m_currentPage >= 1 ? showPage(m_currentPage - 1) : m_currentPage;
}

int Document::nextPage()
{
    assertGuiThread();
    return m_currentPage + 1 < m_pageCount ? showPage(m_currentPage + 1) : m_currentPage;
}

int Document::gotoPage(int index)
{
    assertGuiThread();
    return index >= 0 && index < m_pageCount ? showPage(index) : m_currentPage;
}

void Document::setPageSize(int width, int height)
{
    assertGuiThread();
    m_pageWidth = width;
    m_pageHeight = height;
    setGeometry(0, 0, width, height);
    for (DocPage* p : qAsConst(m_pages))
        p->setGeometry(0, 0, width, height);
}

void Document::setCropBox(float x1, float y1, float x2, float y2, int rotation)
{
    assertGuiThread();
    if (DocPage* p = currentPage())
        p->setCropBox(x1, y1, x2, y2, rotation);
}

// Takes the size from the current page, as pages may differ in size, and fixes the widget at that
// size times the zoom. m_pageWidth and m_pageHeight stay in zoom-1 units. Call it after any change
// of current page or zoom; without a page the old size remains.
void Document::updateSize()
{
    assertGuiThread();
    const DocPage* p = currentPage();
    if (!p)
        return;
    m_pageWidth = p->pageWidth();
    m_pageHeight = p->pageHeight();
    setFixedSize(roundHalfUp(m_zoom * m_pageWidth), roundHalfUp(m_zoom * m_pageHeight));
}

// --- import state

void Document::setPageImporting(int index, bool importing)
{
    // An index without a page is ignored without a report.
    assertGuiThread();
    if (DocPage* p = page(index))
        p->setImporting(importing);
}

bool Document::isPageImporting(int index) const
{
    const DocPage* p = page(index);
    return p && p->isImporting();
}

bool Document::isAnyPageImporting() const
{
    return std::any_of(m_pages.cbegin(), m_pages.cend(),
                       [](const DocPage* p) { return p->isImporting(); });
}

// --- zoom

void Document::zoomBy(const double& step)
{
    assertGuiThread();
    // The limit is tested before the step, so one step may pass it: with steps of 0.25, zoom 6
    // still goes to 6.25, and only the next increase is refused. Likewise 0.75 goes down to 0.5
    // and stops there.
    if ((step < 0 && m_zoom < 0.6) || (step > 0 && m_zoom > 6))
        return;
    m_zoom += step;
    for (DocPage* p : qAsConst(m_pages)) {
        // The true argument marks the value as a step on top of the page's own zoom. Pages
        // therefore have to be at the document's zoom beforehand, which addPage and showPage see
        // to.
        p->setZoom(step, true);
        p->setGeometry(0, 0, roundHalfUp(m_zoom * p->pageWidth()),
                       roundHalfUp(m_zoom * p->pageHeight()));
    }
    updateSize();
}

void Document::actualSize()
{
    assertGuiThread();
    // Guards the division below: without a positive resolution there is no scale to compute.
    if (m_resolution <= 0)
        return;
    // Screen dots per document unit: a 96 dpi screen and a resolution of 72 give a zoom of about
    // 1.33.
    const double z = double(ScreenResolution::screenDpiX()) / m_resolution;
    if (z == m_zoom)
        return;
    m_zoom = z;
    for (DocPage* p : qAsConst(m_pages))
        applyZoomToPage(p);
    updateSize();
}

// --- flags and permissions

void Document::setHighlightFields(bool on)
{
    assertGuiThread();
    // Stored as well as passed on, so that addPage can give the same setting to later pages. The
    // other flag setters work the same way.
    m_highlightFields = on;
    for (DocPage* p : qAsConst(m_pages))
        p->setHighlightFields(on);
}

void Document::setLockFields(bool on)
{
    assertGuiThread();
    m_fieldsLocked = on;
    for (DocPage* p : qAsConst(m_pages))
        p->setLockFields(on);
}

void Document::setAntialiasing(const bool& on)
{
    assertGuiThread();
    m_antialiasing = on;
    for (DocPage* p : qAsConst(m_pages))
        p->setAntialiasing(on);
}

void Document::setHoverSelect(const bool& on)
{
    assertGuiThread();
    m_hoverSelect = on;
    for (DocPage* p : qAsConst(m_pages))
        p->setHoverSelect(on);
}

// The first four flags add their bit when allowed, the last four when refused. Everything allowed
// gives 0x3C, nothing allowed 0xF00, and printing alone 0xF04.
void Document::setPermissions(bool print, bool edit, bool copy, bool editNotes,
                              bool fillAndSign, bool accessible, bool assemble, bool highPrint)
{
    // The writer inverts the upper four bits, so each PDF bit ends up set when allowed.
    m_permissions = (print ? 0x4 : 0) | (edit ? 0x8 : 0) | (copy ? 0x10 : 0)
        | (editNotes ? 0x20 : 0) | (fillAndSign ? 0 : 0x100) | (accessible ? 0 : 0x200)
        | (assemble ? 0 : 0x400) | (highPrint ? 0 : 0x800);
}

// --- the current page's shapes

void Document::setTool(int tool)
{
    assertGuiThread();
    if (DocPage* p = currentPage())
        p->setTool(tool);
}

void Document::undo()
{
    assertGuiThread();
    if (DocPage* p = currentPage())
        p->undo();
}

void Document::deleteSelectedShapes()
{
    assertGuiThread();
    if (DocPage* p = currentPage())
        p->deleteAllSelectShapes();
}

void Document::bringToFront()
{
    assertGuiThread();
    DocPage* p = currentPage();
    // An empty name means that no shape is current, so there is nothing to move.
    if (p && !p->currentShapeName().isEmpty())
        p->bringToFront(p->currentShapeName());
}

void Document::sendToBack()
{
    assertGuiThread();
    DocPage* p = currentPage();
    if (p && !p->currentShapeName().isEmpty())
        p->sendToBack(p->currentShapeName());
}

void Document::saveCurrentShapeUndo(const QColor& colour)
{
    assertGuiThread();
    DocPage* p = currentPage();
    if (p && !p->currentShapeName().isEmpty())
        p->pushShapeUndo(p->currentShapeName(), colour, true);
}

void Document::changeCurrentFontSize(int direction)
{
    assertGuiThread();
    if (DocPage* p = currentPage())
        p->changeCurrentFontSize(direction);
}

void Document::setFieldPropertiesEditor(FieldPropertiesEditor* editor)
{
    assertGuiThread();
    m_propertiesEditor = editor;
    for (DocPage* p : qAsConst(m_pages))
        p->setFieldPropertiesEditor(editor);
}

bool Document::undoStackEmpty() const
{
    DocPage* p = currentPage();
    // The leading :: is needed: without it the name would resolve to this member, which takes no
    // argument, and not to the free function.
    return p && ::undoStackEmpty(p);
}

void Document::setCurrentShapeFont(int fontIndex)
{
    assertGuiThread();
    DocPage* p = currentPage();
    // The index is checked before the face is fetched, and an invalid one is reported. Face and
    // index are then handed over together, so the shape's two references to its font agree.
    if (!p || !p->isEditable() || !checkFontIndex(fontIndex, "setCurrentShapeFont"))
        return;
    p->setCurrentShapeFace(m_fonts.face(fontIndex), fontIndex);
    p->repaint();
}

void Document::rerenderCurrentShape()
{
    if (DocPage* p = currentPage())
        p->rerenderCurrentShape();
}

Shape Document::currentShape() const
{
    const DocPage* p = currentPage();
    // Without a current page the caller gets a default-constructed Shape.
    return p ? p->shapeByName(p->currentShapeName()) : Shape();
}

void Document::renderPage(QImage& image, bool scaleToFit, int index)
{
    // If the index has no page, the image is left as it was passed in.
    if (DocPage* p = page(index))
        p->renderToImage(image, scaleToFit);
}

// --- slots

void Document::ShapeChanged(const QString& shapename)
{
    const DocPage* p = currentPage();
    if (!p || shapename.isEmpty())
        return;
    // The page sends only a name; listeners get the shape itself and the current page's index.
    emit currentShapeChanged(p->shapeByName(shapename), m_currentPage);
}

void Document::reloadDoc()
{
    emit needReloadDoc(m_currentPage);
}

void Document::new_control(const Shape::Type& type, const QPoint& pos)
{
    emit add_new_control(type, pos);
}

// --- fonts

int Document::loadFontData(const char* bytes, int size, const char* fontName,
                           const char* resourceName)
{
    assertGuiThread();
    // A null name is passed to the table as an empty string.
    return m_fonts.loadFontData(bytes, size, QString::fromLatin1(fontName ? fontName : ""),
                                QString::fromLatin1(resourceName ? resourceName : ""));
}

int Document::loadFontData(const QByteArray& bytes, const char* fontName, const char* resourceName)
{
    assertGuiThread();
    return m_fonts.loadFontData(bytes, QString::fromLatin1(fontName ? fontName : ""),
                                QString::fromLatin1(resourceName ? resourceName : ""));
}

// Name, style and path are read as UTF-8, unlike the Latin-1 names of loadFontData, so a path may
// hold characters outside Latin-1.
int Document::loadFontFile(const char* name, const char* style, const char* path)
{
    assertGuiThread();
    return m_fonts.loadFontFile(QString::fromUtf8(name ? name : ""),
                                QString::fromUtf8(style ? style : ""),
                                QString::fromUtf8(path ? path : ""));
}

int Document::findFont(const QString& name, const QString& path) const
{
    return m_fonts.findFont(name, path);
}

int Document::findFontByName(const QString& name) const
{
    return m_fonts.findFontByName(name);
}

QString Document::fontName(int index) const
{
    return m_fonts.fontName(index);
}

// Shapes still on a page would be left with faces the table has dropped, so delete the pages
// first, as clear() and the destructor do.
void Document::clearFonts()
{
    assertGuiThread();
    m_fonts.clear();
}

// --- factories

DocPage* Document::factoryPage(int index, const char* factory) const
{
    // An empty document gives null without a report. Otherwise a negative index means the current
    // page, and an index past the end is reported under the factory's name.
    if (m_pages.isEmpty())
        return nullptr;
    DocPage* p = page(index < 0 ? m_currentPage : index);
    if (!p)
        PdfReportError(0, pageMessage(factory, index));
    return p;
}

// Has to pass before a factory asks the table for a face; a failure is reported here, so the
// caller just returns.
bool Document::checkFontIndex(int fontIndex, const char* caller) const
{
    if (m_fonts.isValidIndex(fontIndex))
        return true;
    PdfReportError(0, QStringLiteral("Document::%1: font index %2 out of range.")
                          .arg(QLatin1String(caller)).arg(fontIndex));
    return false;
}

void Document::addImageFile(QRect rect, const QString& path)
{
    assertGuiThread();
    DocPage* p = factoryPage(-1, "addImageFile");
    if (!p || !p->isEditable())
        return;
    Shape shape(Shape::Image, QColor(), path, boundedRect(rect));
    shape.setZoom(m_zoom, false, false);
    p->addShape(shape);
    emit needReloadDoc(m_currentPage);
}

void Document::addImage(QRect rect, const QImage& image, int page)
{
    assertGuiThread();
    DocPage* p = factoryPage(page, "addImage");
    if (!p)
        return;
    Shape shape(Shape::Image, QColor(), QString(), boundedRect(rect));
    shape.setImage(image);
    p->addShape(shape);
    // A negative argument stood for the current page, so listeners are sent the real index in its
    // place.
    emit needReloadDoc(page < 0 ? m_currentPage : page);
}

void Document::addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen, int page)
{
    assertGuiThread();
    DocPage* p = factoryPage(page, "addPath");
    if (!p)
        return;
    Shape shape(Shape::Path, QColor(), QString(), pathRect(path, pen));
    shape.setPath(path);
    shape.setPen(pen);
    shape.setBrush(brush);
    p->addShape(shape);
}

void Document::addFormShape(const Shape& shape, int page)
{
    assertGuiThread();
    if (DocPage* p = factoryPage(page, "addFormShape"))
        p->addShape(withBoundedRects(shape));
}

void Document::addTextRun(const PdfTextRun& run, int page)
{
    assertGuiThread();
    DocPage* p = factoryPage(page, "addTextRun");
    if (!p || !checkFontIndex(run.fontIndex, "addTextRun"))
        return;
    // The stated glyph count is held between 0 and the number of glyphs stored: -1 gives 0, and
    // 500 with 256 stored gives 256. The loops below can then index the glyphs without further
    // tests.
    const int count = std::min<qint64>(std::max(run.glyphCount, 0), qint64(run.glyphs.size()));
    // The writer walks text, ids and positions together: a glyph without a Unicode value
    // still takes one character.
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint16 u = run.glyphs[size_t(i)].unicode;
        text.append(u ? QChar(u) : QChar(QChar::ReplacementCharacter));
    }
    const auto& box = run.boundingBox;
    // Width and height are rounded on their own and not as the difference of rounded edges.
    // QRect's right edge is inclusive, hence the -1: a box from 10 to 50 has left 10, width 40 and
    // right 49.
    const qint64 left = roundHalfUp(box[0]);
    const qint64 top = roundHalfUp(box[1]);
    const QRect rect = boundedRect(left, top, left + roundHalfUp(box[2] - box[0]) - 1,
                                   top + roundHalfUp(box[3] - box[1]) - 1);
    QVector<int> ids;
    QVector<QPointF> positions;
    ids.reserve(count);
    positions.reserve(count);
    for (int i = 0; i < count; ++i) {
        const PdfTextGlyph& g = run.glyphs[size_t(i)];
        // The character comes from the text built above, so a glyph without a Unicode value is
        // looked up with the replacement character, not with 0. Ids and positions get one entry
        // per character, which keeps the three sequences equally long.
        ids.append(m_fonts.glyphIdForRunGlyph(run.fontIndex, g.glyphIndex, text.at(i).unicode()));
        // Relative to the box's unrounded corner: a glyph at x 14 in a box starting at 10 is
        // stored at 4.
        positions.append(QPointF(float(g.x - box[0]), float(g.y - box[1])));
    }
    Shape shape(Shape::Text, QColor(run.red, run.green, run.blue, 255), text, rect);
    shape.setFontSize(truncateToInt(run.fontSize));
    shape.setFontIndex(run.fontIndex);
    const auto& m = run.matrix;
    shape.setMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    shape.setFace(m_fonts.face(run.fontIndex));
    shape.setGlyphIds(ids);
    shape.setGlyphPositions(positions);
    p->addShape(shape);
}

// Splits the text at line feeds and adds each non-empty line as its own shape. At a resolution of
// 96, 12 points become 16 pixels, and the gap between lines is 16 / 4 = 4 pixels.
void Document::addText(QRect rect, const QString& text, const QColor& colour, int fontIndex,
                       int pointSize)
{
    assertGuiThread();
    DocPage* p = factoryPage(-1, "addText");
    if (!p || !p->isEditable() || !checkFontIndex(fontIndex, "addText"))
        return;
    // Points of the document's resolution, so a 12-point text is saved as 12 points on
    // every screen.
    const int pixelSize = roundHalfUp(double(pointSize) * m_resolution / 72.0);
    // Lines are stacked in 64 bits: at an extreme size their tops would leave the int range.
    const QRect first = boundedRect(rect);
    // The caller's rectangle sets the left, right and height of each line's box; only the top
    // moves. Edges are inclusive, so 10 to 29 is a height of 20.
    const qint64 lineHeight = qint64(first.bottom()) - first.top() + 1;
    const qint64 lineGap = pixelSize / 4;
    qint64 top = first.top();
    QString line;
    auto flush = [&] {
        // Consecutive line feeds add no shape and leave top where it is, so blank lines take no
        // room.
        if (line.isEmpty())
            return;
        const int lineBottom = addGlyphText(boundedRect(first.left(), top, first.right(),
                                                        top + lineHeight - 1),
                                            line, colour, fontIndex, pixelSize, {});
        line.clear();
        // The next line starts from the bottom that the layout reported, not from the box it was
        // given. Capping top keeps it from growing past the coordinate bound however many lines
        // follow.
        top = std::min<qint64>(qint64(lineBottom) + lineGap, ModelLimits::kMaxCoordinate);
    };
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            flush();
        else
            line.append(c);
    }
    // The last line has no line feed to trigger its flush. If the text ends with one, the line is
    // empty and this does nothing.
    flush();
}

// Adds one line of text to the current page and returns the bottom edge on which addText stacks
// the next line. A refusal returns 0, but addText has already made the same checks. With empty
// positions the layout is given none to follow.
int Document::addGlyphText(QRect rect, const QString& text, const QColor& colour, int fontIndex,
                           int pixelSize, const QVector<QPointF>& positions)
{
    assertGuiThread();
    DocPage* p = factoryPage(-1, "addGlyphText");
    if (!p || !p->isEditable() || !checkFontIndex(fontIndex, "addGlyphText"))
        return 0;
    const FT_Face face = m_fonts.face(fontIndex);
    const QRect box = boundedRect(rect);
    const GlyphLayout::Line line = GlyphLayout::layoutLine(face, text, pixelSize, positions, box);
    // Uses the layout's own text, not the argument, so that it matches the glyph ids and positions
    // from the same layout. The box keeps its top left corner and takes its right and bottom from
    // the laid-out line.
    Shape shape(Shape::Text, colour, line.text,
                boundedRect(box.left(), box.top(), line.right, line.bottom));
    shape.setZoom(m_zoom, false, false);
    shape.setFontIndex(fontIndex);
    // No scaling or rotation, with the page height as vertical offset. Saving passes only the
    // first four numbers to the writer, so the offset does not reach it.
    shape.setMatrix(1, 0, 0, 1, 0, float(m_pageHeight));
    // Text added without given positions, as from addText, arrives selected.
    shape.setSelected(positions.isEmpty());
    shape.setFontSize(pixelSize);
    shape.setFace(face);
    shape.setGlyphIds(line.glyphIds);
    shape.setGlyphPositions(line.positions);
    p->addShape(shape);
    return ModelLimits::boundedCoordinate(line.bottom);
}
