/*
 * Decodes fax bits one row at a time into m_image, and keeps for the row the columns where its
 * colour changes. Init sizes the image and both change lists and must come before Decode, which
 * rewinds the bit position and picks one of three row loops by the sign of k. A loop asks beginRow
 * for room, decodes a row by painting black runs and recording changes in m_coding, and passes the
 * outcome to rowDone. That step swaps the lists, so the row just decoded becomes the reference for
 * the next one. The image goes to the output in one write at the end.
 */
#include "PdfFaxDecoder.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"
#include "PdfReportError.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A code word as text, first transmitted bit first, and the pixels it stands for. The text is read
// only while the lookup tables are built.
struct Code
{
    const char* bits;
    int run;
};

// T.4 run-length code words. Make-up codes (64 and up) are followed by more code words;
// a terminating code (0 to 63) ends the run.
const Code kWhiteCodes[] = {
    { "00110101", 0 }, { "000111", 1 }, { "0111", 2 }, { "1000", 3 }, { "1011", 4 }, { "1100", 5 },
    { "1110", 6 }, { "1111", 7 }, { "10011", 8 }, { "10100", 9 }, { "00111", 10 }, { "01000", 11 },
    { "001000", 12 }, { "000011", 13 }, { "110100", 14 }, { "110101", 15 }, { "101010", 16 },
    { "101011", 17 }, { "0100111", 18 }, { "0001100", 19 }, { "0001000", 20 }, { "0010111", 21 },
    { "0000011", 22 }, { "0000100", 23 }, { "0101000", 24 }, { "0101011", 25 }, { "0010011", 26 },
    { "0100100", 27 }, { "0011000", 28 }, { "00000010", 29 }, { "00000011", 30 }, { "00011010", 31 },
    { "00011011", 32 }, { "00010010", 33 }, { "00010011", 34 }, { "00010100", 35 }, { "00010101", 36 },
    { "00010110", 37 }, { "00010111", 38 }, { "00101000", 39 }, { "00101001", 40 }, { "00101010", 41 },
    { "00101011", 42 }, { "00101100", 43 }, { "00101101", 44 }, { "00000100", 45 }, { "00000101", 46 },
    { "00001010", 47 }, { "00001011", 48 }, { "01010010", 49 }, { "01010011", 50 }, { "01010100", 51 },
    { "01010101", 52 }, { "00100100", 53 }, { "00100101", 54 }, { "01011000", 55 }, { "01011001", 56 },
    { "01011010", 57 }, { "01011011", 58 }, { "01001010", 59 }, { "01001011", 60 }, { "00110010", 61 },
    { "00110011", 62 }, { "00110100", 63 },
    { "11011", 64 }, { "10010", 128 }, { "010111", 192 }, { "0110111", 256 }, { "00110110", 320 },
    { "00110111", 384 }, { "01100100", 448 }, { "01100101", 512 }, { "01101000", 576 },
    { "01100111", 640 }, { "011001100", 704 }, { "011001101", 768 }, { "011010010", 832 },
    { "011010011", 896 }, { "011010100", 960 }, { "011010101", 1024 }, { "011010110", 1088 },
    { "011010111", 1152 }, { "011011000", 1216 }, { "011011001", 1280 }, { "011011010", 1344 },
    { "011011011", 1408 }, { "010011000", 1472 }, { "010011001", 1536 }, { "010011010", 1600 },
    { "011000", 1664 }, { "010011011", 1728 },
};

