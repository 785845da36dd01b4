/*
 * Opens a FreeType library and one face for a test and renders single glyphs into the face's slot.
 * If opening fails the face stays null, so lookups give 0 and rendering gives false.
 */
#include "TestFace.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

TestFace::TestFace(const QString& file)
{
    if (FT_Init_FreeType(&m_library) != 0)
        return;
    if (FT_New_Face(m_library, QFile::encodeName(file).constData(), 0, &m_face) != 0)
        m_face = nullptr;
}

TestFace::~TestFace()
{
    // The face goes first, since FT_Done_FreeType() also destroys the faces still open in its
    // library.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

int TestFace::glyphFor(char16_t c) const
{
    return m_face ? int(FT_Get_Char_Index(m_face, c)) : 0;
}

bool TestFace::render(int glyphId, int pixels, bool mono) const
{
    if (!m_face || FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)) != 0)
        return false;
    // A transform set earlier through face() would otherwise still apply to this glyph.
    FT_Set_Transform(m_face, nullptr, nullptr);
    if (FT_Load_Glyph(m_face, FT_UInt(glyphId), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    return FT_Render_Glyph(m_face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0;
}

QString TestFace::dejaVuFolder()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu");
}

QString TestFace::dejaVuSans()
{
    return dejaVuFolder() + QStringLiteral("/DejaVuSans.ttf");
}

QString TestFace::dejaVuSansBold()
{
    return dejaVuFolder() + QStringLiteral("/DejaVuSans-Bold.ttf");
}
