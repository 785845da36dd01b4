#include "PdfLzwDecoder.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"
#include "PdfReportError.h"

PdfDecodeResult PdfLzwDecoder::DecodeStream(const PdfDataSource& input, bool earlyChange)
{
    PdfDecodeResult result;
    result.output = std::make_unique<PdfDataSource>();
    PdfLzwDecoder decoder(earlyChange);
    if (!decoder.Decode(&input, result.output.get()))
        return PdfDecodeResult::Refused();
    result.output->Close();
    result.complete = decoder.IsComplete();
    return result;
}

PdfLzwDecoder::PdfLzwDecoder(bool earlyChange)
    : m_earlyChange(earlyChange ? 1 : 0)
{
}

bool PdfLzwDecoder::Decode(const PdfDataSource* input, PdfDataSource* output)
{
    m_output = output;
    m_bytes = reinterpret_cast<const unsigned char*>(input->Bytes());
    m_inputSize = input->Length();
    m_bytesRead = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_written = 0;
    m_cap = PdfLimits::MaxDecodedBytes();
    m_complete = true;
    if (m_inputSize >= 2 && m_bytes[0] == 0 && m_bytes[1] == 1) {
        PdfReportError(0, "PdfLzwDecoder::Decode: LZW flavour not supported.");
        m_complete = false;
        return false;
    }
    ResetTable();
    int previous = -1;   // no previous string: at the start and after a clear code
    for (;;) {
        const int code = ReadCode();
        if (code == kEndCode)
            break;
        if (code == kClearCode) {
            ResetTable();
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= kFirstFreeCode) {
                Stop("PdfLzwDecoder::Decode: Invalid code.");
                break;
            }
        } else if (code < m_nextCode) {
            AddEntry(previous, m_first[code]);
        } else if (code == m_nextCode) {
            // The encoder used the entry it was about to define: previous string plus
            // its own first byte.
            AddEntry(previous, m_first[previous]);
        } else {
            Stop("PdfLzwDecoder::Decode: Invalid code.");
            break;
        }
        if (!WriteString(code))
            break;
        previous = code;
    }
    return true;
}

void PdfLzwDecoder::ResetTable()
{
    for (int c = 0; c < 256; ++c) {
        m_prefix[c] = 0;
        m_suffix[c] = quint8(c);
        m_first[c] = quint8(c);
        m_length[c] = 1;
    }
    m_length[kClearCode] = 0;
    m_length[kEndCode] = 0;
    m_nextCode = kFirstFreeCode;
    m_codeWidth = 9;
}

int PdfLzwDecoder::NextInputByte()
{
    // A code cut off by the end of the data is completed with zero bits.
    const int byte = m_bytesRead < m_inputSize ? m_bytes[m_bytesRead] : 0;
    ++m_bytesRead;
    return byte;
}

int PdfLzwDecoder::ReadCode()
{
    if (m_bytesRead >= m_inputSize)
        return kEndCode;
    // Fewer than 8 bits are ever left over and a code has at least 9, so each code
    // takes one or two more bytes.
    m_bitBuffer = m_bitBuffer << 8 | quint32(NextInputByte());
    m_bitCount += 8;
    if (m_bitCount < m_codeWidth) {
        m_bitBuffer = m_bitBuffer << 8 | quint32(NextInputByte());
        m_bitCount += 8;
    }
    m_bitCount -= m_codeWidth;
    const int code = int(m_bitBuffer >> m_bitCount) & ((1 << m_codeWidth) - 1);
    m_bitBuffer &= (1u << m_bitCount) - 1;
    return code;
}

bool PdfLzwDecoder::WriteString(int code)
{
    int length = m_length[code];
    for (int c = code, i = length - 1; i >= 0; --i) {
        m_string[i] = char(m_suffix[c]);
        c = m_prefix[c];
    }
    bool capReached = false;
    if (m_written + length > m_cap) {
        length = int(m_cap - m_written);
        capReached = true;
    }
    m_output->Append(m_string, length);
    m_written += length;
    if (capReached)
        Stop("PdfLzwDecoder::Decode: Decoded size limit reached.");
    return !capReached;
}

void PdfLzwDecoder::AddEntry(int code, int byte)
{
    if (m_nextCode >= kTableSize)
        return;   // full: the encoder has to send a clear code to start a new table
    m_prefix[m_nextCode] = quint16(code);
    m_suffix[m_nextCode] = quint8(byte);
    m_first[m_nextCode] = m_first[code];
    m_length[m_nextCode] = quint16(m_length[code] + 1);
    ++m_nextCode;
    // Widen once the next code no longer fits, with early change one code sooner:
    // 10 bits once entry 510 is stored, else once entry 511 is.
    if (m_nextCode + m_earlyChange >= (1 << m_codeWidth) && m_codeWidth < kMaxCodeWidth)
        ++m_codeWidth;
}

void PdfLzwDecoder::Stop(const char* message)
{
    PdfReportError(0, message);
    m_complete = false;
}
