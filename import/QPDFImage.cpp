#include "QPDFImage.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfColorConverter.h"
#include "PdfColorSpaceReader.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfLimits.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfPageRotation.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfStream.h"
#include "PdfValues.h"
#include "Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Resolves a value given by reference; a direct one is lent as it is.
PdfObject* resolve(PdfParser* reader, PdfObject* value)
{
    return value && value->Kind() == PdfObject::KindReference && reader ? reader->ResolveReference(value) : value;
}

// An integer entry (first key, else the abbreviation), direct or by reference; -1 when
// missing or no number.
int intEntry(PdfStream& stream, PdfParser* reader, const char* key, const char* abbreviation)
{
    PdfObjectHolder value(resolve(reader, stream.GetKey(QLatin1String(key), QLatin1String(abbreviation))));
    return value.kind() == PdfObject::KindNumber ? value.as<PdfNumber>()->IntValue() : -1;
}

bool isDepth(int bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// Sample index of a row of samples packed bits wide, most significant bit first.
inline int sampleAt(const uchar* row, qint64 index, int bits)
{
    switch (bits) {
    case 8: return row[index];
    case 16: return row[2 * index] << 8 | row[2 * index + 1];
    default: {
        const qint64 bit = index * bits;
        return (row[bit >> 3] >> (8 - bits - int(bit & 7))) & ((1 << bits) - 1);
    }
    }
}

// Sample value v of a component over the component's /Decode range.
inline double decodedSample(const QVector<double>& decode, int component, int v, double maxValue)
{
    return decode[2 * component] + v * (decode[2 * component + 1] - decode[2 * component]) / maxValue;
}

int channel(double v)
{
    return std::clamp(roundHalfUp(255 * v), 0, 255);
}

int multiplyAlpha(int a, int b)
{
    return (a * b + 127) / 255;
}

qint64 rowBytes(qint64 width, int components, int bits)
{
    return (width * components * bits + 7) / 8;
}

// The bytes a QImage of that size and format allocates (rows padded to 32 bits).
qint64 imageBytes(qint64 width, qint64 height, int depth)
{
    return (width * depth + 31) / 32 * 4 * height;
}

// The chain stopped before its last filter (an unsupported or refused filter, the
// decode budget used up): the bytes are still encoded, however many there are. Data that
// went through every filter but was damaged on the way is kept; the size checks decide.
bool isStillEncoded(const PdfStream& stream)
{
    return stream.GetDecodeState() == PdfDecodeState::Stopped;
}

} // namespace

QPDFImage::QPDFImage() = default;
QPDFImage::~QPDFImage() = default;

bool QPDFImage::Read(PdfDictionary* xobjects, PdfParser* reader, PdfColorSpaceReader& colorSpaces,
                     const QByteArray& name, const QColor& fillColor, int opacity)
{
    m_fillColor = fillColor;
    m_opacity = std::clamp(opacity, 0, 255);
    if (!xobjects || !reader) {
        PdfReportError(0, "loadImage :  XObject is NULL");
        return false;
    }
    PdfObjectHolder stream(resolve(reader, PdfResourceEntry(*xobjects, name)));
    if (stream.kind() != PdfObject::KindStream) {
        PdfReportError(0, QStringLiteral("loadImage : img is NULL, image name = ") + QString::fromLatin1(name));
        return false;
    }
    return readStream(*stream.as<PdfStream>(), reader, colorSpaces);
}

