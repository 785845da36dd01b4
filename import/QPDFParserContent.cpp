// The content-stream interpreter: one pass of PdfContentLexer over a page's joined content
// bytes, operands collected in the importer's registers, each operator keyword dispatched
// to its handler. Arrays and dictionaries are not built: outside a text object they are
// skipped, inside one an array is TJ's operand and is shown while it is read. So operators
// see only their number, name and string operands, exactly those written since the
// previous operator (a missing number reads as 0).
//
// Also here: the graphics-state stack (q, Q, cm) and the operators i and ri.

#include "QPDFParser.h"

#include "ImportLimits.h"
#include "PdfContentLexer.h"
#include "PdfInlineImageHeader.h"
#include "PdfReportError.h"

#include <vector>

namespace {

// An operator's dispatch code: its first byte low, the second and third above it.
constexpr int op(const char* keyword)
{
    int code = 0;
    for (int i = 0; i < 3 && keyword[i]; ++i)
        code |= int(static_cast<unsigned char>(keyword[i])) << (8 * i);
    return code;
}

// Colours, colour spaces and images end the pending text run before they act.
bool endsTextRun(int code)
{
    switch (code) {
    case op("G"): case op("g"): case op("RG"): case op("rg"): case op("K"): case op("k"):
    case op("CS"): case op("cs"): case op("SC"): case op("SCN"): case op("sc"): case op("scn"):
    case op("Do"):
        return true;
    default:
        return false;
    }
}

bool isKeyword(const char* text, int length, const char* keyword)
{
    return length == int(std::char_traits<char>::length(keyword))
        && std::char_traits<char>::compare(text, keyword, size_t(length)) == 0;
}

} // namespace

float QPDFParser::NumberOperand(int index) const
{
    return index >= 0 && index < ImportLimits::kNumberOperands ? m_numbers[size_t(index)] : 0.0f;
}

void QPDFParser::RunContentStream()
{
    std::vector<char> buffer(static_cast<size_t>(ImportLimits::kTokenBufferSize));
    InterpretContent(buffer.data(), int(buffer.size()));
    // Text shown before the content ended (an ET missing, an error) is kept.
    if (!IsStopRequested())
        FlushTextRun();
}

void QPDFParser::ResetGraphicsState()
{
    m_stateIndex = 0;
    m_inTextObject = false;
    m_hasArrayOperand = false;
    m_nameOperand.clear();
    m_stringOperand.clear();
    for (int i = 0; i < ImportLimits::kClearedNumberOperands; ++i)
        m_numbers[size_t(i)] = 0.0f;
    m_numberCount = 0;
    m_states[0].reset();
    m_textMatrix = kIdentityMatrix;
    m_textLineMatrix = kIdentityMatrix;
}

void QPDFParser::clearOperands()
{
    m_hasArrayOperand = false;
    m_nameOperand.clear();
    m_stringOperand.clear();
    for (int i = 0; i < ImportLimits::kClearedNumberOperands; ++i)
        m_numbers[size_t(i)] = 0.0f;
    m_numberCount = 0;
}

void QPDFParser::pushNumber(float value)
{
    // The register holds 64: the numbers after them are dropped, the first 64 kept.
    if (m_numberCount < ImportLimits::kNumberOperands)
        m_numbers[size_t(m_numberCount++)] = value;
}

