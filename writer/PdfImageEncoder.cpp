/*
 * Converts an image into sample bytes plus an optional mask, ready for a PDF image object. encode
 * sends 1-bit images without colours to encodeStencil and brings all others to a 32-bit format. It
 * then splits off the alpha and produces JPEG or, failing that, plain RGB samples. A result with
 * empty samples signals failure, so callers should check that before using the size.
 */
#include "PdfImageEncoder.h"

#include "PdfWriterLimits.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstring>

// The list of formats is queried once and the answer kept for the life of the process.
bool PdfImageEncoder::jpegWriterAvailable()
{
    static const bool available = QImageWriter::supportedImageFormats().contains("jpeg");
    return available;
}

PdfEncodedImage PdfImageEncoder::encode(const QImage& image, bool jpegAllowed, int jpegQuality)
{
    if (image.depth() == 1 && image.colorCount() == 0)
        return encodeStencil(image);

    // One alpha byte per pixel, and three sample bytes per pixel when not JPEG.
    const qint64 pixels = qint64(image.width()) * image.height();
    const bool jpeg = jpegAllowed && jpegWriterAvailable();
    const qint64 cap = PdfWriterLimits::MaxImageBufferBytes;
    // A JPEG attempt needs room only for the alpha plane here; the RGB size is checked again below
    // if JPEG fails.
    if (pixels > cap || (!jpeg && 3 * pixels > cap))
        return PdfEncodedImage();
    QImage converted = image;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        converted = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                  : QImage::Format_RGB32);
    if (converted.isNull())
        return PdfEncodedImage();
    PdfEncodedImage encoded;
    encoded.width = converted.width();
    encoded.height = converted.height();
    // Alpha has to be taken out first, as neither JPEG nor RGB samples carry it.
    if (converted.format() == QImage::Format_ARGB32)
        splitAlpha(converted, encoded);
    encoded.jpeg = jpeg;
    if (encoded.jpeg)
        encoded.samples = jpegSamples(converted, jpegQuality);
    if (encoded.samples.isEmpty()) {   // no JPEG, or the JPEG writer failed
        if (3 * pixels > PdfWriterLimits::MaxImageBufferBytes)
            return PdfEncodedImage();
        encoded.jpeg = false;
        encoded.samples = rgbSamples(converted);
    }
    return encoded;
}

PdfEncodedImage PdfImageEncoder::encodeStencil(const QImage& image)
{
    // PDF expects the leftmost pixel in the top bit, so images stored the other way are converted.
    const QImage msb = image.format() == QImage::Format_MonoLSB
        ? image.convertToFormat(QImage::Format_Mono) : image;
    PdfEncodedImage encoded;
    encoded.width = msb.width();
    encoded.height = msb.height();
    encoded.stencil = true;
    // Rounds up to whole bytes, so width 10 takes 2. QImage pads its scan lines to 4 bytes, which
    // is why rows are copied one at a time.
    const int rowBytes = (msb.width() + 7) / 8;
    if (msb.isNull() || qint64(rowBytes) * msb.height() > PdfWriterLimits::MaxImageBufferBytes)
        return PdfEncodedImage();
    encoded.samples.resize(rowBytes * msb.height());
    for (int y = 0; y < msb.height(); ++y)
        std::memcpy(encoded.samples.data() + y * rowBytes, msb.constScanLine(y), size_t(rowBytes));
    return encoded;
}

// Collects the alpha plane and both flags in one pass, then keeps the cheapest form that loses
// nothing: no mask when every pixel is opaque, 1 bit when alpha is only 0 or 255, else the full
// plane.
void PdfImageEncoder::splitAlpha(const QImage& argb, PdfEncodedImage& encoded)
{
    const int width = argb.width();
    const int height = argb.height();
    QByteArray alpha(width * height, Qt::Uninitialized);
    bool maskNeeded = false;
    bool softMaskNeeded = false;
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        char* out = alpha.data() + y * width;
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(row[x]);
            out[x] = char(a);
            maskNeeded |= a < 255;
            softMaskNeeded |= a > 0 && a < 255;
        }
    }
    if (softMaskNeeded) {
        encoded.softMask = alpha;
        return;
    }
    if (!maskNeeded)
        return;
    const int rowBytes = (width + 7) / 8;
    encoded.mask = QByteArray(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel x = 10 sets bit 0x20 in byte 1 of its row.
            if (alpha.at(y * width + x) != 0)
                encoded.mask[y * rowBytes + x / 8] = char(encoded.mask.at(y * rowBytes + x / 8) | (0x80 >> (x % 8)));
        }
    }
}

QByteArray PdfImageEncoder::rgbSamples(const QImage& image)
{
    const int width = image.width();
    // The int product cannot overflow as long as encode has held 3 bytes per pixel against the
    // buffer limit first.
    QByteArray samples(3 * width * image.height(), Qt::Uninitialized);
    char* out = samples.data();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = char(qRed(row[x]));
            *out++ = char(qGreen(row[x]));
            *out++ = char(qBlue(row[x]));
        }
    }
    return samples;
}

QByteArray PdfImageEncoder::jpegSamples(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // An empty array tells encode to fall back to RGB samples.
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}
