#pragma once
// The document's fonts, each opened once with FreeType and shared through its face by
// every text shape drawn in it. Entries are only appended and the table is only emptied
// as a whole, so an index (a shape's font index, a text run's) stays valid until clear().
// The table owns every entry's library, face and data.

#include "FontEntry.h"

#include <QList>
#include <QString>

class FontTable
{
public:
    FontTable() = default;
    ~FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    // A font program in memory, copied into the entry. The new index, or -1 when FreeType
    // cannot open it or select a character map.
    int loadFontData(const char* bytes, int size, const QString& fontName,
                     const QString& resourceName);
    // The same, sharing the caller's bytes (copy-on-write) instead of copying them.
    int loadFontData(const QByteArray& bytes, const QString& fontName, const QString& resourceName);
    // A font file, opened in place. The new index or -1.
    int loadFontFile(const QString& name, const QString& style, const QString& path);

    int findFont(const QString& name, const QString& path) const;
    int findFontByName(const QString& name) const;
    // "" out of range.
    QString fontName(int index) const;
    bool isValidIndex(int index) const { return index >= 0 && index < m_entries.size(); }
    // Null out of range.
    FT_Face face(int index) const;
    const QList<FontEntry>& entries() const { return m_entries; }
    int size() const { return m_entries.size(); }

    // The glyph id that a text-run glyph draws in font index: a glyph index >= 0 as it is;
    // a negative one is minus a character code, mapped through the face's selected
    // character map, falling back to the symbol area (0xF000 + code) and to the glyph's
    // Unicode value as the font's kind and map call for. 0 (the missing glyph) when
    // nothing maps it.
    int glyphIdForRunGlyph(int index, int glyphIndex, quint16 unicode) const;

    // Releases every entry in order (face, library, data, the file when flagged).
    void clear();

private:
    QList<FontEntry> m_entries;
};