bool QPDFImage::readStream(PdfStream& stream, PdfParser* reader, PdfColorSpaceReader& colorSpaces)
{
    {
        PdfObjectHolder mask(resolve(reader, stream.GetKey(QStringLiteral("ImageMask"), QStringLiteral("IM"))));
        if (mask.kind() == PdfObject::KindBoolean)
            m_imageMask = mask.as<PdfBoolean>()->Value();
    }
    {
        PdfObjectHolder subtype(resolve(reader, stream.GetKey(QStringLiteral("Subtype"))));
        if (subtype.kind() == PdfObject::KindName)
            m_subtype = subtype.as<PdfName>()->Text();
    }
    if (m_subtype.contains(QLatin1String("Form"))) {
        PdfReportError(0, "ignoring XObject with subtype Form");
        return false;
    }
    if (m_subtype.contains(QLatin1String("PS"))) {
        PdfReportError(0, "ignoring XObject with subtype PS");
        return false;
    }
    if (m_subtype != QLatin1String("Image")) {
        PdfReportError(0, QStringLiteral("unknown XObject with subtype : ") + m_subtype);
        return false;
    }

    Samples& s = m_samples;
    s.width = intEntry(stream, reader, "Width", "W");
    s.height = intEntry(stream, reader, "Height", "H");
    s.bits = intEntry(stream, reader, "BitsPerComponent", "BPC");
    // DCT and JPX data is what the decoder made of it, whatever the dictionary says.
    const PdfDecodedImageInfo& decoded = stream.DecodedImageInfo();
    if (decoded.valid && decoded.components > 0) {
        s.width = decoded.width;
        s.height = decoded.height;
        s.bits = decoded.bitsPerComponent;
    }
    // A stencil's depth is 1, whether or not it says so.
    if (m_imageMask && s.bits < 0)
        s.bits = 1;
    if (!m_imageMask && !ReadColorSpace(stream, colorSpaces))
        return false;
    s.components = m_imageMask ? 1 : m_colorSpace.Components();

    if (s.width < 1) {
        PdfReportError(0, "QPDFImage::Read image width == 0");
        return false;
    }
    if (s.height < 1) {
        PdfReportError(0, "QPDFImage::Read image height == 0");
        return false;
    }
    if (s.bits == 0) {
        PdfReportError(0, "QPDFImage::Read image bpc == 0");
        return false;
    }
    if (s.bits > 16) {
        PdfReportError(0, "QPDFImage::Read image bpc > 16 ");
        return false;
    }
    if (s.width > ImportLimits::kMaxImageExtent) {
        PdfReportError(0, "QPDFImage::Read image is too wide");
        return false;
    }
    if (s.height > ImportLimits::kMaxImageExtent) {
        PdfReportError(0, "QPDFImage::Read image is too high");
        return false;
    }
    if (!isDepth(s.bits)) {
        PdfReportError(0, QStringLiteral("QPDFImage::Read image bpc %1 not supported").arg(s.bits));
        return false;
    }
    if (!stream.Data() || isStillEncoded(stream)) {
        PdfReportError(0, "QPDFImage::Read image data could not be decoded");
        return false;
    }
    s.decode = readDecode(stream, reader, m_colorSpace, s.components, s.bits);
    s.data = stream.Data()->Data();
    if (!m_imageMask && !readMask(stream, reader))
        return false;
    return pdf_run_Do();
}

bool QPDFImage::ReadColorSpace(PdfStream& stream, PdfColorSpaceReader& colorSpaces)
{
    m_colorSpace = colorSpaces.Read(stream.GetKey(QStringLiteral("ColorSpace"), QStringLiteral("CS")));
    const PdfDecodedImageInfo& decoded = stream.DecodedImageInfo();
    if (decoded.valid && decoded.components > 0 && m_colorSpace.Components() != decoded.components) {
        // The decoder's components decide; four unmarked ones are CMYK.
        switch (decoded.components) {
        case 1: m_colorSpace = PdfColorSpace(PdfColorSpace::Gray); break;
        case 3: m_colorSpace = PdfColorSpace(PdfColorSpace::Rgb); break;
        case 4: m_colorSpace = PdfColorSpace(PdfColorSpace::Cmyk); break;
        default: m_colorSpace = PdfColorSpace(); break;
        }
    }
    if (!m_colorSpace.IsValid()) {
        PdfReportError(0, "QPDFImage::Read image colour space not supported");
        return false;
    }
    return true;
}

