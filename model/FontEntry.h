#pragma once
// One font of a document's font table. A plain record of handles: the table that made the
// entry owns its library, face and data and releases them when it is cleared; copies of
// an entry only borrow them and must not outlive that clearing.

#include "FreeTypeFace.h"

#include <QByteArray>
#include <QString>

struct FT_LibraryRec_;
typedef struct FT_LibraryRec_* FT_Library;

struct FontEntry
{
    enum Kind { OtherKind = 0, Type1Kind = 1, TrueTypeKind = 2 };

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // A PDF font: the resource name the page selected it by; a font file: the family.
    QString style;
    // A PDF font: its base font name; a font file: the family.
    QString name;
    // A font file's path; for a PDF font its name again.
    QString filePath;
    // A PDF font's program; FreeType reads it in place, so it lives as long as the face.
    QByteArray data;
    int dataSize = 0;
    int kind = OtherKind;
    bool deleteFileOnClear = false;
};

// 2 for "TrueType"; 1 for "Type 1", "CFF" and "CID Type 1"; 0 for any other format.
int fontKindOfFace(FT_Face face);
