#include "PdfRc4.h"

#include <utility>

PdfRc4::PdfRc4(const unsigned char* key, int keyLength)
{
    schedule(key, keyLength);
}

PdfRc4::PdfRc4(const QByteArray& key)
{
    schedule(reinterpret_cast<const unsigned char*>(key.constData()), key.size());
}

void PdfRc4::schedule(const unsigned char* key, int keyLength)
{
    static const unsigned char zero = 0;
    if (!key || keyLength <= 0) {
        key = &zero;
        keyLength = 1;
    }
    if (keyLength > 256)
        keyLength = 256;
    for (int i = 0; i < 256; ++i)
        m_state[i] = static_cast<unsigned char>(i);
    unsigned char j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + m_state[i] + key[i % keyLength]);
        std::swap(m_state[i], m_state[j]);
    }
    m_i = 0;
    m_j = 0;
}

void PdfRc4::Process(const unsigned char* input, unsigned char* output, int n)
{
    unsigned char i = m_i, j = m_j;
    for (int k = 0; k < n; ++k) {
        i = static_cast<unsigned char>(i + 1);
        j = static_cast<unsigned char>(j + m_state[i]);
        std::swap(m_state[i], m_state[j]);
        output[k] = input[k] ^ m_state[static_cast<unsigned char>(m_state[i] + m_state[j])];
    }
    m_i = i;
    m_j = j;
}

QByteArray PdfRc4::Process(const QByteArray& input)
{
    QByteArray output(input.size(), '\0');
    Process(reinterpret_cast<const unsigned char*>(input.constData()),
            reinterpret_cast<unsigned char*>(output.data()), input.size());
    return output;
}

QByteArray PdfRc4::Crypt(const QByteArray& key, const QByteArray& data)
{
    PdfRc4 rc4(key);
    return rc4.Process(data);
}
