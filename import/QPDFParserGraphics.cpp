// Colours and graphics-state parameters, path construction and painting, and image
// XObjects.

#include "QPDFParser.h"

#include "Rounding.h"

void QPDFParser::pdf_run_G() {}
void QPDFParser::pdf_run_g() {}
void QPDFParser::pdf_run_RG() {}
void QPDFParser::pdf_run_rg() {}
void QPDFParser::pdf_run_K() {}
void QPDFParser::pdf_run_k() {}
void QPDFParser::pdf_run_SC() {}
void QPDFParser::pdf_run_sc() {}
void QPDFParser::SetColorSpace(int) {}
void QPDFParser::pdf_run_gs() {}
void QPDFParser::pdf_run_w() {}
void QPDFParser::pdf_run_J() {}
void QPDFParser::pdf_run_j() {}
void QPDFParser::pdf_run_M() {}
void QPDFParser::pdf_run_d() {}
void QPDFParser::pdf_run_n() {}
void QPDFParser::pdf_run_sh() {}

void QPDFParser::pdf_run_m() {}
void QPDFParser::pdf_run_l() {}
void QPDFParser::pdf_run_c() {}
void QPDFParser::pdf_run_v() {}
void QPDFParser::pdf_run_y() {}
void QPDFParser::pdf_run_re() {}
void QPDFParser::pdf_run_h() {}
void QPDFParser::ClearPath() {}
void QPDFParser::PaintPaths(bool, bool, bool, bool) {}

void QPDFParser::RotatePath(QPainterPath& path) const
{
    path = PageTurn().MapPath(path);
}

QRect QPDFParser::RotateRect(const QRect& rect) const
{
    const QRectF turned = PageTurn().MapRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()));
    return QRect(roundHalfUp(turned.x()), roundHalfUp(turned.y()), roundHalfUp(turned.width()),
                 roundHalfUp(turned.height()));
}

void QPDFParser::pdf_run_Do() {}
