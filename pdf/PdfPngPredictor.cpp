/*
 * Undoes the PNG row filters on decoded stream data, where each row is one filter tag followed by
 * rowLength bytes. DecodeStream gets the row geometry from the parameters, lets Decode rebuild the
 * rows, and reports whether the result is complete. Rows must be rebuilt from top to bottom and
 * left to right, since each byte may depend on bytes already restored.
 */
#include "PdfPngPredictor.h"

#include "PdfReportError.h"

#include <cstdlib>
#include <vector>

namespace {

// Picks the neighbour closest to left + up - upLeft. For 100, 50 and 60 the estimate is 90, the
// distances are 10, 40 and 30, and left wins. Ties go to left, then up, as PNG requires.
unsigned char paeth(int left, int up, int upLeft)
{
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return static_cast<unsigned char>(left);
    if (pb <= pc)
        return static_cast<unsigned char>(up);
    return static_cast<unsigned char>(upLeft);
}

}

PdfDecodeResult PdfPngPredictor::DecodeStream(const PdfDataSource& input, const PdfPredictorParameters& parameters)
{
    qint64 rowLength = 0;
    qint64 bytesPerPixel = 0;
    if (!parameters.RowGeometry(rowLength, bytesPerPixel)) {
        PdfReportError(0, "PdfParser::DecodePredictor: Row width out of range.");
        return PdfDecodeResult::Refused();
    }
    // Data that ends inside a row, or a row that cannot be undone, does not give the image
    // its parameters describe: what could be undone is kept, and flagged.
    bool rowsUndone = true;
    const QByteArray output = Decode(input.Bytes(), input.Length(), rowLength, int(bytesPerPixel), &rowsUndone);
    // With rowLength 4 a row takes 5 bytes, so 12 bytes give two rows and a remainder of 2, which
    // marks the result as incomplete.
    const bool wholeRows = input.Length() % (rowLength + 1) == 0;
    return PdfDecodeResult::Decoded(output, wholeRows && rowsUndone);
}

QByteArray PdfPngPredictor::Decode(const char* bytes, qint64 count, qint64 rowLength, int bytesPerPixel,
                                   bool* rowsUndone)
{
    QByteArray output;
    if (rowLength < 1 || count < rowLength + 1)
        return output;   // no whole row: nothing to size anything from
    const qint64 rows = count / (rowLength + 1);
    output.resize(int(rows * rowLength));
    // The row above the first one counts as all zeros.
    std::vector<unsigned char> previous(size_t(rowLength), 0);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    for (qint64 r = 0; r < rows; ++r) {
        const int tag = *in++;
        unsigned char* row = out + r * rowLength;
        for (qint64 i = 0; i < rowLength; ++i) {
            const int raw = in[i];
            const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
            const int up = previous[size_t(i)];
            const int upLeft = i >= bytesPerPixel ? previous[size_t(i - bytesPerPixel)] : 0;
            switch (tag) {
            case 0: row[i] = static_cast<unsigned char>(raw); break;
            case 1: row[i] = static_cast<unsigned char>(raw + left); break;
            case 2: row[i] = static_cast<unsigned char>(raw + up); break;
            // The sum is formed in int before halving: 200 and 101 average to 150. Only the final
            // result wraps to a byte.
            case 3: row[i] = static_cast<unsigned char>(raw + (left + up) / 2); break;
            case 4: row[i] = static_cast<unsigned char>(raw + paeth(left, up, upLeft)); break;
            default: row[i] = static_cast<unsigned char>(raw); break;
            }
        }
        if (tag > 4) {
            PdfReportError(tag, "PdfParser::DecodePredictor: PNG filter unknown.");
            if (rowsUndone)
                *rowsUndone = false;
        }
        in += rowLength;
        // Later rows predict from the restored bytes, not from the filtered input.
        std::copy(row, row + rowLength, previous.begin());
    }
    return output;
}
