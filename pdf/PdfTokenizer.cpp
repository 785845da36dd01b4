#include "PdfTokenizer.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"
#include "PdfNumberText.h"
#include "PdfReportError.h"

#include <algorithm>

namespace {

const char* const kErrorReadingString = "PdfTokenizer::NextToken: Error reading string.";

// Byte access on the source's contiguous view; -1 past the end, like a read that
// delivered nothing.
struct View
{
    const unsigned char* data;
    qint64 length;
    int at(qint64 pos) const { return pos < length ? data[pos] : -1; }
};

View viewOf(const PdfDataSource* source)
{
    return View { reinterpret_cast<const unsigned char*>(source->Bytes()), source->Length() };
}

bool isOctal(int c) { return c >= '0' && c <= '7'; }

bool isNumberStart(int c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// A token starting at pos that NextToken reads without fail and that is no number:
// a name, "[", "]", "<<", ">>" or a keyword (strings and a lone ">" can fail).
bool isSafeNonNumber(const unsigned char* data, qint64 pos, qint64 length)
{
    const int c = data[pos];
    if (c == '/' || c == '[' || c == ']')
        return true;
    if (c == '<' || c == '>')
        return pos + 1 < length && data[pos + 1] == c;
    return !PdfTokenizer::IsDelimiter(c) && !PdfTokenizer::IsWhitespace(c) && !isNumberStart(c);
}


}

PdfTokenizer::PdfTokenizer(PdfDataSource* source)
    : m_source(source)
{
    m_text.reserve(256);
}

int PdfTokenizer::HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int PdfTokenizer::ReadChar()
{
    return m_source->ReadByte();
}

void PdfTokenizer::UnreadChar(int c)
{
    if (c != -1 && m_source->Pos() > 0)
        m_source->Seek(m_source->Pos() - 1);
}

void PdfTokenizer::Seek(qint64 offset)
{
    m_source->Seek(offset);
}

qint64 PdfTokenizer::Pos() const
{
    return m_source->Pos();
}

qint64 PdfTokenizer::Length() const
{
    return m_source->Length();
}

QByteArray PdfTokenizer::ReadBytes(qint64 n)
{
    const qint64 pos = m_source->Pos();
    const qint64 count = std::clamp<qint64>(n, 0, m_source->Length() - pos);
    QByteArray bytes(m_source->Bytes() + pos, int(std::min<qint64>(count, INT_MAX)));
    m_source->Seek(pos + bytes.size());
    return bytes;
}

PdfDataSource* PdfTokenizer::ReadToSource(qint64 n)
{
    auto* result = new PdfDataSource;
    const qint64 pos = m_source->Pos();
    const qint64 left = m_source->Length() - pos;
    if (n <= 0)
        return result;
    if (n > left || n > qint64(INT_MAX)) {
        // A byte reader would have taken what was there and then found too few.
        m_source->Seek(m_source->Length());
        return result;
    }
    result->SetData(QByteArray(m_source->Bytes() + pos, int(n)));
    m_source->Seek(pos + n);
    return result;
}

QString PdfTokenizer::GetTokenText() const
{
    if (m_text.empty() || m_text.size() > MaxCachedTextLength)
        return QString::fromLatin1(m_text.data(), int(m_text.size()));
    quint32 hash = 2166136261u;
    for (const char c : m_text)
        hash = (hash ^ quint8(c)) * 16777619u;
    if (m_textCache.empty())
        m_textCache.resize(TextCacheSize);
    CachedText& entry = m_textCache[hash % TextCacheSize];
    if (entry.bytes != m_text) {
        entry.bytes = m_text;
        entry.text = QString::fromLatin1(m_text.data(), int(m_text.size()));
    }
    return entry.text;
}

int PdfTokenizer::GetTextAsInt() const
{
    return PdfNumberText::IntegerValue(m_text.data(), int(m_text.size()));
}

qint64 PdfTokenizer::GetTextAsInt64() const
{
    return PdfNumberText::Integer64Value(m_text.data(), int(m_text.size()));
}

double PdfTokenizer::GetTextAsDouble() const
{
    return PdfNumberText::DecimalValue(m_text.data(), int(m_text.size()));
}

const char* PdfTokenizer::GetStringBytes(int& length) const
{
    length = int(m_text.size());
    return m_text.c_str();
}

void PdfTokenizer::storeByte(char c)
{
    // Longer tokens are read to their end but kept only up to the limit.
    if (m_text.size() < size_t(PdfLimits::MaxTokenLength))
        m_text.push_back(c);
}

bool PdfTokenizer::NextToken()
{
    qint64 pos = m_source->Pos();
    const bool ok = readToken(pos);
    m_source->Seek(pos);
    return ok;
}

void PdfTokenizer::gatherUntilTokenEnd(qint64& pos)
{
    const View v = viewOf(m_source);
    const qint64 start = pos;
    while (pos < v.length && !IsTokenEnd(v.data[pos]))
        ++pos;
    const qint64 count = std::min<qint64>(pos - start, PdfLimits::MaxTokenLength - qint64(m_text.size()));
    if (count > 0)
        m_text.append(reinterpret_cast<const char*>(v.data + start), size_t(count));
}

bool PdfTokenizer::readToken(qint64& pos)
{
    const View v = viewOf(m_source);
    while (pos < v.length && IsWhitespace(v.data[pos]))
        ++pos;
    if (pos >= v.length)
        return false;

    m_text.clear();
    const int c = v.data[pos++];
    switch (c) {
    case '%':
        m_kind = TokenComment;
        while (pos < v.length) {
            const int b = v.data[pos++];
            if (b == 10 || b == 13)
                break;
        }
        return true;
    case '(':
        m_kind = TokenString;
        m_hex = false;
        return readLiteralString(pos);
    case '<':
        if (v.at(pos) == '<') {
            ++pos;
            m_kind = TokenDictBegin;
            return true;
        }
        m_kind = TokenString;
        m_hex = true;
        return readHexString(pos);
    case '>':
        if (v.at(pos) == '>') {
            ++pos;
            m_kind = TokenDictEnd;
            return true;
        }
        if (pos < v.length)
            ++pos;   // the byte after it is consumed
        reportError("PdfTokenizer::NextToken: '>' not expected.");
        return false;
    case '[':
        m_kind = TokenArrayBegin;
        return true;
    case ']':
        m_kind = TokenArrayEnd;
        return true;
    case '/':
        m_kind = TokenName;
        gatherUntilTokenEnd(pos);
        return true;
    default:
        break;
    }

    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
        m_kind = TokenNumber;
        m_text.push_back(char(c));
        const qint64 start = pos;
        while (pos < v.length && ((v.data[pos] >= '0' && v.data[pos] <= '9') || v.data[pos] == '.'))
            ++pos;
        const qint64 count = std::min<qint64>(pos - start, PdfLimits::MaxTokenLength - 1);
        m_text.append(reinterpret_cast<const char*>(v.data + start), size_t(count));
        return true;
    }

