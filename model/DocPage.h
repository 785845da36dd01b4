#pragma once
// The widget of one page: its shapes in paint order (index 0 first, the last on top), its
// zoom and crop box, the selection, the context menu's commands and the page's undo
// stack. Coordinates inside the widget are displayed ones: page units times the zoom,
// origin at the page's top-left corner.
//
// Painting goes through paintPage(), which takes any painter and its choices as a value, so
// the screen, thumbnails, export and tests all draw the same way and none of them changes
// the page to draw it.
//
// A page the loader is still filling paints like any other but refuses editing: the
// loader's factory calls are its only changes until its import state is cleared.
//
// Every mutating operation runs on the GUI thread; debug builds assert it.

#include "GlyphCache.h"
#include "Shape.h"
#include "UndoRecord.h"
#include "UndoStack.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class FT_TextEdit;
class QAction;
class QRegion;

Q_DECLARE_METATYPE(Shape::Type)

class DocPage : public QWidget
{
    Q_OBJECT

public:
    // The context menu's commands, in the order the page makes them.
    enum Command {
        SelectAllCommand,
        UnSelectCommand,
        EditTextCommand,
        CopyTextCommand,
        CopyImageCommand,
        SaveImageCommand,
        SendToBackCommand,
        BringToFrontCommand,
        DeleteCommand,
        UndoCommand,
        PropertiesCommand,
        CommandCount
    };

    DocPage(QWidget* parent, int width, int height);
    ~DocPage() override;

    void clearShapes();

    // --- shapes by name (the first shape of that name)
    const QList<Shape>& shapes() const { return m_shapes; }
    int indexOfShape(const QString& name) const;
    QString currentShapeName() const;
    // The default shape when there is none of that name.
    Shape shapeByName(const QString& name) const;
    // A text takes its glyph ids from its text in the new face and its advances from the
    // face again; fontIndex < 0 keeps the shape's font index.
    void setCurrentShapeFace(FT_Face face, int fontIndex);
    void setShapeFontSize(const QString& name, const int& size, const bool& adjustMatrix);
    void setShapeGlyphPositions(const QString& name, const QVector<QPointF>& positions);
    void setShapeGlyphIds(const QString& name, const QVector<int>& ids);
    QString nextShapeName();
    // base, base1, base2, ...: the first that no shape of the page is named.
    QString uniqueFieldName(const QString& base) const;
    // Names the shape with the next number, appends it on top and makes it current; an
    // image shape loads its file (the path is its text). Returns the name.
    QString addShape(const Shape& shape);
    // Appends a form field made by a tool at its clicked top-left corner, named by its kind.
    void addFormField(const Shape& shape);

    int currentIndex() const { return m_currentIndex; }
    int hoverIndex() const { return m_hoverIndex; }
    int editIndex() const { return m_editIndex; }
    bool isMultiSelection() const { return m_multiSelection; }
    const QVector<UndoRecord>& selection() const { return m_selection; }
    const UndoStack& undoStack() const { return m_undoStack; }
    UndoStack& undoStack() { return m_undoStack; }

    // --- page geometry
    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    double zoom() const { return m_zoom; }
    void setZoom(const double& z, bool relative);
    // The file's numbers, kept as they are for saving; rotation is the page's /Rotate.
    void setCropBox(float x1, float y1, float x2, float y2, int rotation);
    const std::array<float, 4>& cropBox() const { return m_cropBox; }
    int rotation() const { return m_rotation; }
    // The crop box in page units with y downward, turned with the page.
    QRectF cropRect() const;

    // --- flags
    bool highlightFields() const { return m_highlightFields; }
    void setHighlightFields(bool on);
    bool antialiasing() const { return m_antialiasing; }
    void setAntialiasing(const bool& on);
    bool lockFields() const { return m_fieldsLocked; }
    void setLockFields(bool on);
    bool hoverSelect() const { return m_hoverSelect; }
    void setHoverSelect(bool on) { m_hoverSelect = on; }
    bool isImporting() const { return m_importing; }
    void setImporting(bool importing) { m_importing = importing; }
    // Editing is refused while the page imports.
    bool isEditable() const { return !m_importing; }

    // --- editing state that painting shows; the mouse sets it
    int tool() const { return m_tool; }
    void setTool(int tool);
    void setPointerPosition(const QPoint& p) { m_pointer = p; }
    void setRubberBand(const QRect& band, bool active);
    // Closes an open in-place edit without taking its text.
    void cancelEdit();

