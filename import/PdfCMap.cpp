/*
 * Reads CMap text token by token and fills two code maps and a set of one-byte codes. parse()
 * looks for block keywords and hands the text and the shared position to the reader of that block,
 * which consumes entries up to a token starting with "end" and leaves the position behind it.
 * Hexadecimal tokens become codes or UTF-16 units through HexDigits, and Unicode destinations are
 * mostly reduced to one character by singleCharacter() before they are stored. Unknown tokens
 * between blocks are passed over.
 */
#include "PdfCMap.h"

#include "ImportLimits.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>

namespace {

bool endsToken(char c)
{
    // "<" and "[" do not end a token, so they stay at its front, where readBfRanges() recognises
    // an array by its "[".
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '/':
    case '>':
        return true;
    default:
        return false;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // The negative result lets HexDigits pass over the "<" or "[" left at the front of a token.
    return -1;
}

// A token's hexadecimal digits (other characters are skipped).
struct HexDigits
{
    QVarLengthArray<quint8, 16> digits;

    explicit HexDigits(const QByteArray& token)
    {
        for (char c : token) {
            const int d = hexDigit(c);
            if (d >= 0)
                digits.append(quint8(d));
        }
    }
    // A code keeps the low 16 bits of its value.
    quint32 code() const
    {
        // Masking at each step keeps the last four digits however long the token is: "<12345>"
        // gives 0x2345.
        quint32 value = 0;
        for (quint8 d : digits)
            value = (value << 4 | d) & 0xFFFF;
        return value;
    }
    // UTF-16 units, four digits each from the left (a shorter last group is a unit too).
    QVector<quint16> units() const
    {
        // "<00660069>" gives 0x0066 and 0x0069, and "<41>" gives the single unit 0x0041. A token
        // without digits gives no units.
        QVector<quint16> out;
        for (int i = 0; i < digits.size(); i += 4) {
            quint16 unit = 0;
            for (int j = i; j < std::min(i + 4, int(digits.size())); ++j)
                unit = quint16(unit << 4 | digits[j]);
            out.append(unit);
        }
        return out;
    }
    // An odd digit count rounds up, so "<0>" is one byte and "<0041>" two.
    int byteCount() const { return (int(digits.size()) + 1) / 2; }
};

quint32 decimalValue(const QByteArray& token)
{
    // Clamping after each digit keeps the next multiplication by 10 within 64 bits; a huge number
    // ends as 0xFFFFFFFF instead of wrapping to a small one.
    quint64 value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            break;
        value = std::min<quint64>(value * 10 + quint64(c - '0'), 0xFFFFFFFFu);
    }
    return quint32(value);
}

bool isSurrogate(quint32 unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

quint16 checkedUnit(quint32 unit)
{
    return isSurrogate(unit) ? quint16(0xFFFD) : quint16(unit);
}

// The caller passes an index inside units. length is written only when the result is true: 1 for a
// selector of one unit, 2 for a surrogate pair.
bool isVariationSelector(const QVector<quint16>& units, int at, int* length)
{
    const quint16 u = units[at];
    if (u >= 0xFE00 && u <= 0xFE0F) {
        *length = 1;
        return true;
    }
    // U+E0100 to U+E01EF as a surrogate pair.
    if (u == 0xDB40 && at + 1 < units.size() && units[at + 1] >= 0xDD00 && units[at + 1] <= 0xDDEF) {
        *length = 2;
        return true;
    }
    return false;
}

struct Ligature
{
    std::initializer_list<quint16> letters;
    quint16 form;
};

const Ligature kLatinLigatures[] = {
    { { 'f', 'f' }, 0xFB00 },  { { 'f', 'i' }, 0xFB01 },      { { 'f', 'l' }, 0xFB02 },
    { { 'f', 'f', 'i' }, 0xFB03 }, { { 'f', 'f', 'l' }, 0xFB04 }, { { 0x017F, 't' }, 0xFB05 },
    { { 's', 't' }, 0xFB06 },
};

bool isEndKeyword(const QByteArray& token)
{
    return token.startsWith("end");
}

} // namespace

