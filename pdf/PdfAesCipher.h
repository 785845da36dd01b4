#pragma once
// AES (FIPS-197) with 128-, 192- and 256-bit keys in ECB, CBC or CFB1 mode.
//
// The object keeps one key schedule, one direction and one initialisation vector; every
// call starts from that vector and leaves it unchanged, so one initialised cipher can
// encrypt many strings alike. The lookup tables are built once per process, on first use,
// behind a thread-safe static; afterwards they are only read.
//
// Two helpers serve the security handlers directly: DecryptCbcInPlace takes a PDF string
// or stream as stored (vector, then cipher text) and EncryptCbc produces that form from a
// caller-chosen vector (fresh random bytes per string or stream), into a buffer the caller
// sized with EncryptedSize(), never past the input's own buffer.

#include <QByteArray>

#include <cstdint>

class PdfAesCipher
{
public:
    enum Mode { ModeEcb = 0, ModeCbc = 1, ModeCfb1 = 2 };
    enum Direction { DirEncrypt = 0, DirDecrypt = 1 };
    enum KeySize { Key128 = 0, Key192 = 1, Key256 = 2 };
    enum Result {
        BadMode = -1,          // mode out of range (or not usable for the operation)
        BadDirection = -2,
        BadKeySize = -3,       // key size selector out of range
        NoKey = -4,
        NotInitialised = -5,   // padEncrypt also: initialised for decryption
        WrongDirection = -6,   // operation does not match the direction of init
        CorruptedData = -7,    // padded input not a multiple of 16, or invalid padding
    };
    static constexpr int BlockSize = 16;

    PdfAesCipher();
    ~PdfAesCipher();

    // mode, direction and keySize take the enums' values; key has 16, 24 or 32 bytes by
    // keySize; iv is 16 bytes or null for zeros. 0 on success, else a Result.
    int init(int mode, int direction, const unsigned char* key, int keySize, const unsigned char* iv);

    // Pads to whole blocks (p bytes of value p, 1 to 16) and encrypts, ECB or CBC.
    // output must hold PaddedSize(length) bytes (it may be input, then sized so).
    // Returns the bytes written, 0 for no input, or a Result.
    int padEncrypt(const unsigned char* input, int length, unsigned char* output);
    // Decrypts whole blocks and removes the padding; returns the plaintext length or a
    // Result (CorruptedData for a length not a multiple of 16 or a bad padding).
    int padDecrypt(const unsigned char* input, int length, unsigned char* output);
    // Whole blocks without padding (CFB1: any number of bits); lengths and results in bits.
    int blockEncrypt(const unsigned char* input, int lengthBits, unsigned char* output);
    int blockDecrypt(const unsigned char* input, int lengthBits, unsigned char* output);

    static int PaddedSize(int length) { return BlockSize * (length / BlockSize + 1); }
    static int EncryptedSize(int length) { return BlockSize + PaddedSize(length); }
    // 16, 24, 32 -> Key128, Key192, Key256; anything else -1.
    static int KeySizeFor(int keyLength);

    // data holds a 16-byte vector and the CBC cipher text; the plaintext is moved to the
    // start of data and its length returned. A bad padding keeps the padding (length - 16);
    // data shorter than two blocks or not whole blocks after the vector gives 0. Both send
    // "aes string out of range". A key not of 16, 24 or 32 bytes gives 0 and its own
    // message (the caller must widen a short AESV2 object key first).
    static int DecryptCbcInPlace(const unsigned char* key, int keyLength, unsigned char* data, int length);
    // Writes iv, then the padded CBC cipher text of input, to output, which must hold
    // EncryptedSize(length) bytes. Returns the bytes written, or a Result.
    static int EncryptCbc(const unsigned char* key, int keyLength, const unsigned char iv[BlockSize],
                          const unsigned char* input, int length, unsigned char* output);
    static QByteArray EncryptCbc(const QByteArray& key, const QByteArray& iv, const QByteArray& data);

private:
    void encryptBlock(const unsigned char in[BlockSize], unsigned char out[BlockSize]) const;
    void decryptBlock(const unsigned char in[BlockSize], unsigned char out[BlockSize]) const;
    void keySched(const unsigned char* key, int keyWords);
    void keyEncToDec();
    int cfb1(const unsigned char* input, int lengthBits, unsigned char* output, bool decrypt) const;

    int m_state = 1;   // 1 invalid, 0 valid
    int m_mode = ModeEcb;
    int m_direction = DirEncrypt;
    unsigned char m_iv[BlockSize] = {};
    int m_rounds = 0;
    uint32_t m_encKeys[60] = {};   // 4 * (14 + 1) words
    uint32_t m_decKeys[60] = {};   // equivalent inverse cipher
};
