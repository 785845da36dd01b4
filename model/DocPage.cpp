#include "DocPage.h"

#include "FT_TextEdit.h"
#include "GlyphLayout.h"
#include "ModelLimits.h"
#include "Rounding.h"
#include "Utilities.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QThread>

namespace {

const QColor kHighlightColor(255, 224, 15);

const char* const kCommandTexts[DocPage::CommandCount] = {
    "Select All", "UnSelect", "Edit text", "Copy text to clipboard",
    "Copy image to clipboard", "Save Image to file", "Send To Back", "Bring To Front",
    "Delete", "Undo", "Properties"
};

QRect shrunk(const QRect& r, int by)
{
    return r.adjusted(by, by, -by, -by);
}

// The toolkit's integer rectangle draws one pixel beyond its right and bottom.
QRect outlineOf(const QRect& r)
{
    return r.adjusted(0, 0, -1, -1);
}

QImage loadImageFile(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

qint64 scaledExtent(double zoom, int extent)
{
    return roundHalfUp(zoom * extent);
}

} // namespace

int DocPage::s_shapeNameCounter = 0;

DocPage::DocPage(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_cropBox { { 0.0f, 0.0f, float(width), float(height) } }
    , m_rubberBand(QPoint(0, 0), QPoint(-1, -1))
    , m_width(width)
    , m_height(height)
{
    s_shapeNameCounter = 0;
    setGeometry(0, 0, width, height);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);
    createActions();
}

DocPage::~DocPage()
{
    clearShapes();
}

void DocPage::createActions()
{
    for (int c = 0; c < CommandCount; ++c)
        m_actions[c] = new QAction(QString::fromLatin1(kCommandTexts[c]), this);
    connect(m_actions[SelectAllCommand], &QAction::triggered, this, &DocPage::selectAllShapes);
    connect(m_actions[UnSelectCommand], &QAction::triggered, this, &DocPage::unSelectShapes);
    connect(m_actions[CopyTextCommand], &QAction::triggered, this, &DocPage::copyShapetoClipboard);
    connect(m_actions[CopyImageCommand], &QAction::triggered, this, &DocPage::copyShapetoClipboard);
    connect(m_actions[SaveImageCommand], &QAction::triggered, this, &DocPage::saveImagetoFile);
}

void DocPage::assertGuiThread() const
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "DocPage", "used off the GUI thread");
}

void DocPage::repaintIfVisible()
{
    if (isVisible())
        repaint();
}

void DocPage::clearShapes()
{
    assertGuiThread();
    cancelEdit();
    m_shapes = QList<Shape>();
    m_currentIndex = -1;
    m_hoverIndex = -1;
    m_selection.clear();
    m_multiSelection = false;
}

// --- shapes by name

int DocPage::indexOfShape(const QString& name) const
{
    for (int i = 0; i < m_shapes.size(); ++i)
        if (m_shapes.at(i).name() == name)
            return i;
    return -1;
}

bool DocPage::hasCurrentShape() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_shapes.size();
}

QString DocPage::currentShapeName() const
{
    return hasCurrentShape() ? m_shapes.at(m_currentIndex).name() : QString();
}

Shape DocPage::shapeByName(const QString& name) const
{
    const int i = indexOfShape(name);
    return i < 0 ? Shape() : m_shapes.at(i);
}

void DocPage::setCurrentShapeFace(FT_Face face, int fontIndex)
{
    assertGuiThread();
    const int i = indexOfShape(currentShapeName());
    if (i < 0)
        return;
    Shape& shape = m_shapes[i];
    if (shape.type() == Shape::Text && face) {
        // The old ids belong to the old face; in the new one they draw other glyphs.
        const QVector<int> ids = GlyphLayout::glyphIdsForText(face, shape.text());
        shape.setGlyphPositions(GlyphLayout::layoutAdvances(face, ids, shape.fontSize(),
                                                            shape.matrix(),
                                                            shape.glyphPositions()));
        shape.setGlyphIds(ids);
        shape.setDirty(true);
    }
    shape.setFace(face);
    if (fontIndex >= 0)
        shape.setFontIndex(fontIndex);
}

