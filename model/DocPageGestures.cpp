// DocPage's tools and mouse gestures: the tool's one click, the hit test, the current shape,
// the resize handles, moving and resizing with their undo records, the rubber band, hover,
// and the selection commands.
//
// A drag copies, at its press, every shape it may change: the pressed one for a resize, the
// pressed one and every selected one for a move. Its end (the release, or a command that
// comes first) pushes one record per shape that it changed, so undo takes back exactly the
// drag, however often the same selection is moved.

#include "DocPage.h"

#include "FieldProperties.h"
#include "ModelLimits.h"
#include "Rounding.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// What a form-field tool makes: the kind, the size less one pixel (the rectangle's far
// corner is the click plus dx, dy) and the field's kind and flags. Check boxes and
// signature fields start without flags: 4 there would be NoExport, which keeps the field
// out of every submitted form.
struct FieldTool
{
    int tool;
    Shape::Type type;
    int dx;
    int dy;
    int fieldKind;
    int fieldFlags;
};

const FieldTool kFieldTools[] = {
    { DocPage::CheckBoxTool, Shape::CheckBox, 30, 30, FieldProperties::KindCheckBox, 0 },
    { DocPage::RadioBoxTool, Shape::RadioBox, 30, 30, FieldProperties::KindRadioButton, 0x8000 },
    { DocPage::ComboBoxTool, Shape::ComboBox, 50, 30, FieldProperties::KindComboBox, 0x420000 },
    { DocPage::ListBoxTool, Shape::ListBox, 50, 50, FieldProperties::KindListBox, 0x400000 },
    { DocPage::TextFieldTool, Shape::TextField, 50, 30, FieldProperties::KindTextField, 0xC00000 },
    { DocPage::PushButtonTool, Shape::PushButton, 50, 30, FieldProperties::KindPushButton, 0x10000 },
    { DocPage::SignatureTool, Shape::Signature, 30, 30, FieldProperties::KindSignature, 0 },
};

const FieldTool* fieldToolFor(int tool)
{
    for (const FieldTool& t : kFieldTools)
        if (t.tool == tool)
            return &t;
    return nullptr;
}

// One resize handle: its rectangle, its cursor and the edges it moves.
struct HandleKind
{
    DocPage::Handle handle;
    QRect (Shape::*rect)() const;
    Qt::CursorShape cursor;
    bool left;
    bool top;
    bool right;
    bool bottom;
};

// In the order a press tests them.
const HandleKind kHandles[] = {
    { DocPage::BottomRightHandle, &Shape::handleBottomRight, Qt::SizeFDiagCursor, false, false, true, true },
    { DocPage::BottomMiddleHandle, &Shape::handleBottomMiddle, Qt::SizeVerCursor, false, false, false, true },
    { DocPage::BottomLeftHandle, &Shape::handleBottomLeft, Qt::SizeBDiagCursor, true, false, false, true },
    { DocPage::TopLeftHandle, &Shape::handleTopLeft, Qt::SizeFDiagCursor, true, true, false, false },
    { DocPage::TopMiddleHandle, &Shape::handleTopMiddle, Qt::SizeVerCursor, false, true, false, false },
    { DocPage::TopRightHandle, &Shape::handleTopRight, Qt::SizeBDiagCursor, false, true, true, false },
    { DocPage::RightMiddleHandle, &Shape::handleRightMiddle, Qt::SizeHorCursor, false, false, true, false },
    { DocPage::LeftMiddleHandle, &Shape::handleLeftMiddle, Qt::SizeHorCursor, true, false, false, false },
};

const HandleKind* handleKindAt(const Shape& shape, const QPoint& p)
{
    for (const HandleKind& h : kHandles)
        if ((shape.*h.rect)().contains(p))
            return &h;
    return nullptr;
}

const HandleKind& handleKindOf(DocPage::Handle handle)
{
    for (const HandleKind& h : kHandles)
        if (h.handle == handle)
            return h;
    return kHandles[0]; // no handle held: the bottom-right one
}

