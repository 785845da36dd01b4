// DocPage's painting: the screen, thumbnails and export all draw through paintPage(), which
// takes the zoom, the highlighting and the decorations as a value, so drawing the page at
// another zoom or without decorations never changes the page itself. Shapes whose zoom is
// the one painted are drawn from the list (a re-rendered text image stays there while the
// page is shown); others from a copy brought to that zoom.

#include "DocPage.h"

#include "ModelLimits.h"
#include "Rounding.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>

namespace {

const QColor kHighlightColor(255, 224, 15);

QRect shrunk(const QRect& r, int by)
{
    return r.adjusted(by, by, -by, -by);
}

// The toolkit's integer rectangle draws one pixel beyond its right and bottom.
QRect outlineOf(const QRect& r)
{
    return r.adjusted(0, 0, -1, -1);
}

qint64 scaledExtent(double zoom, int extent)
{
    return roundHalfUp(zoom * extent);
}

// A painter state with smooth drawing, restored when it goes; nothing without antialiasing.
class SmoothPainting
{
public:
    SmoothPainting(QPainter& painter, bool on)
        : m_painter(on ? &painter : nullptr)
    {
        if (!m_painter)
            return;
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing, true);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~SmoothPainting()
    {
        if (m_painter)
            m_painter->restore();
    }
    SmoothPainting(const SmoothPainting&) = delete;
    SmoothPainting& operator=(const SmoothPainting&) = delete;

private:
    QPainter* m_painter; // not owned
};

} // namespace

DocPage::PaintOptions DocPage::screenPaintOptions() const
{
    PaintOptions options;
    options.zoom = m_zoom;
    options.highlightFields = m_highlightFields;
    options.decorations = true;
    options.keepTextImages = true;
    return options;
}

DocPage::PaintOptions DocPage::imagePaintOptions(double zoom)
{
    PaintOptions options;
    options.zoom = zoom;
    return options;
}

void DocPage::paintEvent(QPaintEvent* event)
{
    if (!isVisible())
        return;
    QPainter painter(this);
    paintPage(painter, event->region(), screenPaintOptions());
}

void DocPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    dropTextImages();
}

void DocPage::dropTextImages()
{
    for (Shape& shape : m_shapes) {
        if (shape.type() != Shape::Text || shape.image().isNull())
            continue;
        shape.setImage(QImage());
        shape.setDirty(true);
    }
}

void DocPage::paintPage(QPainter& painter, const QRegion& region, const PaintOptions& options)
{
    for (int i = 0; i < m_shapes.size(); ++i) {
        if (options.decorations && i == m_editIndex)
            continue;
        if (m_shapes.at(i).zoom() == options.zoom) {
            if (region.intersects(m_shapes.at(i).rect()))
                paintListedShape(painter, i, options);
            continue;
        }
        Shape scaled = m_shapes.at(i);
        scaled.setZoomFromBase(options.zoom);
        if (region.intersects(scaled.rect()))
            paintShapeWithFrame(painter, scaled, i, options);
    }
    m_glyphCache.clear();
    m_dotStrips.clear();
    if (options.decorations)
        paintDecorations(painter, options);
}

void DocPage::paintListedShape(QPainter& painter, int index, const PaintOptions& options)
{
    // Text and images are painted from the listed shape, so a rendered text image stays in
    // the list; the kinds whose painters change their copy get one, and so does a text
    // whose image is not to be kept (paintText renders the copy).
    Shape& listed = m_shapes[index];
    if (listed.type() == Shape::Text && listed.isDirty() && listed.fontIndex() >= 0) {
        if (!options.keepTextImages) {
            paintShapeWithFrame(painter, Shape(listed), index, options);
            return;
        }
        listed.renderText(&m_glyphCache);
    }
    if (listed.type() == Shape::Text || listed.type() == Shape::Image)
        paintShapeWithFrame(painter, listed, index, options);
    else
        paintShapeWithFrame(painter, Shape(listed), index, options);
}

