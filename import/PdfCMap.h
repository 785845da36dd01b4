#pragma once
// One parsed CMap: the CIDs its cidchar and cidrange blocks give, the Unicode values of
// its bfchar and bfrange blocks, and which first bytes its codespace ranges make one-byte
// codes. A font keeps one per source (its Encoding CMap, its ToUnicode CMap, the
// predefined CID-to-Unicode map of its character collection), so a CID is never taken
// for a Unicode value or the reverse.
//
// Blocks are found by their keywords and read to their end keyword: the counts before
// them are not trusted, and a CMap without a codespace block still maps. A destination
// of several UTF-16 units becomes the one character the glyph stands for (see
// singleCharacter), as a glyph carries one 16-bit Unicode value.

#include "PdfCodeMap.h"

#include <QByteArray>
#include <QVector>

#include <bitset>

// The next token of CMap text from position, which moves past it: white space, "/" and
// ">" end a token and are dropped, so "<0041>" gives "<0041" and "[<0041>" "[<0041".
// Empty tokens are skipped; at the end of the text the token so far is returned, maybe
// empty.
QByteArray CMapNextToken(const QByteArray& text, int& position);

class PdfCMap
{
public:
    // Parses the text up to its first zero byte; its mappings come after those parsed
    // before.
    void parse(const QByteArray& text);

    const PdfCodeMap& cids() const { return m_cids; }
    const PdfCodeMap& unicodes() const { return m_unicodes; }
    // A codespace range of one-byte codes was read.
    bool hasOneByteCodes() const { return m_oneByte.any(); }
    bool isOneByteCode(quint8 byte) const { return m_oneByte.test(byte); }
    // The Unicode value of a code, a surrogate (a range counting into them) U+FFFD.
    bool unicodeOf(quint32 code, quint16* unicode) const;
    bool isEmpty() const { return m_cids.isEmpty() && m_unicodes.isEmpty(); }

    // The one character a CMap destination stands for: a lone unit itself; ff, fi, fl,
    // ffi, ffl, long-s t and st their presentation forms (U+FB00-FB06); a base with a
    // variation selector the base; a sequence NFC composes into one character that;
    // otherwise the last unit. U+FFFD where that is a surrogate (a character beyond the
    // 16 bits a glyph keeps).
    static quint16 singleCharacter(const QVector<quint16>& units);

private:
    void readCodespace(const QByteArray& text, int& position);
    void readBfChars(const QByteArray& text, int& position);
    void readBfRanges(const QByteArray& text, int& position);
    void readCidEntries(const QByteArray& text, int& position, bool ranges);
    void addDestination(quint32 code, const QVector<quint16>& units);

    PdfCodeMap m_cids;
    PdfCodeMap m_unicodes;
    std::bitset<256> m_oneByte;
    // Codes of bfrange entries with multi-unit destinations mapped one by one.
    qint64 m_expandedCodes = 0;
};
