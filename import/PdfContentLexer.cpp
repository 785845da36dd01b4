/*
 * Splits content bytes into tokens, moving one position forward through borrowed data. NextToken
 * skips white space and comments, chooses a reader by the first byte, and leaves the text in the
 * caller's buffer and the kind, length, truncation and number in members that the next call
 * overwrites. The skip methods run NextToken in a loop until the operand closes, so they overwrite
 * the buffer too. Inline image data is not made of tokens: SkipInlineImageData must be called
 * right after the ID keyword, before another token is read.
 */
#include "PdfContentLexer.h"

#include "ImportLimits.h"
#include "PdfNumberText.h"
#include "PdfReportError.h"
#include "PdfTokenizer.h"

#include <algorithm>
#include <vector>

namespace {

bool isWhiteSpace(unsigned char c)
{
    return PdfTokenizer::IsWhitespace(c);
}

// Control bytes between tokens are dropped: some producers leave stray ones there.
bool isStrayControl(unsigned char c)
{
    return (c >= 1 && c <= 8) || c == 11 || (c >= 14 && c <= 31);
}

// Content streams add the braces of PostScript calculator functions to the file syntax's.
bool isDelimiter(unsigned char c)
{
    return PdfTokenizer::IsTokenEnd(c) || c == '{' || c == '}';
}

int hexValue(unsigned char c)
{
    return PdfTokenizer::HexValue(c);
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

PdfContentLexer::PdfContentLexer(const char* data, int size)
    : m_data(data)
    , m_size(data ? size : 0)
{
}

void PdfContentLexer::skipWhiteSpaceAndComments()
{
    while (m_position < m_size) {
        const unsigned char c = static_cast<unsigned char>(m_data[m_position]);
        if (isWhiteSpace(c) || isStrayControl(c)) {
            ++m_position;
        } else if (c == '%') {
            // A comment runs to the first CR or LF. Of a CR LF pair only the CR is taken here; the
            // LF goes as white space in the next round.
            while (m_position < m_size && m_data[m_position] != '\r' && m_data[m_position] != '\n')
                ++m_position;
            if (m_position < m_size)
                ++m_position;
        } else {
            return;
        }
    }
}

// On -1 the offending byte is already consumed, so a caller may go on, but the kind is still that
// of the token before: check the result before using Kind().
int PdfContentLexer::NextToken(char* buffer, int bufferSize)
{
    m_length = 0;
    m_truncated = false;
    m_number = 0.0f;
    if (bufferSize > 0)
        buffer[0] = 0;
    skipWhiteSpaceAndComments();
    if (m_position >= m_size) {
        m_kind = TokenEnd;
        return 0;
    }
    const unsigned char c = static_cast<unsigned char>(m_data[m_position]);
    const bool hasNext = m_position + 1 < m_size;
    switch (c) {
    case '[':
        ++m_position;
        m_kind = TokenArrayOpen;
        return 0;
    case ']':
        ++m_position;
        m_kind = TokenArrayClose;
        return 0;
    case '{':
        ++m_position;
        m_kind = TokenBraceOpen;
        return 0;
    case '}':
        ++m_position;
        m_kind = TokenBraceClose;
        return 0;
    case '>':
        if (!hasNext || m_data[m_position + 1] != '>') {
            ++m_position;
            return -1;
        }
        m_position += 2;
        m_kind = TokenDictionaryClose;
        return 0;
    case ')':
        ++m_position;
        return -1;
    case '<':
        if (hasNext && m_data[m_position + 1] == '<') {
            m_position += 2;
            m_kind = TokenDictionaryOpen;
            return 0;
        }
        ++m_position;
        readHexString(buffer, bufferSize);
        m_kind = TokenString;
        return 0;
    case '(':
        ++m_position;
        readLiteralString(buffer, bufferSize);
        m_kind = TokenString;
        return 0;
    case '/':
        ++m_position;
        // A "/" directly before a delimiter is a valid name of length 0.
        m_length = ReadRegular(buffer, bufferSize);
        m_kind = TokenName;
        return 0;
    default:
        break;
    }
    // A sign or a point is enough to start a number, so no keyword can begin with one.
    if (c == '+' || c == '-' || c == '.' || isDigit(c)) {
        readNumber(buffer, bufferSize);
        return 0;
    }
    m_length = ReadRegular(buffer, bufferSize);
    m_kind = TokenKeyword;
    return 0;
}

void PdfContentLexer::storeStringByte(char* buffer, int bufferSize, char byte)
{
    // m_length is the write position, so it must be 0 when a string starts, which NextToken sees
    // to. Bytes past the end are only flagged; the readers go on to the closing delimiter so that
    // the next token starts in the right place.
    if (m_length < bufferSize)
        buffer[m_length++] = byte;
    else
        m_truncated = true;
}

void PdfContentLexer::readLiteralString(char* buffer, int bufferSize)
{
    // The nesting depth is a counter only: nothing recurses on it.
    qint64 depth = 1;
    while (m_position < m_size) {
        char c = m_data[m_position++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            if (m_position >= m_size)
                return;
            // The escaped byte is handled here, past the parenthesis tests, so "\(" and "\)" are
            // stored without changing the depth. Unknown escapes store the byte itself.
            c = m_data[m_position++];
            switch (c) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            // A backslash before a line end joins the lines: nothing is stored, and CR LF counts
            // as one line end.
            case '\n':
                continue;
            case '\r':
                if (m_position < m_size && m_data[m_position] == '\n')
                    ++m_position;
                continue;
            default:
                if (isDigit(static_cast<unsigned char>(c))) {
                    // Up to three digits in base 8; "8" and "9" count as themselves.
                    int value = c - '0';
                    for (int i = 1; i < 3 && m_position < m_size
                         && isDigit(static_cast<unsigned char>(m_data[m_position])); ++i)
                        value = value * 8 + (m_data[m_position++] - '0');
                    // "\053" gives 5 * 8 + 3 = 43, a plus sign. Three digits can exceed a byte:
                    // "\400" is 256 and wraps to 0.
                    c = char(value & 0xFF);
                }
                break;
            }
        }
        storeStringByte(buffer, bufferSize, c);
    }
}

void PdfContentLexer::readHexString(char* buffer, int bufferSize)
{
    // Holds the first digit of a pair, or -1 when none is waiting. Bytes that are not hex digits
    // are skipped, even between the two digits of a pair.
    int high = -1;
    while (m_position < m_size) {
        const unsigned char c = static_cast<unsigned char>(m_data[m_position++]);
        if (c == '>')
            break;
        const int v = hexValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            storeStringByte(buffer, bufferSize, char(high * 16 + v));
            high = -1;
        }
    }
    // An odd last digit is taken as a high nibble: "<901>" gives the bytes 0x90 and 0x10.
    if (high >= 0)
        storeStringByte(buffer, bufferSize, char(high * 16));
}

