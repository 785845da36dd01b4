#pragma once
// Six-float matrices [a b c d e f] in PDF's convention: a point (x, y) maps to
// (a·x + c·y + e, b·x + d·y + f), and MatrixConcat(A, B) applies A first, then B.

#include <array>

using PdfMatrix = std::array<float, 6>;
// x1, y1, x2, y2.
using PdfRect = std::array<float, 4>;

constexpr PdfMatrix kIdentityMatrix { { 1, 0, 0, 1, 0, 0 } };

PdfMatrix MatrixTranslate(float tx, float ty);
PdfMatrix MatrixConcat(const PdfMatrix& a, const PdfMatrix& b);
// True when the linear parts (a, b, c, d) differ or b's origin lies off a's line, the x
// axis of a through its origin: a move along the line is no difference. For upright text
// that is a change of f; for turned text a move along the line changes e and f together.
// Float noise of a move is allowed for; nothing a reader could see as another line is.
bool MatrixDiffers(const PdfMatrix& a, const PdfMatrix& b);
// The bounding box of the rectangle's four corners mapped by the matrix.
PdfRect MatrixMapRect(const PdfMatrix& m, const PdfRect& rect);