const Code kBlackCodes[] = {
    { "0000110111", 0 }, { "010", 1 }, { "11", 2 }, { "10", 3 }, { "011", 4 }, { "0011", 5 },
    { "0010", 6 }, { "00011", 7 }, { "000101", 8 }, { "000100", 9 }, { "0000100", 10 },
    { "0000101", 11 }, { "0000111", 12 }, { "00000100", 13 }, { "00000111", 14 },
    { "000011000", 15 }, { "0000010111", 16 }, { "0000011000", 17 }, { "0000001000", 18 },
    { "00001100111", 19 }, { "00001101000", 20 }, { "00001101100", 21 }, { "00000110111", 22 },
    { "00000101000", 23 }, { "00000010111", 24 }, { "00000011000", 25 }, { "000011001010", 26 },
    { "000011001011", 27 }, { "000011001100", 28 }, { "000011001101", 29 }, { "000001101000", 30 },
    { "000001101001", 31 }, { "000001101010", 32 }, { "000001101011", 33 }, { "000011010010", 34 },
    { "000011010011", 35 }, { "000011010100", 36 }, { "000011010101", 37 }, { "000011010110", 38 },
    { "000011010111", 39 }, { "000001101100", 40 }, { "000001101101", 41 }, { "000011011010", 42 },
    { "000011011011", 43 }, { "000001010100", 44 }, { "000001010101", 45 }, { "000001010110", 46 },
    { "000001010111", 47 }, { "000001100100", 48 }, { "000001100101", 49 }, { "000001010010", 50 },
    { "000001010011", 51 }, { "000000100100", 52 }, { "000000110111", 53 }, { "000000111000", 54 },
    { "000000100111", 55 }, { "000000101000", 56 }, { "000001011000", 57 }, { "000001011001", 58 },
    { "000000101011", 59 }, { "000000101100", 60 }, { "000001011010", 61 }, { "000001100110", 62 },
    { "000001100111", 63 },
    { "0000001111", 64 }, { "000011001000", 128 }, { "000011001001", 192 }, { "000001011011", 256 },
    { "000000110011", 320 }, { "000000110100", 384 }, { "000000110101", 448 },
    { "0000001101100", 512 }, { "0000001101101", 576 }, { "0000001001010", 640 },
    { "0000001001011", 704 }, { "0000001001100", 768 }, { "0000001001101", 832 },
    { "0000001110010", 896 }, { "0000001110011", 960 }, { "0000001110100", 1024 },
    { "0000001110101", 1088 }, { "0000001110110", 1152 }, { "0000001110111", 1216 },
    { "0000001010010", 1280 }, { "0000001010011", 1344 }, { "0000001010100", 1408 },
    { "0000001010101", 1472 }, { "0000001011010", 1536 }, { "0000001011011", 1600 },
    { "0000001100100", 1664 }, { "0000001100101", 1728 },
};

// Extended make-up codes, shared by both colours.
const Code kExtendedCodes[] = {
    { "00000001000", 1792 }, { "00000001100", 1856 }, { "00000001101", 1920 },
    { "000000010010", 1984 }, { "000000010011", 2048 }, { "000000010100", 2112 },
    { "000000010101", 2176 }, { "000000010110", 2240 }, { "000000010111", 2304 },
    { "000000011100", 2368 }, { "000000011101", 2432 }, { "000000011110", 2496 },
    { "000000011111", 2560 },
};

// The longest code words, the black make-up codes from 512 up, have 13 bits, so one lookup on 13
// bits settles any run code.
constexpr int kPeekBits = 13;
// Both markers are negative, so readRun can tell them from real runs with a single test.
constexpr short kInvalid = -1;
constexpr short kEol = -2;   // 11 or more 0 bits: an end-of-line code, its fill, or no more data

// A lookup result: the run length or a marker, and how many of the peeked bits belong to the code.
// Slots that no code fills keep the defaults and so read as invalid.
struct RunEntry
{
    short run = kInvalid;
    unsigned char bits = 0;
};

// Two-dimensional mode codes, looked up on 7 bits.
enum Mode : unsigned char { Pass, Horizontal, Vertical, Extension, Zeros, BadMode };
// A two-dimensional mode with the bits to consume for it; offset has a meaning only for Vertical.
struct ModeEntry
{
    Mode mode = BadMode;
    signed char offset = 0;   // vertical: a1 - b1
    unsigned char bits = 0;
};

// Direct lookup tables: the next bits of the input are the index, and every index that begins with
// a given code word holds that code. Decoding a code is then one peek and one array access, with
// no search bit by bit.
struct FaxTables
{
    RunEntry white[1 << kPeekBits];
    RunEntry black[1 << kPeekBits];
    ModeEntry modes[128];