// The position stops on the delimiter that ended the token, and the next call skips it. An empty
// result therefore means the end of the text, which the block readers use to stop.
QByteArray CMapNextToken(const QByteArray& text, int& position)
{
    const int size = text.size();
    for (;;) {
        while (position < size && endsToken(text[position]))
            ++position;
        const int start = position;
        while (position < size && !endsToken(text[position]))
            ++position;
        if (position > start || position >= size)
            return text.mid(start, position - start);
    }
}

bool PdfCMap::unicodeOf(quint32 code, quint16* unicode) const
{
    quint32 value = 0;
    // The mask matters for ranges that count past 0xFFFF, as the map holds 32-bit values. unicode
    // is left untouched when the code has no mapping.
    if (!m_unicodes.lookup(code, &value))
        return false;
    *unicode = checkedUnit(value & 0xFFFF);
    return true;
}

quint16 PdfCMap::singleCharacter(const QVector<quint16>& units)
{
    if (units.isEmpty())
        return 0;
    if (units.size() == 1)
        return checkedUnit(units[0]);
    // Ligatures are matched before the NFC step because NFC does not join such letters: 'f', 'i'
    // gives U+FB01 here but would otherwise end as 'i'.
    for (const Ligature& l : kLatinLigatures)
        if (int(l.letters.size()) == units.size() && std::equal(l.letters.begin(), l.letters.end(), units.cbegin()))
            return l.form;
    int selectorLength = 0;
    for (int i = 1; i < units.size(); ++i) {
        // Only a selector that ends the sequence counts. With one unit before it, that unit is the
        // base; with more, no single unit can stand for them, hence U+FFFD.
        if (isVariationSelector(units, i, &selectorLength) && i + selectorLength == units.size())
            return i == 1 ? checkedUnit(units[0]) : quint16(0xFFFD);
    }
    // For example, 'e' followed by U+0301 composes to U+00E9. A surrogate pair still has two units
    // after this and falls through to the last one, which becomes U+FFFD.
    const QString composed = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()), units.size())
                                 .normalized(QString::NormalizationForm_C);
    if (composed.size() == 1)
        return checkedUnit(composed.at(0).unicode());
    return checkedUnit(units.last());
}

void PdfCMap::parse(const QByteArray& input)
{
    const int nul = input.indexOf('\0');
    const QByteArray text = nul >= 0 ? input.left(nul) : input;
    int position = 0;
    while (position < text.size()) {
        const QByteArray token = CMapNextToken(text, position);
        if (token == "begincodespacerange")
            readCodespace(text, position);
        else if (token == "beginbfchar")
            readBfChars(text, position);
        else if (token == "beginbfrange")
            readBfRanges(text, position);
        else if (token == "begincidchar")
            readCidEntries(text, position, false);
        else if (token == "begincidrange")
            readCidEntries(text, position, true);
        else if (token == "endcmap")
            break;
    }
}

void PdfCMap::readCodespace(const QByteArray& text, int& position)
{
    while (position < text.size()) {
        const QByteArray low = CMapNextToken(text, position);
        if (low.isEmpty() || isEndKeyword(low))
            return;
        const QByteArray high = CMapNextToken(text, position);
        if (isEndKeyword(high))
            return;
        const HexDigits lowDigits(low);
        const HexDigits highDigits(high);
        // Longer ranges are read past without being recorded. The 32-bit counter can step beyond
        // 0xFF, so a range ending there terminates.
        if (lowDigits.byteCount() == 1 && highDigits.byteCount() == 1)
            for (quint32 b = lowDigits.code(); b <= highDigits.code() && b < 256; ++b)
                m_oneByte.set(b);
    }
}