int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

qint64 width64(const QRect& r)
{
    return qint64(r.right()) - r.left() + 1;
}

qint64 height64(const QRect& r)
{
    return qint64(r.bottom()) - r.top() + 1;
}

// The displayed rectangle with its corners inside the coordinate bound at this zoom, so the
// zoom-1 rectangle derived from it stays inside the bound too.
QRect boundedDisplayed(const QRect& r, double zoom)
{
    const double limit = double(ModelLimits::kMaxCoordinate) * zoom;
    auto bound = [limit](int v) { return truncateToInt(std::clamp<double>(v, -limit, limit)); };
    return QRect(QPoint(bound(r.left()), bound(r.top())), QPoint(bound(r.right()), bound(r.bottom())));
}

// r moved so that its top-left corner is as near to topLeft as keeps both corners within
// plus or minus limit; its size stays.
QRect movedWithin(const QRect& r, const QPoint& topLeft, qint64 limit)
{
    auto place = [limit](qint64 wanted, qint64 length) {
        return std::max(-limit, std::min(wanted, limit - (length - 1)));
    };
    const qint64 w = width64(r), h = height64(r);
    const qint64 left = place(topLeft.x(), w), top = place(topLeft.y(), h);
    return QRect(QPoint(saturated(left), saturated(top)),
                 QPoint(saturated(left + w - 1), saturated(top + h - 1)));
}

} // namespace

// --- the tools

void DocPage::toolPressEvent(QMouseEvent* event)
{
    event->accept();
    m_rubberBandActive = false;
    m_dragIndex = -1;
    if (event->button() == Qt::RightButton) {
        m_tool = NoTool;
        setCursor(Qt::ArrowCursor);
        m_arrowCursor = true;
        repaintIfVisible();
        return;
    }
    m_lastDragPoint = event->pos();
    createShapeAt(event->pos());
    m_tool = NoTool;
    m_dragIndex = -1;
    update();
}

void DocPage::createShapeAt(QPoint pos)
{
    clearSelection();
    setCursor(Qt::ArrowCursor);
    m_arrowCursor = true;
    if (m_tool == TextTool || m_tool == ImageTool) {
        const Shape::Type type = m_tool == TextTool ? Shape::Text : Shape::Image;
        m_tool = NoTool;
        emit add_new_control(type, pos);
        return;
    }
    const FieldTool* kind = fieldToolFor(m_tool);
    if (!kind)
        return;
    const QRect r(pos, pos + QPoint(kind->dx, kind->dy));
    Shape shape(kind->type, QColor(), QString(), r);
    FieldProperties properties = defaultFieldProperties();
    properties.fieldKind = kind->fieldKind;
    properties.fieldFlags = kind->fieldFlags;
    properties.rect = r;
    shape.setFieldProperties(properties);
    addFormField(shape);
    update(m_shapes.last().rect());
    notifyShapeChanged(m_shapes.last().name());
    showFormProperties();
}

// --- the current shape and the handles

int DocPage::shapeAt(const QPoint& p) const
{
    for (int i = m_shapes.size() - 1; i >= 0; --i)
        if (m_shapes.at(i).rect().contains(p))
            return i;
    return -1;
}

void DocPage::setCurrentIndex(int index)
{
    assertGuiThread();
    if (m_shapes.isEmpty())
        return;
    if (index < 0 || index >= m_shapes.size())
        index = -1;
    const int old = m_currentIndex;
    m_currentIndex = index;
    if (old >= 0 && old < m_shapes.size())
        update(m_shapes.at(old).rect());
    if (m_fieldsLocked && index != old) {
        m_currentIndex = -1;
        return;
    }
    if (m_currentIndex != -1) {
        update(m_shapes.at(m_currentIndex).rect());
        notifyShapeChanged(m_shapes.at(m_currentIndex).name());
    }
}