QVector<double> QPDFImage::readDecode(PdfStream& stream, PdfParser* reader, const PdfColorSpace& space,
                                      int components, int bits) const
{
    const QVector<double> fallback = m_imageMask ? QVector<double> { 0, 1 } : space.DefaultDecode(bits);
    PdfObjectHolder decode(resolve(reader, stream.GetKey(QStringLiteral("Decode"), QStringLiteral("D"))));
    if (decode.kind() != PdfObject::KindArray || decode.as<PdfArray>()->Count() != 2 * components)
        return fallback;
    QVector<double> values;
    for (int i = 0; i < 2 * components; ++i) {
        PdfObjectHolder item(resolve(reader, decode.as<PdfArray>()->GetItem(i)));
        if (item.kind() != PdfObject::KindNumber || !std::isfinite(item.as<PdfNumber>()->Value()))
            return fallback;
        values.append(item.as<PdfNumber>()->Value());
    }
    return values;
}

bool QPDFImage::readMask(PdfStream& image, PdfParser* reader)
{
    // An /SMask is alpha for any image; else a /Mask stream is a stencil (a /Mask array,
    // colour-key masking, is not used).
    PdfObjectHolder soft(resolve(reader, image.GetKey(QStringLiteral("SMask"))));
    PdfObjectHolder hard;
    PdfStream* stream = nullptr;
    if (soft.kind() == PdfObject::KindStream) {
        stream = soft.as<PdfStream>();
        m_softMask = true;
    } else {
        hard.reset(resolve(reader, image.GetKey(QStringLiteral("Mask"))));
        if (hard.kind() == PdfObject::KindStream)
            stream = hard.as<PdfStream>();
    }
    if (!stream)
        return true;

    int width = intEntry(*stream, reader, "Width", "W");
    int height = intEntry(*stream, reader, "Height", "H");
    int bits = intEntry(*stream, reader, "BitsPerComponent", "BPC");
    const PdfDecodedImageInfo& decoded = stream->DecodedImageInfo();
    if (decoded.valid && decoded.components > 0) {
        width = decoded.width;
        height = decoded.height;
        bits = decoded.bitsPerComponent;
    }
    if (!m_softMask && bits < 0)
        bits = 1;
    // A decoded mask of several components (a colour JPEG) gives its first as alpha.
    const int components = decoded.valid && decoded.components > 0 ? decoded.components : 1;
    const qint64 needed = rowBytes(width, components, bits) * height;
    const PdfDataSource* data = stream->Data();
    if (width < 1 || height < 1 || width > ImportLimits::kMaxImageExtent || height > ImportLimits::kMaxImageExtent
        || !isDepth(bits) || !data || isStillEncoded(*stream) || data->Length() < needed
        || imageBytes(width, height, 8) > PdfLimits::MaxDecodedBytes()) {
        PdfReportError(0, "QPDFImage::pdf_run_Do ERROR load Image_mask_data != w*h ");
        return false;
    }
    const QVector<double> decode = readDecode(*stream, reader, PdfColorSpace(PdfColorSpace::Gray), 1, bits);
    const QByteArray bytes = data->Data();
    const auto* samples = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 stride = rowBytes(width, components, bits);
    const double maxValue = double((1 << bits) - 1);
    m_mask = QImage(width, height, QImage::Format_Grayscale8);
    if (m_mask.isNull())
        return false;
    // Alpha (or coverage) by sample value, so each row is a table look-up.
    std::vector<uchar> alphaOf(size_t(1) << bits);
    for (size_t v = 0; v < alphaOf.size(); ++v) {
        const double value = decodedSample(decode, 0, int(v), maxValue);
        alphaOf[v] = uchar(m_softMask ? channel(value) : (value < 0.5 ? 255 : 0));
    }
    for (int y = 0; y < height; ++y) {
        const uchar* row = samples + stride * y;
        uchar* out = m_mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = alphaOf[size_t(sampleAt(row, qint64(x) * components, bits))];
    }
    m_hasMask = true;
    return true;
}

