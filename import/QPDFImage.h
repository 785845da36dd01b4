#pragma once
// One image XObject drawn by Do, read into a QImage: made on the stack for that Do.
//
// The picture reads what the file says. Its components come from the colour space (or,
// for DCT and JPX data, from what the decoder found: JPX images may have neither
// /ColorSpace nor /BitsPerComponent), depths 1, 2, 4, 8 and 16 in every space, /Decode
// honoured, samples converted to RGB as colours are (PdfColorSpace). An /ImageMask paints
// the fill colour where its samples say and is transparent elsewhere; a /Mask stream is a
// stencil and an /SMask an alpha channel, each at its own size and scaled to the image's;
// the fill alpha multiplies every image's alpha.
//
// Sizes are computed in 64 bits, the data must hold every sample, and a picture whose
// QImage would exceed the decoded-size cap is refused before anything is allocated.
// One-component pictures of up to 8 bits without a mask stay 1 bit (Mono) or 8 bits
// (Indexed8) a pixel.
//
// The image is built in image space (row 0 at the top of the unit square); Transform
// then turns and mirrors it by the CTM's linear part. Pictures drawn anew for other
// angles share one budget of pixels per file (TurnedBudget): past it they get no more
// pixels than a few times their own, so many draws of a small picture cost what as many
// unturned draws do.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QTransform>
#include <QVector>

#include "PdfColorSpace.h"

class PdfColorSpaceReader;
class PdfDictionary;
class PdfParser;
class PdfStream;

class QPDFImage
{
public:
    QPDFImage();
    ~QPDFImage();
    QPDFImage(const QPDFImage&) = delete;
    QPDFImage& operator=(const QPDFImage&) = delete;

    // The pixels drawn anew for turned pictures so far in one file, and whether running
    // out of the budget was reported.
    struct TurnedBudget
    {
        qint64 pixelsDrawn = 0;
        bool spentReported = false;
    };

    // Reads the XObject of that name from the page's /XObject resources (borrowed, may
    // be null) and builds its picture; false, reported, when nothing can be imported.
    bool Read(PdfDictionary* xobjects, PdfParser* reader, PdfColorSpaceReader& colorSpaces,
              const QByteArray& name, const QColor& fillColor, int opacity);

    const QImage& Image() const { return m_image; }
    const QString& Subtype() const { return m_subtype; }

    // Turns and mirrors the picture by a linear map of its pixel coordinates (y down)
    // onto the page: exactly when it only mirrors or turns by a multiple of 90 degrees,
    // else resampled into the bounding box of the turned picture, transparent around it,
    // at a density the budget still allows.
    void Transform(const QTransform& linear, TurnedBudget& budget);
    void Mirror(bool horizontal, bool vertical);

private:
    struct Samples
    {
        int width = 0;
        int height = 0;
        int components = 0;
        int bits = 0;
        QVector<double> decode;
        QByteArray data;
    };

    bool readStream(PdfStream& stream, PdfParser* reader, PdfColorSpaceReader& colorSpaces);
    bool ReadColorSpace(PdfStream& stream, PdfColorSpaceReader& colorSpaces);
    // The decode array of the stream when it fits the components, else the default.
    QVector<double> readDecode(PdfStream& stream, PdfParser* reader, const PdfColorSpace& space, int components,
                               int bits) const;
    bool readMask(PdfStream& image, PdfParser* reader);
    bool pdf_run_Do();
    QVector<QRgb> sampleTable() const;
    bool buildFromTable(const QVector<QRgb>& table);
    bool buildTrueColor();
    void resample(const QTransform& linear, TurnedBudget& budget);
    // The most pixels the picture may be drawn anew with when it asks for planned ones.
    double turnedPixelLimit(double planned, TurnedBudget& budget) const;
    void ConvertCmykData(const double* cmyk, QRgb* out, int count) const;
    void applyAlpha();

    QString m_subtype;
    bool m_imageMask = false;
    bool m_hasMask = false;
    bool m_softMask = false;
    PdfColorSpace m_colorSpace;
    Samples m_samples;
    // The mask's coverage (/Mask) or alpha (/SMask), 0-255, at the mask's own size.
    QImage m_mask;
    QColor m_fillColor;
    int m_opacity = 255;
    QImage m_image;
};