void DocPage::pickHandle(const Shape& shape, QPoint p)
{
    const QRect& r = shape.rect();
    const HandleKind* h = handleKindAt(shape, p);
    if (!h) {
        m_handle = NoHandle;
        m_grabOffset = QPoint(saturated(qint64(p.x()) - r.left()), saturated(qint64(p.y()) - r.top()));
        return;
    }
    m_handle = h->handle;
    // An edge the handle does not move keeps its old offset, unused.
    if (h->left || h->right)
        m_grabOffset.setX(saturated(qint64(h->left ? r.left() : r.right()) - p.x()));
    if (h->top || h->bottom)
        m_grabOffset.setY(saturated(qint64(h->top ? r.top() : r.bottom()) - p.y()));
}

QRect DocPage::handleDragRect(const Shape& shape, int x, int y) const
{
    const HandleKind& h = handleKindOf(m_handle);
    QRect r = shape.rect();
    const int edgeX = saturated(qint64(x) + m_grabOffset.x());
    const int edgeY = saturated(qint64(y) + m_grabOffset.y());
    if (h.left)
        r.setLeft(edgeX);
    if (h.right)
        r.setRight(edgeX);
    if (h.top)
        r.setTop(edgeY);
    if (h.bottom)
        r.setBottom(edgeY);
    return r;
}

void DocPage::updateHandleCursor(QPoint p)
{
    if (m_hoverIndex < 0 || m_hoverIndex >= m_shapes.size())
        return;
    const Shape& shape = m_shapes.at(m_hoverIndex);
    // Text and paths keep their size under the mouse, so they offer no resize cursor, nor
    // keep one from the shape the pointer came from.
    const bool resizes = shape.type() != Shape::Text && shape.type() != Shape::Path;
    const HandleKind* h = resizes ? handleKindAt(shape, p) : nullptr;
    if (!h && m_arrowCursor)
        return;
    setCursor(h ? h->cursor : Qt::ArrowCursor);
    m_arrowCursor = !h;
}

// --- moving and resizing

void DocPage::setShapeRect(const QString& name, const QRect& rect, bool notify)
{
    assertGuiThread();
    if (!isEditable())
        return;
    const int i = indexOfShape(name);
    if (i < 0)
        return;
    if (notify)
        update(m_shapes.at(i).rect());
    setShapeRectAt(i, rect);
    if (notify) {
        update(m_shapes.at(i).rect());
        notifyShapeChanged(name);
    }
}

void DocPage::setShapeRectAt(int index, const QRect& requested)
{
    Shape& shape = m_shapes[index];
    const double z = m_zoom > 0 ? m_zoom : 1.0;
    const int type = shape.type();
    if (type == Shape::Text || type == Shape::Path) {
        // They move, keeping their size; a path's outline goes with its box.
        const QRect old = shape.rect();
        const qint64 displayedLimit = qint64(double(ModelLimits::kMaxCoordinate) * z);
        const QRect moved = movedWithin(old, requested.topLeft(), displayedLimit);
        if (type == Shape::Path) {
            const double ddx = double(moved.left()) - old.left();
            const double ddy = double(moved.top()) - old.top();
            shape.setDisplayPath(shape.path().translated(ddx, ddy));
            shape.setBasePath(shape.basePath().translated(ddx / z, ddy / z));
        }
        const QPoint baseTopLeft(truncateToInt(moved.left() / z), truncateToInt(moved.top() / z));
        shape.setDisplayRect(moved);
        shape.setBaseRect(movedWithin(shape.baseRect(), baseTopLeft, ModelLimits::kMaxCoordinate));
        return;
    }
    const QRect rect = boundedDisplayed(requested, z);
    const QPoint baseTopLeft(truncateToInt(rect.left() / z), truncateToInt(rect.top() / z));
    // A side the gesture left as it was keeps its zoom-1 length: dividing the displayed
    // length again would shrink an object by a unit at most zooms just by moving it.
    const QRect& old = shape.rect();
    const QRect& oldBase = shape.baseRect();
    const qint64 baseWidth = width64(rect) == width64(old) ? width64(oldBase)
                                                           : truncateToInt(width64(rect) / z);
    const qint64 baseHeight = height64(rect) == height64(old) ? height64(oldBase)
                                                              : truncateToInt(height64(rect) / z);
    shape.setBaseRect(ModelLimits::boundedRect(baseTopLeft.x(), baseTopLeft.y(),
                                               baseTopLeft.x() + baseWidth - 1,
                                               baseTopLeft.y() + baseHeight - 1));
    shape.setDisplayRect(rect);
}

