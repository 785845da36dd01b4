#include "PdfJpxDecoder.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"
#include "PdfReportError.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <openjpeg.h>

namespace {

// The library reads the input in place through these; the source itself is not moved.
struct MemoryStream
{
    const unsigned char* bytes;
    qint64 size;
    qint64 pos;
};

OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* m = static_cast<MemoryStream*>(user);
    if (m->pos >= m->size)
        return OPJ_SIZE_T(-1);
    const qint64 n = std::min<qint64>(qint64(count), m->size - m->pos);
    std::memcpy(buffer, m->bytes + m->pos, size_t(n));
    m->pos += n;
    return OPJ_SIZE_T(n);
}

OPJ_OFF_T skipStream(OPJ_OFF_T count, void* user)
{
    auto* m = static_cast<MemoryStream*>(user);
    const qint64 target = std::clamp<qint64>(m->pos + count, 0, m->size);
    const qint64 skipped = target - m->pos;
    m->pos = target;
    return skipped;
}

OPJ_BOOL seekStream(OPJ_OFF_T position, void* user)
{
    auto* m = static_cast<MemoryStream*>(user);
    if (position < 0 || position > m->size)
        return OPJ_FALSE;
    m->pos = position;
    return OPJ_TRUE;
}

void reportLibraryMessage(const char* message, void*)
{
    QString text = QString::fromLatin1(message);
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    PdfReportError(0, text);
}

void ignoreLibraryMessage(const char*, void*) {}

struct CodecDeleter { void operator()(opj_codec_t* c) const { opj_destroy_codec(c); } };
struct StreamDeleter { void operator()(opj_stream_t* s) const { opj_stream_destroy(s); } };
struct ImageDeleter { void operator()(opj_image_t* i) const { opj_image_destroy(i); } };
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// JP2 starts with its signature box, a codestream with SOC followed by SIZ.
bool findCodec(const unsigned char* b, qint64 size, OPJ_CODEC_FORMAT* format)
{
    static const unsigned char jp2Signature[12] = { 0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                                    0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A };
    if (size >= 12 && std::memcmp(b, jp2Signature, 12) == 0) {
        *format = OPJ_CODEC_JP2;
        return true;
    }
    if (size >= 4 && b[0] == 0xFF && b[1] == 0x4F && b[2] == 0xFF && b[3] == 0x51) {
        *format = OPJ_CODEC_J2K;
        return true;
    }
    return false;
}

StreamPtr createStream(MemoryStream* memory)
{
    StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return stream;
    opj_stream_set_user_data(stream.get(), memory, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(memory->size));
    opj_stream_set_read_function(stream.get(), readStream);
    opj_stream_set_skip_function(stream.get(), skipStream);
    opj_stream_set_seek_function(stream.get(), seekStream);
    return stream;
}

// Header sizes are 32-bit each, so their products may not fit 64 signed bits: they
// saturate, which the cap refuses like any other oversized image.
qint64 saturatedProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

qint64 samples(const opj_image_comp_t& comp)
{
    return saturatedProduct(qint64(comp.w), qint64(comp.h));
}

// The component with the most samples sets the output size.
int largestComponent(const opj_image_t* image, const QVector<int>& components)
{
    int best = components.first();
    for (int c : components) {
        if (samples(image->comps[c]) > samples(image->comps[best]))
            best = c;
    }
    return best;
}

// The library decodes every component into its own buffer of 32-bit ints, which is what
// it allocates whatever the output keeps.
qint64 libraryBytes(const opj_image_t* image)
{
    qint64 bytes = 0;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        const qint64 component = saturatedProduct(samples(image->comps[c]), qint64(sizeof(OPJ_INT32)));
        bytes = component > std::numeric_limits<qint64>::max() - bytes ? std::numeric_limits<qint64>::max()
                                                                         : bytes + component;
    }
    return bytes;
}

qint64 outputBytes(const opj_image_t* image, const QVector<int>& components)
{
    return saturatedProduct(samples(image->comps[largestComponent(image, components)]), components.size());
}

QVector<int> allComponents(const opj_image_t* image)
{
    QVector<int> all;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
        all.append(int(c));
    return all;
}

