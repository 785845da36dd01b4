#pragma once
// What an image decoder found in a stream's data, kept on the stream for the image
// import: JPEG 2000 images usually omit /ColorSpace and /BitsPerComponent, so the import
// sizes its checks from what was decoded, and a DCT image's Adobe marker tells how its
// CMYK samples are stored.

struct PdfDecodedImageInfo
{
    bool valid = false;         // set once a DCT or JPX decoder has run on the stream
    int width = 0;
    int height = 0;
    int components = 0;         // samples per decoded pixel
    int bitsPerComponent = 0;   // of the decoded samples
    int sourcePrecision = 0;    // bits per sample in the file (JPX)
    bool adobeMarker = false;   // DCT: an Adobe APP14 marker was seen
    bool prematureEnd = false;  // DCT: the data ended before the image (the rest filled in)

    bool operator==(const PdfDecodedImageInfo& o) const
    {
        return valid == o.valid && width == o.width && height == o.height && components == o.components
            && bitsPerComponent == o.bitsPerComponent && sourcePrecision == o.sourcePrecision
            && adobeMarker == o.adobeMarker && prematureEnd == o.prematureEnd;
    }
};
