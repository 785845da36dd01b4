/*
 * Sorts an opened face into a font kind by the format name FreeType reports; a null face or a
 * missing format name gives OtherKind.
 */
#include "FontEntry.h"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

int fontKindOfFace(FT_Face face)
{
    const char* format = face ? FT_Get_Font_Format(face) : nullptr;
    if (!format)
        return FontEntry::OtherKind;
    if (std::strcmp(format, "TrueType") == 0)
        return FontEntry::TrueTypeKind;
    if (std::strcmp(format, "Type 1") == 0 || std::strcmp(format, "CFF") == 0
        || std::strcmp(format, "CID Type 1") == 0)
        return FontEntry::Type1Kind;
    return FontEntry::OtherKind;
}
