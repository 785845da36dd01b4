#include "PdfString.h"

#include "PdfUtf16ToUtf8.h"

PdfString::PdfString(const char* bytes, int length)
    : PdfObject(KindString)
    , m_bytes(bytes, length > 0 ? length : 0)
    , m_text(DecodeText(m_bytes))
{
}

PdfString::PdfString(const QString& text)
    : PdfObject(KindString)
    , m_bytes(text.toLatin1())   // QString::toLatin1 maps characters beyond Latin-1 to '?'
    , m_text(QString::fromLatin1(m_bytes))
{
}

const char* PdfString::GetBytes(int& length) const
{
    length = m_bytes.size();
    return m_bytes.constData();   // never null: an empty QByteArray gives ""
}

QString PdfString::DecodeText(const QByteArray& bytes)
{
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
        // The toolkit's UTF-8 decoder drops the leading byte-order mark.
        return QString::fromUtf8(PdfUtf16ToUtf8(bytes));
    }
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), end < 0 ? bytes.size() : end);
}
