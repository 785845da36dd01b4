#pragma once
// SHA-256 (FIPS 180-2), fed in pieces and finished into 32 bytes; the revision 5
// security handler hashes passwords with salts through it.

#include "PdfHashBlocks.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class PdfSha256
{
public:
    static constexpr int DigestSize = 32;

    PdfSha256();
    void Update(const void* data, size_t length);
    void Update(const QByteArray& bytes) { Update(bytes.constData(), size_t(bytes.size())); }
    // Writes the 32-byte digest; the object is reset afterwards and can be fed anew.
    void Final(unsigned char digest[DigestSize]);

    static void Digest(const void* data, size_t length, unsigned char digest[DigestSize]);
    static QByteArray Digest(const QByteArray& bytes);

private:
    void reset();
    void transform(const unsigned char block[64]);

    uint32_t m_state[8];
    PdfHashBlocks m_blocks;
};