void DocPage::setShapeFontSize(const QString& name, const int& size, const bool& adjustMatrix)
{
    assertGuiThread();
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].resizeFontSize(size, adjustMatrix);
}

void DocPage::setShapeGlyphPositions(const QString& name, const QVector<QPointF>& positions)
{
    assertGuiThread();
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].setGlyphPositions(positions);
}

void DocPage::setShapeGlyphIds(const QString& name, const QVector<int>& ids)
{
    assertGuiThread();
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].setGlyphIds(ids);
}

QString DocPage::nextShapeName()
{
    QString name;
    do {
        ++s_shapeNameCounter;
        name = intToString(s_shapeNameCounter);
    } while (indexOfShape(name) >= 0);
    return name;
}

QString DocPage::uniqueFieldName(const QString& base) const
{
    QString candidate = base;
    for (int n = 1; indexOfShape(candidate) >= 0; ++n)
        candidate = base + intToString(n);
    return candidate;
}

QString DocPage::addShape(const Shape& shape)
{
    assertGuiThread();
    const QString name = nextShapeName();
    m_shapes.append(shape);
    Shape& added = m_shapes.last();
    added.setName(name);
    if (added.type() == Shape::Image && !added.text().isEmpty())
        added.setImage(loadImageFile(added.text()));
    m_currentIndex = m_shapes.size() - 1;
    return name;
}

void DocPage::addFormField(const Shape& shape)
{
    assertGuiThread();
    Shape field = shape;
    const QString name = uniqueFieldName(Shape::typeName(field.type()));
    field.setIsField(true);
    field.setName(name);
    field.setZoom(m_zoom, false, false);
    field.fieldProperties().name =
        field.type() == Shape::RadioBox ? QStringLiteral("Radio Box") : name;
    field.setZoom(m_zoom, false, false);
    field.fieldProperties().rect = field.rect();
    if (field.type() == Shape::Image)
        field.setImage(loadImageFile(field.text()));
    m_shapes.append(field);
    m_currentIndex = m_shapes.size() - 1;
}

// --- geometry and flags

void DocPage::setZoom(const double& z, bool relative)
{
    assertGuiThread();
    if (relative) {
        m_zoom += z;
        for (Shape& shape : m_shapes)
            shape.setZoom(z, true, false);
    } else {
        m_zoom = z;
        for (Shape& shape : m_shapes)
            shape.setZoomFromBase(z);
    }
    repaintIfVisible();
}

void DocPage::setCropBox(float x1, float y1, float x2, float y2, int rotation)
{
    assertGuiThread();
    m_cropBox = { { x1, y1, x2, y2 } };
    m_rotation = rotation;
}

QRectF DocPage::cropRect() const
{
    const double x1 = m_cropBox[0], y1 = m_cropBox[1], x2 = m_cropBox[2], y2 = m_cropBox[3];
    const double w = m_width, h = m_height;
    // The page was made turned for 90 and 270: its width is the file page's height.
    switch (((m_rotation % 360) + 360) % 360) {
    case 90: return QRectF(QPointF(y1, x1), QPointF(y2, x2));
    case 180: return QRectF(QPointF(w - x2, y1), QPointF(w - x1, y2));
    case 270: return QRectF(QPointF(w - y2, h - x2), QPointF(w - y1, h - x1));
    default: return QRectF(QPointF(x1, h - y2), QPointF(x2, h - y1));
    }
}

void DocPage::setHighlightFields(bool on)
{
    assertGuiThread();
    m_highlightFields = on;
    repaintIfVisible();
}

void DocPage::setAntialiasing(const bool& on)
{
    assertGuiThread();
    if (on == m_antialiasing)
        return;
    m_antialiasing = on;
    for (Shape& shape : m_shapes)
        shape.setDirty(true);
    if (isVisible())
        update();
}