    FaxTables()
    {
        fill(white, kWhiteCodes, sizeof kWhiteCodes / sizeof *kWhiteCodes);
        fill(white, kExtendedCodes, sizeof kExtendedCodes / sizeof *kExtendedCodes);
        fill(black, kBlackCodes, sizeof kBlackCodes / sizeof *kBlackCodes);
        fill(black, kExtendedCodes, sizeof kExtendedCodes / sizeof *kExtendedCodes);
        // Peeks whose first 11 bits are 0 belong to no run code.
        for (int i = 0; i < (1 << (kPeekBits - 11)); ++i)
            white[i] = black[i] = RunEntry { kEol, 0 };
        // These codes fill all 128 slots: 64 for the one-bit code, 48 for the three-bit ones, 8
        // for Pass and 8 for the longer ones. BadMode is therefore only the value before filling.
        const struct { const char* bits; Mode mode; int offset; } modeCodes[] = {
            { "1", Vertical, 0 }, { "011", Vertical, 1 }, { "000011", Vertical, 2 },
            { "0000011", Vertical, 3 }, { "010", Vertical, -1 }, { "000010", Vertical, -2 },
            { "0000010", Vertical, -3 }, { "001", Horizontal, 0 }, { "0001", Pass, 0 },
            { "0000001", Extension, 0 }, { "0000000", Zeros, 0 },
        };
        for (const auto& m : modeCodes) {
            const int length = int(std::strlen(m.bits));
            const int value = parse(m.bits);
            // Repeats the entry for all values of the bits behind the code. "011" has length 3 and
            // value 3, which leaves 4 free bits, so it fills slots 48 to 63.
            for (int s = 0; s < (1 << (7 - length)); ++s)
                modes[(value << (7 - length)) | s] = ModeEntry { m.mode, static_cast<signed char>(m.offset),
                                                                 static_cast<unsigned char>(length) };
        }
    }

    // Reads the text as a binary number, so "0111" gives 7. Leading zeros vanish in the value,
    // which is why callers need the length as well.
    static int parse(const char* bits)
    {
        int value = 0;
        for (; *bits; ++bits)
            value = (value << 1) | (*bits == '1');
        return value;
    }

    // Enters n codes into a run table. A code must not be longer than kPeekBits, or the shift
    // count would turn negative; no code may be the prefix of another, or the later one would
    // overwrite slots of the first.
    static void fill(RunEntry* table, const Code* codes, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const int length = int(std::strlen(codes[i].bits));
            const int value = parse(codes[i].bits);
            // White "0111" has length 4 and value 7, which leaves 9 free bits: slots 3584 to 4095
            // all say run 2, 4 bits.
            for (int s = 0; s < (1 << (kPeekBits - length)); ++s)
                table[(value << (kPeekBits - length)) | s] = RunEntry { short(codes[i].run), static_cast<unsigned char>(length) };
        }
    }
};

const FaxTables& tables()
{
    static const FaxTables instance;   // built once; thread-safe first use
    return instance;
}

// Longest run worth adding up: beyond it the row is full anyway; keeps sums in range.
constexpr int kRunCap = PdfLimits::MaxFaxColumns + 2560;

} // namespace

// The output object exists before Init is tried, so a refused width still returns a closed, empty
// output instead of none.
PdfDecodeResult PdfFaxDecoder::DecodeStream(const PdfDataSource& input, const PdfFaxParameters& parameters)
{
    PdfDecodeResult result;
    result.output = std::make_unique<PdfDataSource>();
    // /Rows wins over the image height: rows 0 with height 1100 decodes 1100 rows, and 0 for both
    // leaves the height to the data.
    const int rows = parameters.rows > 0 ? parameters.rows : parameters.imageHeight;
    PdfFaxDecoder decoder;
    if (decoder.Init(result.output.get(), parameters.k, parameters.columns, rows, parameters.encodedByteAlign,
                     parameters.blackIs1)) {
        // A file source is mapped and a memory source is one buffer: Bytes() is the whole
        // input without a copy.
        result.complete = decoder.Decode(reinterpret_cast<const unsigned char*>(input.Bytes()), input.Length());
    }
    result.output->Close();
    return result;
}

PdfFaxDecoder::PdfFaxDecoder() = default;

PdfFaxDecoder::~PdfFaxDecoder() = default;

