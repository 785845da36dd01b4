#pragma once
// A FreeType face opened from a font file for the length of one test.

#include "FreeTypeFace.h"

#include <QString>

class TestFace
{
public:
    explicit TestFace(const QString& file);
    ~TestFace();
    TestFace(const TestFace&) = delete;
    TestFace& operator=(const TestFace&) = delete;

    FT_Face face() const { return m_face; }
    int glyphFor(char16_t c) const;
    // Sets the size in pixels per em without transform, loads and renders the glyph
    // unhinted in the mode (true: 1-bit, false: 8-bit gray).
    bool render(int glyphId, int pixels, bool mono) const;

    static QString dejaVuSans();
    static QString dejaVuSansBold();
    static QString dejaVuFolder();

private:
    struct FT_LibraryRec_* m_library = nullptr;
    FT_Face m_face = nullptr;
};
