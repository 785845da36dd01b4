/*
 * Walks a PDF held in memory through the parser's getters, first by object number, then page by
 * page, and last the outlines, destinations and info. A file that fails to load ends the walk at
 * once, and no result is compared with anything.
 */
#include "PdfFuzzHarness.h"

#include "PdfInfo.h"
#include "PdfLimits.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"

#include <QByteArray>
#include <QVector>

namespace {
constexpr qint64 kFuzzMaxDecodedBytes = qint64(8) << 20;
}

void PdfFuzzOneInput(const uint8_t* data, size_t size)
{
    PdfLimits::SetMaxDecodedBytesForTesting(kFuzzMaxDecodedBytes);
    PdfParser parser(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (!parser.IsLoaded())
        return;
    for (int n = 0; n < parser.GetXRefSize(); ++n)
        PdfObjectHolder object(parser.GetObject(n));
    for (int i = 0; i < parser.GetPageCount(); ++i) {
        parser.GetPageRotate(i);
        parser.GetPageCropBox(i);
        parser.GetPageMediaBox(i);
        parser.GetPageArtBox(i);
        PdfObjectHolder resources(parser.GetPageResources(i));
        PdfObjectHolder annots(parser.GetPageAnnots(i));
        QVector<PdfObject*> contents;
        parser.GetPageContents(i, contents);
        // The vector holds bare pointers, so each stream gets a holder of its own, which ends with
        // its turn of the loop.
        for (PdfObject* stream : contents)
            PdfObjectHolder drop(stream);
        parser.GetPageIndex(i);
    }
    PdfObjectHolder outlines(parser.GetOutlines());
    PdfObjectHolder dests(parser.GetDests());
    PdfInfo info;
    parser.ReadInfo(info);
}
