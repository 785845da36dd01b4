#include "PdfTiffPredictor.h"

#include "PdfReportError.h"

namespace {

// Adds each sample's left neighbour (colors samples before it) in one row of packed
// samples narrower than a byte.
void undoPacked(unsigned char* row, qint64 samples, int colors, int bits)
{
    const int mask = (1 << bits) - 1;
    auto sample = [&](qint64 i) {
        const qint64 bit = i * bits;
        return (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
    };
    for (qint64 i = colors; i < samples; ++i) {
        const qint64 bit = i * bits;
        const int shift = int(8 - bits - bit % 8);
        const int value = (sample(i) + sample(i - colors)) & mask;
        row[bit / 8] = (unsigned char)((row[bit / 8] & ~(mask << shift)) | (value << shift));
    }
}

void undoBytes(unsigned char* row, qint64 samples, int colors)
{
    for (qint64 i = colors; i < samples; ++i)
        row[i] = (unsigned char)(row[i] + row[i - colors]);
}

void undoWords(unsigned char* row, qint64 samples, int colors)
{
    for (qint64 i = colors; i < samples; ++i) {
        const int value = ((row[2 * i] << 8 | row[2 * i + 1]) + (row[2 * (i - colors)] << 8 | row[2 * (i - colors) + 1]))
            & 0xFFFF;
        row[2 * i] = (unsigned char)(value >> 8);
        row[2 * i + 1] = (unsigned char)value;
    }
}

}

PdfDecodeResult PdfTiffPredictor::DecodeStream(const PdfDataSource& input, const PdfPredictorParameters& parameters)
{
    const int bits = parameters.bitsPerComponent;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
        PdfReportError(bits, "PdfParser::DecodePredictor: TIFF predictor bits per component not supported.");
        return PdfDecodeResult::Refused();
    }
    qint64 rowLength = 0;
    qint64 bytesPerPixel = 0;
    if (!parameters.RowGeometry(rowLength, bytesPerPixel)) {
        PdfReportError(0, "PdfParser::DecodePredictor: Row width out of range.");
        return PdfDecodeResult::Refused();
    }
    const qint64 rows = input.Length() / rowLength;
    QByteArray output(input.Bytes(), int(rows * rowLength));
    const qint64 samples = qint64(parameters.columns) * parameters.colors;
    for (qint64 r = 0; r < rows; ++r) {
        auto* row = reinterpret_cast<unsigned char*>(output.data()) + r * rowLength;
        if (bits == 8)
            undoBytes(row, samples, parameters.colors);
        else if (bits == 16)
            undoWords(row, samples, parameters.colors);
        else
            undoPacked(row, samples, parameters.colors, bits);
    }
    return PdfDecodeResult::Decoded(output, rows * rowLength == input.Length());
}
