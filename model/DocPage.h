#pragma once
// The widget of one page: its shapes in paint order (index 0 first, the last on top), its
// zoom and crop box, the selection, the tools, the mouse gestures, the in-place editor, the
// context menu's commands and the page's undo stack. Coordinates inside the widget are
// displayed ones: page units times the zoom, origin at the page's top-left corner.
//
// The class spreads over five files: DocPage.cpp (the record, names, flags, zoom, the
// context menu), DocPageGestures.cpp (tools, hit test, handles, moving, resizing, the
// rubber band, selection), DocPageEditing.cpp (deletion, z-order, in-place editing,
// properties, the font step, undo), DocPagePainting.cpp and DocPageWriting.cpp.
//
// Painting goes through paintPage(), which takes any painter and its choices as a value, so
// the screen, thumbnails, export and tests all draw the same way and none of them changes
// the page to draw it.
//
// Only the shown page keeps the images its text shapes render (a full-box ARGB image each,
// for the next paint). A preview or export of a hidden page renders its text through
// copies, and a page that is hidden drops its text images: the document shows one page at
// a time, and showing a page sets its zoom, which renders its text again anyway. So
// previews of every page of a long file cost no more than the current page's images.
//
// Commands find their shapes by name, and the current and hovered shapes follow their
// names when the list is reordered. Every command that changes shapes or the selection
// first commits what is pending: an open in-place edit and a drag in progress, so an edit
// never lands in another shape and a drag's undo records always name the shapes it moved.
// Every change of the shapes repaints what changed and emits reloadDoc(); a change of a
// shape also emits currentShapeChanged() with its name.
//
// Undo records carry no selected flag (selection is not document content): undo keeps the
// selection as it is, and a restored deleted shape comes back unselected. No new shape takes
// a name that an undo record of the page holds, so undo never overwrites a newer shape.
//
// A page the loader is still filling paints like any other but refuses every editing
// command and gesture: the loader's factory calls are its only changes until its import
// state is cleared.
//
// Every mutating operation runs on the GUI thread; debug builds assert it.

