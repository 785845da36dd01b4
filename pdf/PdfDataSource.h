#pragma once
// One byte source behind every read of a PDF file and every decoded stream.
// An in-memory source keeps its bytes in a QByteArray; a file source maps the file
// (or, when mapping is not possible, reads it whole), so reads are plain memory copies
// instead of one system call per byte. Positions are 64-bit throughout.
// A producer writes its bytes, rewinds with Close(), and the consumer reads from 0.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

class PdfDataSource
{
public:
    PdfDataSource();
    explicit PdfDataSource(const QByteArray& bytes);
    ~PdfDataSource();
    PdfDataSource(const PdfDataSource&) = delete;
    PdfDataSource& operator=(const PdfDataSource&) = delete;

    bool OpenFile(const QString& name);
    bool Open(QIODevice::OpenMode mode);

    int Read(char* buffer, int n);
    int ReadByte();                  // 0-255, or -1 when no byte was delivered
    int Write(const char* buffer, int n);
    int WriteByte(char byte);

    int Size() const;                // saturated to int
    qint64 Length() const;
    qint64 Pos() const { return m_pos; }
    qint64 Seek(qint64 position);
    void Close();
    int LastReadCount() const { return m_lastReadCount; }
    bool IsFile() const { return m_isFile; }
    QString FileName() const { return m_fileName; }

    // Contiguous view of all bytes (file or memory), valid until the next write or
    // OpenFile; lets the tokenizer and decoders scan without copying.
    const char* Bytes() const { return m_view; }
    // The bytes of an in-memory source (a copy-on-write handle; files give a copy).
    QByteArray Data() const;
    // Replaces an in-memory source's bytes and rewinds to 0.
    void SetData(const QByteArray& bytes);
    // Appends at the end of an in-memory source without moving the position.
    void Append(const char* buffer, int n);
    void Reserve(qint64 n);

private:
    void closeFile();
    void refreshView();

    QByteArray m_data;
    QFile m_file;
    QString m_fileName;
    uchar* m_map = nullptr;
    const char* m_view = nullptr;
    qint64 m_length = 0;
    qint64 m_pos = 0;
    int m_lastReadCount = -1;
    bool m_isFile = false;
};
