#pragma once
// Decodes CCITT fax data (ITU-T T.4 one- and two-dimensional, T.6 Group 4) into a packed
// one-bit image: row r starts at byte r * ceil(columns / 8), pixel x is bit 7 - x % 8 of
// byte x / 8, bits past the last column are padding. While decoding 1 is black; unless
// BlackIs1, every byte is inverted at the end, so black becomes 0 as the filter defines.
//
// Hostile data: the image size is checked before anything is allocated (columns at most
// PdfLimits::MaxFaxColumns, the image at most PdfLimits::MaxDecodedBytes(), rows cut to
// fit); no read goes past the
// input (bits beyond it read as 0, and every code path ends on a run of 0 bits); every
// row consumes input or ends decoding, so unknown row counts cannot loop forever.
//
// End-of-line codes are optional in every coding and may carry any number of 0 fill
// bits; two in a row (RTC, EOFB) end the data. Group 3 two-dimensional data without
// end-of-line codes has no tag bits (as ghostscript writes it): a one-dimensional row is
// followed by K - 1 two-dimensional ones.

#include "PdfDecodeResult.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The values of /DecodeParms, read by the filter chain. The defaults are the filter's
// own, used for every entry that is missing, and for all of them when /DecodeParms
// itself is missing: fax data is always decoded, never passed on as it is.
struct PdfFaxParameters
{
    int k = 0;                      // /K
    int columns = 1728;             // /Columns
    int rows = 0;                   // /Rows; 0 when missing
    bool encodedByteAlign = false;  // /EncodedByteAlign
    bool blackIs1 = false;          // /BlackIs1
    int imageHeight = 0;            // the image's /Height, for rows 0; 0 when unknown
};

class PdfFaxDecoder
{
public:
    // The filter step: rows of 0 or less fall back to imageHeight; without either,
    // decoding runs until EOFB, RTC or the end of the data, within the decode limit.
    // Never refuses: columns out of range give an empty output, incomplete.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input, const PdfFaxParameters& parameters);

    PdfFaxDecoder();
    ~PdfFaxDecoder();
    PdfFaxDecoder(const PdfFaxDecoder&) = delete;
    PdfFaxDecoder& operator=(const PdfFaxDecoder&) = delete;

    // k < 0 Group 4, 0 Group 3 1-D, > 0 Group 3 2-D. rows <= 0: as many rows as the data
    // holds (up to EOFB, RTC or its end). false when columns is out of range: Decode then
    // writes nothing. output is borrowed, not owned.
    bool Init(PdfDataSource* output, int k, int columns, int rows, bool byteAlign, bool blackIs1);
    // Decodes and writes the image to the output, also when decoding stopped early (the
    // rows not decoded stay white). true when every row was decoded without a fault.
    bool Decode(const unsigned char* input, qint64 count);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }   // rows of the written image
    int DecodedRows() const { return m_decodedRows; }

private:
    enum class RowEnd { Full, Short, EndOfData, Stop };
    enum class Eol { None, Found, EndOfData };

    uint32_t peek(int n) const;
    void consume(int n) { m_bitPos += n; }
    int readBit();
    void alignToByte();
    qint64 zerosFrom(qint64 position) const;
    Eol skipEol();
    bool eolAhead() const;
    bool seekNextEol();
    Eol startGroup3Row();

    int readRun(bool black);
    bool beginRow();
    void paint(int from, int to);
    void record(int position);
    void finishRow();
    RowEnd decode1DRow();
    RowEnd decode2DRow(bool group4);
    RowEnd uncompressed(int& a0, int& colour);
    void findB1B2(int a0, int colour, int& b1, int& b2);

    void decodeGroup3OneD();
    void decodeGroup3TwoD();
    void decodeGroup4();
    void rowDone(RowEnd end);
    bool moreRows() const;

    PdfDataSource* m_output = nullptr;   // not owned
    int m_k = 0;
    int m_columns = 0;
    int m_rows = 0;           // rows of the image (grows when unknown)
    bool m_rowsKnown = true;
    int m_rowBytes = 0;
    int m_maxRows = 0;
    bool m_byteAlign = false;
    bool m_blackIs1 = false;
    bool m_ready = false;
    QByteArray m_image;

    std::vector<int> m_reference;
    std::vector<int> m_coding;
    int m_codingCount = 0;
    int m_referenceIndex = 0;

    const unsigned char* m_input = nullptr;
    qint64 m_bitCount = 0;
    qint64 m_bitPos = 0;

    int m_row = 0;            // row being decoded
    int m_decodedRows = 0;
    bool m_faultless = true;
    bool m_stopped = false;
    bool m_eolStream = false;   // Group 3 rows start with end-of-line codes
};
