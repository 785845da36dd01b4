#pragma once
// Small files in shapes that other producers write and that outside readers (qpdf,
// poppler, mupdf) read, each built with PdfFixtureBuilder. The reader tests check what
// this reader makes of them, tst_PdfInteropFixtures checks them against qpdf and mutool,
// and the seed writer puts them into the fuzz corpus.

#include <QByteArray>
#include <QList>
#include <QString>

class PdfInteropFixtures
{
public:
    // A file whose header says %PDF-2.0.
    static QByteArray header20();
    // An incremental update whose new content stream takes the number of the older
    // section's cross-reference stream (5); its page shows both content streams.
    static QByteArray reusedXRefStreamNumber();
    // An object stream (7) whose cross-reference index is wrong for objects 3 and 5: the
    // index of 3 is the pair of 5 and the other way round.
    static QByteArray objectStreamIndexMismatch();
    // A content stream (4) whose /Filter and /DecodeParms arrays name their items by
    // reference, with the PNG predictor.
    static QByteArray indirectFilterItems();
    // Images 10 to 14 with the TIFF predictor at 1, 2, 4, 8 and 16 bits per component,
    // whose samples are tiffSamples(bits).
    static QByteArray tiffPredictorImages();
    static QByteArray tiffSamples(int bits);
    static int tiffImageNumber(int bits);
    // A file whose only cross-reference stream is TIFF-predicted.
    static QByteArray tiffPredictedXRefStream();
    // A comment and line ends between the content stream's dictionary and "stream".
    static QByteArray commentBeforeStreamKeyword();
    // An image (10) predicted with rows longer than its data holds.
    static QByteArray predictorRowsBeyondData();

    // Every fixture above, by a file name for it.
    struct Named
    {
        QString name;
        QByteArray bytes;
    };
    static QList<Named> all();
};
