/*
 * Appends text, bytes and formatted numbers to the array behind m_target, either the stream's own
 * or the caller's. Every append returns the stream, so calls run in the order they are chained.
 */
#include "PdfByteStream.h"

#include "PdfNumberForms.h"

PdfByteStream::PdfByteStream()
    : m_target(&m_own)
{
}

PdfByteStream::PdfByteStream(QByteArray* target)
    : m_target(target)
{
}

PdfByteStream& PdfByteStream::writeText(const char* text)
{
    m_target->append(text);
    return *this;
}

PdfByteStream& PdfByteStream::writeChar(char c)
{
    m_target->append(c);
    return *this;
}

PdfByteStream& PdfByteStream::writeBytes(const QByteArray& bytes)
{
    m_target->append(bytes);
    return *this;
}

// The explicit length lets the bytes contain zeros, where writeText stops at the first one.
PdfByteStream& PdfByteStream::writeBytes(const char* bytes, int length)
{
    m_target->append(bytes, length);
    return *this;
}

PdfByteStream& PdfByteStream::writeInt(int value)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    m_target->append(buffer, pdfIntToString(value, buffer));
    return *this;
}

PdfByteStream& PdfByteStream::writeReal(double value)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    m_target->append(buffer, pdfRealToString(value, buffer));
    return *this;
}
