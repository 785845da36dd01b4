#pragma once
// The 64-byte block buffering that MD5 and SHA-256 share: bytes are gathered into whole
// blocks for the hash's compression function, and Finish() appends the padding, 0x80,
// zeros and the message length in bits, in the byte order the hash defines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

class PdfHashBlocks
{
public:
    static constexpr size_t BlockSize = 64;

    void Reset()
    {
        m_byteCount = 0;
        std::memset(m_buffer, 0, sizeof m_buffer);
    }

    template <class Compress> void Feed(const unsigned char* in, size_t length, Compress compress)
    {
        size_t used = size_t(m_byteCount % BlockSize);
        m_byteCount += length;
        if (used) {
            const size_t take = std::min(length, BlockSize - used);
            std::memcpy(m_buffer + used, in, take);
            in += take;
            length -= take;
            if (used + take < BlockSize)
                return;
            compress(m_buffer);
        }
        for (; length >= BlockSize; in += BlockSize, length -= BlockSize)
            compress(in);
        if (length)
            std::memcpy(m_buffer, in, length);
    }

    template <class Compress> void Finish(bool bigEndianLength, Compress compress)
    {
        const uint64_t bits = m_byteCount * 8;
        static const unsigned char padding[BlockSize] = { 0x80 };
        const size_t used = size_t(m_byteCount % BlockSize);
        Feed(padding, used < 56 ? 56 - used : 120 - used, compress);
        unsigned char length[8];
        for (int i = 0; i < 8; ++i)
            length[i] = static_cast<unsigned char>(bits >> (bigEndianLength ? 56 - 8 * i : 8 * i));
        Feed(length, 8, compress);
    }

private:
    uint64_t m_byteCount = 0;
    unsigned char m_buffer[BlockSize] = {};
};