    m_kind = TokenKeyword;
    m_text.push_back(char(c));
    gatherUntilTokenEnd(pos);
    if (m_text == "true" || m_text == "false")
        m_kind = TokenBoolean;
    return true;
}

bool PdfTokenizer::readLiteralString(qint64& pos)
{
    const View v = viewOf(m_source);
    int depth = 0;
    for (;;) {
        const int c = v.at(pos);
        if (c < 0) {
            reportError(kErrorReadingString);
            return false;
        }
        ++pos;
        if (c == '(') {
            ++depth;
            storeByte('(');
        } else if (c == ')') {
            if (depth == 0)
                return true;
            --depth;
            storeByte(')');
        } else if (c == 13) {
            // CR and CR LF inside a string both become LF.
            const int next = v.at(pos);
            if (next < 0) {
                reportError(kErrorReadingString);
                return false;
            }
            if (next == 10)
                ++pos;
            storeByte(10);
        } else if (c == '\\') {
            const int e = v.at(pos);
            if (e < 0) {
                reportError(kErrorReadingString);
                return false;
            }
            ++pos;
            switch (e) {
            case 'n': storeByte(10); break;
            case 'r': storeByte(13); break;
            case 't': storeByte(9); break;
            case 'b': storeByte(8); break;
            case 'f': storeByte(12); break;
            case 10: break;   // line continuation
            case 13:
                if (v.at(pos) == 10)
                    ++pos;
                break;
            default:
                if (isOctal(e)) {
                    int value = e - '0';
                    for (int digit = 1; digit < 3 && isOctal(v.at(pos)); ++digit)
                        value = value * 8 + (v.data[pos++] - '0');
                    storeByte(char(value & 0xFF));
                } else {
                    storeByte(char(e));   // "(", ")", "\" and any other byte stand for themselves
                }
                break;
            }
        } else {
            storeByte(char(c));
        }
    }
}

bool PdfTokenizer::readHexString(qint64& pos)
{
    const View v = viewOf(m_source);
    int high = -1;
    for (;;) {
        const int c = v.at(pos);
        if (c >= 0)
            ++pos;
        if (c >= 0 && IsWhitespace(c))
            continue;
        if (c == '>')
            break;
        const int value = HexValue(c);
        if (value < 0) {
            reportError(kErrorReadingString);
            return false;
        }
        if (high < 0) {
            high = value;
        } else {
            storeByte(char((high << 4) | value));
            high = -1;
        }
    }
    if (high >= 0)
        storeByte(char(high << 4));
    return true;
}

bool PdfTokenizer::nextNonComment()
{
    while (NextToken()) {
        if (m_kind != TokenComment)
            return true;
    }
    return false;
}