void DocPage::paintShapeWithFrame(QPainter& painter, const Shape& shape, int index,
                                  const PaintOptions& options)
{
    QRect r = shape.rect();
    paintShape(painter, shape, r, options);
    if (!options.decorations)
        return;
    if (!shape.isField())
        r = outlineOf(r);
    if (index == m_currentIndex || shape.isSelected()) {
        paintSelection(painter, shape, r);
    } else if (m_hoverSelect && index == m_hoverIndex) {
        painter.setPen(QPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
}

void DocPage::paintShape(QPainter& painter, const Shape& shape, QRect& r,
                         const PaintOptions& options)
{
    switch (shape.type()) {
    case Shape::Path: paintPath(painter, shape, options); break;
    case Shape::Text: paintText(painter, shape, r); break;
    case Shape::Image: paintImage(painter, shape, r); break;
    case Shape::CheckBox: paintCheckBox(painter, shape, r, options); break;
    case Shape::RadioBox: paintRadioBox(painter, shape, r, options); break;
    case Shape::ComboBox: paintComboBox(painter, shape, r, options); break;
    case Shape::ListBox: paintListBox(painter, shape, r, options); break;
    case Shape::TextField: paintTextField(painter, shape, r, options); break;
    case Shape::PushButton: paintPushButton(painter, shape, r, options); break;
    case Shape::Link: paintLink(painter, shape, r, options); break;
    case Shape::Signature: paintSignature(painter, shape, r, options); break;
    default: break;
    }
}

namespace {

// Dots are drawn from strips this long; longer runs take several pieces.
constexpr int kDotStripLength = 1024;

int dotPhase(qint64 v)
{
    return int(((v % 3) + 3) % 3);
}

// One edge of a dotted frame: a dot wherever x + y is a multiple of 3, as the toolkit's
// one-pixel dotted pen spaces them.
void drawDotRun(QPainter& painter, const QImage& strip, const QRect& run, bool across)
{
    if (run.isEmpty())
        return;
    const qint64 first = across ? run.left() : run.top();
    const qint64 last = across ? run.right() : run.bottom();
    for (qint64 at = first; at <= last; at += kDotStripLength) {
        const int n = int(std::min<qint64>(kDotStripLength, last - at + 1));
        if (across) {
            const int s = dotPhase(at + run.top());
            painter.drawImage(QPoint(int(at), run.top()), strip, QRect(s, 0, n, 1));
        } else {
            const int s = dotPhase(at + run.left());
            painter.drawImage(QPoint(run.left(), int(at)), strip, QRect(0, s, 1, n));
        }
    }
}

} // namespace

const DocPage::DotStrips& DocPage::dotStripsFor(const QColor& colour)
{
    auto found = m_dotStrips.constFind(colour.rgba());
    if (found != m_dotStrips.constEnd())
        return *found;
    DotStrips strips { QImage(kDotStripLength + 2, 1, QImage::Format_ARGB32_Premultiplied),
                       QImage(1, kDotStripLength + 2, QImage::Format_ARGB32_Premultiplied) };
    strips.across.fill(Qt::transparent);
    strips.down.fill(Qt::transparent);
    const QRgb dot = qPremultiply(colour.rgba());
    for (int i = 0; i < kDotStripLength + 2; i += 3) {
        strips.across.setPixel(i, 0, dot);
        strips.down.setPixel(0, i, dot);
    }
    return *m_dotStrips.insert(colour.rgba(), strips);
}

// The frame a one-pixel dotted pen draws around r (its right and bottom one pixel beyond
// r's), blitted from dotted strips instead of stroked: the toolkit strokes dashes about
// twenty times slower, and a drag of a large selection repaints every frame on each move.
// Only what the painter's device shows is drawn, however far the frame reaches.
void DocPage::paintDottedFrame(QPainter& painter, const QRect& r, const QColor& colour)
{
    const qint64 w = qint64(r.width()) + 1, h = qint64(r.height()) + 1;
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX || !painter.device())
        return;
    const DotStrips& strips = dotStripsFor(colour);
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    const QRect visible = painter.transform().inverted().mapRect(device);
    const int right = int(std::min<qint64>(qint64(r.right()) + 1, INT_MAX));
    const int bottom = int(std::min<qint64>(qint64(r.bottom()) + 1, INT_MAX));
    drawDotRun(painter, strips.across, QRect(r.left(), r.top(), int(w), 1) & visible, true);
    drawDotRun(painter, strips.across, QRect(r.left(), bottom, int(w), 1) & visible, true);
    drawDotRun(painter, strips.down, QRect(r.left(), r.top(), 1, int(h)) & visible, false);
    drawDotRun(painter, strips.down, QRect(right, r.top(), 1, int(h)) & visible, false);
}

void DocPage::paintSelection(QPainter& painter, const Shape& shape, const QRect& r)
{
    const QColor colour = shape.color().isValid() ? shape.color() : QColor(Qt::black);
    paintDottedFrame(painter, r, colour);
    if (shape.type() == Shape::Text || shape.type() == Shape::Path)
        return;
    QPen pen(colour);
    painter.setBrush(Qt::white);
    for (const QRect& handle : { shape.handleBottomRight(), shape.handleLeftMiddle(),
                                 shape.handleBottomMiddle(), shape.handleRightMiddle(),
                                 shape.handleBottomLeft(), shape.handleTopLeft(),
                                 shape.handleTopRight(), shape.handleTopMiddle() })
        painter.drawRect(outlineOf(handle));
}

void DocPage::paintDecorations(QPainter& painter, const PaintOptions& options)
{
    QPen bandPen(QBrush(Qt::blue), 1, Qt::DotLine);
    if (m_rubberBandActive && m_tool == 0) {
        painter.setPen(bandPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rubberBand.adjusted(0, 0, -2, -2));
    }
    if (m_tool != 0) {
        painter.setPen(bandPen);
        painter.drawLine(m_pointer.x(), 0, m_pointer.x(), height());
        painter.drawLine(0, m_pointer.y(), width(), m_pointer.y());
    }
    paintCropBox(painter, options.zoom);
}

void DocPage::paintCropBox(QPainter& painter, double z)
{
    const QRectF crop = cropRect();
    const double l = crop.left(), t = crop.top(), r = crop.right(), b = crop.bottom();
    const double w = m_width, h = m_height;
    if (l == 0 && t == 0 && r >= w && b >= h)
        return;
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(l * z, t * z, (r - l) * z, (b - t) * z));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::Dense7Pattern));
    if (l != 0)
        painter.drawRect(QRectF(0, 0, l * z, h * z));
    if (t != 0)
        painter.drawRect(QRectF(0, 0, w * z, t * z));
    if (w > r)
        painter.drawRect(QRectF(QPointF(r * z, 0), QPointF(w * z, h * z)));
    if (h > b)
        painter.drawRect(QRectF(QPointF(0, b * z), QPointF(w * z, h * z)));
}

