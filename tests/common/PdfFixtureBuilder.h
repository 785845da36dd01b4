#pragma once
// Writes small PDF files for tests: objects in, offsets and cross-reference data out.
// Each revision is the objects added since the last cross-reference section; ending it
// with classicXRef, xrefStream or hybridXRef writes that revision's section, its trailer
// (with /Size and, after the first, /Prev) and startxref. Damage is done by the tests on
// the bytes, or through the trailer text ("{SELF}" stands for the section's own offset).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QVector>

class PdfFixtureBuilder
{
public:
    explicit PdfFixtureBuilder(const QByteArray& header = QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));

    // Bytes written as they are (junk, comments, a broken object).
    void raw(const QByteArray& bytes);
    // "n g obj\n" body "\nendobj\n"; returns the object's offset.
    qint64 object(int number, const QByteArray& body, int generation = 0);
    // A stream object: dict holds the entries without "<<" ">>"; /Length is added
    // unless the dict already has one.
    qint64 stream(int number, const QByteArray& dict, const QByteArray& data, int generation = 0);
    // Lists the object as free in the next section.
    void freeObject(int number, int nextGeneration = 1);
    // An object stream holding the given objects (compressed unless told otherwise).
    qint64 objectStream(int number, const QList<QPair<int, QByteArray>>& objects, bool compress = true);

    // Lists object number as the index-th object of object stream streamNumber.
    void compressedEntry(int number, int streamNumber, int index);

    // Ends the revision with a classic table; returns the table's offset.
    qint64 classicXRef(const QByteArray& trailerEntries);
    // Ends the revision with a cross-reference stream (object number given) with those
    // field widths; withIndex writes /Index from the listed runs, otherwise the stream
    // covers 0 to /Size - 1. predictor 12 writes the rows PNG Up-predicted, 2 with the
    // TIFF predictor (each byte a sample); 0 writes them as they are.
    qint64 xrefStream(int number, const QByteArray& trailerEntries, const QVector<int>& widths = { 1, 4, 2 },
        bool withIndex = true, int predictor = 0);
    // Ends the revision as a hybrid file: a classic table for the objects at file offsets,
    // and a cross-reference stream (named by /XRefStm) for those in object streams.
    qint64 hybridXRef(int streamNumber, const QByteArray& trailerEntries);

    qint64 offset(int number) const { return m_offsets.value(number, -1); }
    qint64 size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

    static QByteArray deflate(const QByteArray& bytes);
    // Rows of columns bytes, each written with the PNG tag given (0 None, 2 Up).
    static QByteArray pngPredict(const QByteArray& bytes, int columns, int tag);
    // Rows of columns pixels of colors samples of bits bits (1, 2, 4, 8 or 16), each
    // sample written as its difference to the one a pixel before (TIFF predictor 2).
    static QByteArray tiffPredict(const QByteArray& bytes, int columns, int colors, int bits);
    // LZWDecode data: a clear code first and whenever the table is full, the end code
    // last; the code width grows one code early (/EarlyChange 1) or when the table needs
    // it (/EarlyChange 0).
    static QByteArray lzw(const QByteArray& bytes, bool earlyChange = true);
    // ASCII85Decode text: "z" for a whole group of zeros, "~>" at the end.
    static QByteArray ascii85(const QByteArray& bytes);
    // RunLengthDecode data: runs of three or more equal bytes repeated, the rest copied,
    // the end byte last.
    static QByteArray runLength(const QByteArray& bytes);

private:
    struct Entry
    {
        int type;
        qint64 field2;
        qint64 field3;
    };
    QByteArray xrefStreamData(const QMap<int, Entry>& entries, const QVector<int>& widths, int first, int end) const;
    QByteArray trailerText(const QByteArray& entries, qint64 self) const;
    void finishRevision(qint64 xrefOffset);
    int sizeValue() const;

    QByteArray m_data;
    QMap<int, Entry> m_pending;
    QMap<int, qint64> m_offsets;
    int m_highest = 0;
    qint64 m_lastXRef = -1;
};
