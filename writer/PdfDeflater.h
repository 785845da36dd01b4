#pragma once
// zlib's deflate at its default level, one whole buffer at a time, with one compressor
// kept for all the streams of a file: compress() sets up (and page-faults in) a fresh
// compressor of some 270 KB for every stream, which for a document of many small pages
// costs about as much as compressing them. The output is the same as compress()'s.

#include <QByteArray>

#include <memory>

struct z_stream_s;

class PdfDeflater
{
public:
    PdfDeflater();
    ~PdfDeflater();

    PdfDeflater(const PdfDeflater&) = delete;
    PdfDeflater& operator=(const PdfDeflater&) = delete;

    // The zlib stream of the data; false when zlib fails or the output would pass
    // maxOutputBytes.
    bool deflate(const QByteArray& data, qint64 maxOutputBytes, QByteArray* out);

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
};