void PdfContentLexer::readNumber(char* buffer, int bufferSize)
{
    const int start = m_position;
    bool real = m_data[m_position] == '.';
    // The first byte is taken unchecked because it may be a sign. After it only digits and one
    // point continue the number, so "1-2" reads as 1 and -2, and "4.5.6" as 4.5 and .6.
    ++m_position;
    while (m_position < m_size) {
        const unsigned char c = static_cast<unsigned char>(m_data[m_position]);
        if (c == '.' && !real)
            real = true;
        else if (!isDigit(c))
            break;
        ++m_position;
    }
    const int length = m_position - start;
    // One byte is reserved for the NUL. The value below is computed from the kept text, so a cut
    // number has a cut value: with a buffer of 4, "12345" becomes 123.
    const int kept = bufferSize > 0 ? std::min(length, bufferSize - 1) : 0;
    for (int i = 0; i < kept; ++i)
        buffer[i] = m_data[start + i];
    if (bufferSize > 0)
        buffer[kept] = 0;
    m_length = kept;
    m_truncated = kept < length;
    m_kind = real ? TokenReal : TokenInteger;
    m_number = real ? float(PdfNumberText::DecimalValue(buffer, kept))
                    : float(PdfNumberText::IntegerValue(buffer, kept));
}

// Sets the truncation flag but not m_length: NextToken stores the returned length itself, and a
// direct caller must use the return value.
int PdfContentLexer::ReadRegular(char* buffer, int bufferSize)
{
    int length = 0;
    bool truncated = false;
    auto store = [&](char byte) {
        if (length < bufferSize - 1)
            buffer[length++] = byte;
        else
            truncated = true;
    };
    while (m_position < m_size) {
        const unsigned char c = static_cast<unsigned char>(m_data[m_position]);
        // Tested on the raw byte only, so an escaped delimiter does not end the token: "A#20B" is
        // one token with a space in it.
        if (isDelimiter(c))
            break;
        ++m_position;
        if (c != '#') {
            store(char(c));
            continue;
        }
        // "#xx" spells a byte; one digit followed by anything else ends the token with
        // that digit's high nibble; a "#" before a non-digit ends the token, dropped.
        if (m_position >= m_size)
            break;
        const int high = hexValue(static_cast<unsigned char>(m_data[m_position]));
        if (high < 0)
            break;
        ++m_position;
        const int low = m_position < m_size
            ? hexValue(static_cast<unsigned char>(m_data[m_position])) : -1;
        // "A#4G" stores "A@" (4 * 16 = 64) and leaves the G for the next token.
        if (low < 0) {
            store(char(high * 16));
            break;
        }
        ++m_position;
        store(char(high * 16 + low));
    }
    if (bufferSize > 0)
        buffer[length] = 0;
    m_truncated = truncated;
    return length;
}