#include "GlyphCache.h"
#include "Shape.h"
#include "UndoRecord.h"
#include "UndoStack.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class FieldPropertiesEditor;
class FT_TextEdit;
class QAction;
class QPdfStream;
class QRegion;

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

    // The eight resize handles, in the order a press tests them (on a small shape they
    // overlap and the first wins).
    enum Handle {
        NoHandle,
        BottomRightHandle,
        BottomMiddleHandle,
        BottomLeftHandle,
        TopLeftHandle,
        TopMiddleHandle,
        TopRightHandle,
        RightMiddleHandle,
        LeftMiddleHandle
    };

    // The tools; a press with one makes its object, then the tool is gone.
    enum Tool {
        NoTool = 0,
        TextTool,
        ImageTool,
        CheckBoxTool,
        RadioBoxTool,
        ComboBoxTool,
        ListBoxTool,
        TextFieldTool,
        PushButtonTool,
        SignatureTool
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
    // The next number that no shape of the page and no undo record of it is named.
    QString nextShapeName();
    // base, base1, base2, ...: the first that no shape and no undo record of the page is named.
    QString uniqueFieldName(const QString& base) const;
    // Names the shape with the next number and appends it on top; an image shape loads its
    // file (the path is its text). Returns the name. The page's current shape stays: what a
    // file brings is not picked, so an opened page shows no selection frame.
    QString appendShape(const Shape& shape);
    // appendShape, and the new shape becomes current: what the user just added is what the
    // single-shape commands act on.
    QString addShape(const Shape& shape);
    // Appends a form field made by a tool at its clicked top-left corner, named by its kind.
    void addFormField(const Shape& shape);
    // Moves or resizes the named shape in displayed coordinates, its zoom-1 geometry
    // following with the division truncated toward zero. Text and paths keep their size.
    // notify repaints the old and new rectangles and emits currentShapeChanged.
    void setShapeRect(const QString& name, const QRect& rect, bool notify);

    int currentIndex() const { return m_currentIndex; }
    // An index past the end is none (-1). While fields are locked no shape becomes current.
    void setCurrentIndex(int index);
    int hoverIndex() const { return m_hoverIndex; }
    int dragIndex() const { return m_dragIndex; }
    int editIndex() const { return m_editIndex; }
    // The open in-place editor, null when none is open.
    FT_TextEdit* editor() const;
    bool isMultiSelection() const { return m_multiSelection; }
    const QVector<UndoRecord>& selection() const { return m_selection; }
    const UndoStack& undoStack() const { return m_undoStack; }
    UndoStack& undoStack() { return m_undoStack; }

    // --- page geometry
    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    double zoom() const { return m_zoom; }
    // Commits an open in-place edit first.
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
    // Borrowed from the document; none: the tools and Properties open nothing.
    void setFieldPropertiesEditor(FieldPropertiesEditor* editor) { m_propertiesEditor = editor; }

    // --- tools and gestures
    int tool() const { return m_tool; }
    // The crosshair for a tool; 0 drops the tool, shows the arrow and repaints.
    void setTool(int tool);
    // The topmost shape whose displayed rectangle holds p, -1 for none.
    int shapeAt(const QPoint& p) const;
    Handle heldHandle() const { return m_handle; }
    bool isResizing() const { return m_handle != NoHandle; }
    // Takes the first handle of the shape holding p (or none: a move) and the grab offset.
    void pickHandle(const Shape& shape, QPoint p);
    // The shape's displayed rectangle with the held handle's edges at (x, y) plus the grab
    // offset; without a handle as for the bottom-right one.
    QRect handleDragRect(const Shape& shape, int x, int y) const;
    // The resize cursor of the hovered shape's handle under p, the arrow elsewhere; none on
    // text and paths, which do not resize.
    void updateHandleCursor(QPoint p);
    // Every selected shape and the dragged one, moved with the pointer from the last drag point.
    void moveSelectedShapes(const QPoint& p);
    // Selects exactly the shapes lying wholly inside the rubber band.
    void selectShapesInBand();
    const QRect& rubberBand() const { return m_rubberBand; }
    bool isRubberBandActive() const { return m_rubberBandActive; }
    void setPointerPosition(const QPoint& p) { m_pointer = p; }
    void setRubberBand(const QRect& band, bool active);

    // --- editing
    void bringToFront(const QString& name);
    void sendToBack(const QString& name);
    // The current text's size one step up (direction >= 0) or down, with an undo record.
    void changeCurrentFontSize(const int& direction);
    // Records the named shape for undo, then gives it the colour.
    void pushShapeUndo(const QString& name, const QColor& colour, bool update);
    // Takes the open editor's text, glyphs and size into the edited shape, with a record.
    void applyTextEdit();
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
        // Text images rendered by the pass stay in the listed shapes for the next one.
        bool keepTextImages = false;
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

    // Hands the shapes to the writer in paint order, at zoom 1 (DocPageWriting.cpp). Every
    // form field and link keeps its zoom-1 rectangle in its properties afterwards.
    void writePage(QPdfStream* writer);

    // The context menu for the present state: null while an in-place edit is open or the
    // page imports. Its actions are the page's own commands.
    std::unique_ptr<QMenu> createContextMenu();
    QAction* command(Command c) const { return m_actions.at(c); }

signals:
    void currentShapeChanged(const QString& shapeName);
    void reloadDoc();
    void add_new_control(const Shape::Type& type, const QPoint& pos);

public slots:
    void showFormProperties();
    void send_to_BackCurrent();
    void bring_to_FrontCurrent();
    void undo();
    void saveImagetoFile();
    void copyShapetoClipboard();
    void editText();
    void selectAllShapes();
    void unSelectShapes();
    void deleteAllSelectShapes();

private slots:
    void textedit_exit_event(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createActions();
    bool hasCurrentShape() const;
    void assertGuiThread() const;
    void repaintIfVisible();
    bool isNameTaken(const QString& name) const;
    // Every change of m_shapes' membership goes through these, which keep m_shapeNames.
    void insertShapeAt(int index, const Shape& shape);
    void removeShapeAt(int index);
    // False while the page imports; otherwise commits an open edit and a drag in progress.
    bool prepareEdit();
    void commitEdit();
    void closeEditor();
    void finishDrag();
    // A copy of the shape for undo: selection is no part of what undo restores.
    UndoRecord undoRecordOf(int index) const;
    void notifyShapeChanged(const QString& name);
    void clearSelection();
    // Puts the current index back on the named shape after the list changed order.
    void restoreCurrent(const QString& name);
    void moveShapeTo(const QString& name, bool toFront);

    void setShapeRectAt(int index, const QRect& rect);
    void createShapeAt(QPoint pos);
    void toolPressEvent(QMouseEvent* event);
    void startDrag(int index, const QPoint& p);
    void resizeDraggedShape(const QPoint& p);
    void dragRubberBand(const QPoint& p);
    void hover(const QPoint& p);

    QImage renderImage(const QSize& size, double zoom);
    void dropTextImages();
    void paintListedShape(QPainter& painter, int index, const PaintOptions& options);
    void paintShapeWithFrame(QPainter& painter, const Shape& shape, int index,
                             const PaintOptions& options);
    void paintShape(QPainter& painter, const Shape& shape, QRect& r, const PaintOptions& options);
    void paintDecorations(QPainter& painter, const PaintOptions& options);
    void paintSelection(QPainter& painter, const Shape& shape, const QRect& r);
    struct DotStrips
    {
        QImage across;
        QImage down;
    };
    const DotStrips& dotStripsFor(const QColor& colour);
    void paintDottedFrame(QPainter& painter, const QRect& r, const QColor& colour);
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
    bool m_arrowCursor = true;
    bool m_rubberBandActive = false;
    QPointer<FT_TextEdit> m_editor; // a child; meaningful while m_editIndex >= 0
    int m_editIndex = -1;
    QString m_editName; // the edited shape, found by name when the edit is committed
    QList<Shape> m_shapes;
    // How many shapes of m_shapes carry each name: a new name is checked against it at
    // once, where a search of the list would make a page of n imported objects cost n².
    QHash<QString, int> m_shapeNames;
    // Glyphs rendered during one paintPage, shared by its text shapes; empty between passes.
    GlyphCache m_glyphCache;
    // The selection frames' dotted strips by colour, for the same pass.
    QHash<QRgb, DotStrips> m_dotStrips;
    int m_currentIndex = -1;
    int m_dragIndex = -1;
    int m_hoverIndex = -1;
    bool m_hoverSelect = false;
    QPoint m_lastDragPoint;
    // Resizing: the held edges minus the press point; moving: the press point minus the
    // shape's top-left corner; a rubber band: its anchor.
    QPoint m_grabOffset;
    Handle m_handle = NoHandle;
    bool m_antialiasing = true;
    QPoint m_pointer;
    double m_zoom = 1.0;
    int m_tool = NoTool;
    bool m_multiSelection = false;
    bool m_dragged = false;
    bool m_importing = false;
    UndoStack m_undoStack;
    // The shapes a drag may change, copied at its press; the release pushes those it changed.
    QVector<UndoRecord> m_dragRecords;
    QVector<UndoRecord> m_selection;
    FieldPropertiesEditor* m_propertiesEditor = nullptr; // borrowed from the document
    std::array<QAction*, CommandCount> m_actions {}; // children of the page
};

// True when the page's undo stack holds no record; the page is only read.
bool undoStackEmpty(DocPage* page);
