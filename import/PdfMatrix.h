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
// True when a, b, c, d or f differ: e, a move along the line, is not compared.
bool MatrixDiffers(const PdfMatrix& a, const PdfMatrix& b);
// The bounding box of the rectangle's four corners mapped by the matrix.
PdfRect MatrixMapRect(const PdfMatrix& m, const PdfRect& rect);
