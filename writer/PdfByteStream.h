#pragma once
// An in-memory byte sink: page content grows here until its page is flushed. Appends
// chain (stream.writeReal(x).writeReal(y).writeText("m\n")). Numbers are written in
// the writer's integer and real forms, each followed by one blank.

#include <QByteArray>

class PdfByteStream
{
public:
    // Appends to an array of its own.
    PdfByteStream();
    // Appends to the caller's array, which must outlive the stream (not owned).
    explicit PdfByteStream(QByteArray* target);

    PdfByteStream(const PdfByteStream&) = delete;
    PdfByteStream& operator=(const PdfByteStream&) = delete;

    PdfByteStream& writeText(const char* text);
    PdfByteStream& writeChar(char c);
    PdfByteStream& writeBytes(const QByteArray& bytes);
    PdfByteStream& writeBytes(const char* bytes, int length);
    PdfByteStream& writeInt(int value);
    PdfByteStream& writeReal(double value);

    QByteArray data() const { return *m_target; }
    int size() const { return m_target->size(); }

private:
    QByteArray m_own;
    QByteArray* m_target;   // m_own, or the caller's array
};
