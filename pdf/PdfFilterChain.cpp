/*
 * Runs a stream's data through the filters its dictionary names, in order, each step's output
 * replacing the stream's data and feeding the next. Decode collects names and parameters by
 * position, finds the step in kFilters and calls it through a member pointer. Flate and LZW output
 * also passes through withPredictor. Values are resolved on reading, since they may be indirect
 * references. The decoded size adds up over all streams handled by one instance, which therefore
 * share one budget.
 */
#include "PdfFilterChain.h"

#include "PdfArray.h"
#include "PdfAscii85Decoder.h"
#include "PdfAsciiHexDecoder.h"
#include "PdfBoolean.h"
#include "PdfDctDecoder.h"
#include "PdfDictionary.h"
#include "PdfFaxDecoder.h"
#include "PdfFlateDecoder.h"
#include "PdfJpxDecoder.h"
#include "PdfLimits.h"
#include "PdfLzwDecoder.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfPngPredictor.h"
#include "PdfReportError.h"
#include "PdfRunLengthDecoder.h"
#include "PdfStream.h"
#include "PdfTiffPredictor.h"

#include <QStringList>
#include <QVector>

#include <vector>

// Full name, short name and the member that does the work. A null short name means there is none,
// and findFilter tests for it.
const PdfFilterChain::Filter PdfFilterChain::kFilters[] = {
    { "FlateDecode", "Fl", &PdfFilterChain::FlateDecode },
    { "LZWDecode", "LZW", &PdfFilterChain::LZWDecode },
    { "RunLengthDecode", "RL", &PdfFilterChain::RunLengthDecode },
    { "ASCIIHexDecode", "AHx", &PdfFilterChain::ASCIIHexDecode },
    { "ASCII85Decode", "A85", &PdfFilterChain::ASCII85Decode },
    { "DCTDecode", "DCT", &PdfFilterChain::DCTDecode },
    { "JPXDecode", nullptr, &PdfFilterChain::JPXDecode },
    { "CCITTFaxDecode", "CCF", &PdfFilterChain::CCITTFaxDecode },
};

// The file size is used only for the decode budget, which grows with it.
PdfFilterChain::PdfFilterChain(Resolver resolver, qint64 fileSize)
    : m_resolve(std::move(resolver))
    , m_fileSize(fileSize)
{
}

// Names must match exactly, including case; null means that no filter has this name.
const PdfFilterChain::Filter* PdfFilterChain::findFilter(const QString& name)
{
    for (const Filter& filter : kFilters) {
        if (name == QLatin1String(filter.name) || (filter.abbreviation && name == QLatin1String(filter.abbreviation)))
            return &filter;
    }
    return nullptr;
}