void DocPage::setLockFields(bool on)
{
    assertGuiThread();
    m_fieldsLocked = on;
    if (on) {
        m_currentIndex = -1;
        unSelectShapes();
    }
    repaintIfVisible();
}

void DocPage::setTool(int tool)
{
    assertGuiThread();
    m_tool = tool;
    setCursor(Qt::CrossCursor);
}

void DocPage::setRubberBand(const QRect& band, bool active)
{
    m_rubberBand = band;
    m_rubberBandActive = active;
}

void DocPage::cancelEdit()
{
    if (m_editIndex < 0)
        return;
    m_editIndex = -1;
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
    }
    m_editor = nullptr;
}

// --- selection

void DocPage::selectAllShapes()
{
    assertGuiThread();
    m_selection.clear();
    for (int i = 0; i < m_shapes.size(); ++i) {
        m_shapes[i].setSelected(true);
        Shape copy = m_shapes.at(i);
        copy.setSelected(false);
        m_selection.append(UndoRecord(i, copy));
    }
    repaintIfVisible();
    m_multiSelection = true;
}

void DocPage::unSelectShapes()
{
    assertGuiThread();
    m_selection.clear();
    m_multiSelection = false;
    for (Shape& shape : m_shapes) {
        if (!shape.isSelected())
            continue;
        shape.setSelected(false);
        update(shape.rect());
    }
}

// --- painting

void DocPage::paintEvent(QPaintEvent* event)
{
    if (!m_paintingEnabled || !isVisible())
        return;
    QPainter painter(this);
    paintPage(painter, event->region(), true);
}

