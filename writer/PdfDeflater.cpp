/*
 * Compresses whole buffers with one zlib state, set up in the constructor, reset before each use
 * and released in the destructor.
 */
#include "PdfDeflater.h"

#include <zlib.h>

PdfDeflater::PdfDeflater()
    : m_stream(std::make_unique<z_stream_s>())
{
    m_ready = deflateInit(m_stream.get(), Z_DEFAULT_COMPRESSION) == Z_OK;
}

PdfDeflater::~PdfDeflater()
{
    if (m_ready)
        deflateEnd(m_stream.get());
}

bool PdfDeflater::deflate(const QByteArray& data, qint64 maxOutputBytes, QByteArray* out)
{
    if (!m_ready || deflateReset(m_stream.get()) != Z_OK)
        return false;
    // This is the worst-case size, so a single Z_FINISH call has room to complete. The limit is
    // compared with it, not with the final size.
    const uLong bound = deflateBound(m_stream.get(), uLong(data.size()));
    if (qint64(bound) > maxOutputBytes)
        return false;
    out->resize(int(bound));
    z_stream& z = *m_stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out->data());
    z.avail_out = uInt(bound);
    if (::deflate(&z, Z_FINISH) != Z_STREAM_END)
        return false;
    out->truncate(int(z.total_out));
    return true;
}