int QPDFParser::InterpretContent(char* buffer, int bufferSize)
{
    m_pendingRun.reset();
    ResetGraphicsState();
    m_contentStopped = false;
    PdfContentLexer lexer(m_content.constData(), m_content.size());
    bool inTJ = false;
    for (int tokens = 1;; ++tokens) {
        if (tokens % ImportLimits::kStopPollTokens == 0 && IsStopRequested())
            return -1;
        if (lexer.NextToken(buffer, bufferSize) < 0)
            return -1;
        const int kind = lexer.Kind();
        if (inTJ) {
            switch (kind) {
            case PdfContentLexer::TokenArrayClose:
                inTJ = false;
                continue;
            case PdfContentLexer::TokenInteger:
            case PdfContentLexer::TokenReal:
                AdjustTextPosition(lexer.Number());
                continue;
            case PdfContentLexer::TokenString:
                // A string too long for the buffer is skipped; the items after it still show.
                if (!lexer.Truncated()) {
                    m_stringOperand = QByteArray(buffer, lexer.Length());
                    ShowText();
                }
                continue;
            case PdfContentLexer::TokenKeyword:
                if (isKeyword(buffer, lexer.Length(), "Tw") || isKeyword(buffer, lexer.Length(), "Tc"))
                    continue;
                return -1;
            case PdfContentLexer::TokenEnd:
                return 0;
            default:
                return -1;
            }
        }
        switch (kind) {
        case PdfContentLexer::TokenEnd:
            return 0;
        case PdfContentLexer::TokenArrayOpen:
            if (m_inTextObject) {
                inTJ = true;
            } else {
                // Only d takes an array whose numbers it needs; the others skip theirs.
                if (lexer.ReadNumberArray(buffer, bufferSize, m_arrayNumbers, ImportLimits::kMaxArrayOperandNumbers) < 0)
                    return -1;
                m_hasArrayOperand = true;
            }
            break;
        case PdfContentLexer::TokenDictionaryOpen:
            if (lexer.SkipDictionary(buffer, bufferSize) < 0)
                return -1;
            break;
        case PdfContentLexer::TokenName:
            m_nameOperand = QByteArray(buffer, std::min(lexer.Length(), ImportLimits::kMaxNameOperand));
            break;
        case PdfContentLexer::TokenInteger:
        case PdfContentLexer::TokenReal:
            pushNumber(lexer.Number());
            break;
        case PdfContentLexer::TokenString:
            // Kept whole, NUL bytes included; one too long for the buffer is not taken and
            // the string operand stays as it was.
            if (!lexer.Truncated())
                m_stringOperand = QByteArray(buffer, lexer.Length());
            break;
        case PdfContentLexer::TokenKeyword:
            if (isKeyword(buffer, lexer.Length(), "BI")) {
                if (ReadInlineImage(lexer, buffer, bufferSize) < 0)
                    return -1;
            } else {
                DispatchOperator(buffer, lexer.Length());
            }
            clearOperands();
            if (m_contentStopped)
                return -1;
            break;
        default:
            // "]", ">>", "{" or "}" where no array or dictionary is open.
            return -1;
        }
    }
}

int QPDFParser::ReadInlineImage(PdfContentLexer& lexer, char* buffer, int bufferSize)
{
    // The dictionary up to ID: its entries say how long the data is, which is then stepped
    // over, never lexed (it is binary: a ")" in it would end the page).
    PdfInlineImageHeader header;
    QByteArray key;
    for (int entries = 0; entries < ImportLimits::kMaxInlineImageEntries; ++entries) {
        if (lexer.NextToken(buffer, bufferSize) < 0)
            return -1;
        const QByteArray text(buffer, lexer.Length());
        switch (lexer.Kind()) {
        case PdfContentLexer::TokenEnd:
            return 0;
        case PdfContentLexer::TokenKeyword:
            if (text == "ID") {
                lexer.SkipInlineImageData(header.dataLength());
                return 0;
            }
            header.setBoolean(key, text == "true");
            key.clear();
            break;
        case PdfContentLexer::TokenName:
            if (key.isEmpty()) {
                key = text;
            } else {
                header.setName(key, text);
                key.clear();
            }
            break;
        case PdfContentLexer::TokenInteger:
        case PdfContentLexer::TokenReal:
            header.setNumber(key, lexer.Number());
            key.clear();
            break;
        case PdfContentLexer::TokenArrayOpen: {
            QList<QByteArray> names;
            for (;;) {
                if (lexer.NextToken(buffer, bufferSize) < 0)
                    return -1;
                const int kind = lexer.Kind();
                if (kind == PdfContentLexer::TokenArrayClose || kind == PdfContentLexer::TokenEnd)
                    break;
                if (kind == PdfContentLexer::TokenName)
                    names.append(QByteArray(buffer, lexer.Length()));
                else if (kind == PdfContentLexer::TokenArrayOpen && lexer.SkipArray(buffer, bufferSize) < 0)
                    return -1;
                else if (kind == PdfContentLexer::TokenDictionaryOpen
                         && lexer.SkipDictionary(buffer, bufferSize) < 0)
                    return -1;
            }
            header.setArray(key, names);
            key.clear();
            break;
        }
        case PdfContentLexer::TokenDictionaryOpen:
            if (lexer.SkipDictionary(buffer, bufferSize) < 0)
                return -1;
            key.clear();
            break;
        case PdfContentLexer::TokenString:
            key.clear();
            break;
        default:
            return -1;
        }
    }
    PdfReportError(0, "QPDFParser::ReadInlineImage: too many entries before ID.");
    return -1;
}

