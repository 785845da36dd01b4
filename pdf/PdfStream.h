#pragma once

#include "PdfDecodedImageInfo.h"
#include "PdfObject.h"

#include <QString>
#include <QVector>

#include <memory>

class PdfDataSource;
class PdfDictionary;

// How far the filter chain got with a stream's data.
enum class PdfDecodeState {
    Complete,   // every filter ran and none reported a fault
    Partial,    // every filter ran, one reported damage, truncation, the size cap, or
                // data its parameters do not fit (a predictor it could not undo)
    Stopped,    // the chain stopped before its last filter (unsupported or refused
                // filter, decode budget used up): the data is still encoded
};

// A stream object: where its raw data starts in the file, its dictionary, and once the
// filter chain has run, its decoded bytes (read from position 0). For object streams,
// the header's pairs once read: each object's number and the position of its first byte
// within the decoded data.
class PdfStream : public PdfObject
{
public:
    static constexpr int ClassKind = KindStream;

    explicit PdfStream(qint64 dataOffset = 0);
    ~PdfStream() override;

    qint64 DataOffset() const { return m_dataOffset; }
    PdfDictionary* Dictionary() const { return m_dictionary.get(); }
    void SetDictionary(PdfDictionary* dictionary);   // takes ownership
    PdfDictionary* TakeDictionary();                 // hands it over to the caller
    PdfDataSource* Data() const { return m_data.get(); }
    void SetData(PdfDataSource* data);               // takes ownership
    PdfDataSource* TakeData();

    PdfDecodeState GetDecodeState() const { return m_decodeState; }
    void SetDecodeState(PdfDecodeState state) { m_decodeState = state; }
    // Partial or stopped: what Data() holds is what could be decoded.
    bool IsIncompletelyDecoded() const { return m_decodeState != PdfDecodeState::Complete; }

    const PdfDecodedImageInfo& DecodedImageInfo() const { return m_imageInfo; }
    void SetDecodedImageInfo(const PdfDecodedImageInfo& info) { m_imageInfo = info; }

    bool OffsetsParsed() const { return m_offsetsParsed; }
    // Both of the same size; empty when the header could not be read.
    void SetObjStmIndex(const QVector<int>& numbers, const QVector<int>& offsets);

    PdfObject* GetKey(const QString& key, const QString& secondKey = QString()) const;
    // The number found by GetKey truncated toward zero; -1 when missing or no number.
    int GetInt(const QString& key, const QString& secondKey = QString()) const;
    // -1 for an index beyond the header.
    int GetObjStmOffset(int index) const;
    int GetObjStmNumber(int index) const;
    // The index of the first pair naming the object; -1 when none does.
    int FindObjStmIndex(int objectNumber) const;

private:
    qint64 m_dataOffset;
    std::unique_ptr<PdfDictionary> m_dictionary;
    std::unique_ptr<PdfDataSource> m_data;
    QVector<int> m_objStmNumbers;
    QVector<int> m_offsets;
    PdfDecodedImageInfo m_imageInfo;
    bool m_offsetsParsed = false;
    PdfDecodeState m_decodeState = PdfDecodeState::Complete;
};
