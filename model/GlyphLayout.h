#pragma once
// Laying glyphs out with FreeType for the text the program makes itself (typed text, print
// jobs) and for a text whose font changes. Every result keeps text, glyph ids and glyph
// positions at equal lengths: the writer and the in-place editor walk them together.

#include "FreeTypeFace.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>

class GlyphLayout
{
public:
    struct Line
    {
        QString text;               // the part of the text that was laid out
        QVector<int> glyphIds;
        QVector<QPointF> positions; // relative to the rectangle's top-left corner
        int right = 0;
        int bottom = 0;
    };

    // One line at pixelSize pixels per em from the rectangle's left, on a baseline one
    // ascent below its top; glyph i at given[i].x when given holds an entry for it. The
    // line ends early at a glyph FreeType cannot load or render. right = the smaller of
    // the rectangle's right and the pen + 5; bottom = the lowest bitmap row (0 at least).
    static Line layoutLine(FT_Face face, const QString& text, int pixelSize,
                           const QVector<QPointF>& given, const QRect& rect);

    // The face's glyph for each UTF-16 unit, through its selected character map.
    static QVector<int> glyphIdsForText(FT_Face face, const QString& text);

    // Positions for the ids from the face's advances at the size and matrix, starting at
    // the first old position's x and keeping each old baseline (the last one for glyphs
    // beyond the old list). A glyph that cannot be loaded advances by nothing.
    static QVector<QPointF> layoutAdvances(FT_Face face, const QVector<int>& ids,
                                           double fontSize, const std::array<float, 6>& matrix,
                                           const QVector<QPointF>& old);
};