// Changes the stream in place. When the chain stops early, the stream keeps the output of the last
// filter that worked, or its original data, and the decode state tells callers so.
void PdfFilterChain::Decode(PdfStream* stream)
{
    // Any item of the two arrays may be an indirect reference, as the arrays themselves.
    QStringList filters;
    {
        PdfObjectHolder filter(m_resolve(stream->GetKey(QStringLiteral("Filter"))));
        if (const auto* name = PdfObjectCast<PdfName>(filter.get())) {
            filters.append(name->Text());
        } else if (const auto* array = PdfObjectCast<PdfArray>(filter.get())) {
            for (PdfObject* item : array->Items()) {
                PdfObjectHolder resolved(m_resolve(item));
                const auto* itemName = PdfObjectCast<PdfName>(resolved.get());
                // An item that is no name still takes its place, so that filter i and parameter i
                // stay paired. No filter matches it, and the chain stops there.
                filters.append(itemName ? itemName->Text() : QString());
            }
        }
    }
    // Set before the first return, so a stream without filters counts as complete with its data as
    // it is.
    stream->SetDecodeState(PdfDecodeState::Complete);
    if (filters.isEmpty())
        return;
    // Compared with what earlier streams produced, before this one starts. A stream turned away
    // here keeps its encoded data.
    if (m_decodedBytes >= decodeBudget()) {
        PdfReportError(0, "PdfParser::GetStreamBytes: Decoded size budget of the document used up.");
        stream->SetDecodeState(PdfDecodeState::Stopped);
        return;
    }

    PdfObject* parmsKey = stream->GetKey(QStringLiteral("DecodeParms"));
    if (!parmsKey)
        parmsKey = stream->GetKey(QStringLiteral("DP"));
    PdfObjectHolder parms(m_resolve(parmsKey));
    QVector<PdfObject*> parameters;
    std::vector<PdfObjectHolder> resolvedParameters;   // alive until the chain has run
    // A single dictionary becomes entry 0 and so belongs to the first filter only; later filters
    // run without parameters.
    if (parms.kind() == PdfObject::KindDictionary) {
        parameters.append(parms.get());
    } else if (const auto* array = PdfObjectCast<PdfArray>(parms.get())) {
        resolvedParameters.reserve(size_t(array->Count()));
        for (PdfObject* item : array->Items()) {
            resolvedParameters.emplace_back(m_resolve(item));
            // Items that are not dictionaries are kept as well, to hold their position; intValue
            // and boolValue then fall back to the defaults.
            parameters.append(resolvedParameters.back().get());
        }
    }

    // Gets worse but never better: once a step was Partial, a later complete step does not restore
    // Complete.
    PdfDecodeState state = PdfDecodeState::Complete;
    for (int i = 0; i < filters.size(); ++i) {
        // Fetched again in each pass, because SetData below replaces the object the last pass read
        // from.
        PdfDataSource* input = stream->Data();
        input->Seek(0);
        const Filter* filter = findFilter(filters[i]);
        if (!filter) {
            PdfReportError(0, QStringLiteral("PdfParser::GetStreamBytes: Filter ") + filters[i]
                                  + QStringLiteral(" not supported"));
            state = PdfDecodeState::Stopped;
            break;
        }
        Step step;
        // True also when the entry is null or no dictionary: it says that the position exists, not
        // that it holds usable values.
        step.hasParameters = i < parameters.size();
        step.parameters = step.hasParameters ? parameters[i] : nullptr;
        step.stream = stream;
        PdfDecodeResult result = (this->*filter->step)(*input, step);
        // Taken over before the refusal test, so image details a filter did find are kept even
        // when it hands back no data.
        if (result.image.valid)
            stream->SetDecodedImageInfo(result.image);
        if (result.IsRefused()) {
            state = PdfDecodeState::Stopped;
            break;
        }
        // The stream takes ownership of the output, and input must not be used after this. The
        // step had to finish reading first.
        stream->SetData(result.output.release());   // deletes the previous data
        // Incomplete output still goes to the next filter, which decodes what there is.
        if (!result.complete)
            state = PdfDecodeState::Partial;
    }
    stream->SetDecodeState(state);
    // Counts only the final length, not that of the steps between, and does so for stopped chains
    // too.
    m_decodedBytes += stream->Data()->Length();
}

// A fixed allowance plus a share for each byte of the file, so that a large file may decode more
// in total.
qint64 PdfFilterChain::decodeBudget() const
{
    return PdfLimits::DecodeBudgetStreams * PdfLimits::MaxDecodedBytes()
        + PdfLimits::DecodeBudgetPerFileByte * m_fileSize;
}

// Gives the fallback when the dictionary is missing or of another type, the key is absent, or the
// value is no number. found tells a real entry from the fallback even when both have the same
// value.
int PdfFilterChain::intValue(const PdfObject* dictionary, const char* key, int fallback, bool* found) const
{
    const auto* dict = PdfObjectCast<PdfDictionary>(dictionary);
    PdfObjectHolder value(dict ? m_resolve(dict->GetKey(QLatin1String(key))) : nullptr);
    const auto* number = PdfObjectCast<PdfNumber>(value.get());
    if (found)
        *found = number != nullptr;
    return number ? number->IntValue() : fallback;
}

// Like intValue, but only a PDF boolean counts: a number 1 gives the fallback.
bool PdfFilterChain::boolValue(const PdfObject* dictionary, const char* key, bool fallback) const
{
    const auto* dict = PdfObjectCast<PdfDictionary>(dictionary);
    PdfObjectHolder value(dict ? m_resolve(dict->GetKey(QLatin1String(key))) : nullptr);
    const auto* boolean = PdfObjectCast<PdfBoolean>(value.get());
    return boolean ? boolean->Value() : fallback;
}

