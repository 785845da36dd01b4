// DocPage: the record, lookups and setters by name, shape names, flags, zoom, the crop box,
// the clipboard and image-file commands, and the context menu.

#include "DocPage.h"

#include "FT_TextEdit.h"
#include "GlyphLayout.h"
#include "Utilities.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>

#include <algorithm>

namespace {

const char* const kCommandTexts[DocPage::CommandCount] = {
    "Select All", "UnSelect", "Edit text", "Copy text to clipboard",
    "Copy image to clipboard", "Save Image to file", "Send To Back", "Bring To Front",
    "Delete", "Undo", "Properties"
};

} // namespace

int DocPage::s_shapeNameCounter = 0;

DocPage::DocPage(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_cropBox { { 0.0f, 0.0f, float(width), float(height) } }
    , m_rubberBand(QPoint(0, 0), QPoint(-1, -1))
    , m_width(width)
    , m_height(height)
{
    Shape::registerMetaTypes();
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
    connect(m_actions[EditTextCommand], &QAction::triggered, this, &DocPage::editText);
    connect(m_actions[CopyTextCommand], &QAction::triggered, this, &DocPage::copyShapetoClipboard);
    connect(m_actions[CopyImageCommand], &QAction::triggered, this, &DocPage::copyShapetoClipboard);
    connect(m_actions[SaveImageCommand], &QAction::triggered, this, &DocPage::saveImagetoFile);
    connect(m_actions[SendToBackCommand], &QAction::triggered, this, &DocPage::send_to_BackCurrent);
    connect(m_actions[BringToFrontCommand], &QAction::triggered, this,
            &DocPage::bring_to_FrontCurrent);
    connect(m_actions[DeleteCommand], &QAction::triggered, this, &DocPage::deleteAllSelectShapes);
    connect(m_actions[UndoCommand], &QAction::triggered, this, &DocPage::undo);
    connect(m_actions[PropertiesCommand], &QAction::triggered, this, &DocPage::showFormProperties);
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

bool DocPage::prepareEdit()
{
    assertGuiThread();
    if (!isEditable())
        return false;
    commitEdit();
    finishDrag();
    return true;
}

void DocPage::notifyShapeChanged(const QString& name)
{
    // The document looks the name up on its current page, which is the visible one.
    if (isVisible())
        emit currentShapeChanged(name);
}

void DocPage::clearShapes()
{
    assertGuiThread();
    cancelEdit();
    m_shapes = QList<Shape>();
    m_shapeNames.clear();
    m_currentIndex = -1;
    m_hoverIndex = -1;
    m_dragIndex = -1;
    m_dragged = false;
    m_dragRecords.clear();
    m_selection.clear();
    m_multiSelection = false;
}

// --- shapes by name

int DocPage::indexOfShape(const QString& name) const
{
    if (!m_shapeNames.contains(name))
        return -1;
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
    if (!prepareEdit())
        return;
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
    emit reloadDoc();
}

void DocPage::setShapeFontSize(const QString& name, const int& size, const bool& adjustMatrix)
{
    if (!prepareEdit())
        return;
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].resizeFontSize(size, adjustMatrix);
}

void DocPage::setShapeGlyphPositions(const QString& name, const QVector<QPointF>& positions)
{
    if (!prepareEdit())
        return;
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].setGlyphPositions(positions);
}

void DocPage::setShapeGlyphIds(const QString& name, const QVector<int>& ids)
{
    if (!prepareEdit())
        return;
    const int i = indexOfShape(name);
    if (i >= 0)
        m_shapes[i].setGlyphIds(ids);
}

// A deleted shape waits in the undo stack under its name; a new shape of that name would
// be overwritten, or duplicated, when the deletion is undone.
bool DocPage::isNameTaken(const QString& name) const
{
    if (m_shapeNames.contains(name))
        return true;
    const QVector<UndoRecord>& records = m_undoStack.records();
    return std::any_of(records.cbegin(), records.cend(),
                       [&name](const UndoRecord& r) { return r.shape.name() == name; });
}

QString DocPage::nextShapeName()
{
    QString name;
    do {
        ++s_shapeNameCounter;
        name = intToString(s_shapeNameCounter);
    } while (isNameTaken(name));
    return name;
}

QString DocPage::uniqueFieldName(const QString& base) const
{
    QString candidate = base;
    for (int n = 1; isNameTaken(candidate); ++n)
        candidate = base + intToString(n);
    return candidate;
}

QString DocPage::appendShape(const Shape& shape)
{
    assertGuiThread();
    Shape added = shape;
    added.setName(nextShapeName());
    if (added.type() == Shape::Image && !added.text().isEmpty())
        added.setImage(loadImageFile(added.text()));
    insertShapeAt(m_shapes.size(), added);
    return added.name();
}

QString DocPage::addShape(const Shape& shape)
{
    const QString name = appendShape(shape);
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
    insertShapeAt(m_shapes.size(), field);
    m_currentIndex = m_shapes.size() - 1;
}

void DocPage::insertShapeAt(int index, const Shape& shape)
{
    m_shapes.insert(index, shape);
    ++m_shapeNames[shape.name()];
}

void DocPage::removeShapeAt(int index)
{
    const auto uses = m_shapeNames.find(m_shapes.at(index).name());
    if (uses != m_shapeNames.end() && --uses.value() <= 0)
        m_shapeNames.erase(uses);
    m_shapes.removeAt(index);
}

// --- geometry and flags

void DocPage::setZoom(const double& z, bool relative)
{
    assertGuiThread();
    commitEdit();
    // Both would go on in displayed coordinates of the old zoom.
    finishDrag();
    m_rubberBandActive = false;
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
        commitEdit();
        m_currentIndex = -1;
        m_hoverIndex = -1;
        clearSelection();
    }
    repaintIfVisible();
}

void DocPage::setTool(int tool)
{
    if (!prepareEdit())
        return;
    m_tool = tool;
    if (tool != NoTool) {
        setCursor(Qt::CrossCursor);
        return;
    }
    setCursor(Qt::ArrowCursor);
    m_arrowCursor = true;
    repaintIfVisible();
}

void DocPage::setRubberBand(const QRect& band, bool active)
{
    m_rubberBand = band;
    m_rubberBandActive = active;
}

// --- clipboard and image file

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
