#pragma once
// One embedded TrueType subset: bound to a FreeType face of the document's font table, it
// collects the glyphs the pages show, in the order they are first shown, with the Unicode
// value each was first shown for. The subset index of a glyph (its position) is its glyph
// id in the generated font and its character code in the content stream; glyph 0 is the
// face's missing glyph and always comes first.
//
// At the end of the file toTruetype() builds a self-contained font of those glyphs: each
// is loaded through FreeType, turned into a painter path and back into quadratic contours
// at 2048 units per em, so any face FreeType opens (TrueType, CFF, Type 1, bitmap faces
// through the tracer) gives a TrueType font. Only 'name' and 'OS/2' are copied from the
// source; the rest is generated.
//
// The face is borrowed and shared with the painting code, which sets its own size before
// it draws; the subset sets the face to its em square whenever it reads glyphs.

#include "FreeTypeFace.h"
#include "PdfFontKey.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class QFontSubset
{
public:
    // The face's metrics in its own em units (font units, or pixels of a bitmap face's
    // strike); the box is y-down: x = xMin, y = -yMax.
    struct Properties
    {
        QByteArray postScriptName;
        QByteArray notice;
        QString familyName;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double em = 0;
        double ascent = 0;
        double descent = 0;   // positive below the baseline
        double leading = 0;
        double italicAngle = 0;
        double capHeight = 0;
        double lineWidth = 0;
        bool bold = false;
        bool italic = false;
    };

    QFontSubset(FT_Face face, int style, int type0Object);

    QFontSubset(const QFontSubset&) = delete;
    QFontSubset& operator=(const QFontSubset&) = delete;

    // The subset index of the face's glyph, added with the Unicode value when new; a
    // glyph already present keeps its first value. A glyph id the face does not have is
    // its missing glyph (0), and so is any glyph once the subset is full.
    int addGlyph(int glyphId, int unicode);

    // Fills the properties from the face at its em size.
    void loadProperties();

    // The font file; fills the widths. Empty, with the reason in error, only when the
    // font could not be bound.
    QByteArray toTruetype(QString* error = nullptr);

    // "/DW w" or "/W [...]" of the widths in 1000 units per em; toTruetype() first.
    QByteArray widthArray() const;
    // The ToUnicode CMap of the glyphs' Unicode values.
    QByteArray createToUnicodeMap() const;

    // The same texts for given values: widths in 1000 units per em, Unicode values by
    // subset index (0: none).
    static QByteArray widthArrayOf(const QVector<int>& pdfWidths);
    static QByteArray toUnicodeMapOf(const QVector<int>& unicodeValues);

    // A 'name' table of the five records notice, family, subfamily, full name and
    // PostScript name (Windows Unicode, US English).
    static QByteArray generateName(const QString& notice, const QString& family,
                                   const QString& subfamily, const QString& postScriptName);

    int type0Object() const { return m_type0Object; }
    const PdfFontKey& key() const { return m_key; }
    FT_Face face() const { return m_face; }
    const Properties& properties() const { return m_properties; }
    int glyphCount() const { return m_glyphIndices.size(); }
    const QVector<int>& glyphIndices() const { return m_glyphIndices; }
    const QVector<int>& unicodeValues() const { return m_unicodeValues; }
    // Advance widths in 2048 units per em, by subset index; filled by toTruetype().
    const QVector<int>& widths() const { return m_widths; }
    // 2048 x 64 once toTruetype() ran, 0 before.
    int emSquareFixed() const { return m_emSquareFixed; }

    // The font's name in the file: the PostScript name, else the family name without
    // blanks, else "Font".
    QByteArray baseName() const;

private:
    static void checkRanges(QByteArray& text, QByteArray& ranges, int& count);

    int m_type0Object;
    QVector<int> m_widths;
    int m_emSquareFixed = 0;
    PdfFontKey m_key;
    FT_Face m_face;   // borrowed from the document's font table
    Properties m_properties;
    QVector<int> m_glyphIndices;
    QVector<int> m_unicodeValues;
    QHash<int, int> m_subsetIndex;   // face glyph id -> subset index
};