bool PdfTokenizer::NextValidToken()
{
    if (!nextNonComment()) {
        reportError("PdfTokenizer::NextValidToken: Unexpected end of file.");
        return false;
    }
    if (m_kind != TokenNumber)
        return true;

    // A number may open a reference "n g R": look two tokens ahead, straight on the
    // bytes when what follows is plain, else by reading the tokens.
    switch (lookAheadInPlace()) {
    case NotReference:
        m_kind = TokenNumber;
        rewriteAsFixed(m_text);
        return true;
    case Reference:
        return true;
    case Undecided:
        break;
    }
    const qint64 after = m_source->Pos();
    m_saved = m_text;
    auto returnFirst = [&](bool rewrite) {
        m_source->Seek(after);
        m_kind = TokenNumber;
        if (rewrite)
            rewriteAsFixed(m_saved);
        else
            m_text = m_saved;
        return true;
    };

    if (!nextNonComment()) {
        reportError("PdfTokenizer::NextValidToken: Unexpected end of file.");
        return returnFirst(false);
    }
    if (m_kind != TokenNumber)
        return returnFirst(true);
    const int generation = GetTextAsInt();
    if (!nextNonComment()) {
        reportError("PdfTokenizer::NextValidToken: Unexpected end of file.");
        return returnFirst(false);
    }
    if (m_kind == TokenKeyword && m_text == "R") {
        m_kind = TokenReference;
        m_referenceNumber = PdfNumberText::SaturatedInt(PdfNumberText::DecimalValue(m_saved.data(), int(m_saved.size())));
        m_referenceGeneration = generation;
        return true;
    }
    return returnFirst(true);
}

void PdfTokenizer::rewriteAsFixed(const std::string& number)
{
    char buffer[400];
    int length = PdfNumberText::FormatFixedFromText(number.data(), int(number.size()), buffer);
    if (length < 0)
        length = PdfNumberText::FormatFixed(PdfNumberText::DecimalValue(number.data(), int(number.size())), buffer);
    m_text.assign(buffer, size_t(length));
}

PdfTokenizer::LookAhead PdfTokenizer::lookAheadInPlace()
{
    // Decides only where reading the next tokens could neither fail, nor meet a comment
    // or the end of data (those report messages or skip): the slow path handles the rest.
    const View v = viewOf(m_source);
    auto skipWhitespace = [&v](qint64 p) {
        while (p < v.length && IsWhitespace(v.data[p]))
            ++p;
        return p;
    };
    qint64 pos = skipWhitespace(m_source->Pos());
    if (pos >= v.length || v.data[pos] == '%')
        return Undecided;
    if (!isNumberStart(v.data[pos]))
        return isSafeNonNumber(v.data, pos, v.length) ? NotReference : Undecided;
    const qint64 start = pos++;
    while (pos < v.length && ((v.data[pos] >= '0' && v.data[pos] <= '9') || v.data[pos] == '.'))
        ++pos;
    const int generationLength = int(std::min<qint64>(pos - start, PdfLimits::MaxTokenLength));
    pos = skipWhitespace(pos);
    if (pos >= v.length || v.data[pos] == '%')
        return Undecided;
    if (v.data[pos] == 'R' && IsTokenEnd(v.at(pos + 1))) {
        m_kind = TokenReference;
        m_referenceNumber = PdfNumberText::SaturatedInt(PdfNumberText::DecimalValue(m_text.data(), int(m_text.size())));
        m_referenceGeneration = PdfNumberText::IntegerValue(reinterpret_cast<const char*>(v.data + start), generationLength);
        m_text.assign(1, 'R');
        m_source->Seek(pos + 1);
        return Reference;
    }
    return isSafeNonNumber(v.data, pos, v.length) || isNumberStart(v.data[pos]) ? NotReference : Undecided;
}

QString PdfTokenizer::ReadHeader()
{
    const qint64 length = std::min<qint64>(m_source->Length(), 1024);
    const char* bytes = m_source->Bytes();
    int end = 0;
    while (end < length && bytes[end] != '\0')
        ++end;
    const QByteArray text = QByteArray::fromRawData(bytes, end);
    // PDF 1.x and 2.0 (ISO 32000-2) files: the first "%PDF-" followed by a major
    // version this reader knows.
    int index = text.indexOf("%PDF-");
    while (index >= 0 && !text.mid(index + 5, 2).startsWith("1.") && !text.mid(index + 5, 2).startsWith("2."))
        index = text.indexOf("%PDF-", index + 1);
    if (index < 0) {
        m_source->Seek(0);
        reportError("PdfTokenizer::GetStartXref: PDF header signature not found.");
        return QString();
    }
    m_source->Seek(index);
    return QString::fromLatin1(text.mid(index + 5, 3));
}

qint64 PdfTokenizer::GetStartXRef()
{
    const qint64 length = m_source->Length();
    const qint64 start = length > 1024 ? length - 1024 : 0;
    const QByteArray window = QByteArray::fromRawData(m_source->Bytes() + start, int(length - start));
    // The last one: the newest revision's; an update shorter than the window leaves the
    // older revision's "startxref" in it too.
    const int index = window.lastIndexOf("startxref");
    if (index < 0) {
        reportError("PdfTokenizer::GetStartXRef: PDF startxref not found.");
        return -1;
    }
    return start + index;
}

void PdfTokenizer::reportError(const char* message)
{
    ++m_errorCount;
    PdfReportError(0, message);
}
