/*
 * Encrypts and decrypts with AES in ECB, CBC and one-bit CFB mode, with 16, 24 or 32 byte keys.
 * init expands the key and sets m_state to 0, without which the padded and block calls refuse to
 * work; they then run encryptBlock or decryptBlock on each block. Those calls only read m_iv, so
 * each one starts its chain from the vector given to init and does not continue the call before.
 * The static CBC functions use a cipher object of their own and handle data whose first 16 bytes
 * are the vector.
 */
#include "PdfAesCipher.h"

#include "PdfReportError.h"

#include <cstring>

namespace {

// The S-boxes and the four round tables of each direction, computed from the field
// arithmetic once; a function-local static makes the first use thread-safe.
struct AesTables
{
    unsigned char sbox[256];
    unsigned char inverse[256];
    // Each entry joins the byte substitution with the column mixing of a round, te for encryption
    // and td for decryption. Table k serves byte k of a word, counted from the most significant.
    uint32_t te[4][256];
    uint32_t td[4][256];

    AesTables()
    {
        // power[i] is 3 to the i in the field and log is its reverse. log[0] is never set, because
        // zero is no power of 3.
        unsigned char power[256], log[256];
        unsigned char x = 1;
        for (int i = 0; i < 255; ++i) {
            power[i] = x;
            log[x] = static_cast<unsigned char>(i);
            x = static_cast<unsigned char>(x ^ times2(x));   // multiply by 3, a generator
        }
        for (int i = 0; i < 256; ++i) {
            // The inverse of 3^n is 3^(255 - n). For i = 1 the log is 0, and the modulo turns
            // index 255, which is not filled, into 0. Zero has no inverse and stays zero.
            unsigned char inv = i ? power[(255 - log[i]) % 255] : 0;
            unsigned char s = inv;
            // The inverse is combined with its own rotations by 1 to 4 bits, then with 0x63. For i
            // = 1: 01 ^ 02 ^ 04 ^ 08 ^ 10 = 1f, and 1f ^ 63 = 7c.
            for (int k = 0; k < 4; ++k) {
                inv = static_cast<unsigned char>((inv << 1) | (inv >> 7));
                s ^= inv;
            }
            s ^= 0x63;
            sbox[i] = s;
            inverse[s] = static_cast<unsigned char>(i);
        }
        // Needs a loop of its own: inverse[] is filled in the order of the S-box values and is
        // complete only after the first loop has ended.
        for (int i = 0; i < 256; ++i) {
            const unsigned char s = sbox[i];
            // The bytes are 2s, s, s, 3s. For i = 0, s is 63 and the entry c66363a5.
            const uint32_t e = uint32_t(times2(s)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8
                             | uint32_t(times2(s) ^ s);
            const unsigned char v = inverse[i];
            const uint32_t d = uint32_t(multiply(v, 14)) << 24 | uint32_t(multiply(v, 9)) << 16
                             | uint32_t(multiply(v, 13)) << 8 | uint32_t(multiply(v, 11));
            for (int k = 0; k < 4; ++k) {
                // Table k is table 0 rotated right by k bytes. k = 0 is kept apart because a shift
                // by 32 bits is undefined for a 32-bit value.
                te[k][i] = k ? (e >> (8 * k)) | (e << (32 - 8 * k)) : e;
                td[k][i] = k ? (d >> (8 * k)) | (d << (32 - 8 * k)) : d;
            }
        }
    }

    // Doubles in the AES field: a bit shifted out at the top is folded back as 0x1b, so 0x80
    // becomes 0x1b.
    static unsigned char times2(unsigned char a)
    {
        return static_cast<unsigned char>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
    }
    // Adds up doublings of a for the set bits of b: 14 gives 2a ^ 4a ^ 8a.
    static unsigned char multiply(unsigned char a, int b)
    {
        unsigned char result = 0;
        for (; b; b >>= 1, a = times2(a))
            if (b & 1)
                result ^= a;
        return result;
    }
};

const AesTables& tables()
{
    static const AesTables instance;
    return instance;
}

// Assembles the word byte by byte, so the result depends on neither the host's byte order nor the
// alignment of p.
inline uint32_t load(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void store(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline void xorBlock(unsigned char* target, const unsigned char* other)
{
    for (int i = 0; i < PdfAesCipher::BlockSize; ++i)
        target[i] ^= other[i];
}

const char kOutOfRange[] = "aes string out of range";

} // namespace

PdfAesCipher::PdfAesCipher() = default;

PdfAesCipher::~PdfAesCipher() = default;

// Takes the length in bytes; callers recognise an unusable length by the negative result.
int PdfAesCipher::KeySizeFor(int keyLength)
{
    switch (keyLength) {
    case 16: return Key128;
    case 24: return Key192;
    case 32: return Key256;
    default: return -1;
    }
}

int PdfAesCipher::init(int mode, int direction, const unsigned char* key, int keySize, const unsigned char* iv)
{
    // Cleared to 0 only at the very end, so a failed init also disables an object that an earlier
    // init had made ready.
    m_state = 1;
    if (mode < ModeEcb || mode > ModeCfb1)
        return BadMode;
    if (direction < DirEncrypt || direction > DirDecrypt)
        return BadDirection;
    m_mode = mode;
    m_direction = direction;
    // Without a vector the chain starts from zero bytes.
    if (iv)
        std::memcpy(m_iv, iv, BlockSize);
    else
        std::memset(m_iv, 0, BlockSize);
    if (keySize < Key128 || keySize > Key256)
        return BadKeySize;
    if (!key)
        return NoKey;
    // Gives 4, 6 or 8 key words and so 10, 12 or 14 rounds. This relies on Key128, Key192 and
    // Key256 being 0, 1 and 2.
    const int keyWords = 4 + 2 * keySize;
    m_rounds = keyWords + 6;
    keySched(key, keyWords);
    // The forward keys stay in place as well, because cfb1 uses them in both directions.
    if (direction == DirDecrypt)
        keyEncToDec();
    m_state = 0;
    return 0;
}

void PdfAesCipher::keySched(const unsigned char* key, int keyWords)
{
    const AesTables& t = tables();
    // One round key of four words before the first round and one after each: 44 words for 10
    // rounds, 60 for 14. m_rounds must be set before this call.
    const int total = 4 * (m_rounds + 1);
    for (int i = 0; i < keyWords; ++i)
        m_encKeys[i] = load(key + 4 * i);
    uint32_t rcon = 0x01;
    for (int i = keyWords; i < total; ++i) {
        uint32_t temp = m_encKeys[i - 1];
        const auto subWord = [&t](uint32_t w) {
            return uint32_t(t.sbox[w >> 24]) << 24 | uint32_t(t.sbox[(w >> 16) & 0xff]) << 16
                 | uint32_t(t.sbox[(w >> 8) & 0xff]) << 8 | uint32_t(t.sbox[w & 0xff]);
        };
        // The first word of each key-sized group is rotated by a byte, substituted and combined
        // with a round constant. The constant doubles in the field, so it goes from 0x80 to 0x1b,
        // not to 0x100.
        if (i % keyWords == 0) {
            temp = subWord((temp << 8) | (temp >> 24)) ^ (rcon << 24);
            rcon = AesTables::times2(static_cast<unsigned char>(rcon));
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = subWord(temp);
        }
        m_encKeys[i] = m_encKeys[i - keyWords] ^ temp;
    }
}

void PdfAesCipher::keyEncToDec()
{
    const AesTables& t = tables();
    // Decryption runs the rounds backwards, so the round keys are stored in reverse order, with
    // the four words inside each key unchanged.
    for (int round = 0; round <= m_rounds; ++round)
        for (int k = 0; k < 4; ++k)
            m_decKeys[4 * round + k] = m_encKeys[4 * (m_rounds - round) + k];
    // The equivalent inverse cipher needs InvMixColumns applied to the inner round keys.
    for (int i = 4; i < 4 * m_rounds; ++i) {
        const uint32_t w = m_decKeys[i];
        // The td tables undo the S-box before they mix. Passing each byte through the S-box first
        // cancels that and leaves only the mixing. The first and last round keys are left out, as
        // no mixing takes place there.
        m_decKeys[i] = t.td[0][t.sbox[w >> 24]] ^ t.td[1][t.sbox[(w >> 16) & 0xff]]
                     ^ t.td[2][t.sbox[(w >> 8) & 0xff]] ^ t.td[3][t.sbox[w & 0xff]];
    }
}

void PdfAesCipher::encryptBlock(const unsigned char in[BlockSize], unsigned char out[BlockSize]) const
{
    const AesTables& t = tables();
    const uint32_t* rk = m_encKeys;
    // The whole block is read into s0 to s3 before anything is stored, so in and out may be the
    // same buffer.
    uint32_t s0 = load(in) ^ rk[0], s1 = load(in + 4) ^ rk[1];
    uint32_t s2 = load(in + 8) ^ rk[2], s3 = load(in + 12) ^ rk[3];
    for (int round = 1; round < m_rounds; ++round) {
        rk += 4;
        // Each new column takes its bytes from four successive old columns, which is the row
        // shift. All four results must be computed before s0 to s3 are replaced.
        const uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xff] ^ t.te[2][(s2 >> 8) & 0xff] ^ t.te[3][s3 & 0xff] ^ rk[0];
        const uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xff] ^ t.te[2][(s3 >> 8) & 0xff] ^ t.te[3][s0 & 0xff] ^ rk[1];
        const uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xff] ^ t.te[2][(s0 >> 8) & 0xff] ^ t.te[3][s1 & 0xff] ^ rk[2];
        const uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xff] ^ t.te[2][(s1 >> 8) & 0xff] ^ t.te[3][s2 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round has no column mixing, so it uses the plain S-box in place of the te tables.
    const auto last = [&t](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t key) {
        return (uint32_t(t.sbox[a >> 24]) << 24 | uint32_t(t.sbox[(b >> 16) & 0xff]) << 16
                | uint32_t(t.sbox[(c >> 8) & 0xff]) << 8 | uint32_t(t.sbox[d & 0xff])) ^ key;
    };
    store(out, last(s0, s1, s2, s3, rk[0]));
    store(out + 4, last(s1, s2, s3, s0, rk[1]));
    store(out + 8, last(s2, s3, s0, s1, rk[2]));
    store(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void PdfAesCipher::decryptBlock(const unsigned char in[BlockSize], unsigned char out[BlockSize]) const
{
    const AesTables& t = tables();
    const uint32_t* rk = m_decKeys;
    uint32_t s0 = load(in) ^ rk[0], s1 = load(in + 4) ^ rk[1];
    uint32_t s2 = load(in + 8) ^ rk[2], s3 = load(in + 12) ^ rk[3];
    for (int round = 1; round < m_rounds; ++round) {
        rk += 4;
        // The row shift runs the other way here: the columns are taken in the order 0, 3, 2, 1,
        // where encryption takes 0, 1, 2, 3.
        const uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xff] ^ t.td[2][(s2 >> 8) & 0xff] ^ t.td[3][s1 & 0xff] ^ rk[0];
        const uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xff] ^ t.td[2][(s3 >> 8) & 0xff] ^ t.td[3][s2 & 0xff] ^ rk[1];
        const uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xff] ^ t.td[2][(s0 >> 8) & 0xff] ^ t.td[3][s3 & 0xff] ^ rk[2];
        const uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xff] ^ t.td[2][(s1 >> 8) & 0xff] ^ t.td[3][s0 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // As in encryption, the last round does not mix, so the plain inverse S-box is used.
    const auto last = [&t](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t key) {
        return (uint32_t(t.inverse[a >> 24]) << 24 | uint32_t(t.inverse[(b >> 16) & 0xff]) << 16
                | uint32_t(t.inverse[(c >> 8) & 0xff]) << 8 | uint32_t(t.inverse[d & 0xff])) ^ key;
    };
    store(out, last(s0, s3, s2, s1, rk[0]));
    store(out + 4, last(s1, s0, s3, s2, rk[1]));
    store(out + 8, last(s2, s1, s0, s3, rk[2]));
    store(out + 12, last(s3, s2, s1, s0, rk[3]));
}

// Always adds 1 to 16 bytes of padding, each holding their number, so output needs 16 * (length /
// 16 + 1) bytes. 20 bytes become 32 with twelve bytes of 12; 16 bytes also become 32, with a whole
// block of 16s. Empty input writes nothing and returns 0.
int PdfAesCipher::padEncrypt(const unsigned char* input, int length, unsigned char* output)
{
    if (m_state != 0 || m_direction != DirEncrypt)
        return NotInitialised;
    if (!input || length <= 0)
        return 0;
    if (m_mode != ModeEcb && m_mode != ModeCbc)
        return BadMode;
    unsigned char chain[BlockSize];
    std::memcpy(chain, m_iv, BlockSize);
    const int whole = length / BlockSize;
    unsigned char block[BlockSize];
    // Runs once more than there are whole blocks; the extra pass builds the padded block from the
    // 0 to 15 remaining bytes.
    for (int i = 0; i <= whole; ++i) {
        if (i < whole) {
            std::memcpy(block, input + BlockSize * i, BlockSize);
        } else {
            const int rest = length - BlockSize * whole;
            const unsigned char pad = static_cast<unsigned char>(BlockSize - rest);
            std::memcpy(block, input + BlockSize * whole, size_t(rest));
            std::memset(block + rest, pad, pad);
        }
        if (m_mode == ModeCbc)
            xorBlock(block, chain);
        encryptBlock(block, output + BlockSize * i);
        // The next block is chained to this cipher block; ECB keeps the copy up to date but does
        // not use it.
        std::memcpy(chain, output + BlockSize * i, BlockSize);
    }
    return BlockSize * (whole + 1);
}

// Output must have room for the full input length, because the padding is decrypted into it before
// being checked. With 32 bytes of input and a last byte of 12, the last twelve bytes must all be
// 12 and the result is 20.
int PdfAesCipher::padDecrypt(const unsigned char* input, int length, unsigned char* output)
{
    if (m_state != 0)
        return NotInitialised;
    if (m_direction != DirDecrypt)
        return WrongDirection;
    if (!input || length <= 0)
        return 0;
    if (m_mode != ModeEcb && m_mode != ModeCbc)
        return BadMode;
    if (length % BlockSize)
        return CorruptedData;
    // blockDecrypt counts in bits and passes its own failures on as negative values.
    const int bits = blockDecrypt(input, length * 8, output);
    if (bits < 0)
        return bits;
    const int pad = output[length - 1];
    if (pad < 1 || pad > BlockSize)
        return CorruptedData;
    for (int i = length - pad; i < length; ++i)
        if (output[i] != pad)
            return CorruptedData;
    return length - pad;
}

// Takes and returns a length in bits and adds no padding. In ECB and CBC an incomplete last block
// is dropped: 300 bits encrypt two blocks and return 256.
int PdfAesCipher::blockEncrypt(const unsigned char* input, int lengthBits, unsigned char* output)
{
    if (m_state != 0)
        return NotInitialised;
    if (m_direction != DirEncrypt)
        return WrongDirection;
    if (!input || lengthBits <= 0)
        return 0;
    if (m_mode == ModeCfb1)
        return cfb1(input, lengthBits, output, false);
    const int blocks = lengthBits / (8 * BlockSize);
    unsigned char chain[BlockSize];
    std::memcpy(chain, m_iv, BlockSize);
    unsigned char block[BlockSize];
    for (int i = 0; i < blocks; ++i) {
        std::memcpy(block, input + BlockSize * i, BlockSize);
        if (m_mode == ModeCbc)
            xorBlock(block, chain);
        encryptBlock(block, output + BlockSize * i);
        std::memcpy(chain, output + BlockSize * i, BlockSize);
    }
    return 8 * BlockSize * blocks;
}

int PdfAesCipher::blockDecrypt(const unsigned char* input, int lengthBits, unsigned char* output)
{
    if (m_state != 0)
        return NotInitialised;
    if (m_direction != DirDecrypt)
        return WrongDirection;
    if (!input || lengthBits <= 0)
        return 0;
    if (m_mode == ModeCfb1)
        return cfb1(input, lengthBits, output, true);
    const int blocks = lengthBits / (8 * BlockSize);
    unsigned char chain[BlockSize], cipher[BlockSize];
    std::memcpy(chain, m_iv, BlockSize);
    for (int i = 0; i < blocks; ++i) {
        // Copy first: output may be input.
        std::memcpy(cipher, input + BlockSize * i, BlockSize);
        decryptBlock(cipher, output + BlockSize * i);
        if (m_mode == ModeCbc) {
            xorBlock(output + BlockSize * i, chain);
            // Chaining uses the cipher text, which must come from the saved copy, as the output
            // may have replaced it in the input.
            std::memcpy(chain, cipher, BlockSize);
        }
    }
    return 8 * BlockSize * blocks;
}

int PdfAesCipher::cfb1(const unsigned char* input, int lengthBits, unsigned char* output, bool decrypt) const
{
    // One bit per block operation, most significant bit first; the register always runs
    // the forward cipher and shifts in the cipher-text bit.
    unsigned char shift[BlockSize], stream[BlockSize];
    std::memcpy(shift, m_iv, BlockSize);
    for (int bit = 0; bit < lengthBits; ++bit) {
        // Only the top bit of the encrypted register is used, so each bit of data costs a full
        // block encryption.
        encryptBlock(shift, stream);
        // Bit 10 is in byte 1 under mask 0x20.
        const int byte = bit / 8, mask = 0x80 >> (bit % 8);
        const int in = (input[byte] & mask) ? 1 : 0;
        const int out = in ^ (stream[0] >> 7);
        // Changes this one bit only, so when the length is no multiple of 8 the remaining bits of
        // the last output byte keep their values. The input bit was read before, so output may be
        // input.
        output[byte] = static_cast<unsigned char>(out ? (output[byte] | mask) : (output[byte] & ~mask));
        // Both directions must feed the same bit to the register: the input when decrypting, the
        // output when encrypting.
        const int cipherBit = decrypt ? in : out;
        // Moves the whole 128-bit register left by one bit, each byte taking the top bit of the
        // next.
        for (int i = 0; i < BlockSize - 1; ++i)
            shift[i] = static_cast<unsigned char>((shift[i] << 1) | (shift[i + 1] >> 7));
        shift[BlockSize - 1] = static_cast<unsigned char>((shift[BlockSize - 1] << 1) | cipherBit);
    }
    return lengthBits;
}

// Expects the vector in the first 16 bytes, moves the plain text to the start of data and returns
// its length. 48 bytes hold 32 bytes of padded text; a last byte of 5 gives 27.
int PdfAesCipher::DecryptCbcInPlace(const unsigned char* key, int keyLength, unsigned char* data, int length)
{
    const int keySize = KeySizeFor(keyLength);
    if (keySize < 0 || !key) {
        PdfReportError(0, QString("PdfAesCipher::DecryptCbcInPlace: a key of %1 bytes is no AES key.").arg(keyLength));
        return 0;
    }
    // The shortest valid input is the vector and one block, as even empty text is padded to a
    // block.
    if (!data || length < 2 * BlockSize || length % BlockSize) {
        PdfReportError(0, kOutOfRange);
        return 0;
    }
    PdfAesCipher aes;
    // Cannot fail, since key and size were tested above. No vector is passed because the loop
    // below does its own chaining and calls decryptBlock directly.
    aes.init(ModeCbc, DirDecrypt, key, keySize, nullptr);
    // Block i of the cipher text lands where block i - 1 (or the vector) was; that block
    // is kept in `chain` before it is overwritten.
    unsigned char chain[BlockSize], cipher[BlockSize];
    std::memcpy(chain, data, BlockSize);
    const int plainLength = length - BlockSize;
    for (int offset = 0; offset < plainLength; offset += BlockSize) {
        std::memcpy(cipher, data + offset + BlockSize, BlockSize);
        aes.decryptBlock(cipher, data + offset);
        xorBlock(data + offset, chain);
        std::memcpy(chain, cipher, BlockSize);
    }
    // Only the last byte is examined. A value outside 1 to 16 is reported, and the text is then
    // returned at full length with nothing cut off.
    const int pad = data[plainLength - 1];
    if (pad < 1 || pad > BlockSize) {
        PdfReportError(0, kOutOfRange);
        return plainLength;
    }
    return plainLength - pad;
}

// Writes the vector, then the padded cipher text, so output needs 16 bytes more than padEncrypt
// asks for: 20 bytes of input give 48. A null key is turned down by init.
int PdfAesCipher::EncryptCbc(const unsigned char* key, int keyLength, const unsigned char iv[BlockSize],
                             const unsigned char* input, int length, unsigned char* output)
{
    const int keySize = KeySizeFor(keyLength);
    if (keySize < 0)
        return BadKeySize;
    if (!iv || !output || length < 0 || (length > 0 && !input))
        return CorruptedData;
    PdfAesCipher aes;
    const int status = aes.init(ModeCbc, DirEncrypt, key, keySize, iv);
    if (status)
        return status;
    // The cipher took its own copy of the vector in init; memmove also allows the vector to be in
    // output already.
    std::memmove(output, iv, BlockSize);
    if (length == 0) {
        // padEncrypt treats no input as nothing to do; an empty string still needs its
        // block of padding so that a reader finds a valid length.
        unsigned char block[BlockSize];
        std::memset(block, BlockSize, BlockSize);
        xorBlock(block, iv);
        aes.encryptBlock(block, output + BlockSize);
        return 2 * BlockSize;
    }
    const int written = aes.padEncrypt(input, length, output + BlockSize);
    return written < 0 ? written : BlockSize + written;
}

// A successful result has at least 32 bytes, so an empty array always means failure.
QByteArray PdfAesCipher::EncryptCbc(const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    // The vector's size has to be tested here, since the pointer version reads 16 bytes from it
    // unseen.
    if (iv.size() != BlockSize || KeySizeFor(key.size()) < 0)
        return QByteArray();
    QByteArray out(EncryptedSize(data.size()), '\0');
    const int written = EncryptCbc(reinterpret_cast<const unsigned char*>(key.constData()), key.size(),
                                   reinterpret_cast<const unsigned char*>(iv.constData()),
                                   reinterpret_cast<const unsigned char*>(data.constData()), data.size(),
                                   reinterpret_cast<unsigned char*>(out.data()));
    if (written < 0)
        return QByteArray();
    out.resize(written);
    return out;
}