// Needed before each Decode, which neither clears the image nor resets the fault flag. Rows cut to
// the limit count as a fault from the start, so Decode returns false even if all the remaining
// rows decode well.
bool PdfFaxDecoder::Init(PdfDataSource* output, int k, int columns, int rows, bool byteAlign, bool blackIs1)
{
    // Cleared first, so that a refused width leaves a decoder on which Decode does nothing.
    m_ready = false;
    m_output = output;
    m_k = k;
    m_byteAlign = byteAlign;
    m_blackIs1 = blackIs1;
    m_columns = 0;
    m_rows = 0;
    m_image.clear();
    if (columns <= 0 || columns > PdfLimits::MaxFaxColumns) {
        PdfReportError(0, QString("PdfFaxDecoder::Init: %1 columns are out of range.").arg(columns));
        return false;
    }
    m_columns = columns;
    // Rows are padded to whole bytes: 1728 columns take 216 bytes, 10 columns take 2.
    m_rowBytes = (columns + 7) / 8;
    // Keeps rows times row bytes within the decode limit, and the row count within an int.
    m_maxRows = int(std::min<qint64>(PdfLimits::MaxDecodedBytes() / m_rowBytes, INT_MAX));
    m_rowsKnown = rows > 0;
    if (m_rowsKnown && rows > m_maxRows) {
        PdfReportError(0, QString("PdfFaxDecoder::Init: %1 x %2 pixels exceed the decode limit; %3 rows are decoded.")
                              .arg(columns).arg(rows).arg(m_maxRows));
        rows = m_maxRows;
        m_faultless = false;
    } else {
        m_faultless = true;
    }
    // With an unknown height the image starts with no rows, and beginRow adds them as they are
    // needed.
    m_rows = m_rowsKnown ? rows : 0;
    m_image = QByteArray(int(qint64(m_rows) * m_rowBytes), '\0');
    // Changing elements: at most one per column, then three copies of `columns` that
    // stop every search for b1 and b2.
    m_reference.assign(size_t(columns) + 8, columns);
    m_coding.assign(size_t(columns) + 8, columns);
    m_ready = true;
    return true;
}

// Returns the next n bits, first bit highest, without moving on. The three-byte window loses up to
// 7 bits to the position inside the first byte, so n may be at most 17. At bit 5 with n 13 the
// shift is 24 - 5 - 13 = 6.
uint32_t PdfFaxDecoder::peek(int n) const
{
    const qint64 byte = m_bitPos >> 3;
    uint32_t window = 0;
    for (int i = 0; i < 3; ++i) {
        window <<= 8;
        if (byte + i < (m_bitCount >> 3))
            window |= m_input[byte + i];
    }
    return (window >> (24 - int(m_bitPos & 7) - n)) & ((1u << n) - 1);
}

int PdfFaxDecoder::readBit()
{
    const int bit = int(peek(1));
    consume(1);
    return bit;
}

// Rounds up to the next byte boundary: 13 becomes 16, while 16 stays.
void PdfFaxDecoder::alignToByte()
{
    m_bitPos = (m_bitPos + 7) & ~qint64(7);
}

// Counts 0 bits up to the next 1 or the end of the data. consume has no bound, so position may lie
// past the end; the result is then 0. Callers compare position + zeros with m_bitCount to tell the
// end from a 1 bit.
qint64 PdfFaxDecoder::zerosFrom(qint64 position) const
{
    qint64 p = position;
    while (p < m_bitCount && !(m_input[p >> 3] & (0x80 >> (p & 7))))
        ++p;
    return p - position;
}

// Skips one end-of-line code with any fill before it. The position moves only when a code is
// found.
PdfFaxDecoder::Eol PdfFaxDecoder::skipEol()
{
    const qint64 zeros = zerosFrom(m_bitPos);
    if (m_bitPos + zeros >= m_bitCount)
        return Eol::EndOfData;   // only 0 bits left: every row code holds a 1
    // No code word in the tables begins with more than seven 0 bits, so a shorter run of zeros
    // belongs to the row's own data.
    if (zeros < 11)
        return Eol::None;
    // The extra bit is the 1 that closes the code.
    m_bitPos += zeros + 1;
    return Eol::Found;
}

// The same test as skipEol without moving; data that holds nothing but 0 bits from here on counts
// as an end-of-line too.
bool PdfFaxDecoder::eolAhead() const
{
    const qint64 zeros = zerosFrom(m_bitPos);
    return zeros >= 11 || m_bitPos + zeros >= m_bitCount;
}

