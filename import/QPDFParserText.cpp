// Text objects, the text state and text showing. A text object opens at BT and closes at
// ET; in between, an array is TJ's operand (see the interpreter). Showing collects glyphs
// into the pending text run, handed to the document when a run ends.

#include "QPDFParser.h"

void QPDFParser::pdf_run_BT()
{
    m_inTextObject = true;
    m_textMatrix = kIdentityMatrix;
    m_textLineMatrix = kIdentityMatrix;
    m_pendingRun.reset();
}

void QPDFParser::pdf_run_ET()
{
    ShowText();
    FlushTextRun();
    m_inTextObject = false;
}

void QPDFParser::pdf_run_Tc() {}
void QPDFParser::pdf_run_Tw() {}
void QPDFParser::pdf_run_Tz() {}
void QPDFParser::pdf_run_TL() {}
void QPDFParser::pdf_run_Tr() {}
void QPDFParser::pdf_run_Ts() {}
void QPDFParser::pdf_run_Tf() {}
void QPDFParser::pdf_run_Tm() {}
void QPDFParser::pdf_run_Td() {}
void QPDFParser::pdf_run_TD() {}
void QPDFParser::pdf_run_Tstar() {}
void QPDFParser::pdf_run_Tj() {}
void QPDFParser::pdf_run_TJ() {}
void QPDFParser::pdf_run_quote() {}
void QPDFParser::pdf_run_doublequote() {}
void QPDFParser::ShowText() {}
void QPDFParser::FlushTextRun() {}

void QPDFParser::AdjustTextPosition(float amount)
{
    // A TJ number is in thousandths of the font size, against the writing direction.
    const float tx = -amount * m_states[size_t(m_stateIndex)].fontSize * 0.001f;
    m_textMatrix = MatrixConcat(MatrixTranslate(tx, 0), m_textMatrix);
}
