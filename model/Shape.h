#pragma once
// One object on a page: a text run, an image, a path, a form field or a link. A plain
// value: pages, undo records, selections and signals hold copies.
//
// The geometry is kept twice: at zoom 1 (the "base" rectangle and path, in page units,
// which the writer and undo use) and at the page's current zoom (the displayed rectangle
// and path, which painting and hit testing use). Every zoom change derives the displayed
// geometry from the base one again; only placing mode derives part of the base rectangle
// from the displayed one.
//
// A text shape renders through a FreeType face that belongs to the document's font table
// and is shared by every shape of that font; the shape never frees it and sets the face's
// size and transform again before each rendering.

#include "FieldProperties.h"
#include "FreeTypeFace.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>

class GlyphCache;

class Shape
{
public:
    enum Type {
        Path = 1,
        Text = 2,
        Image = 3,
        CheckBox = 4,
        RadioBox = 5,
        ComboBox = 6,
        ListBox = 7,
        TextField = 8,
        PushButton = 9,
        Link = 10,
        Signature = 11
    };

    // The smallest displayed size a resize may leave.
    static constexpr int MinimumWidth = 15;
    static constexpr int MinimumHeight = 15;
    // Side of a resize handle in pixels.
    static constexpr int HandleSize = 7;

    using Matrix = std::array<float, 6>;

    // The default shape: kind 0 (none of the kinds), invalid colour, empty text and the
    // null rectangle; the answer where a missing shape must be given as a value.
    Shape();
    Shape(int type, const QColor& color, const QString& text, const QRect& rect);

    static QString typeName(int type);
    // Registers Shape and Shape::Type with the meta-type system, so signals carrying them
    // can be queued; the document and its pages call it, once is enough.
    static void registerMetaTypes();

    // --- kind, identity, flags
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    bool isField() const { return m_isField; }
    void setIsField(bool isField) { m_isField = isField; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    const FieldProperties& fieldProperties() const { return m_fieldProperties; }
    FieldProperties& fieldProperties() { return m_fieldProperties; }
    void setFieldProperties(const FieldProperties& p) { m_fieldProperties = p; }

    // --- geometry
    double zoom() const { return m_zoom; }
    // The displayed rectangle.
    const QRect& rect() const { return m_displayRect; }
    // The rectangle at zoom 1.
    const QRect& baseRect() const { return m_baseRect; }
    // Both rectangles to the same value.
    void setRect(const QRect& rect);
    void setDisplayRect(const QRect& rect) { m_displayRect = rect; }
    void setBaseRect(const QRect& rect) { m_baseRect = rect; }
    const QPainterPath& path() const { return m_displayPath; }
    const QPainterPath& basePath() const { return m_basePath; }
    // Both paths to the same path.
    void setPath(const QPainterPath& path);
    void setDisplayPath(const QPainterPath& path) { m_displayPath = path; }
    void setBasePath(const QPainterPath& path) { m_basePath = path; }
    const QBrush& brush() const { return m_brush; }
    void setBrush(const QBrush& brush) { m_brush = brush; }
    const QPen& pen() const { return m_pen; }
    void setPen(const QPen& pen) { m_pen = pen; }

    // --- content
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    // Text: each glyph's origin on the baseline relative to the rectangle's top-left corner,
    // in page units at zoom 1; as long as glyphIds().
    const QVector<QPointF>& glyphPositions() const { return m_glyphPositions; }
    void setGlyphPositions(const QVector<QPointF>& positions) { m_glyphPositions = positions; }
    const QVector<int>& glyphIds() const { return m_glyphIds; }
    void setGlyphIds(const QVector<int>& ids) { m_glyphIds = ids; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    int fontIndex() const { return m_fontIndex; }
    void setFontIndex(int index) { m_fontIndex = index; }
    FT_Face face() const { return m_face; } // borrowed from the font table
    void setFace(FT_Face face) { m_face = face; }
    // a, b, c, d scale, rotate and shear the glyphs; e, f travel along unused.
    const Matrix& matrix() const { return m_matrix; }
    void setMatrix(float a, float b, float c, float d, float e, float f);

    // --- operations
    // Absolute (relative false): a new zoom; with fromZoom1 the displayed rectangle is
    // derived from the base one, else placing mode: the rectangle was set in both slots
    // with its top-left in displayed units and its size in zoom-1 units. Relative: the
    // zoom grows by the value. A zoom argument of 0 changes nothing at all.
    void setZoom(double zoom, bool relative, bool fromZoom1);
    // The zoom without any test, displayed geometry from the base one.
    void setZoomFromBase(double zoom);
    // The displayed path = the base path scaled by the zoom, subpaths and fill rule kept.
    // An empty base path is first taken from the displayed path.
    void rebuildPath();
    // Renders the glyphs into the image at the displayed size and clears dirty. Glyphs come
    // from the cache when one is given (a painting pass shares one), else from a cache of
    // this call alone.
    void renderText(GlyphCache* cache = nullptr);
    // Text shapes only: scales box, matrix a-d and glyph positions by 0.9 (direction < 0)
    // or 1.1; the font size stays.
    void stepFontSize(int direction);
    void resizeFontSize(int size, bool adjustMatrix);

    // The eight 7 by 7 resize handles of the displayed rectangle.
    QRect handleBottomRight() const;
    QRect handleBottomLeft() const;
    QRect handleTopLeft() const;
    QRect handleTopRight() const;
    QRect handleRightMiddle() const;
    QRect handleLeftMiddle() const;
    QRect handleBottomMiddle() const;
    QRect handleTopMiddle() const;

private:
    QVector<QPointF> m_glyphPositions;
    QVector<int> m_glyphIds;
    QColor m_color;
    QString m_text;
    bool m_isField = false;
    FieldProperties m_fieldProperties;
    bool m_selected = false;
    double m_zoom = 1.0;
    int m_type = 0;
    QBrush m_brush;
    QPen m_pen;
    QString m_name;
    QImage m_image;
    double m_fontSize = 0.0;
    QPainterPath m_displayPath;
    QPainterPath m_basePath;
    int m_fontIndex = 0;
    FT_Face m_face = nullptr; // borrowed from the font table
    Matrix m_matrix { { 0, 0, 0, 0, 0, 0 } };
    bool m_dirty = true;
    QRect m_displayRect;
    QRect m_baseRect;

    friend bool operator==(const Shape& a, const Shape& b);
};

bool operator==(const Shape& a, const Shape& b);
bool operator!=(const Shape& a, const Shape& b);

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Shape::Type)