void DocPage::moveSelectedShapes(const QPoint& p)
{
    const QPoint delta(saturated(qint64(p.x()) - m_lastDragPoint.x()),
                       saturated(qint64(p.y()) - m_lastDragPoint.y()));
    for (int i = 0; i < m_shapes.size(); ++i) {
        const Shape& shape = m_shapes.at(i);
        if (!shape.isSelected() && i != m_dragIndex)
            continue;
        update(shape.rect());
        setShapeRectAt(i, shape.rect().translated(delta));
        update(m_shapes.at(i).rect());
    }
    // One signal for the shape under the pointer: the document looks every name up.
    if (m_dragIndex >= 0 && m_dragIndex < m_shapes.size())
        notifyShapeChanged(m_shapes.at(m_dragIndex).name());
}

void DocPage::resizeDraggedShape(const QPoint& p)
{
    const Shape& shape = m_shapes.at(m_dragIndex);
    QRect r = handleDragRect(shape, p.x(), p.y());
    // The left and top edges stay where the handle put them.
    if (width64(r) < Shape::MinimumWidth)
        r.setRight(saturated(qint64(r.left()) + Shape::MinimumWidth - 1));
    if (height64(r) < Shape::MinimumHeight)
        r.setBottom(saturated(qint64(r.top()) + Shape::MinimumHeight - 1));
    update(shape.rect());
    setShapeRectAt(m_dragIndex, r);
    update(m_shapes.at(m_dragIndex).rect());
    notifyShapeChanged(m_shapes.at(m_dragIndex).name());
}

void DocPage::startDrag(int index, const QPoint& p)
{
    const Shape& pressed = m_shapes.at(index);
    pickHandle(pressed, p);
    // A press on a selected shape keeps the selection, so the drag moves all of it.
    if (!pressed.isSelected())
        clearSelection();
    m_dragRecords.clear();
    for (int i = 0; i < m_shapes.size(); ++i) {
        const bool moves = !isResizing() && m_shapes.at(i).isSelected();
        if (i == index || moves)
            m_dragRecords.append(undoRecordOf(i));
    }
}

void DocPage::finishDrag()
{
    if (m_dragged) {
        for (const UndoRecord& record : qAsConst(m_dragRecords)) {
            if (record.index >= m_shapes.size())
                continue;
            const Shape& now = m_shapes.at(record.index);
            if (now.rect() != record.shape.rect() || now.baseRect() != record.shape.baseRect())
                m_undoStack.push(record);
        }
        // The copies taken when the shapes were selected no longer hold.
        m_selection.clear();
    }
    m_dragged = false;
    m_dragRecords.clear();
    m_dragIndex = -1;
    m_handle = NoHandle;
}

// --- the rubber band and hover

void DocPage::dragRubberBand(const QPoint& p)
{
    // The old band is erased at once, before the new one is asked for.
    const QRect old = m_rubberBand;
    m_rubberBandActive = false;
    repaint(old);
    m_rubberBandActive = true;
    const QPoint& anchor = m_grabOffset;
    m_rubberBand = QRect(QPoint(std::min(anchor.x(), p.x()), std::min(anchor.y(), p.y())),
                         QPoint(std::max(anchor.x(), p.x()), std::max(anchor.y(), p.y())));
    update(m_rubberBand);
}