// Components that carry colour: those marked as opacity are dropped, and so is an
// unmarked extra channel where the colour space fixes the count (grey + 1, RGB + 1).
// Four unmarked components of an unknown space stay: they may well be CMYK.
QVector<int> colourComponents(const opj_image_t* image)
{
    QVector<int> kept;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        if (!image->comps[c].alpha)
            kept.append(int(c));
    }
    if (kept.size() != int(image->numcomps))
        return kept;
    const OPJ_COLOR_SPACE space = image->color_space;
    const bool grey = space == OPJ_CLRSPC_GRAY || space == OPJ_CLRSPC_UNSPECIFIED
                      || space == OPJ_CLRSPC_UNKNOWN;
    const bool rgb = space == OPJ_CLRSPC_SRGB || space == OPJ_CLRSPC_SYCC
                     || space == OPJ_CLRSPC_EYCC;
    if ((grey && kept.size() == 2) || (rgb && kept.size() == 4))
        kept.removeLast();
    return kept;
}

// Where output column x (or row) of the reference component falls in component c: both
// are mapped through the image's reference grid, so subsampled components repeat.
QVector<int> sampleIndex(int count, OPJ_UINT32 refOrigin, OPJ_UINT32 refStep,
                         OPJ_UINT32 origin, OPJ_UINT32 step, OPJ_UINT32 size)
{
    QVector<int> index(count);
    for (int i = 0; i < count; ++i) {
        const qint64 grid = (qint64(refOrigin) + i) * refStep;
        const qint64 at = grid / step - origin;
        index[i] = int(std::clamp<qint64>(at, 0, qint64(size) - 1));
    }
    return index;
}

int clampedPrecision(const opj_image_comp_t& comp)
{
    return int(std::clamp<OPJ_UINT32>(comp.prec, 1, 31));
}

// Full-range sYCC (the JPEG 2000 irreversible transform's inverse), at the precision of Y.
void syccToRgb(qint64* v, const opj_image_comp_t* comps)
{
    const qint64 maxValue = (qint64(1) << clampedPrecision(comps[0])) - 1;
    const double y = double(v[0]);
    const double cb = double(v[1] - (qint64(1) << (clampedPrecision(comps[1]) - 1)));
    const double cr = double(v[2] - (qint64(1) << (clampedPrecision(comps[2]) - 1)));
    const double rgb[3] = { y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb };
    for (int i = 0; i < 3; ++i)
        v[i] = std::clamp<qint64>(qint64(rgb[i] + 0.5), 0, maxValue);
}

unsigned char toEightBits(qint64 value, int precision)
{
    const qint64 maxValue = (qint64(1) << precision) - 1;
    value = std::clamp<qint64>(value, 0, maxValue);
    if (precision == 8)
        return static_cast<unsigned char>(value);
    return static_cast<unsigned char>((value * 255 + maxValue / 2) / maxValue);
}

QByteArray interleave(const opj_image_t* image, const QVector<int>& kept, int width, int height)
{
    // Everything a sample needs is looked up once per component, not once per sample: the
    // loop runs for every pixel of images of many megapixels.
    struct Plane
    {
        const OPJ_INT32* data;
        qint64 width;
        QVector<int> columns, rows;
        qint64 offset;  // added to a signed sample
        int precision;  // of the output value (Y's for sYCC's three)
    };
    const opj_image_comp_t& ref = image->comps[largestComponent(image, kept)];
    const int n = kept.size();
    // sYCC converts Y, Cb and Cr together; the result has Y's precision.
    const bool sycc = image->color_space == OPJ_CLRSPC_SYCC && n >= 3;
    QVector<opj_image_comp_t> syccComps;
    if (sycc)
        syccComps = { image->comps[kept[0]], image->comps[kept[1]], image->comps[kept[2]] };
    std::vector<Plane> planes;
    planes.reserve(size_t(n));
    for (int k = 0; k < n; ++k) {
        const opj_image_comp_t& c = image->comps[kept[k]];
        planes.push_back(Plane { c.data, qint64(c.w),
                                 sampleIndex(width, ref.x0, ref.dx, c.x0, c.dx, c.w),
                                 sampleIndex(height, ref.y0, ref.dy, c.y0, c.dy, c.h),
                                 c.sgnd ? qint64(1) << (clampedPrecision(c) - 1) : 0,
                                 clampedPrecision(sycc && k < 3 ? image->comps[kept[0]] : c) });
    }
    QByteArray out(width * height * n, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::vector<qint64> v(static_cast<size_t>(n));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < n; ++k) {
                const Plane& p = planes[size_t(k)];
                v[size_t(k)] = p.data[qint64(p.rows.constData()[y]) * p.width + p.columns.constData()[x]] + p.offset;
            }
            if (sycc)
                syccToRgb(v.data(), syccComps.constData());
            for (int k = 0; k < n; ++k)
                *o++ = toEightBits(v[size_t(k)], planes[size_t(k)].precision);
        }
    }
    return out;
}