// Leaves the position at the zeros in front of the code, not behind it, so that startGroup3Row
// finds and skips the code for the next row. When nothing is found the position stays where it
// was.
bool PdfFaxDecoder::seekNextEol()
{
    // Resynchronise after a bad code: the next run of 11 or more 0 bits followed by a 1.
    for (qint64 p = m_bitPos + 1; p < m_bitCount;) {
        const qint64 zeros = zerosFrom(p);
        if (p + zeros >= m_bitCount)
            return false;
        if (zeros >= 11) {
            m_bitPos = p;
            return true;
        }
        // Continues behind the 1 that ended this run of zeros, so no bit is looked at twice.
        p += zeros + 1;
    }
    return false;
}

// Adds make-up codes until a terminating code comes: white "11011" (64) and "00010101" (36) give
// 100. A marker replaces the sum; the make-up codes before it are consumed, the bits that caused
// it are not. Past the end of the input the peek is all 0 and yields kEol, so the loop ends.
int PdfFaxDecoder::readRun(bool black)
{
    const RunEntry* table = black ? tables().black : tables().white;
    int total = 0;
    for (;;) {
        const RunEntry& e = table[peek(kPeekBits)];
        if (e.run < 0)
            return e.run;
        consume(e.bits);
        total = std::min(total + e.run, kRunCap);
        if (e.run < 64)
            return total;
    }
}

// Sets the pixels from `from` up to but not including `to` in the current row; an empty range does
// nothing. Callers clip both to 0 and m_columns. For 3 to 13, head is 0x1F in byte 0 and tail is
// 0xF8 in byte 1, with no whole byte between.
void PdfFaxDecoder::paint(int from, int to)
{
    if (from >= to)
        return;
    unsigned char* row = reinterpret_cast<unsigned char*>(m_image.data()) + qint64(m_row) * m_rowBytes;
    int first = from >> 3;
    const int last = (to - 1) >> 3;
    const unsigned char head = static_cast<unsigned char>(0xFF >> (from & 7));
    const unsigned char tail = static_cast<unsigned char>(0xFF << (7 - ((to - 1) & 7)));
    if (first == last) {
        row[first] |= head & tail;
        return;
    }
    row[first++] |= head;
    if (last > first)
        std::memset(row + first, 0xFF, size_t(last - first));
    row[last] |= tail;
}

// Notes a colour change for the next row. The parity of the index carries the colour, so a run of
// no pixels must be recorded too, even though it repeats a position. A change at m_columns is left
// out because the entries finishRow appends stand for it.
void PdfFaxDecoder::record(int position)
{
    // Valid rows have at most one change per column; corrupt ones stop recording.
    if (position < m_columns && m_codingCount <= m_columns)
        m_coding[size_t(m_codingCount++)] = position;
}

// Closes the change list and makes it the reference. record stores at most m_columns + 1 entries,
// so the three added here fit into the m_columns + 8 allocated.
void PdfFaxDecoder::finishRow()
{
    for (int i = 0; i < 3; ++i)
        m_coding[size_t(m_codingCount + i)] = m_columns;
    // The old reference becomes the next coding list uncleared; its entries are overwritten before
    // they are read again.
    std::swap(m_reference, m_coding);
    m_codingCount = 0;
    m_referenceIndex = 0;
}

// Makes sure m_row has a place in the image, or says that decoding is over. A known height was
// allocated by Init; an unknown one grows here, for example to 16, 24 and 36 rows.
bool PdfFaxDecoder::beginRow()
{
    if (m_rowsKnown)
        return m_row < m_rows;
    if (m_row >= m_maxRows) {
        PdfReportError(0, "PdfFaxDecoder::Decode: the image exceeds the decode limit.");
        m_faultless = false;
        return false;
    }
    if (m_row >= m_rows) {
        // Unknown height: grow by half again, zero-filled, within the limit.
        const int grown = int(std::min<qint64>(std::max<qint64>(16, qint64(m_rows) * 3 / 2), m_maxRows));
        m_image.append(QByteArray(int(qint64(grown - m_rows) * m_rowBytes), '\0'));
        m_rows = grown;
    }
    return true;
}

