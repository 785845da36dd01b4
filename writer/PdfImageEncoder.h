#pragma once
// Turns a QImage into the sample data of PDF image objects. A 1-bit image without a
// colour table is a stencil mask (painted in the fill colour). Every other image is
// written as RGB, JPEG-encoded when allowed, with its alpha split off: only fully
// transparent and opaque pixels give a 1-bit mask, any partly transparent pixel an
// 8-bit soft mask. Premultiplied images are converted to plain ARGB first, otherwise
// their semi-transparent pixels would come out darkened.

#include <QByteArray>

class QImage;

struct PdfEncodedImage
{
    int width = 0;
    int height = 0;
    bool stencil = false;   // samples are 1-bit rows, most significant bit first
    bool jpeg = false;      // samples are a JPEG file
    QByteArray samples;     // else 3 bytes per pixel, R G B
    QByteArray mask;        // 1-bit rows, bit set where the pixel is visible
    QByteArray softMask;    // one alpha byte per pixel
};

class PdfImageEncoder
{
public:
    static bool jpegWriterAvailable();
    // No samples when the image cannot be carried in byte arrays of
    // PdfWriterLimits::MaxImageBufferBytes, or
    // cannot be converted to RGB.
    static PdfEncodedImage encode(const QImage& image, bool jpegAllowed, int jpegQuality);

private:
    static PdfEncodedImage encodeStencil(const QImage& image);
    static void splitAlpha(const QImage& argb, PdfEncodedImage& encoded);
    static QByteArray rgbSamples(const QImage& image);
    static QByteArray jpegSamples(const QImage& image, int quality);
};