bool fail(const char* message)
{
    PdfReportError(0, message);
    return false;
}

} // namespace

PdfDecodeResult PdfJpxDecoder::DecodeStream(const PdfDataSource& input)
{
    PdfDecodeResult result;
    result.output = std::make_unique<PdfDataSource>();
    PdfJpxDecoder decoder(result.output.get());
    result.complete = decoder.Decode(input);
    result.output->Close();
    result.image = decoder.GetInfo();
    return result;
}

PdfJpxDecoder::PdfJpxDecoder(PdfDataSource* output)
    : m_output(output)
{
}

bool PdfJpxDecoder::Decode(const PdfDataSource& input)
{
    m_info = PdfDecodedImageInfo();
    m_info.valid = true;
    MemoryStream memory { reinterpret_cast<const unsigned char*>(input.Bytes()), input.Length(), 0 };
    OPJ_CODEC_FORMAT format;
    if (!findCodec(memory.bytes, memory.size, &format))
        return fail("error: cannot load image data");
    StreamPtr stream = createStream(&memory);
    if (!stream)
        return fail("error: cannot open standard input");
    CodecPtr codec(opj_create_decompress(format));
    if (!codec)
        return fail("error: cannot load image data");
    opj_set_info_handler(codec.get(), ignoreLibraryMessage, nullptr);
    opj_set_warning_handler(codec.get(), reportLibraryMessage, nullptr);
    opj_set_error_handler(codec.get(), reportLibraryMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* header = nullptr;
    if (!opj_setup_decoder(codec.get(), &parameters)
        || !opj_read_header(stream.get(), codec.get(), &header)) {
        if (header)
            opj_image_destroy(header);
        return fail("error: cannot load image data");
    }
    ImagePtr image(header);
    if (image->numcomps == 0)
        return fail("error: cannot load image data");
    if (image->numcomps > OPJ_UINT32(PdfLimits::MaxJpxComponents))
        return fail("error: too much components");
    // Refused from the header, before the library allocates its sample buffers.
    if (outputBytes(image.get(), allComponents(image.get())) > PdfLimits::MaxDecodedBytes()
        || libraryBytes(image.get()) > PdfLimits::MaxDecodedBytes())
        return fail("PdfJpxDecoder::Decode: Image larger than the decoded size limit.");
    if (!opj_decode(codec.get(), stream.get(), image.get())
        || !opj_end_decompress(codec.get(), stream.get()))
        return fail("error: cannot load image data");
    // A palette may have made more components than the header had.
    if (image->numcomps == 0 || image->numcomps > OPJ_UINT32(PdfLimits::MaxJpxComponents))
        return fail("error: too much components");
    const QVector<int> kept = colourComponents(image.get());
    if (kept.isEmpty())
        return fail("error: cannot load image data");
    for (int c : kept) {
        if (!image->comps[c].data || image->comps[c].w == 0 || image->comps[c].h == 0)
            return fail("error: cannot load image data");
    }
    if (outputBytes(image.get(), kept) > PdfLimits::MaxDecodedBytes())
        return fail("PdfJpxDecoder::Decode: Image larger than the decoded size limit.");
    const opj_image_comp_t& ref = image->comps[largestComponent(image.get(), kept)];
    m_info.width = int(ref.w);
    m_info.height = int(ref.h);
    m_info.components = kept.size();
    m_info.bitsPerComponent = 8;
    m_info.sourcePrecision = int(image->comps[kept.first()].prec);
    m_output->SetData(interleave(image.get(), kept, m_info.width, m_info.height));
    return true;
}
