#pragma once
// The LZWDecode filter: 9- to 12-bit codes, most significant bit first, 256 clears the
// table, 257 ends the data. The code width grows one code early (/EarlyChange 1, PDF's
// default) or when the table needs it (/EarlyChange 0, as TIFF and GIF write LZW).
// Damaged data ends decoding with the output so far kept: a code beyond the next free
// one, or a first code that needs a previous string. Without a clear code the table
// stops growing at 4,096 entries and later codes keep using it, as encoders expect.

#include "PdfDecodeResult.h"

#include <QtGlobal>

class PdfLzwDecoder
{
public:
    // The filter step: refused when the data starts 00 01 (a flavour not supported);
    // otherwise what was decoded, incomplete after a damaged code or the decoded size cap.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input, bool earlyChange = true);

    explicit PdfLzwDecoder(bool earlyChange = true);
    virtual ~PdfLzwDecoder() = default;
    PdfLzwDecoder(const PdfLzwDecoder&) = delete;
    PdfLzwDecoder& operator=(const PdfLzwDecoder&) = delete;

    // Appends the decoded bytes to output; false when the data is refused.
    bool Decode(const PdfDataSource* input, PdfDataSource* output);
    // After Decode: whether the data decoded to its end-of-data code or end.
    bool IsComplete() const { return m_complete; }

private:
    static constexpr int kMaxCodeWidth = 12;
    static constexpr int kTableSize = 1 << kMaxCodeWidth;
    static constexpr int kClearCode = 256;
    static constexpr int kEndCode = 257;
    static constexpr int kFirstFreeCode = 258;

    void ResetTable();
    int ReadCode();
    int NextInputByte();
    bool WriteString(int code);
    void AddEntry(int code, int byte);
    void Stop(const char* message);

    PdfDataSource* m_output = nullptr;   // not owned
    const unsigned char* m_bytes = nullptr;
    qint64 m_inputSize = 0;
    // Entry c is the string of m_prefix[c] followed by m_suffix[c]; m_first and m_length
    // spare walking the chain for the first byte and the size.
    quint16 m_prefix[kTableSize] = {};
    quint8 m_suffix[kTableSize] = {};
    quint8 m_first[kTableSize] = {};
    quint16 m_length[kTableSize] = {};
    char m_string[kTableSize] = {};      // one entry spelled out, for writing
    int m_nextCode = kFirstFreeCode;
    int m_codeWidth = 9;
    qint64 m_bytesRead = 0;
    quint32 m_bitBuffer = 0;
    int m_bitCount = 0;
    qint64 m_written = 0;
    qint64 m_cap = 0;
    int m_earlyChange = 1;   // codes by which the width grows before the table needs it
    bool m_complete = true;
};
