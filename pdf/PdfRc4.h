#pragma once
// RC4 stream cipher. One object is one key set-up: the 256-byte state and two indices.
// It is a plain value, so a caller that encrypts many strings with one key (the writer)
// can keep a copy made right after the key schedule and start from it again.

#include <QByteArray>

class PdfRc4
{
public:
    // Keys longer than 256 bytes use their first 256; an empty key acts as one zero byte.
    PdfRc4(const unsigned char* key, int keyLength);
    explicit PdfRc4(const QByteArray& key);

    // XORs n bytes of the key stream into output; input and output may be the same buffer.
    void Process(const unsigned char* input, unsigned char* output, int n);
    QByteArray Process(const QByteArray& input);

    // One key set-up and one pass: encryption and decryption are the same operation.
    static QByteArray Crypt(const QByteArray& key, const QByteArray& data);

private:
    void schedule(const unsigned char* key, int keyLength);

    unsigned char m_state[256];
    unsigned char m_i = 0;
    unsigned char m_j = 0;
};
