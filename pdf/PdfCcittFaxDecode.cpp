#include "PdfCcittFaxDecode.h"

#include "PdfDataSource.h"
#include "PdfFaxDecoder.h"

PdfFaxDecodeResult PdfCcittFaxDecode(PdfDataSource& input, const PdfFaxParameters& parameters)
{
    PdfFaxDecodeResult result;
    result.output = std::make_unique<PdfDataSource>();
    const int rows = parameters.rows > 0 ? parameters.rows : parameters.imageHeight;
    PdfFaxDecoder decoder;
    if (decoder.Init(result.output.get(), parameters.k, parameters.columns, rows,
                     parameters.encodedByteAlign, parameters.blackIs1)) {
        // A file source is mapped and a memory source is one buffer: Bytes() is the whole
        // input without a copy.
        result.completed = decoder.Decode(reinterpret_cast<const unsigned char*>(input.Bytes()), input.Length());
    }
    result.output->Close();
    return result;
}