void DocPage::paintPage(QPainter& painter, const QRegion& region, bool decorations)
{
    for (int i = 0; i < m_shapes.size(); ++i) {
        const Shape& shape = m_shapes.at(i);
        if (!region.intersects(shape.rect()) || (decorations && i == m_editIndex))
            continue;
        QRect r = shape.rect();
        paintShape(painter, i, r);
        if (!decorations)
            continue;
        const Shape& painted = m_shapes.at(i);
        if (!painted.isField())
            r = outlineOf(r);
        if (i == m_currentIndex || painted.isSelected()) {
            paintSelection(painter, painted, r);
        } else if (m_hoverSelect && i == m_hoverIndex) {
            painter.setPen(QPen());
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    m_glyphCache.clear();
    if (decorations)
        paintDecorations(painter);
}

void DocPage::paintShape(QPainter& painter, int index, QRect& r)
{
    // Text and images are painted from the listed shape (a re-rendered text image stays
    // there); the others from a copy.
    const Shape& listed = m_shapes.at(index);
    switch (listed.type()) {
    case Shape::Path: paintPath(painter, Shape(listed)); break;
    case Shape::Text: paintText(painter, listed, r); break;
    case Shape::Image: paintImage(painter, listed, r); break;
    case Shape::CheckBox: paintCheckBox(painter, Shape(listed), r); break;
    case Shape::RadioBox: paintRadioBox(painter, Shape(listed), r); break;
    case Shape::ComboBox: paintComboBox(painter, Shape(listed), r); break;
    case Shape::ListBox: paintListBox(painter, Shape(listed), r); break;
    case Shape::TextField: paintTextField(painter, Shape(listed), r); break;
    case Shape::PushButton: paintPushButton(painter, Shape(listed), r); break;
    case Shape::Link: paintLink(painter, Shape(listed), r); break;
    case Shape::Signature: paintSignature(painter, Shape(listed), r); break;
    default: break;
    }
}

void DocPage::paintSelection(QPainter& painter, const Shape& shape, const QRect& r)
{
    QPen pen = shape.color().isValid() ? QPen(shape.color()) : QPen();
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    if (shape.type() == Shape::Text || shape.type() == Shape::Path)
        return;
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    for (const QRect& handle : { shape.handleBottomRight(), shape.handleLeftMiddle(),
                                 shape.handleBottomMiddle(), shape.handleRightMiddle(),
                                 shape.handleBottomLeft(), shape.handleTopLeft(),
                                 shape.handleTopRight(), shape.handleTopMiddle() })
        painter.drawRect(outlineOf(handle));
}

void DocPage::paintDecorations(QPainter& painter)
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
    paintCropBox(painter);
}

void DocPage::paintCropBox(QPainter& painter)
{
    const QRectF crop = cropRect();
    const double l = crop.left(), t = crop.top(), r = crop.right(), b = crop.bottom();
    const double w = m_width, h = m_height, z = m_zoom;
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

void DocPage::paintPath(QPainter& painter, const Shape& shape)
{
    if (m_antialiasing) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    QPen pen = shape.pen();
    if (pen.widthF() > 1)
        pen.setWidthF(pen.widthF() * m_zoom);
    painter.setBrush(shape.brush());
    painter.setPen(pen);
    painter.drawPath(shape.path());
    if (m_antialiasing)
        painter.restore();
}

void DocPage::paintImage(QPainter& painter, const Shape& shape, QRect& r)
{
    if (shape.image().isNull())
        return;
    if (m_antialiasing) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    painter.drawImage(r, shape.image());
    if (m_antialiasing)
        painter.restore();
}

void DocPage::paintText(QPainter& painter, const Shape& shape, QRect& r)
{
    const int i = indexOfShape(shape.name());
    if (i < 0 || m_shapes.at(i).fontIndex() < 0)
        return;
    if (m_shapes.at(i).isDirty())
        m_shapes[i].renderText(&m_glyphCache);
    paintImage(painter, m_shapes.at(i), r);
}

void DocPage::paintPlaceholder(QPainter& painter, const Shape& shape, QRect& r)
{
    const FieldProperties& p = shape.fieldProperties();
    const int bw = p.borderWidth;
    painter.setBrush(m_highlightFields ? kHighlightColor : p.fillColor);
    QPen pen(p.borderColor);
    pen.setWidth(bw);
    painter.setPen(pen);
    r = shrunk(r, bw + 1);
    painter.drawRect(r);
}

void DocPage::paintCheckBox(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
}

void DocPage::paintRadioBox(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
}

void DocPage::paintComboBox(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
}

void DocPage::paintListBox(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
}

void DocPage::paintSignature(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
}

void DocPage::paintTextField(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
    const FieldProperties& p = shape.fieldProperties();
    if (p.value.isEmpty())
        return;
    const Qt::Alignment horizontal = p.quadding == 1 ? Qt::AlignHCenter
        : p.quadding == 2                            ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    painter.setPen(Qt::black);
    painter.drawText(r, int(horizontal | Qt::AlignVCenter), p.value);
}

void DocPage::paintPushButton(QPainter& painter, const Shape& shape, QRect& r)
{
    paintPlaceholder(painter, shape, r);
    const FieldProperties& p = shape.fieldProperties();
    if (p.caption.isEmpty())
        return;
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter, p.caption);
}

void DocPage::paintLink(QPainter& painter, const Shape& shape, QRect& r)
{
    const FieldProperties& p = shape.fieldProperties();
    const int lw = p.linkBorderWidth;
    painter.setBrush(m_highlightFields ? kHighlightColor : p.fillColor);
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

void DocPage::renderToImage(QImage& out, bool scaleToFit)
{
    assertGuiThread();
    if (qint64(width()) * height() > ModelLimits::kMaxRenderPixels) {
        out = QImage();
        return;
    }
    if (!m_shapes.isEmpty() && m_shapes.first().zoom() != m_zoom)
        setZoom(m_zoom, false);
    QImage image(width(), height(), QImage::Format_RGB32);
    if (image.isNull()) {
        out = image;
        return;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Thumbnails and exports show the fields in their own colours.
        const bool highlight = m_highlightFields;
        m_highlightFields = false;
        paintPage(painter, QRegion(image.rect()), false);
        m_highlightFields = highlight;
    }
    if (!scaleToFit) {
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
    if (w <= 0 || h <= 0 || w * h > ModelLimits::kMaxRenderPixels || w > QWIDGETSIZE_MAX
        || h > QWIDGETSIZE_MAX) {
        out = QImage();
        return;
    }
    m_paintingEnabled = false;
    const double saved = m_zoom;
    setZoom(zoom, false);
    setGeometry(0, 0, int(w), int(h));
    renderToImage(out, false);
    setZoom(saved, false);
    setGeometry(0, 0, int(scaledExtent(saved, m_width)), int(scaledExtent(saved, m_height)));
    m_paintingEnabled = true;
    repaintIfVisible();
}

bool DocPage::saveCurrentImageAs(const QString& fileName) const
{
    if (!hasCurrentShape() || fileName.size() <= 3)
        return false;
    const Shape& shape = m_shapes.at(m_currentIndex);
    return shape.type() == Shape::Image && shape.image().save(fileName, "png");
}

void DocPage::saveImagetoFile()
{
    if (!hasCurrentShape() || m_shapes.at(m_currentIndex).type() != Shape::Image)
        return;
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"), QString(),
                                                          tr("PNG Images (*.png)"));
    saveCurrentImageAs(fileName);
}

void DocPage::copyShapetoClipboard()
{
    if (!hasCurrentShape())
        return;
    const Shape& shape = m_shapes.at(m_currentIndex);
    if (shape.type() == Shape::Text)
        QGuiApplication::clipboard()->setText(shape.text());
    else if (shape.type() == Shape::Image)
        QGuiApplication::clipboard()->setImage(shape.image());
}

// --- events and the context menu

void DocPage::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

std::unique_ptr<QMenu> DocPage::createContextMenu()
{
    if (m_editIndex >= 0 || m_importing)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    if (m_multiSelection) {
        for (Command c : { SelectAllCommand, UnSelectCommand }) {
            m_actions[c]->setEnabled(true);
            menu->addAction(m_actions[c]);
        }
        menu->addSeparator();
        m_actions[DeleteCommand]->setEnabled(true);
        menu->addAction(m_actions[DeleteCommand]);
        return menu;
    }
    const bool current = hasCurrentShape();
    if (current && m_shapes.at(m_currentIndex).type() == Shape::Text) {
        menu->addAction(m_actions[EditTextCommand]);
        menu->addAction(m_actions[CopyTextCommand]);
        menu->addSeparator();
    } else if (current && m_shapes.at(m_currentIndex).type() == Shape::Image) {
        menu->addAction(m_actions[CopyImageCommand]);
        menu->addAction(m_actions[SaveImageCommand]);
        menu->addSeparator();
    }
    for (Command c : { SendToBackCommand, BringToFrontCommand })
        menu->addAction(m_actions[c]);
    menu->addSeparator();
    for (Command c : { SelectAllCommand, DeleteCommand, UndoCommand })
        menu->addAction(m_actions[c]);
    menu->addSeparator();
    menu->addAction(m_actions[PropertiesCommand]);

    for (Command c : { SelectAllCommand, UnSelectCommand, EditTextCommand, CopyTextCommand,
                       CopyImageCommand, SaveImageCommand })
        m_actions[c]->setEnabled(true);
    m_actions[UndoCommand]->setEnabled(!m_undoStack.isEmpty());
    for (Command c : { SendToBackCommand, BringToFrontCommand, DeleteCommand })
        m_actions[c]->setEnabled(current);
    m_actions[PropertiesCommand]->setEnabled(current && m_shapes.at(m_currentIndex).isField());
    return menu;
}

void DocPage::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = createContextMenu();
    if (!menu) {
        event->ignore();
        return;
    }
    menu->exec(event->globalPos());
}

bool undoStackEmpty(DocPage* page)
{
    return page && page->undoStack().isEmpty();
}
