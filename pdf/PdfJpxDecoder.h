#pragma once
// The JPXDecode filter on OpenJPEG: a JPEG 2000 file (JP2) or bare codestream (J2K) to
// 8-bit samples, interleaved pixel by pixel. Components of different sizes (subsampled
// chroma) are brought to the largest one's size, sYCC is converted to RGB and an alpha
// channel is dropped, so that the sample count fits the image's colour space; every
// precision other than 8 bits is scaled to 8, signed samples are offset to unsigned.
// Sizes from the header are checked against the decoded size cap before decoding.

#include <QtGlobal>

class PdfDataSource;

class PdfJpxDecoder
{
public:
    // What the decoded image holds; JPX images usually carry neither /ColorSpace nor
    // /BitsPerComponent, so the image import sizes its checks from these.
    struct Info
    {
        int width = 0;
        int height = 0;
        int components = 0;        // samples per output pixel, alpha dropped
        int bitsPerComponent = 0;  // of the output: 8 once anything was decoded
        int sourcePrecision = 0;   // bits per sample in the file (first component)
    };

    // Decodes input from its first byte (its position is not used or moved; it is never
    // deleted). Always returns a new in-memory source rewound to 0, owned by the caller;
    // it is empty after any failure, as every failure comes before the first sample.
    // *complete (when given) says whether the image was decoded.
    static PdfDataSource* DecodeStream(PdfDataSource* input, bool* complete = nullptr,
                                       Info* info = nullptr);

    explicit PdfJpxDecoder(PdfDataSource* output);
    PdfJpxDecoder(const PdfJpxDecoder&) = delete;
    PdfJpxDecoder& operator=(const PdfJpxDecoder&) = delete;

    // Writes the samples of the image in input to the output; true when it decoded.
    bool Decode(PdfDataSource* input);
    const Info& GetInfo() const { return m_info; }

private:
    PdfDataSource* m_output;   // not owned
    Info m_info;
};
