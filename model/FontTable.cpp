/*
 * Opens fonts from memory or from files, keeps them in an append-only list and turns the glyph
 * codes of text runs into glyph ids. Each entry gets a FreeType library of its own, so releasing
 * one entry does not touch the others. Loading also settles which character map is selected, and
 * glyphIdForRunGlyph later depends on that choice together with the entry's kind. A load that
 * fails releases what it opened and appends nothing, so existing indexes keep their meaning.
 */
#include "FontTable.h"

#include "Utilities.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// FreeType's platform ids.
constexpr int kPlatformUnicode = 0;
constexpr int kPlatformMacintosh = 1;
constexpr int kPlatformWindows = 3;
// FreeType files Type 1 built-in and custom encodings under this platform id.
constexpr int kPlatformAdobe = 7;

// Symbol fonts with a (3, 0) map place their codes here.
constexpr FT_ULong kSymbolArea = 0xF000;

// The map to select when FreeType selected none: the first, unless a better one for the
// kind is present (the last such one).
FT_CharMap preferredCharmap(FT_Face face, int kind)
{
    // Needs at least one map, which ensureCharmap checks beforehand. For a TrueType face with maps
    // (3, 1) and (1, 0) in that order, both match and the later (1, 0) wins.
    FT_CharMap chosen = face->charmaps[0];
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (kind == FontEntry::Type1Kind && map->platform_id == kPlatformAdobe)
            chosen = map;
        else if (kind == FontEntry::TrueTypeKind
                 && ((map->platform_id == kPlatformMacintosh && map->encoding_id == 0)
                     || (map->platform_id == kPlatformWindows && map->encoding_id == 1)))
            chosen = map;
    }
    return chosen;
}

// True when the face has a selected map, or one could be selected.
bool ensureCharmap(FT_Face face, int kind)
{
    // A face without any map passes too: its glyphs can still be drawn by glyph index, while
    // glyphIdForRunGlyph answers 0 for character codes.
    if (face->charmap || face->num_charmaps <= 0)
        return true;
    return FT_Set_Charmap(face, preferredCharmap(face, kind)) == 0;
}

int indexOf(FT_Face face, FT_ULong code)
{
    return int(FT_Get_Char_Index(face, code));
}

// The first look-up that finds a glyph, 0 when none does.
int firstFound(FT_Face face, std::initializer_list<FT_ULong> codes)
{
    for (FT_ULong code : codes)
        if (const int id = indexOf(face, code))
            return id;
    return 0;
}

} // namespace

FontTable::~FontTable()
{
    clear();
}

int FontTable::loadFontData(const char* bytes, int size, const QString& fontName,
                            const QString& resourceName)
{
    // The size is checked first because QByteArray takes a negative length to mean a
    // zero-terminated string and would measure the bytes itself.
    if (!bytes || size <= 0)
        return -1;
    return loadFontData(QByteArray(bytes, size), fontName, resourceName);
}

int FontTable::loadFontData(const QByteArray& data, const QString& fontName, const QString& resourceName)
{
    if (data.isEmpty())
        return -1;
    const int size = data.size();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return -1;
    // FreeType reads the program in place: the entry keeps this buffer as long as the face
    // (a shared QByteArray's bytes do not move while any copy holds them unchanged).
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.constData()),
                           FT_Long(data.size()), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return -1;
    }
    const int kind = fontKindOfFace(face);
    if (!ensureCharmap(face, kind)) {
        FT_Done_FreeType(library); // releases the face too
        return -1;
    }
    FontEntry entry;
    entry.library = library;
    entry.face = face;
    entry.style = resourceName;
    entry.name = fontName;
    entry.filePath = fontName;
    entry.data = data;
    entry.dataSize = size;
    entry.kind = kind;
    m_entries.append(entry);
    // Sizes are in 1/64 point, so at 72 dpi this makes the em 1000 / 64 = 15.625 pixels.
    FT_Set_Char_Size(face, 1000, 1000, 72, 72);
    return m_entries.size() - 1;
}

int FontTable::loadFontFile(const QString& name, const QString& style, const QString& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return -1;
    FT_Face face = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const bool opened = FT_New_Face(library, file.constData(), 0, &face) == 0;
    // Unlike a font from memory, a file without any character map is refused. The face is read
    // only after it has opened.
    const bool usable = opened
        && (face->charmap
            || (face->num_charmaps > 0 && FT_Set_Charmap(face, face->charmaps[0]) == 0));
    if (!usable) {
        FT_Done_FreeType(library);
        return -1;
    }
    FontEntry entry;
    entry.library = library;
    entry.face = face;
    entry.style = style;
    entry.name = name;
    entry.filePath = path;
    entry.kind = fontKindOfFace(face);
    m_entries.append(entry);
    return m_entries.size() - 1;
}

int FontTable::findFont(const QString& name, const QString& path) const
{
    // With duplicates the lowest index wins. Fonts loaded from memory carry their name as
    // filePath, so they match only when name and path are equal.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).name == name && m_entries.at(i).filePath == path)
            return i;
    return -1;
}

int FontTable::findFontByName(const QString& name) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).name == name)
            return i;
    return -1;
}

QString FontTable::fontName(int index) const
{
    return isValidIndex(index) ? m_entries.at(index).name : QString();
}

FT_Face FontTable::face(int index) const
{
    return isValidIndex(index) ? m_entries.at(index).face : nullptr;
}

int FontTable::glyphIdForRunGlyph(int index, int glyphIndex, quint16 unicode) const
{
    if (glyphIndex >= 0)
        return glyphIndex;
    const FT_Face f = face(index);
    if (!f || !f->charmap)
        return 0;
    // Widened to 64 bits before the sign is turned, since the smallest int has no positive
    // counterpart. A glyph index of -65 becomes code 65.
    const FT_ULong code = FT_ULong(-qint64(glyphIndex));
    const FT_ULong low = code & 0xFFFF;
    const int platform = f->charmap->platform_id;
    if (m_entries.at(index).kind == FontEntry::Type1Kind) {
        if (platform == kPlatformWindows)
            return indexOf(f, unicode);
        // The order sets the preference: code 0x41 is tried as 0x41, then as 0xF041, and only then
        // by the glyph's Unicode value.
        return firstFound(f, { low, low + kSymbolArea, FT_ULong(unicode) });
    }
    switch (platform) {
    case kPlatformWindows: return indexOf(f, unicode);
    case kPlatformUnicode: return firstFound(f, { code, FT_ULong(unicode) });
    case kPlatformMacintosh: return firstFound(f, { low, low + kSymbolArea });
    default: return 0;
    }
}

void FontTable::clear()
{
    // The face goes before its library, because FT_Done_FreeType destroys the faces still open in
    // it and the handle would then dangle. The font data lives until the list is emptied, after
    // every face is gone.
    for (const FontEntry& entry : qAsConst(m_entries)) {
        if (entry.face)
            FT_Done_Face(entry.face);
        if (entry.library)
            FT_Done_FreeType(entry.library);
        if (entry.deleteFileOnClear)
            removeFile(entry.filePath);
    }
    m_entries.clear();
}