void PdfCMap::addDestination(quint32 code, const QVector<quint16>& units)
{
    // A destination without digits adds nothing, so the code stays unmapped and a later entry may
    // still supply it.
    if (!units.isEmpty())
        m_unicodes.add(code, code, singleCharacter(units));
}

void PdfCMap::readBfChars(const QByteArray& text, int& position)
{
    while (position < text.size()) {
        const QByteArray source = CMapNextToken(text, position);
        if (source.isEmpty() || isEndKeyword(source))
            return;
        const QByteArray destination = CMapNextToken(text, position);
        // An end keyword in place of the destination drops the incomplete entry, so the keyword is
        // not taken for a value.
        if (isEndKeyword(destination))
            return;
        addDestination(HexDigits(source).code(), HexDigits(destination).units());
    }
}

void PdfCMap::readBfRanges(const QByteArray& text, int& position)
{
    while (position < text.size()) {
        const QByteArray lowToken = CMapNextToken(text, position);
        if (lowToken.isEmpty() || isEndKeyword(lowToken))
            return;
        const QByteArray highToken = CMapNextToken(text, position);
        QByteArray destination = CMapNextToken(text, position);
        if (isEndKeyword(highToken) || isEndKeyword(destination))
            return;
        const quint32 low = HexDigits(lowToken).code();
        const quint32 high = HexDigits(highToken).code();
        if (destination.startsWith('[')) {
            // One element per code, from low up; the array ends at "]".
            quint32 code = low;
            while (!destination.startsWith(']') && !isEndKeyword(destination)) {
                // For codes 1 to 2 and "[<0041> <0042>]", 1 maps to 0x0041 and 2 to 0x0042.
                // Elements beyond high are still read, so that the position gets past the array.
                if (code <= high)
                    addDestination(code++, HexDigits(destination).units());
                if (position >= text.size())
                    return;
                destination = CMapNextToken(text, position);
            }
            if (isEndKeyword(destination))
                return;
            continue;
        }
        const QVector<quint16> units = HexDigits(destination).units();
        if (units.isEmpty() || low > high)
            continue;
        if (units.size() == 1) {
            // Stored as one counting entry without a surrogate check, because the values between
            // the ends are known only at lookup, where unicodeOf() checks them.
            m_unicodes.add(low, high, units[0]);
            continue;
        }
        // Several units: the last one counts up from code to code, and each sequence
        // stands for its own character. Past the bound, the last unit alone counts up.
        const qint64 count = qint64(high) - low + 1;
        // The running total spans all ranges of this object, so many small ranges cannot exceed
        // the bound together. A range is expanded whole or not at all.
        if (m_expandedCodes + count > ImportLimits::kMaxCMapExpandedCodes) {
            m_unicodes.add(low, high, checkedUnit(units.last()));
            continue;
        }
        m_expandedCodes += count;
        QVector<quint16> sequence = units;
        for (qint64 i = 0; i < count; ++i) {
            // With codes 0x10 to 0x13 and 'f', 'i', code 0x10 gives U+FB01, 0x11 ('f', 'j') gives
            // 'j' and 0x13 ('f', 'l') gives U+FB02, which no counting entry could express.
            sequence.last() = quint16(units.last() + i);
            addDestination(quint32(low + i), sequence);
        }
    }
}

void PdfCMap::readCidEntries(const QByteArray& text, int& position, bool ranges)
{
    while (position < text.size()) {
        const QByteArray low = CMapNextToken(text, position);
        if (low.isEmpty() || isEndKeyword(low))
            return;
        // A cidchar entry is a range of one code. The codes are hexadecimal but the CID is
        // decimal: "<0001> <0003> 10" maps code 2 to CID 11.
        const QByteArray high = ranges ? CMapNextToken(text, position) : low;
        const QByteArray cid = CMapNextToken(text, position);
        if (isEndKeyword(high) || isEndKeyword(cid))
            return;
        m_cids.add(HexDigits(low).code(), HexDigits(high).code(), decimalValue(cid));
    }
}