int QPDFParser::DispatchOperator(const char* keyword, int length)
{
    if (length < 1 || length > 3)
        return 0;
    int code = 0;
    for (int i = 0; i < length; ++i)
        code |= int(static_cast<unsigned char>(keyword[i])) << (8 * i);
    if (endsTextRun(code)) {
        ShowText();
        FlushTextRun();
    }
    switch (code) {
    // paths
    case op("b"): PaintPaths(true, true, true, false); break;
    case op("b*"): PaintPaths(true, true, true, true); break;
    case op("B"): PaintPaths(false, true, true, false); break;
    case op("B*"): PaintPaths(false, true, true, true); break;
    case op("f"):
    case op("F"): PaintPaths(false, true, false, false); break;
    case op("f*"): PaintPaths(false, true, false, true); break;
    case op("s"): PaintPaths(true, false, true, false); break;
    case op("S"): PaintPaths(false, false, true, false); break;
    case op("c"): pdf_run_c(); break;
    case op("h"): pdf_run_h(); break;
    case op("l"): pdf_run_l(); break;
    case op("m"): pdf_run_m(); break;
    case op("re"): pdf_run_re(); break;
    case op("v"): pdf_run_v(); break;
    case op("y"): pdf_run_y(); break;
    case op("W"):
    case op("W*"): pdf_run_W(); break;
    case op("n"): pdf_run_n(); break;
    // text
    case op("BT"): pdf_run_BT(); break;
    case op("ET"): pdf_run_ET(); break;
    case op("Tc"): pdf_run_Tc(); break;
    case op("Td"): pdf_run_Td(); break;
    case op("TD"): pdf_run_TD(); break;
    case op("Tf"): pdf_run_Tf(); break;
    case op("Tj"): pdf_run_Tj(); break;
    case op("TJ"): pdf_run_TJ(); break;
    case op("TL"): pdf_run_TL(); break;
    case op("Tm"): pdf_run_Tm(); break;
    case op("Tr"): pdf_run_Tr(); break;
    case op("Ts"): pdf_run_Ts(); break;
    case op("Tw"): pdf_run_Tw(); break;
    case op("Tz"): pdf_run_Tz(); break;
    case op("T*"): pdf_run_Tstar(); break;
    case op("'"): pdf_run_quote(); break;
    case op("\""): pdf_run_doublequote(); break;
    // images
    case op("Do"): pdf_run_Do(); break;
    // colours and graphics-state parameters
    case op("G"): pdf_run_G(); break;
    case op("g"): pdf_run_g(); break;
    case op("RG"): pdf_run_RG(); break;
    case op("rg"): pdf_run_rg(); break;
    case op("K"): pdf_run_K(); break;
    case op("k"): pdf_run_k(); break;
    case op("CS"): SetColorSpace(1); break;
    case op("cs"): SetColorSpace(0); break;
    case op("SC"):
    case op("SCN"): pdf_run_SC(); break;
    case op("sc"):
    case op("scn"): pdf_run_sc(); break;
    case op("gs"):
        SelectGraphicsStateFont();
        pdf_run_gs();
        break;
    case op("w"): pdf_run_w(); break;
    case op("J"): pdf_run_J(); break;
    case op("j"): pdf_run_j(); break;
    case op("M"): pdf_run_M(); break;
    case op("d"): pdf_run_d(); break;
    case op("sh"): pdf_run_sh(); break;
    // the graphics-state stack
    case op("q"): pdf_run_q(); break;
    case op("Q"): pdf_run_Q(); break;
    case op("cm"): pdf_run_cm(); break;
    case op("i"): pdf_run_i(); break;
    case op("ri"): pdf_run_ri(); break;
    // marked content, Type 3 glyph metrics and inline images (read by the interpreter
    // itself) do nothing here; so does every keyword the table lacks
    default: break;
    }
    return 0;
}

void QPDFParser::pdf_run_q()
{
    if (m_stateIndex >= ImportLimits::kGraphicsStates - 1)
        return;
    m_states[size_t(m_stateIndex + 1)] = m_states[size_t(m_stateIndex)];
    ++m_stateIndex;
}

void QPDFParser::pdf_run_Q()
{
    // The state popped stays as it was; the next q overwrites it.
    if (m_stateIndex > 0)
        --m_stateIndex;
    FlushTextRunOnStateChange();
}

void QPDFParser::pdf_run_cm()
{
    const PdfMatrix m { { m_numbers[0], m_numbers[1], m_numbers[2], m_numbers[3], m_numbers[4],
                          m_numbers[5] } };
    PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    state.ctm = MatrixConcat(m, state.ctm);
    FlushTextRunOnStateChange();
}

void QPDFParser::pdf_run_i()
{
    m_states[size_t(m_stateIndex)].flatness = m_numbers[0];
}

void QPDFParser::pdf_run_ri()
{
    // The intent is a name: no number operand, so it reads as 0.
    m_states[size_t(m_stateIndex)].intent = m_numbers[0];
}