bool QPDFImage::pdf_run_Do()
{
    const Samples& s = m_samples;
    const qint64 needed = rowBytes(s.width, s.components, s.bits) * s.height;
    if (s.data.size() < needed) {
        if (s.bits == 1)
            PdfReportError(0, "QPDFImage::pdf_run_Do ERROR load Image_data != w*h/7 ");
        else if (m_colorSpace.GetFamily() == PdfColorSpace::Indexed)
            PdfReportError(0, "QPDFImage::pdf_run_Do ERROR load Image_data != w*h ");
        else
            PdfReportError(0, "QPDFImage::pdf_run_Do ERROR load Image_data != w*h*3 ");
        return false;
    }
    const bool indexed = m_imageMask || (s.components == 1 && s.bits <= 8 && !m_hasMask);
    const int depth = !indexed ? 32 : s.bits == 1 ? 1 : 8;
    if (imageBytes(s.width, s.height, depth) > PdfLimits::MaxDecodedBytes()) {
        PdfReportError(0, QStringLiteral("QPDFImage::pdf_run_Do image of %1 x %2 too large").arg(s.width).arg(s.height));
        return false;
    }
    if (!(indexed ? buildFromTable(sampleTable()) : buildTrueColor()) || m_image.isNull()) {
        m_image = QImage();
        return false;
    }
    return true;
}

QVector<QRgb> QPDFImage::sampleTable() const
{
    // One component of at most 8 bits: a colour per sample value. A stencil paints the
    // fill colour where its sample (after /Decode) is 0 and nothing elsewhere; any other
    // image carries the fill alpha in each colour.
    const Samples& s = m_samples;
    const double maxValue = double((1 << s.bits) - 1);
    QVector<QRgb> table(1 << s.bits);
    for (int v = 0; v < table.size(); ++v) {
        const double value = decodedSample(s.decode, 0, v, maxValue);
        if (m_imageMask) {
            table[v] = value < 0.5 ? m_fillColor.rgba() : qRgba(0, 0, 0, 0);
            continue;
        }
        const QRgb rgb = m_colorSpace.ToRgb(&value);
        table[v] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), m_opacity);
    }
    return table;
}

bool QPDFImage::buildFromTable(const QVector<QRgb>& table)
{
    const Samples& s = m_samples;
    const auto* samples = reinterpret_cast<const uchar*>(s.data.constData());
    const qint64 stride = rowBytes(s.width, 1, s.bits);
    if (s.bits == 1) {
        // Mono rows are PDF's rows: most significant bit first, padded to a byte.
        m_image = QImage(s.width, s.height, QImage::Format_Mono);
        if (m_image.isNull())
            return false;
        m_image.setColorTable(table);
        for (int y = 0; y < s.height; ++y)
            std::memcpy(m_image.scanLine(y), samples + stride * y, size_t(stride));
        return true;
    }
    m_image = QImage(s.width, s.height, QImage::Format_Indexed8);
    if (m_image.isNull())
        return false;
    m_image.setColorTable(table);
    for (int y = 0; y < s.height; ++y) {
        const uchar* row = samples + stride * y;
        uchar* out = m_image.scanLine(y);
        for (int x = 0; x < s.width; ++x)
            out[x] = uchar(sampleAt(row, x, s.bits));
    }
    return true;
}

