#include "PdfDecodeLimits.h"

#include <atomic>

namespace {
// Atomic because the loader thread decodes streams while a test may still adjust it.
std::atomic<qint64> g_maxDecodedBytes { kPdfDefaultMaxDecodedBytes };
}

qint64 PdfMaxDecodedBytes()
{
    return g_maxDecodedBytes.load(std::memory_order_relaxed);
}

void PdfSetMaxDecodedBytesForTesting(qint64 bytes)
{
    g_maxDecodedBytes.store(bytes > 0 ? bytes : kPdfDefaultMaxDecodedBytes,
                            std::memory_order_relaxed);
}
