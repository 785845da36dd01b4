#pragma once
// Row access to a FreeType bitmap, for the .cpp files that already include FreeType.
// FreeType stores rows top-down for a positive pitch and bottom-up for a negative one.

#include <QtGlobal>

#include <ft2build.h>
#include FT_FREETYPE_H

inline const unsigned char* freeTypeRowStart(const FT_Bitmap& bitmap, unsigned y)
{
    if (bitmap.pitch >= 0)
        return bitmap.buffer + qptrdiff(y) * bitmap.pitch;
    return bitmap.buffer + qptrdiff(bitmap.rows - 1 - y) * -qptrdiff(bitmap.pitch);
}

inline qptrdiff freeTypeRowBytes(const FT_Bitmap& bitmap)
{
    return bitmap.pitch >= 0 ? qptrdiff(bitmap.pitch) : -qptrdiff(bitmap.pitch);
}