    // --- painting and images
    struct PaintOptions
    {
        double zoom = 1.0;
        // Form-field placeholders in the highlight colour instead of their own.
        bool highlightFields = false;
        // Selection frames and handles, hover frame, rubber band, tool crosshair and crop
        // box; the shape under in-place edit is then left out (the editor shows it).
        bool decorations = false;
    };
    // What the screen shows: the page's zoom and highlighting, with decorations.
    PaintOptions screenPaintOptions() const;
    // What images show: no highlighting, no decorations.
    static PaintOptions imagePaintOptions(double zoom);
    // The shapes meeting region, in paint order.
    void paintPage(QPainter& painter, const QRegion& region, const PaintOptions& options);
    void rerenderCurrentShape();
    // The widget's size at the page's zoom, as images show it. scaleToFit fits the page
    // into out's size as passed in. A page above the pixel cap gives a null image.
    void renderToImage(QImage& out, bool scaleToFit);
    // The page at the given zoom. Null above the pixel cap.
    void renderForExport(QImage& out, const double& zoom);
    // Writes the current image shape as PNG when the name is longer than three characters.
    bool saveCurrentImageAs(const QString& fileName) const;

    // The context menu for the present state: null while an in-place edit is open or the
    // page imports. Its actions are the page's own commands.
    std::unique_ptr<QMenu> createContextMenu();
    QAction* command(Command c) const { return m_actions.at(c); }

signals:
    void currentShapeChanged(const QString& shapeName);
    void reloadDoc();
    void add_new_control(const Shape::Type& type, const QPoint& pos);

public slots:
    void saveImagetoFile();
    void copyShapetoClipboard();
    void selectAllShapes();
    void unSelectShapes();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createActions();
    bool hasCurrentShape() const;
    void assertGuiThread() const;
    void repaintIfVisible();

    QImage renderImage(const QSize& size, double zoom);
    void paintListedShape(QPainter& painter, int index, const PaintOptions& options);
    void paintShapeWithFrame(QPainter& painter, const Shape& shape, int index,
                             const PaintOptions& options);
    void paintShape(QPainter& painter, const Shape& shape, QRect& r, const PaintOptions& options);
    void paintDecorations(QPainter& painter, const PaintOptions& options);
    void paintSelection(QPainter& painter, const Shape& shape, const QRect& r);
    void paintCropBox(QPainter& painter, double zoom);
    void paintPath(QPainter& painter, const Shape& shape, const PaintOptions& options);
    void paintText(QPainter& painter, const Shape& shape, QRect& r);
    void paintImage(QPainter& painter, const Shape& shape, QRect& r);
    void paintPlaceholder(QPainter& painter, const Shape& shape, QRect& r,
                          const PaintOptions& options);
    void paintCheckBox(QPainter& painter, const Shape& shape, QRect& r,
                       const PaintOptions& options);
    void paintRadioBox(QPainter& painter, const Shape& shape, QRect& r,
                       const PaintOptions& options);
    void paintComboBox(QPainter& painter, const Shape& shape, QRect& r,
                       const PaintOptions& options);
    void paintListBox(QPainter& painter, const Shape& shape, QRect& r,
                      const PaintOptions& options);
    void paintSignature(QPainter& painter, const Shape& shape, QRect& r,
                        const PaintOptions& options);
    void paintTextField(QPainter& painter, const Shape& shape, QRect& r,
                        const PaintOptions& options);
    void paintPushButton(QPainter& painter, const Shape& shape, QRect& r,
                         const PaintOptions& options);
    void paintLink(QPainter& painter, const Shape& shape, QRect& r, const PaintOptions& options);

    // The page's shape numbers come from one counter that every new page restarts.
    static int s_shapeNameCounter;

    std::array<float, 4> m_cropBox;
    int m_rotation = 0;
    QRect m_rubberBand;
    int m_width;
    int m_height;
    bool m_fieldsLocked = false;
    bool m_highlightFields = false;
    bool m_rubberBandActive = false;
    QPointer<FT_TextEdit> m_editor; // a child; meaningful while m_editIndex >= 0
    int m_editIndex = -1;
    QList<Shape> m_shapes;
    // Glyphs rendered during one paintPage, shared by its text shapes; empty between passes.
    GlyphCache m_glyphCache;
    int m_currentIndex = -1;
    int m_hoverIndex = -1;
    bool m_hoverSelect = false;
    bool m_antialiasing = true;
    QPoint m_pointer;
    double m_zoom = 1.0;
    int m_tool = 0;
    bool m_multiSelection = false;
    bool m_importing = false;
    UndoStack m_undoStack;
    QVector<UndoRecord> m_selection;
    std::array<QAction*, CommandCount> m_actions {}; // children of the page
};

// True when the page's undo stack holds no record; the page is only read.
bool undoStackEmpty(DocPage* page);