void DocPage::paintPath(QPainter& painter, const Shape& shape, const PaintOptions& options)
{
    SmoothPainting smooth(painter, m_antialiasing);
    // Every width scales with the zoom but 0, Qt's one-pixel line at any zoom: a file's
    // lines are mostly a point wide or less, and kept unscaled they would shrink to
    // hairlines on a page zoomed in or exported at a higher resolution.
    QPen pen = shape.pen();
    if (pen.widthF() > 0)
        pen.setWidthF(pen.widthF() * options.zoom);
    painter.setBrush(shape.brush());
    painter.setPen(pen);
    painter.drawPath(shape.path());
}

void DocPage::paintImage(QPainter& painter, const Shape& shape, QRect& r)
{
    if (shape.image().isNull())
        return;
    SmoothPainting smooth(painter, m_antialiasing);
    painter.drawImage(r, shape.image());
}

void DocPage::paintText(QPainter& painter, const Shape& shape, QRect& r)
{
    if (shape.fontIndex() < 0)
        return;
    // A copy at another zoom renders here; a listed shape was rendered in the list.
    if (shape.isDirty()) {
        Shape rendered = shape;
        rendered.renderText(&m_glyphCache);
        paintImage(painter, rendered, r);
        return;
    }
    paintImage(painter, shape, r);
}