// Reads alternating runs, white first; a row that starts black opens with a white run of 0. Pixels
// that no run reaches stay white.
PdfFaxDecoder::RowEnd PdfFaxDecoder::decode1DRow()
{
    int a0 = 0;
    bool black = false;
    while (a0 < m_columns) {
        const int run = readRun(black);
        // The zeros are not consumed, so the next row starts with this end-of-line code.
        if (run == kEol)
            return RowEnd::Short;
        if (run == kInvalid) {
            PdfReportError(0, "Invalid code encountered.");
            // With another end-of-line code ahead only this row is lost; without one there is no
            // place to resume.
            return seekNextEol() ? RowEnd::Short : RowEnd::Stop;
        }
        // Clips a run that is too long: at column 1700 of 1728, a run of 64 ends at 1728.
        const int a1 = int(std::min<qint64>(qint64(a0) + run, m_columns));
        if (black)
            paint(a0, a1);
        record(a1);
        a0 = a1;
        black = !black;
    }
    return RowEnd::Full;
}

// With changes at 4 and 9 in 20 columns and a0 at 4, black finds b1 = 9 and b2 = 20. White skips
// 9, a change to white, and gets 20 for both.
void PdfFaxDecoder::findB1B2(int a0, int colour, int& b1, int& b2)
{
    // b1: the first change on the reference line right of a0 to the colour opposite a0's
    // (even entries change to black). Vertical modes may move a0 left of the last b1,
    // so the search may step back first.
    int i = m_referenceIndex;
    while (i > 0 && m_reference[size_t(i - 1)] > a0)
        --i;
    // Needs a0 below m_columns, which the loop in decode2DRow ensures; the first closing entry
    // then stops the search. The parity step and b2 may use the other two.
    while (m_reference[size_t(i)] <= a0)
        ++i;
    if ((i & 1) != colour)
        ++i;
    // Kept so that the next search in this row starts nearby and not at the first entry.
    m_referenceIndex = i;
    b1 = m_reference[size_t(i)];
    b2 = m_reference[size_t(i + 1)];
}

// Full means here that the mode was left properly, not that the row is complete. a0 and colour are
// updated only on that exit, and the caller goes on from them with ordinary mode codes.
PdfFaxDecoder::RowEnd PdfFaxDecoder::uncompressed(int& a0, int& colour)
{
    // Uncompressed mode: n (0-4) 0 bits and a 1 are n white pixels and a black one, five 0
    // bits and a 1 five white pixels, 6 + n (n 0-4) 0 bits and a 1 n white pixels and the
    // exit, whose next bit is the colour of the run that follows.
    int x = std::max(a0, 0);
    int last = colour;
    const auto put = [&](int pixelColour, int count) {
        if (count <= 0)
            return;
        // Only a change of colour is recorded, so neighbouring pixels of one colour form a single
        // run.
        if (pixelColour != last)
            record(x);
        last = pixelColour;
        const int end = std::min(x + count, m_columns);
        if (pixelColour)
            paint(x, end);
        x = end;
    };
    for (;;) {
        int zeros = 0;
        while (zeros < 11 && !((peek(11) >> (10 - zeros)) & 1))
            ++zeros;
        // Eleven zeros are no code of this mode. They are also what the end of the input reads as,
        // so truncated data ends the loop here.
        if (zeros > 10) {
            PdfReportError(0, m_k < 0 ? "ERROR Invalid code encountered while decoding 2D group 4 compressed data."
                                      : "Invalid code encountered while decoding 2D group 3 compressed data.");
            return RowEnd::Stop;
        }
        consume(zeros + 1);
        if (zeros <= 4) {
            put(0, zeros);
            put(1, 1);
        } else if (zeros == 5) {
            put(0, 5);
        } else {
            put(0, zeros - 6);
            const int next = readBit();
            // The colour bit may itself begin a new run at x. For example, eight zeros and a 1
            // give two white pixels and the exit, and a following 1 records a change to black.
            if (next != last)
                record(x);
            colour = next;
            a0 = x;
            return RowEnd::Full;
        }
    }
}

