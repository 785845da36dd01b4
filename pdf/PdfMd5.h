#pragma once
// MD5 (RFC 1321), fed in pieces and finished into 16 bytes. The security handlers use it
// for file and object keys; it is a plain value, so a caller may copy a half-fed state.

#include "PdfHashBlocks.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class PdfMd5
{
public:
    static constexpr int DigestSize = 16;

    PdfMd5();
    void Update(const void* data, size_t length);
    void Update(const QByteArray& bytes) { Update(bytes.constData(), size_t(bytes.size())); }
    // Writes the 16-byte digest; the object is reset afterwards and can be fed anew.
    void Final(unsigned char digest[DigestSize]);

    static void Digest(const void* data, size_t length, unsigned char digest[DigestSize]);
    static QByteArray Digest(const QByteArray& bytes);

private:
    void reset();
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    PdfHashBlocks m_blocks;
};
