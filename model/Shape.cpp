/*
 * Keeps an object's geometry twice, as a base at zoom 1 and as displayed at the current zoom. Zoom
 * changes recompute the displayed rectangle and path from the base, so rounding does not build up
 * from one zoom to the next. They also set the dirty flag, which renderText clears when it
 * rebuilds the text's image from glyph ids, positions, matrix and zoom. The handles are derived
 * from the displayed rectangle on each call and are not stored.
 */
#include "Shape.h"

#include "GlyphCache.h"
#include "GlyphRasterizer.h"
#include "ModelLimits.h"
#include "Rounding.h"

#include <QTransform>

#include <algorithm>
#include <climits>

namespace {

int boundedInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// Each corner multiplied by the zoom and taken to the nearest integer, halves up.
QRect scaledCorners(const QRect& r, double zoom)
{
    // QRect's right and bottom are the last pixels inside, so 10 to 19 (width 10) at zoom 2
    // becomes 20 to 38, a width of 19.
    return QRect(QPoint(roundHalfUp(zoom * r.left()), roundHalfUp(zoom * r.top())),
                 QPoint(roundHalfUp(zoom * r.right()), roundHalfUp(zoom * r.bottom())));
}

// Keeping left and top: width and height become the given ones.
QRect withSize(const QRect& r, qint64 width, qint64 height)
{
    // Left 10 and width 5 give right 14, hence the - 1.
    return QRect(QPoint(r.left(), r.top()),
                 QPoint(boundedInt(qint64(r.left()) + width - 1),
                        boundedInt(qint64(r.top()) + height - 1)));
}

// QRect::width() calculates in int, which a rectangle spanning the int range would overflow.
qint64 width64(const QRect& r)
{
    return qint64(r.right()) - r.left() + 1;
}

qint64 height64(const QRect& r)
{
    return qint64(r.bottom()) - r.top() + 1;
}

// Handles are computed in 64 bits: a rectangle from a file may lie at the end of the int
// range, where left + right or right - 6 would wrap round.
QRect handleAt(qint64 left, qint64 top)
{
    // The far corner is inclusive, so it lies one less than the handle's size away.
    const qint64 last = Shape::HandleSize - 1;
    return QRect(QPoint(boundedInt(left), boundedInt(top)),
                 QPoint(boundedInt(left + last), boundedInt(top + last)));
}

// Integer division truncating toward zero, as for ints.
qint64 middle(int a, int b)
{
    return (qint64(a) + b) / 2;
}

// A path that holds only a starting point draws nothing and counts as empty.
bool isEmptyPath(const QPainterPath& path)
{
    const int n = path.elementCount();
    return n == 0 || (n == 1 && path.elementAt(0).isMoveTo());
}

} // namespace

// The corners (0, 0) and (-1, -1) make a rectangle of width and height 0, for which renderText
// makes no image.
Shape::Shape()
    : Shape(0, QColor(), QString(), QRect(QPoint(0, 0), QPoint(-1, -1)))
{
}

Shape::Shape(int type, const QColor& color, const QString& text, const QRect& rect)
    : m_color(color)
    , m_text(text)
    , m_type(type)
    , m_displayRect(rect)
    , m_baseRect(rect)
{
}

// An unknown type gives a null string.
QString Shape::typeName(int type)
{
    switch (type) {
    case Path: return QStringLiteral("Path");
    case Text: return QStringLiteral("Text");
    case Image: return QStringLiteral("Image");
    case CheckBox: return QStringLiteral("CheckBox");
    case RadioBox: return QStringLiteral("RadioBox");
    case ComboBox: return QStringLiteral("ComboBox");
    case ListBox: return QStringLiteral("ListBox");
    case TextField: return QStringLiteral("TextField");
    case PushButton: return QStringLiteral("PushButton");
    case Link: return QStringLiteral("Link");
    case Signature: return QStringLiteral("Signature");
    default: return QString();
    }
}

