#pragma once
// The DCTDecode filter on libjpeg: JPEG data in memory to raw samples, row after row,
// in the library's default output colour space (grey 1, RGB 3 or CMYK 4 bytes a pixel;
// Adobe-inverted CMYK is passed on inverted, which is why the APP14 marker is reported).
// A truncated image is completed with an end-of-image marker and comes out full size.
// libjpeg reports fatal errors by longjmp; that jump stays inside RunLibrary, whose frame
// holds nothing with a destructor, so no C++ object is skipped.

#include "PdfDecodeResult.h"

#include <QtGlobal>

struct jpeg_decompress_struct;

class PdfDctDecoder
{
public:
    // The filter step, with the image information (valid, 8 bits per component once the
    // header was read): never refuses; the output is empty when the header could not be
    // read or the image is larger than the decoded size cap, else the rows decoded (all
    // of them unless a library error stopped it). complete is false after a library
    // error, an unreadable header, a refused size, too many scans or an unsupported
    // component count.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);

    explicit PdfDctDecoder(PdfDataSource* output);
    PdfDctDecoder(const PdfDctDecoder&) = delete;
    PdfDctDecoder& operator=(const PdfDctDecoder&) = delete;

    // Appends the samples of the JPEG in bytes to the output; true when it completed.
    bool Decode(const char* bytes, qint64 count);
    // What the header and the decoding gave; zero where it was not reached.
    const PdfDecodedImageInfo& GetInfo() const { return m_info; }

private:
    enum Outcome { Complete, HeaderFailed, TooLarge, BadComponents, LibraryError };

    static Outcome RunLibrary(PdfDctDecoder* self, const unsigned char* bytes, size_t count);
    void SetSource(jpeg_decompress_struct* cinfo, const unsigned char* bytes, size_t count);
    bool AcceptHeader(jpeg_decompress_struct* cinfo);
    void AppendRow(const unsigned char* row, int length);

    PdfDataSource* m_output;   // not owned
    PdfDecodedImageInfo m_info;
};
