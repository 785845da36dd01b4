#pragma once
// The JPXDecode filter on OpenJPEG: a JPEG 2000 file (JP2) or bare codestream (J2K) to
// 8-bit samples, interleaved pixel by pixel. Components of different sizes (subsampled
// chroma) are brought to the largest one's size, sYCC is converted to RGB and an alpha
// channel is dropped, so that the sample count fits the image's colour space; every
// precision other than 8 bits is scaled to 8, signed samples are offset to unsigned.
// Sizes from the header are checked against the decoded size cap before decoding.

#include "PdfDecodeResult.h"

#include <QtGlobal>

class PdfJpxDecoder
{
public:
    // The filter step, with the image information (valid; JPX images usually carry
    // neither /ColorSpace nor /BitsPerComponent, so the image import sizes its checks
    // from it): never refuses; the output is empty after any failure, as every failure
    // comes before the first sample. complete says whether the image was decoded.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);

    explicit PdfJpxDecoder(PdfDataSource* output);
    PdfJpxDecoder(const PdfJpxDecoder&) = delete;
    PdfJpxDecoder& operator=(const PdfJpxDecoder&) = delete;

    // Writes the samples of the image in input to the output; true when it decoded.
    bool Decode(const PdfDataSource& input);
    // components counts samples per output pixel (alpha dropped), bitsPerComponent is 8
    // once anything was decoded, sourcePrecision the file's bits per sample (first
    // component); zero where decoding did not get that far.
    const PdfDecodedImageInfo& GetInfo() const { return m_info; }

private:
    PdfDataSource* m_output;   // not owned
    PdfDecodedImageInfo m_info;
};
