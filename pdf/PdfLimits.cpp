#include "PdfLimits.h"

#include <atomic>

namespace {
// Atomic because the loader thread decodes streams while a test may still adjust it.
std::atomic<qint64> g_maxDecodedBytes { PdfLimits::DefaultMaxDecodedBytes };
}

qint64 PdfLimits::MaxDecodedBytes()
{
    return g_maxDecodedBytes.load(std::memory_order_relaxed);
}

void PdfLimits::SetMaxDecodedBytesForTesting(qint64 bytes)
{
    g_maxDecodedBytes.store(bytes > 0 ? bytes : DefaultMaxDecodedBytes, std::memory_order_relaxed);
}