bool QPDFImage::buildTrueColor()
{
    const Samples& s = m_samples;
    const int n = s.components;
    const bool opaque = !m_hasMask && m_opacity == 255;
    m_image = QImage(s.width, s.height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (m_image.isNull())
        return false;
    const auto* samples = reinterpret_cast<const uchar*>(s.data.constData());
    const qint64 stride = rowBytes(s.width, n, s.bits);
    const int maxValue = (1 << s.bits) - 1;
    // Decoded values by component and sample value, for depths up to 8 (16-bit samples
    // are decoded as they come).
    const bool tabled = s.bits <= 8;
    std::vector<double> values(tabled ? size_t(n) << s.bits : 0);
    for (int c = 0; tabled && c < n; ++c)
        for (int v = 0; v <= maxValue; ++v)
            values[(size_t(c) << s.bits) + size_t(v)] = decodedSample(s.decode, c, v, maxValue);
    const PdfColorSpace::Family family = m_colorSpace.GetFamily();
    // Gray and RGB channels straight from a table of levels.
    std::vector<uchar> levels(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        levels[i] = uchar(channel(values[i]));
    // A tint transform makes the samples something else than the working space's levels.
    const bool tinted = m_colorSpace.Tint().IsValid();
    const bool direct = tabled && !tinted
        && ((family == PdfColorSpace::Rgb && n == 3) || (family == PdfColorSpace::Gray && n == 1));
    // One component of up to 8 bits (a spot colour): each of its values converted once,
    // so a tint transform runs at most 256 times, not once a pixel.
    std::vector<QRgb> colorOfValue;
    if (tabled && n == 1 && !direct) {
        colorOfValue.resize(values.size());
        for (size_t v = 0; v < values.size(); ++v)
            colorOfValue[v] = m_colorSpace.ToRgb(&values[v]);
    }

    std::vector<double> pixel(size_t(n) * size_t(s.width));
    for (int y = 0; y < s.height; ++y) {
        const uchar* row = samples + stride * y;
        auto* out = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        if (direct && n == 3 && s.bits == 8) {
            // The common case, a photograph: bytes straight through the level tables.
            const uchar* r = levels.data();
            for (int x = 0; x < s.width; ++x, row += 3)
                out[x] = qRgb(r[row[0]], r[256 + row[1]], r[512 + row[2]]);
            continue;
        }
        if (direct && n == 3) {
            for (int x = 0; x < s.width; ++x) {
                const qint64 i = qint64(x) * 3;
                out[x] = qRgb(levels[size_t(sampleAt(row, i, s.bits))],
                              levels[(size_t(1) << s.bits) + size_t(sampleAt(row, i + 1, s.bits))],
                              levels[(size_t(2) << s.bits) + size_t(sampleAt(row, i + 2, s.bits))]);
            }
            continue;
        }
        if (direct) {
            for (int x = 0; x < s.width; ++x) {
                const uchar g = levels[size_t(sampleAt(row, x, s.bits))];
                out[x] = qRgb(g, g, g);
            }
            continue;
        }
        if (!colorOfValue.empty()) {
            for (int x = 0; x < s.width; ++x)
                out[x] = colorOfValue[size_t(sampleAt(row, x, s.bits))];
            continue;
        }
        for (int x = 0; x < s.width; ++x) {
            for (int c = 0; c < n; ++c) {
                const int v = sampleAt(row, qint64(x) * n + c, s.bits);
                pixel[size_t(x) * size_t(n) + size_t(c)] = tabled ? values[(size_t(c) << s.bits) + size_t(v)]
                                                                  : decodedSample(s.decode, c, v, maxValue);
            }
        }
        if (family == PdfColorSpace::Cmyk && n == 4 && !tinted) {
            ConvertCmykData(pixel.data(), out, s.width);
        } else {
            for (int x = 0; x < s.width; ++x)
                out[x] = m_colorSpace.ToRgb(&pixel[size_t(x) * size_t(n)]);
        }
    }
    applyAlpha();
    return true;
}

void QPDFImage::ConvertCmykData(const double* cmyk, QRgb* out, int count) const
{
    // Neighbouring pixels often print alike: the last blend is reused.
    const double* last = nullptr;
    QRgb lastColor = 0;
    for (int i = 0; i < count; ++i, cmyk += 4) {
        if (!last || !std::equal(cmyk, cmyk + 4, last)) {
            double rgb[3];
            PdfColorConverter::CmykToRgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3], rgb);
            lastColor = qRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
            last = cmyk;
        }
        out[i] = lastColor;
    }
}

void QPDFImage::applyAlpha()
{
    if (m_image.format() != QImage::Format_ARGB32)
        return;
    const int w = m_image.width();
    const int h = m_image.height();
    QImage alpha;
    if (m_hasMask) {
        // A mask of another size covers the image all the same: scaled to it, smoothly for
        // alpha, pixel for pixel for a stencil.
        alpha = m_mask.size() == m_image.size()
            ? m_mask
            : m_mask.scaled(w, h, Qt::IgnoreAspectRatio, m_softMask ? Qt::SmoothTransformation : Qt::FastTransformation);
        if (alpha.isNull() || alpha.format() != QImage::Format_Grayscale8)
            alpha = alpha.convertToFormat(QImage::Format_Grayscale8);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        const uchar* a = alpha.isNull() ? nullptr : alpha.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int value = a ? multiplyAlpha(a[x], m_opacity) : m_opacity;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), value);
        }
    }
}