// Codes the row as differences from the reference line, moving a0 right until it reaches
// m_columns. colour is that of the pixels from a0 on.
PdfFaxDecoder::RowEnd PdfFaxDecoder::decode2DRow(bool group4)
{
    const FaxTables& t = tables();
    // Starting at -1 and not 0 lets findB1B2 see a change at column 0, since it skips entries at
    // or left of a0.
    int a0 = -1;   // before the first column, white
    int colour = 0;
    while (a0 < m_columns) {
        int b1, b2;
        findB1B2(a0, colour, b1, b2);
        const ModeEntry& m = t.modes[peek(7)];
        const int start = std::max(a0, 0);
        switch (m.mode) {
        case Vertical: {
            consume(m.bits);
            // b1 = 10 with offset -2 gives 8. The clamp keeps corrupt codes from moving left of
            // the current column or past the row.
            const int a1 = std::clamp(b1 + m.offset, start, m_columns);
            if (colour)
                paint(start, a1);
            record(a1);
            colour ^= 1;
            a0 = a1;
            break;
        }
        // The current run continues below b2, so the colour stays and no change is recorded.
        case Pass:
            consume(m.bits);
            if (colour)
                paint(start, b2);
            a0 = std::max(b2, start);
            break;
        // Two runs follow, the first in the current colour and the second in the other, so the
        // colour is unchanged afterwards.
        case Horizontal: {
            consume(m.bits);
            int runs[2];
            for (int i = 0; i < 2; ++i) {
                const bool black = (colour ^ i) != 0;
                runs[i] = readRun(black);
                // A bad run spoils the result but does not end the row; decoding goes on with the
                // next mode code.
                if (runs[i] < 0) {
                    if (runs[i] == kEol)
                        PdfReportError(0, black ? "EOL code word encountered in Black run."
                                                : "EOL code word encountered in White run.");
                    else
                        PdfReportError(0, "Invalid code encountered.");
                    m_faultless = false;
                    runs[i] = 0;   // counted as no pixels: a0 never moves left
                }
            }
            const int a1 = int(std::min<qint64>(qint64(start) + runs[0], m_columns));
            const int a2 = int(std::min<qint64>(qint64(a1) + runs[1], m_columns));
            // Only one of the two runs is black. From column 10 in white, runs of 5 and 3 paint
            // columns 15 to 17.
            paint(colour ? start : a1, colour ? a1 : a2);
            record(a1);
            record(a2);
            a0 = a2;
            break;
        }
        case Extension:
            consume(m.bits);
            // Three 1 bits after the extension code select uncompressed mode, the one extension
            // decoded here.
            if (peek(3) == 7) {
                consume(3);
                const RowEnd end = uncompressed(a0, colour);
                if (end != RowEnd::Full)
                    return end;
                break;
            }
            PdfReportError(0, group4 ? "ERROR Invalid code encountered while decoding 2D group 4 compressed data."
                                     : "Invalid code encountered while decoding 2D group 3 compressed data.");
            return RowEnd::Stop;
        case Zeros:
            if (group4)
                return RowEnd::EndOfData;   // EOFB (or the data's end): every further row ends at once
            if (eolAhead())
                return RowEnd::Short;       // an end-of-line inside the row: the next row starts there
            PdfReportError(0, "Invalid code encountered while decoding 2D group 3 compressed data.");
            return RowEnd::Stop;
        case BadMode:
            return RowEnd::Stop;
        }
    }
    return RowEnd::Full;
}

// A row that ended early still counts as decoded, and its changes serve as reference for the next
// one. Short lets the loop go on with the following row; Stop and EndOfData end it.
void PdfFaxDecoder::rowDone(RowEnd end)
{
    if (end != RowEnd::Full)
        m_faultless = false;
    if (end == RowEnd::Stop || end == RowEnd::EndOfData)
        m_stopped = true;
    // With end-of-line codes the encoder pads before each of them (so that it ends on a
    // byte boundary); aligning here could skip into the code. startGroup3Row handles it.
    if (m_byteAlign && (m_k < 0 || !m_eolStream))
        alignToByte();
    finishRow();
    ++m_row;
    m_decodedRows = m_row;
}

// Skips the end-of-line code that may stand before a row. Fill and code form one run of zeros, so
// the plain search comes first, and alignment is tried only when it finds nothing.
PdfFaxDecoder::Eol PdfFaxDecoder::startGroup3Row()
{
    Eol eol = skipEol();
    if (m_row == 0)
        m_eolStream = eol == Eol::Found;   // the first row tells whether rows carry them
    else if (eol == Eol::None && m_eolStream && m_byteAlign) {
        alignToByte();                     // a row without its end-of-line
        eol = skipEol();
    }
    return eol;
}