void DocPage::hover(const QPoint& p)
{
    const int idx = shapeAt(p);
    if (!m_fieldsLocked && idx != m_hoverIndex) {
        if (m_hoverIndex >= 0 && m_hoverIndex < m_shapes.size())
            update(m_shapes.at(m_hoverIndex).rect());
        m_hoverIndex = idx;
        if (idx >= 0)
            update(m_shapes.at(idx).rect());
    }
    if (m_hoverIndex >= 0 && m_hoverIndex < m_shapes.size()) {
        updateHandleCursor(p);
    } else if (!m_arrowCursor) {
        setCursor(Qt::ArrowCursor);
        m_arrowCursor = true;
    }
}

void DocPage::selectShapesInBand()
{
    m_selection.clear();
    for (int i = 0; i < m_shapes.size(); ++i) {
        Shape& shape = m_shapes[i];
        const bool inside = m_rubberBand.contains(shape.rect());
        shape.setSelected(inside);
        if (inside)
            m_selection.append(undoRecordOf(i));
    }
    m_multiSelection = m_selection.size() >= 2;
}

// --- the mouse

void DocPage::mousePressEvent(QMouseEvent* event)
{
    if (!isEditable()) {
        event->ignore();
        return;
    }
    if (m_tool != NoTool) {
        toolPressEvent(event);
        return;
    }
    event->accept();
    m_rubberBandActive = false;
    if (event->button() == Qt::RightButton) {
        // The context menu follows; while an edit is open it is refused, and the edit stays.
        m_dragIndex = -1;
        return;
    }
    commitEdit();
    finishDrag();
    const QPoint p = event->pos();
    m_lastDragPoint = p;
    setCurrentIndex(shapeAt(p));
    if (m_currentIndex != -1)
        startDrag(m_currentIndex, p);
    m_dragIndex = m_currentIndex;
    if (m_currentIndex == -1) {
        m_rubberBandActive = true;
        m_grabOffset = p;
        m_pointer = p + QPoint(1, 1);
        m_rubberBand = QRect(p, m_pointer);
        clearSelection();
    }
}

void DocPage::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEditable() || m_editIndex >= 0) {
        event->ignore();
        return;
    }
    const QPoint p = event->pos();
    m_pointer = p;
    event->accept();
    if (m_tool != NoTool) {
        update(); // the crosshair follows the pointer
        return;
    }
    if (m_dragIndex >= 0 && m_dragIndex < m_shapes.size()) {
        if (isResizing()) {
            resizeDraggedShape(p);
        } else {
            moveSelectedShapes(p);
            m_lastDragPoint = p;
        }
        m_dragged = true;
    } else if (m_rubberBandActive) {
        dragRubberBand(p);
    } else {
        hover(p);
    }
}

void DocPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEditable()) {
        event->ignore();
        return;
    }
    finishDrag();
    event->accept();
    m_hoverIndex = -1;
    if (m_rubberBandActive) {
        selectShapesInBand();
        m_rubberBandActive = false;
        update(m_rubberBand);
    }
    emit reloadDoc();
}

void DocPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEditable() || m_fieldsLocked || m_editIndex >= 0) {
        event->ignore();
        return;
    }
    event->accept();
    const int idx = shapeAt(event->pos());
    if (idx == -1)
        return;
    setCurrentIndex(idx);
    if (hasCurrentShape())
        editText();
}

// --- selection commands

void DocPage::selectAllShapes()
{
    if (!prepareEdit())
        return;
    m_selection.clear();
    for (int i = 0; i < m_shapes.size(); ++i) {
        m_shapes[i].setSelected(true);
        m_selection.append(undoRecordOf(i));
    }
    repaintIfVisible();
    m_multiSelection = true;
}

void DocPage::unSelectShapes()
{
    if (prepareEdit())
        clearSelection();
}

void DocPage::clearSelection()
{
    m_selection.clear();
    m_multiSelection = false;
    for (Shape& shape : m_shapes) {
        if (!shape.isSelected())
            continue;
        shape.setSelected(false);
        update(shape.rect());
    }
}