int PdfContentLexer::SkipArray(char* buffer, int bufferSize)
{
    return skipNested(buffer, bufferSize, TokenArrayOpen);
}

int PdfContentLexer::SkipDictionary(char* buffer, int bufferSize)
{
    return skipNested(buffer, bufferSize, TokenDictionaryOpen);
}

int PdfContentLexer::ReadNumberArray(char* buffer, int bufferSize, std::vector<float>& numbers, int maxNumbers)
{
    // Cleared before reading, so nothing of an earlier array survives; after -1 it may hold the
    // numbers read up to the error.
    numbers.clear();
    return skipNested(buffer, bufferSize, TokenArrayOpen, &numbers, maxNumbers);
}

int PdfContentLexer::skipNested(char* buffer, int bufferSize, int openingKind, std::vector<float>* numbers,
                                int maxNumbers)
{
    // The open arrays and dictionaries, innermost last; a closing token of the other
    // kind is consumed and ignored.
    std::vector<char> open { char(openingKind) };
    while (!open.empty()) {
        // Strings come back as single tokens, so a "]" inside "(])" closes nothing.
        if (NextToken(buffer, bufferSize) < 0)
            return -1;
        switch (m_kind) {
        // An operand left open at the end of the data is not an error.
        case TokenEnd:
            return 0;
        case TokenArrayOpen:
        case TokenDictionaryOpen:
            // The outermost operand counts towards the limit.
            if (int(open.size()) >= ImportLimits::kMaxOperandNesting) {
                PdfReportError(0, "PdfContentLexer::SkipArray: operands nested too deep.");
                return -1;
            }
            open.push_back(char(m_kind));
            break;
        case TokenArrayClose:
            if (open.back() == TokenArrayOpen)
                open.pop_back();
            break;
        case TokenDictionaryClose:
            if (open.back() == TokenDictionaryOpen)
                open.pop_back();
            break;
        case TokenInteger:
        case TokenReal:
            // A size of 1 means the outer array itself: "[3 [9] 5]" keeps 3 and 5. Numbers past
            // maxNumbers are still consumed.
            if (numbers && open.size() == 1 && int(numbers->size()) < maxNumbers)
                numbers->push_back(m_number);
            break;
        default:
            break;
        }
    }
    return 0;
}

bool PdfContentLexer::endsInlineImageAt(qint64 position) const
{
    // Requires a delimiter or the end of the data after "EI", so a longer word such as "EIx" does
    // not match.
    return position + 1 < m_size && m_data[position] == 'E' && m_data[position + 1] == 'I'
        && (position + 2 == m_size
            || isDelimiter(static_cast<unsigned char>(m_data[position + 2])));
}

void PdfContentLexer::SkipInlineImageData(qint64 length)
{
    // ID is followed by one white-space byte, then the data.
    const qint64 idEnd = m_position;
    const qint64 start = idEnd < m_size ? idEnd + 1 : idEnd;
    // Compared by subtraction, as start + length could overflow for a huge length. A known length
    // is tried before the scan because the image bytes themselves may contain something that looks
    // like an EI.
    if (length >= 0 && length <= m_size - start) {
        qint64 p = start + length;
        // White space between the data and EI is not part of the length and may be of any size.
        while (p < m_size && isWhiteSpace(static_cast<unsigned char>(m_data[p])))
            ++p;
        if (endsInlineImageAt(p)) {
            m_position = int(p + 2);
            return;
        }
    }
    // Scan from the white space after ID, so that empty data ("ID EI") is found too.
    for (qint64 p = idEnd; p < m_size; ++p) {
        if (isWhiteSpace(static_cast<unsigned char>(m_data[p])) && endsInlineImageAt(p + 1)) {
            // Steps over the white-space byte, the E and the I; the delimiter stays for the next
            // token.
            m_position = int(p + 3);
            return;
        }
    }
    // Without an EI the rest of the content counts as image data, and the next token is TokenEnd.
    m_position = m_size;
}