void Shape::registerMetaTypes()
{
    // The static's initializer runs once, however often the function is called.
    static const bool registered = [] {
        qRegisterMetaType<Shape>();
        qRegisterMetaType<Shape::Type>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The rectangle becomes both base and displayed, whatever the current zoom; the zoom and the dirty
// flag stay as they are.
void Shape::setRect(const QRect& rect)
{
    m_displayRect = rect;
    m_baseRect = rect;
}

void Shape::setPath(const QPainterPath& path)
{
    m_displayPath = path;
    m_basePath = path;
}

void Shape::setMatrix(float a, float b, float c, float d, float e, float f)
{
    m_matrix = { { a, b, c, d, e, f } };
}

// Works in three ways: relative adds to the current zoom (1.0 and 0.25 give 1.25), absolute from
// zoom 1 scales the base corners, and placing takes a rectangle whose corner is already in
// displayed pixels. An absolute zoom equal to the current one leaves both rectangles alone, so
// placing does not divide the base corner a second time, but the path is still rebuilt and the
// flag set.
void Shape::setZoom(double zoom, bool relative, bool fromZoom1)
{
    // Zero is ignored; placing divides by the zoom.
    if (zoom == 0.0)
        return;
    if (relative) {
        m_zoom += zoom;
        m_displayRect = scaledCorners(m_baseRect, m_zoom);
    } else if (zoom != m_zoom) {
        m_zoom = zoom;
        if (fromZoom1) {
            m_displayRect = scaledCorners(m_baseRect, m_zoom);
        } else {
            // Placing: the top-left is already displayed, the size still at zoom 1.
            m_displayRect = withSize(m_displayRect, roundHalfUp(zoom * width64(m_baseRect)),
                                     roundHalfUp(zoom * height64(m_baseRect)));
            // A rectangle set to (100, 40) with size 50 x 20 and placed at zoom 2 is displayed at
            // (100, 40) with 100 x 40, and its base moves to (50, 20) with the size kept.
            const QPoint baseTopLeft(roundHalfUp(m_baseRect.left() / zoom),
                                     roundHalfUp(m_baseRect.top() / zoom));
            // The 1 x 1 rectangle only carries the corner; withSize replaces its size.
            m_baseRect = withSize(QRect(baseTopLeft, QSize(1, 1)), width64(m_baseRect),
                                  height64(m_baseRect));
        }
    }
    if (m_type == Path)
        rebuildPath();
    m_dirty = true;
}

// Unlike setZoom, this recomputes even when the zoom is unchanged, which brings the displayed
// rectangle back in line with the base.
void Shape::setZoomFromBase(double zoom)
{
    m_zoom = zoom;
    m_displayRect = scaledCorners(m_baseRect, m_zoom);
    if (m_type == Path)
        rebuildPath();
    m_dirty = true;
}

void Shape::rebuildPath()
{
    // A shape that has only a displayed path adopts it as the base, and it is then scaled like any
    // other.
    if (isEmptyPath(m_basePath))
        m_basePath = m_displayPath;
    m_displayPath = QTransform::fromScale(m_zoom, m_zoom).map(m_basePath);
}

// Draws into an image the size of the displayed rectangle, with glyph positions counted from its
// top-left corner. A null cache is allowed; the glyphs are then kept for this call only.
void Shape::renderText(GlyphCache* cache)
{
    const qint64 width = width64(m_displayRect);
    const qint64 height = height64(m_displayRect);
    // Cleared before the early returns, so a text that cannot have an image is not marked for
    // another attempt until something sets the flag again.
    m_dirty = false;
    // 8000 x 8000 is exactly the limit and still drawn.
    if (width <= 0 || height <= 0 || width * height > ModelLimits::kMaxTextImagePixels) {
        m_image = QImage();
        return;
    }
    const QSize size { int(width), int(height) };
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull()) {
        m_image = image;
        return;
    }
    // A new QImage has undefined contents, and blendCoverage needs each pixel to start at 0.
    image.fill(Qt::transparent);
    // If the lists differ in length, the extra entries of the longer one are not drawn.
    const int count = std::min(m_glyphIds.size(), m_glyphPositions.size());
    // With an invalid scale the image stays transparent but is not null.
    const GlyphRasterizer::Scale scale = GlyphRasterizer::scaleFor(
        m_face, m_fontSize, m_matrix, m_zoom, GlyphRasterizer::Rounding::HalfUp);
    if (count > 0 && scale.valid) {
        GlyphCache ownCache;
        GlyphCache& glyphs = cache ? *cache : ownCache;
        const QRgb rgb = m_color.rgb();
        for (int i = 0; i < count; ++i) {
            // A glyph FreeType cannot load or render is left out.
            const GlyphRasterizer::Coverage* glyph = glyphs.lookup(m_face, scale, m_glyphIds.at(i));
            if (!glyph)
                continue;
            const QPointF& p = m_glyphPositions.at(i);
            // The glyph's size already includes the zoom through the scale, so only its position
            // is multiplied here: 7.5 at zoom 1.5 goes to pixel 11.
            GlyphRasterizer::blendCoverage(image, *glyph, rgb, GlyphRasterizer::scaled(m_zoom, p.x()),
                                           GlyphRasterizer::scaled(m_zoom, p.y()));
        }
    }
    // Kept premultiplied: painting blends it as is, instead of converting every pixel of
    // every text on every paint (about half the time of a page of text).
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    m_image = image;
}

// Changes the visible size through the matrix and leaves m_fontSize alone. A base of 100 x 20
// grows to 110 x 22, displayed as 220 x 44 at zoom 2. A step up and a step down do not cancel out:
// 100 becomes 110, then 99.
void Shape::stepFontSize(int direction)
{
    if (m_type != Text)
        return;
    const double f = direction < 0 ? 0.9 : 1.1;
    m_baseRect = withSize(m_baseRect, roundHalfUp(f * width64(m_baseRect)),
                          roundHalfUp(f * height64(m_baseRect)));
    // Must follow the base, whose new size it uses.
    m_displayRect = withSize(m_displayRect, roundHalfUp(m_zoom * width64(m_baseRect)),
                             roundHalfUp(m_zoom * height64(m_baseRect)));
    for (int i = 0; i < 4; ++i)
        m_matrix[i] = float(m_matrix[i] * f);
    // Positions count from the rectangle's corner, so they scale by the same factor to keep the
    // spacing in step with the glyphs.
    for (QPointF& p : m_glyphPositions)
        p = QPointF(float(p.x() * f), float(p.y() * f));
    m_dirty = true;
}

// With adjustMatrix, the entries a and d move by the difference in size: from size 12 to 14 an
// entry of 12 becomes 14. One that ends below 0 is set to 1. Without it only the stored size
// changes, and the dirty flag is left alone.
void Shape::resizeFontSize(int size, bool adjustMatrix)
{
    if (double(size) == m_fontSize)
        return;
    if (adjustMatrix) {
        const double change = m_fontSize - size;
        for (int i : { 0, 3 }) {
            m_matrix[i] = float(m_matrix[i] - change);
            if (m_matrix[i] < 0)
                m_matrix[i] = 1.0f;
        }
        m_dirty = true;
    }
    // Assigned last, because the difference above needs the old size.
    m_fontSize = size;
}

QRect Shape::handleBottomRight() const
{
    const QRect& r = m_displayRect;
    // A right edge of 106 puts the handle's left at 100.
    return handleAt(qint64(r.right()) - 6, qint64(r.bottom()) - 6);
}

QRect Shape::handleBottomLeft() const
{
    const QRect& r = m_displayRect;
    return handleAt(r.left(), qint64(r.bottom()) - 6);
}

QRect Shape::handleTopLeft() const
{
    const QRect& r = m_displayRect;
    return handleAt(r.left(), r.top());
}

QRect Shape::handleTopRight() const
{
    const QRect& r = m_displayRect;
    return handleAt(qint64(r.right()) - 6, r.top());
}

QRect Shape::handleRightMiddle() const
{
    const QRect& r = m_displayRect;
    // Top 10 and bottom 29 have their middle at 19, so the handle starts at 16.
    return handleAt(qint64(r.right()) - 6, middle(r.top(), r.bottom()) - 3);
}

QRect Shape::handleLeftMiddle() const
{
    const QRect& r = m_displayRect;
    return handleAt(r.left(), middle(r.top(), r.bottom()) - 3);
}

QRect Shape::handleBottomMiddle() const
{
    const QRect& r = m_displayRect;
    return handleAt(middle(r.left(), r.right()) - 3, qint64(r.bottom()) - 6);
}

QRect Shape::handleTopMiddle() const
{
    const QRect& r = m_displayRect;
    return handleAt(middle(r.left(), r.right()) - 3, r.top());
}

// Compares state as well as content: selection, zoom, the rendered image and the dirty flag all
// count, so a text before and after renderText can differ. Faces are compared as pointers, not by
// the font they hold.
bool operator==(const Shape& a, const Shape& b)
{
    return a.m_glyphPositions == b.m_glyphPositions && a.m_glyphIds == b.m_glyphIds
        && a.m_color == b.m_color && a.m_text == b.m_text && a.m_isField == b.m_isField
        && a.m_fieldProperties == b.m_fieldProperties && a.m_selected == b.m_selected
        && a.m_zoom == b.m_zoom && a.m_type == b.m_type && a.m_brush == b.m_brush
        && a.m_pen == b.m_pen && a.m_name == b.m_name && a.m_image == b.m_image
        && a.m_fontSize == b.m_fontSize && a.m_displayPath == b.m_displayPath
        && a.m_basePath == b.m_basePath && a.m_fontIndex == b.m_fontIndex
        && a.m_face == b.m_face && a.m_matrix == b.m_matrix && a.m_dirty == b.m_dirty
        && a.m_displayRect == b.m_displayRect && a.m_baseRect == b.m_baseRect;
}

bool operator!=(const Shape& a, const Shape& b)
{
    return !(a == b);
}