void QPDFImage::Mirror(bool horizontal, bool vertical)
{
    if (horizontal || vertical)
        m_image = m_image.mirrored(horizontal, vertical);
}

void QPDFImage::Transform(const QTransform& linear, TurnedBudget& budget)
{
    if (m_image.isNull())
        return;
    const double a = linear.m11();
    const double b = linear.m12();
    const double c = linear.m21();
    const double d = linear.m22();
    const double largest = std::max({ std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d) });
    if (!std::isfinite(largest) || largest <= 0)
        return;
    const double tiny = largest * 1e-6;
    // (x, y) goes to (a x + c y, b x + d y).
    if (std::fabs(b) <= tiny && std::fabs(c) <= tiny) {
        Mirror(a < 0, d < 0);
        return;
    }
    if (std::fabs(a) <= tiny && std::fabs(d) <= tiny) {
        // Turned by 90 degrees, (x, y) to (-y, x), then mirrored to the signs asked.
        m_image = PdfPageRotation::Rotated(m_image, 90).mirrored(c > 0, b < 0);
        return;
    }
    resample(linear, budget);
}

void QPDFImage::resample(const QTransform& linear, TurnedBudget& budget)
{
    // Any other angle or a shear: drawn into the bounding box of the turned picture,
    // transparent outside it, with as many pixels as the picture has over its area but at
    // least a few per page unit (so a small picture shown large stays sharp), and never
    // more than the bounds allow.
    const QRectF box = linear.mapRect(QRectF(0, 0, m_image.width(), m_image.height()));
    const double area = std::fabs(linear.determinant()) * m_image.width() * m_image.height();
    if (!(area > 0) || !std::isfinite(area) || !(box.width() > 0) || !(box.height() > 0)
        || !std::isfinite(box.width()) || !std::isfinite(box.height()))
        return;
    const double sourceDensity = std::sqrt(double(m_image.width()) * m_image.height() / area);
    double density = std::max(sourceDensity, ImportLimits::kMinTurnedImageDensity);
    // Neither side longer than an image may be, nor more pixels in all than the bound.
    density = std::min(density, ImportLimits::kMaxImageExtent / std::max(box.width(), box.height()));
    const double outputPixels = box.width() * box.height() * density * density;
    const double limit = turnedPixelLimit(outputPixels, budget);
    if (outputPixels > limit)
        density *= std::sqrt(limit / outputPixels);
    const int width = std::max(1, int(std::ceil(box.width() * density)));
    const int height = std::max(1, int(std::ceil(box.height() * density)));
    budget.pixelsDrawn += qint64(width) * height;
    QImage turned(width, height, QImage::Format_ARGB32_Premultiplied);
    if (turned.isNull())
        return;
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(linear * QTransform::fromTranslate(-box.x(), -box.y())
                         * QTransform::fromScale(width / box.width(), height / box.height()));
    painter.drawImage(QPointF(0, 0), m_image);
    painter.end();
    m_image = turned;
}

double QPDFImage::turnedPixelLimit(double planned, TurnedBudget& budget) const
{
    // One picture, and the file's budget for all of them, hold at most as many bytes of
    // ARGB as one decoded stream may. A picture the budget has no room for keeps about its
    // own resolution: a rotation alone needs at most twice its pixels for that, so only
    // small pictures shown large lose sharpness.
    const double capPixels = double(PdfLimits::MaxDecodedBytes()) / 4;
    const double limit = std::min(double(ImportLimits::kMaxTurnedImagePixels), capPixels);
    const double own = ImportLimits::kSpentTurnedImageGrowth * double(m_image.width()) * m_image.height();
    const double wanted = std::min(planned, limit);
    if (wanted <= own || double(budget.pixelsDrawn) + wanted <= capPixels)
        return limit;
    if (!budget.spentReported) {
        PdfReportError(0, "QPDFImage::Transform turned images used up their pixels: "
                          "the rest keep their own resolution");
        budget.spentReported = true;
    }
    return own;
}
