#include "PdfDctDecoder.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"
#include "PdfReportError.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

struct DctErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Allocated from the library's permanent pool, so it goes with the decompressor.
struct DctSourceManager
{
    jpeg_source_mgr pub;
    JOCTET endMarker[2];
    bool* prematureEnd;
};

void reportLibraryMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    PdfReportError(0, text);
}

// Never returns: back to the setjmp in RunLibrary. Only libjpeg's own frames and this
// one are unwound, none of them holding C++ objects.
[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    reportLibraryMessage(cinfo);
    std::longjmp(reinterpret_cast<DctErrorManager*>(cinfo->err)->jump, 1);
}

void outputMessage(j_common_ptr cinfo)
{
    reportLibraryMessage(cinfo);
}

// Called by the library as it reads the data; ends a file with too many scans like a
// fatal error, back to RunLibrary.
void progressMonitor(j_common_ptr cinfo)
{
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && decompressor->input_scan_number > PdfLimits::MaxJpegScans) {
        PdfReportError(decompressor->input_scan_number, "PdfDctDecoder::Decode: Too many scans.");
        std::longjmp(reinterpret_cast<DctErrorManager*>(cinfo->err)->jump, 1);
    }
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// The data ran out: hand the library an end-of-image marker, as often as it asks, so a
// truncated image ends as if it were complete (the rest filled in by the library).
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<DctSourceManager*>(cinfo->src);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->endMarker[0] = 0xFF;
    src->endMarker[1] = JPEG_EOI;
    src->pub.next_input_byte = src->endMarker;
    src->pub.bytes_in_buffer = 2;
    *src->prematureEnd = true;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (size_t(count) > src->bytes_in_buffer) {
        count -= long(src->bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

} // namespace

PdfDecodeResult PdfDctDecoder::DecodeStream(const PdfDataSource& input)
{
    PdfDecodeResult result;
    result.output = std::make_unique<PdfDataSource>();
    PdfDctDecoder decoder(result.output.get());
    result.complete = decoder.Decode(input.Bytes(), input.Length());
    result.output->Close();
    result.image = decoder.GetInfo();
    return result;
}

PdfDctDecoder::PdfDctDecoder(PdfDataSource* output)
    : m_output(output)
{
}

bool PdfDctDecoder::Decode(const char* bytes, qint64 count)
{
    m_info = PdfDecodedImageInfo();
    m_info.valid = true;
    const Outcome outcome =
        RunLibrary(this, reinterpret_cast<const unsigned char*>(bytes), size_t(qMax<qint64>(count, 0)));
    switch (outcome) {
    case Complete:
        return true;
    case HeaderFailed:
        PdfReportError(0, "ERROR jpeg_read_header ");
        break;
    case TooLarge:
        PdfReportError(0, "PdfDctDecoder::Decode: Image larger than the decoded size limit.");
        break;
    case BadComponents:
        PdfReportError(0, "ERROR jpeg colors ??? ");
        break;
    case LibraryError:
        break;   // the library's own message has been sent
    }
    return false;
}

// The one function that calls setjmp. Its frame holds only C structs and plain values,
// so the longjmp of a fatal library error skips no destructor. Locals changed after
// setjmp and read after the jump are volatile.
PdfDctDecoder::Outcome PdfDctDecoder::RunLibrary(PdfDctDecoder* self, const unsigned char* bytes,
                                                 size_t count)
{
    jpeg_decompress_struct cinfo;
    DctErrorManager err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);   // so a failed create leaves nothing to destroy
    std::memset(&progress, 0, sizeof progress);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    progress.progress_monitor = progressMonitor;
    volatile Outcome failure = HeaderFailed;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return failure;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;   // after create, which clears the struct
    cinfo.mem->max_memory_to_use
        = long(std::min<qint64>(PdfLimits::JpegLibraryMemoryCaps * PdfLimits::MaxDecodedBytes(), LONG_MAX));
    self->SetSource(&cinfo, bytes, count);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return HeaderFailed;
    }
    if (!self->AcceptHeader(&cinfo)) {
        jpeg_destroy_decompress(&cinfo);
        return TooLarge;
    }
    failure = LibraryError;
    jpeg_start_decompress(&cinfo);
    const JDIMENSION stride = cinfo.output_width * JDIMENSION(cinfo.output_components);
    // From the image pool: freed by jpeg_destroy_decompress on every way out.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                JPOOL_IMAGE, stride, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            break;
        const int components = cinfo.output_components;
        if (components != 1 && components != 3 && components != 4) {
            jpeg_destroy_decompress(&cinfo);
            return BadComponents;
        }
        self->AppendRow(row[0], int(stride));
    }
    // Destroying without jpeg_finish_decompress is allowed and skips reading trailing data.
    jpeg_destroy_decompress(&cinfo);
    return Complete;
}

void PdfDctDecoder::SetSource(jpeg_decompress_struct* cinfo, const unsigned char* bytes,
                              size_t count)
{
    auto* src = static_cast<DctSourceManager*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(DctSourceManager)));
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    src->pub.next_input_byte = bytes;
    src->pub.bytes_in_buffer = count;
    src->prematureEnd = &m_info.prematureEnd;
    cinfo->src = &src->pub;
}

// Sizes come from the header: the image is refused before the library allocates for it.
bool PdfDctDecoder::AcceptHeader(jpeg_decompress_struct* cinfo)
{
    jpeg_calc_output_dimensions(cinfo);
    m_info.width = int(cinfo->output_width);
    m_info.height = int(cinfo->output_height);
    m_info.components = cinfo->output_components;
    m_info.bitsPerComponent = m_info.components > 0 ? 8 : 0;
    m_info.sourcePrecision = m_info.bitsPerComponent;
    m_info.adobeMarker = cinfo->saw_Adobe_marker != 0;
    const qint64 size = qint64(m_info.width) * m_info.height * m_info.components;
    if (size > PdfLimits::MaxDecodedBytes())
        return false;
    m_output->Reserve(size);
    return true;
}

void PdfDctDecoder::AppendRow(const unsigned char* row, int length)
{
    m_output->Append(reinterpret_cast<const char*>(row), length);
}
