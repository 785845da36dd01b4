#pragma once
// The filter chain of one parser: runs a stream's /Filter list over its raw bytes, each
// filter through its decoder (one table row per filter), and keeps the parser's decode
// budget. It reads /Filter, /DecodeParms and their values through the parser's
// ResolveReference, given as a callback, and never touches the file itself.
//
// A step that decodes nothing (an unsupported filter, refused data) ends the chain: the
// filters after it would only misread its undecoded bytes. A step that decodes part of
// its data hands that part on: the start of a damaged image is still worth showing, and
// the stream's decode state says which of the two happened (PdfStream::GetDecodeState).
//
// The steps carry the filters' names. Each reads its /DecodeParms into the plain values
// its decoder takes; Flate and LZW are followed by the predictor when they have
// parameters.

#include "PdfDecodeResult.h"

#include <QString>

#include <functional>

class PdfObject;
class PdfStream;

class PdfFilterChain
{
public:
    // Resolves an indirect reference as PdfParser::ResolveReference does: the result is
    // deleted by the caller exactly when it is temporary.
    using Resolver = std::function<PdfObject*(PdfObject*)>;

    // What a step gets besides its input: the filter's /DecodeParms entry (whether the
    // list had one, and the value, which may be null or no dictionary) and the stream.
    struct Step
    {
        PdfObject* parameters = nullptr;
        bool hasParameters = false;
        PdfStream* stream = nullptr;
    };

    PdfFilterChain(Resolver resolver, qint64 fileSize);

    // Replaces the stream's raw data (read from 0) by its decoded data and sets its
    // decode state and, after an image filter, its decoded image information.
    void Decode(PdfStream* stream);

    PdfDecodeResult FlateDecode(const PdfDataSource& input, const Step& step);
    // /EarlyChange 0 widens the codes only when the table needs it.
    PdfDecodeResult LZWDecode(const PdfDataSource& input, const Step& step);
    PdfDecodeResult RunLengthDecode(const PdfDataSource& input, const Step& step);
    PdfDecodeResult ASCIIHexDecode(const PdfDataSource& input, const Step& step);
    PdfDecodeResult ASCII85Decode(const PdfDataSource& input, const Step& step);
    PdfDecodeResult DCTDecode(const PdfDataSource& input, const Step& step);
    PdfDecodeResult JPXDecode(const PdfDataSource& input, const Step& step);
    // The image's /Height stands in for a missing /Rows.
    PdfDecodeResult CCITTFaxDecode(const PdfDataSource& input, const Step& step);
    // Parameters that are missing, no dictionary, or with no /Predictor or /Predictor 1
    // give the input back unchanged (sharing its bytes); 2 is the TIFF predictor, 10 and
    // up the PNG ones, and any other value is refused.
    PdfDecodeResult DecodePredictor(const PdfDataSource& input, PdfObject* parameters);

private:
    using StepFunction = PdfDecodeResult (PdfFilterChain::*)(const PdfDataSource&, const Step&);
    struct Filter
    {
        const char* name;
        const char* abbreviation;   // null when the filter has none
        StepFunction step;
    };
    static const Filter kFilters[];
    static const Filter* findFilter(const QString& name);

    PdfDecodeResult withPredictor(PdfDecodeResult decoded, const Step& step);
    int intValue(const PdfObject* dictionary, const char* key, int fallback, bool* found = nullptr) const;
    bool boolValue(const PdfObject* dictionary, const char* key, bool fallback) const;
    qint64 decodeBudget() const;

    Resolver m_resolve;
    qint64 m_fileSize;
    qint64 m_decodedBytes = 0;   // what the chain produced so far
};
