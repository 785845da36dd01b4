#pragma once
// Headers that only carry a FreeType face handle need no FreeType include: the handle is a
// pointer to an incomplete struct, and this typedef repeats FreeType's own exactly.

struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;
