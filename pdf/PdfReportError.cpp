#include "PdfReportError.h"

#include <atomic>

namespace {
std::atomic<PdfErrorSink*> g_sink { nullptr };
}

void PdfReportError(int code, const QString& message)
{
    if (PdfErrorSink* sink = g_sink.load(std::memory_order_acquire))
        sink->Report(code, message);
}

void PdfReportError(int code, const char* message)
{
    // Building the QString costs a little; skip it when nobody listens.
    if (PdfErrorSink* sink = g_sink.load(std::memory_order_acquire))
        sink->Report(code, QString::fromLatin1(message));
}

PdfErrorSink* PdfSetErrorSink(PdfErrorSink* sink)
{
    return g_sink.exchange(sink, std::memory_order_acq_rel);
}
