#pragma once
// What an inline image's dictionary (BI ... ID) says about the size of its data, so the
// data can be stepped over without being lexed: inline data is binary, and a ")" or an
// "EI" in it must not end the page's content. Inline images are not imported.

#include <QByteArray>
#include <QList>

class PdfInlineImageHeader
{
public:
    void setNumber(const QByteArray& key, float value);
    void setName(const QByteArray& key, const QByteArray& value);
    // An array value: the names it holds, in order.
    void setArray(const QByteArray& key, const QList<QByteArray>& names);
    void setBoolean(const QByteArray& key, bool value);

    // The data's size in bytes: /L or /Length when given, else the size of unfiltered
    // samples in a colour space whose component count is known; -1 when it is not known.
    qint64 dataLength() const;

private:
    void setColorSpace(const QByteArray& name);

    qint64 m_length = -1;
    qint64 m_width = -1;
    qint64 m_height = -1;
    qint64 m_bitsPerComponent = -1;
    int m_components = -1;
    bool m_imageMask = false;
    bool m_filtered = false;
};