// A predictor that cannot be undone leaves the decoder's output as it came, flagged.
PdfDecodeResult PdfFilterChain::withPredictor(PdfDecodeResult decoded, const Step& step)
{
    // Without a parameter entry there can be no predictor, so the decoder's output is final.
    if (decoded.IsRefused() || !step.hasParameters)
        return decoded;
    PdfDecodeResult predicted = DecodePredictor(*decoded.output, step.parameters);
    if (predicted.IsRefused()) {
        decoded.complete = false;
        return decoded;
    }
    // Undoing the predictor on truncated data may succeed, so the decoder's own flag must be
    // carried along.
    predicted.complete = predicted.complete && decoded.complete;
    return predicted;
}

PdfDecodeResult PdfFilterChain::FlateDecode(const PdfDataSource& input, const Step& step)
{
    return withPredictor(PdfFlateDecoder::DecodeStream(input), step);
}

PdfDecodeResult PdfFilterChain::LZWDecode(const PdfDataSource& input, const Step& step)
{
    // Only 0 turns the early change off; 1 is the default.
    const bool earlyChange = intValue(step.parameters, "EarlyChange", 1) != 0;
    return withPredictor(PdfLzwDecoder::DecodeStream(input, earlyChange), step);
}

PdfDecodeResult PdfFilterChain::RunLengthDecode(const PdfDataSource& input, const Step&)
{
    return PdfRunLengthDecoder::DecodeStream(input);
}

PdfDecodeResult PdfFilterChain::ASCIIHexDecode(const PdfDataSource& input, const Step&)
{
    return PdfAsciiHexDecoder::DecodeStream(input);
}

PdfDecodeResult PdfFilterChain::ASCII85Decode(const PdfDataSource& input, const Step&)
{
    return PdfAscii85Decoder::DecodeStream(input);
}

PdfDecodeResult PdfFilterChain::DCTDecode(const PdfDataSource& input, const Step&)
{
    return PdfDctDecoder::DecodeStream(input);
}

PdfDecodeResult PdfFilterChain::JPXDecode(const PdfDataSource& input, const Step&)
{
    return PdfJpxDecoder::DecodeStream(input);
}

PdfDecodeResult PdfFilterChain::CCITTFaxDecode(const PdfDataSource& input, const Step& step)
{
    // Every entry has its default, and so has a missing /DecodeParms (or one that is no
    // dictionary): fax data is always decoded, never handed on as it is.
    PdfFaxParameters fax;
    // The defaults live in PdfFaxParameters and are passed as fallbacks, so they are written down
    // in one place.
    fax.k = intValue(step.parameters, "K", fax.k);
    fax.columns = intValue(step.parameters, "Columns", fax.columns);
    fax.rows = intValue(step.parameters, "Rows", fax.rows);
    fax.encodedByteAlign = boolValue(step.parameters, "EncodedByteAlign", fax.encodedByteAlign);
    fax.blackIs1 = boolValue(step.parameters, "BlackIs1", fax.blackIs1);
    // The height comes from the stream's own dictionary, not from the parameters, and is used only
    // when Rows is 0 or less.
    fax.imageHeight = intValue(step.stream ? step.stream->Dictionary() : nullptr, "Height", 0);
    return PdfFaxDecoder::DecodeStream(input, fax);
}

// Undoes the row prediction applied before compression: 2 is the TIFF method, 10 and above the PNG
// ones. Other numbers, such as 0 or 5, are refused, and withPredictor then keeps the decoder's
// output.
PdfDecodeResult PdfFilterChain::DecodePredictor(const PdfDataSource& input, PdfObject* parameters)
{
    bool hasPredictor = false;
    PdfPredictorParameters values;
    values.predictor = intValue(parameters, "Predictor", values.predictor, &hasPredictor);
    // No predictor, or 1, which means none: the data is passed on unchanged. The true here covers
    // this step only; withPredictor combines it with the decoder's result.
    if (!hasPredictor || values.predictor == 1)
        return PdfDecodeResult::Decoded(input.Data(), true);
    values.columns = intValue(parameters, "Columns", values.columns);
    values.colors = intValue(parameters, "Colors", values.colors);
    values.bitsPerComponent = intValue(parameters, "BitsPerComponent", values.bitsPerComponent);
    if (values.predictor == 2)
        return PdfTiffPredictor::DecodeStream(input, values);
    if (values.predictor >= 10)
        return PdfPngPredictor::DecodeStream(input, values);
    // No predictor has this number: the data cannot be undone as its writer meant.
    PdfReportError(values.predictor, "PdfParser::DecodePredictor: Predictor unknown.");
    return PdfDecodeResult::Refused();
}