// Rows are independent of each other here, so a damaged one costs only itself if an end-of-line
// code follows.
void PdfFaxDecoder::decodeGroup3OneD()
{
    while (!m_stopped && beginRow()) {
        const qint64 rowStart = m_bitPos;
        const Eol eol = startGroup3Row();
        if (eol == Eol::EndOfData || (eol == Eol::Found && eolAhead()))
            break;   // the data, or its RTC, ends here
        rowDone(decode1DRow());
        // A row that took no bits would repeat without end; with a known height the row count is
        // the bound.
        if (!m_rowsKnown && m_bitPos == rowStart)
            break;
    }
}

// Chooses the coding of each row by the tag bit after its end-of-line code, or by counting when
// there is no such code.
void PdfFaxDecoder::decodeGroup3TwoD()
{
    // Rows since the last one-dimensional one, that row included. With K = 4 the count runs 1, 2,
    // 3, 4; at 4 the next row is one-dimensional again and the count restarts at 1.
    int sinceOneD = 0;
    while (!m_stopped && beginRow()) {
        const qint64 rowStart = m_bitPos;
        const Eol eol = startGroup3Row();
        if (eol == Eol::EndOfData)
            break;
        bool twoD;
        if (eol == Eol::Found) {
            // The tag bit is 1 for a one-dimensional row. It must be read before looking for the
            // RTC, whose end-of-line codes carry tag bits as well.
            twoD = readBit() == 0;
            if (eolAhead())
                break;   // RTC
        } else {
            // No end-of-line, so no tag bit: the rows follow the K period.
            twoD = m_row > 0 && sinceOneD < m_k;
        }
        // Nothing has been decoded yet, so a known height gives a white image and an unknown one
        // an empty output.
        if (m_row == 0 && twoD) {
            PdfReportError(0, "First scanline must be 1D encoded.");
            m_faultless = false;
            break;
        }
        sinceOneD = twoD ? sinceOneD + 1 : 1;
        rowDone(twoD ? decode2DRow(false) : decode1DRow());
        if (!m_rowsKnown && m_bitPos == rowStart)
            break;
    }
}

// Rows follow each other without markers, the first one coded against the white line set up by
// Decode. No check for progress is needed: seven bits that are not all 0 start a mode code, which
// consumes some of them.
void PdfFaxDecoder::decodeGroup4()
{
    while (!m_stopped && beginRow()) {
        if (peek(7) == 0)
            break;   // EOFB, or nothing but padding left
        rowDone(decode2DRow(true));
    }
}

// False for an unknown height, where the end of the data is the normal end of the image.
bool PdfFaxDecoder::moreRows() const
{
    return m_rowsKnown && m_row < m_rows;
}

// The input must stay valid during the call only. Null or empty input counts as no bits: a known
// height then gives a white image and false, an unknown one writes nothing.
bool PdfFaxDecoder::Decode(const unsigned char* input, qint64 count)
{
    if (!m_ready)
        return false;
    m_input = input;
    m_bitCount = input && count > 0 ? count * 8 : 0;
    m_bitPos = 0;
    m_row = 0;
    m_decodedRows = 0;
    m_stopped = false;
    m_eolStream = false;
    m_codingCount = 0;
    m_referenceIndex = 0;
    std::fill(m_reference.begin(), m_reference.end(), m_columns);   // a white line

    if (m_k < 0)
        decodeGroup4();
    else if (m_k == 0)
        decodeGroup3OneD();
    else
        decodeGroup3TwoD();

    if (moreRows())
        m_faultless = false;   // ended before the last row: those rows stay white
    // Drops the rows that beginRow allocated ahead but that were never decoded.
    if (!m_rowsKnown) {
        m_rows = m_decodedRows;
        m_image.resize(int(qint64(m_rows) * m_rowBytes));
    }
    // Done after the last row because painting can only set bits. It also turns the untouched rows
    // and the padding bits to 1, which is white in this form.
    if (!m_blackIs1) {
        char* p = m_image.data();
        for (int i = 0; i < m_image.size(); ++i)
            p[i] = static_cast<char>(~p[i]);
    }
    if (m_output && !m_image.isEmpty())
        m_output->Write(m_image.constData(), m_image.size());
    m_input = nullptr;
    return m_faultless;
}