void DocPage::paintPlaceholder(QPainter& painter, const Shape& shape, QRect& r,
                               const PaintOptions& options)
{
    const FieldProperties& p = shape.fieldProperties();
    const int bw = p.borderWidth;
    painter.setBrush(options.highlightFields ? kHighlightColor : p.fillColor);
    QPen pen(p.borderColor);
    pen.setWidth(bw);
    painter.setPen(pen);
    r = shrunk(r, bw + 1);
    painter.drawRect(r);
}

void DocPage::paintCheckBox(QPainter& painter, const Shape& shape, QRect& r,
                            const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
}

void DocPage::paintRadioBox(QPainter& painter, const Shape& shape, QRect& r,
                            const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
}

void DocPage::paintComboBox(QPainter& painter, const Shape& shape, QRect& r,
                            const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
}

void DocPage::paintListBox(QPainter& painter, const Shape& shape, QRect& r,
                           const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
}

void DocPage::paintSignature(QPainter& painter, const Shape& shape, QRect& r,
                             const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
}

void DocPage::paintTextField(QPainter& painter, const Shape& shape, QRect& r,
                             const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
    const FieldProperties& p = shape.fieldProperties();
    if (p.value.isEmpty())
        return;
    const Qt::Alignment horizontal = p.quadding == 1 ? Qt::AlignHCenter
        : p.quadding == 2                            ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    painter.setPen(Qt::black);
    painter.drawText(r, int(horizontal | Qt::AlignVCenter), p.value);
}

void DocPage::paintPushButton(QPainter& painter, const Shape& shape, QRect& r,
                              const PaintOptions& options)
{
    paintPlaceholder(painter, shape, r, options);
    const FieldProperties& p = shape.fieldProperties();
    if (p.caption.isEmpty())
        return;
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter, p.caption);
}

void DocPage::paintLink(QPainter& painter, const Shape& shape, QRect& r,
                        const PaintOptions& options)
{
    const FieldProperties& p = shape.fieldProperties();
    const int lw = p.linkBorderWidth;
    painter.setBrush(options.highlightFields ? kHighlightColor : p.fillColor);
    QPen pen;
    if (lw < 1) {
        pen.setColor(Qt::transparent);
    } else {
        pen.setColor(p.borderColor);
        pen.setWidth(lw);
    }
    painter.setPen(pen);
    r = shrunk(r, std::max(lw, 0) + 1);
    painter.drawRect(r);
}

void DocPage::rerenderCurrentShape()
{
    assertGuiThread();
    if (!hasCurrentShape())
        return;
    m_shapes[m_currentIndex].setDirty(true);
    update(m_shapes.at(m_currentIndex).rect());
}

// --- page images

QImage DocPage::renderImage(const QSize& size, double zoom)
{
    if (size.isEmpty() || qint64(size.width()) * size.height() > ModelLimits::kMaxRenderPixels)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Thumbnails and exports show the fields in their own colours and no decoration. The
    // shown page keeps what it renders for the screen; a hidden one keeps nothing.
    PaintOptions options = imagePaintOptions(zoom);
    options.keepTextImages = isVisible();
    paintPage(painter, QRegion(image.rect()), options);
    return image;
}

void DocPage::renderToImage(QImage& out, bool scaleToFit)
{
    assertGuiThread();
    const QImage image = renderImage(size(), m_zoom);
    if (!scaleToFit || image.isNull()) {
        out = image;
        return;
    }
    const int w = out.width(), h = out.height();
    const int W = image.width(), H = image.height();
    QSize target;
    if (W > H) {
        double s = w != 0 ? double(W) / w : 1.0;
        if (s == 0)
            s = 1.0;
        target = QSize(w, roundHalfAwayFromZero(h / s));
    } else {
        double s = h != 0 ? double(H) / h : 1.0;
        if (s == 0)
            s = 1.0;
        target = QSize(roundHalfAwayFromZero(w / s), h);
    }
    out = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void DocPage::renderForExport(QImage& out, const double& zoom)
{
    assertGuiThread();
    const qint64 w = scaledExtent(zoom, m_width), h = scaledExtent(zoom, m_height);
    if (w <= 0 || h <= 0 || w * h > ModelLimits::kMaxRenderPixels) {
        out = QImage();
        return;
    }
    out = renderImage(QSize(int(w), int(h)), zoom);
}
