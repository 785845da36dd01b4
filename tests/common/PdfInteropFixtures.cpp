/*
 * Builds small PDF files in memory, one function per unusual file shape, and returns their bytes.
 * Most take the page skeleton from onePage, add content stream 4 and whatever the shape needs,
 * then end with a cross-reference section, which has to come after the objects it lists. The TIFF
 * functions share tiffImage, tiffSamples and tiffImageNumber, so a test can recompute the samples
 * an image must decode to. Nothing is kept between calls, as each function fills a builder of its
 * own.
 */
#include "PdfInteropFixtures.h"

#include "PdfFixtureBuilder.h"

namespace {

// 38 bytes long. It selects /F1, so a page showing it needs that name in its resources: onePage
// maps it to object 9, objectStreamIndexMismatch to object 5.
const QByteArray kPageContents = "BT /F1 12 Tf 72 720 Td (Interop) Tj ET";

// Catalog 1, pages 2, one page 3 with content stream 4 and the font 9.
void onePage(PdfFixtureBuilder& b, const QByteArray& pageEntries = QByteArray())
{
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // pageEntries lands inside /Resources, after /Font, and not in the page dictionary itself.
    // Callers therefore pass resource entries such as "/XObject << /Im 10 0 R >> ".
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 9 0 R >> " + pageEntries + ">> >>");
    b.object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
}

// Samples of 5 pixels by 4 rows, grey below 8 bits, RGB from 8 on, packed in rows.
struct TiffImage
{
    int columns = 5;
    int rows = 4;
    int colors;
};

TiffImage tiffImage(int bits)
{
    return TiffImage { 5, 4, bits >= 8 ? 3 : 1 };
}

}

QByteArray PdfInteropFixtures::header20()
{
    PdfFixtureBuilder b(QByteArray("%PDF-2.0\n%\xE2\xE3\xCF\xD3\n"));
    onePage(b);
    b.stream(4, "/Filter /FlateDecode", PdfFixtureBuilder::deflate(kPageContents));
    // PDF 2.0 requires /ID in the trailer, so this fixture carries one and the header version
    // stays its only unusual trait.
    b.classicXRef("/Root 1 0 R /ID [<0102030405060708090a0b0c0d0e0f10> <0102030405060708090a0b0c0d0e0f10>]");
    return b.data();
}

QByteArray PdfInteropFixtures::reusedXRefStreamNumber()
{
    PdfFixtureBuilder b(QByteArray("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n"));
    onePage(b);
    b.stream(4, QByteArray(), kPageContents);
    b.xrefStream(5, "/Root 1 0 R");
    // The update: a second content stream under the number the older section's
    // cross-reference stream had, as a form filled and saved incrementally writes it.
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents [4 0 R 5 0 R] "
                "/Resources << /Font << /F1 9 0 R >> >> >>");
    b.stream(5, QByteArray(), "BT /F1 12 Tf 72 700 Td (Filled in) Tj ET");
    // This section takes number 6 because 5 now belongs to the content stream. The older section
    // is still reached through /Prev, by offset and not by number, so its stream stays readable
    // although a lookup of 5 must give the newer object.
    b.xrefStream(6, "/Root 1 0 R");
    return b.data();
}

QByteArray PdfInteropFixtures::objectStreamIndexMismatch()
{
    PdfFixtureBuilder b(QByteArray("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n"));
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.objectStream(7, { { 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>" },
                        { 5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" },
                        { 3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                             "/Resources << /Font << /F1 5 0 R >> >> >>" } });
    // The object stream holds 2, 5 and 3 at indexes 0, 1 and 2, so 3 belongs at 2 and 5 at 1;
    // these calls swap the two. They have to come before xrefStream, which writes the entries out.
    b.compressedEntry(3, 7, 1);
    b.compressedEntry(5, 7, 2);
    b.stream(4, "/Filter /FlateDecode", PdfFixtureBuilder::deflate(kPageContents));
    b.xrefStream(8, "/Root 1 0 R");
    return b.data();
}

QByteArray PdfInteropFixtures::indirectFilterItems()
{
    PdfFixtureBuilder b;
    onePage(b);
    const int columns = 8;
    QByteArray padded = kPageContents;
    // Spaces fill the last predictor row and mean nothing at the end of a content stream. 38 bytes
    // leave 6 over, so 2 are added, giving 5 rows of 8. The outer remainder adds none when the
    // length already fits.
    padded += QByteArray((columns - padded.size() % columns) % columns, ' ');
    b.stream(4, "/Filter [10 0 R] /DecodeParms [11 0 R]",
             PdfFixtureBuilder::deflate(PdfFixtureBuilder::pngPredict(padded, columns, 2)));
    b.object(10, "/FlateDecode");
    b.object(11, "<< /Predictor 12 /Columns " + QByteArray::number(columns) + " >>");
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

QByteArray PdfInteropFixtures::tiffSamples(int bits)
{
    const TiffImage image = tiffImage(bits);
    const int rowBytes = (image.columns * image.colors * bits + 7) / 8;
    QByteArray samples;
    // A xorshift generator with a fixed seed per depth: the images and the tests that compare
    // against them get the same samples on each call. The state must not be 0, or it would stay 0.
    quint32 state = 2463534242u + quint32(bits);
    for (int i = 0; i < rowBytes * image.rows; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        samples += char(state >> 24);
    }
    // The padding bits after a row's last sample stay 0, as encoders write them.
    const int usedBits = image.columns * image.colors * bits;
    if (usedBits % 8) {
        // Keeps the used high bits of each row's last byte. At 1 bit a row uses 5 bits, so the
        // shift is 3 and the mask 0xF8; at 2 bits it uses 10, giving 0xC0; at 4 bits 20, giving
        // 0xF0.
        const char mask = char(0xFF << (8 - usedBits % 8));
        for (int r = 0; r < image.rows; ++r)
            samples[(r + 1) * rowBytes - 1] = char(samples[(r + 1) * rowBytes - 1] & mask);
    }
    return samples;
}

int PdfInteropFixtures::tiffImageNumber(int bits)
{
    switch (bits) {
    case 1: return 10;
    case 2: return 11;
    case 4: return 12;
    case 8: return 13;
    // Meant for 16 bits; a further depth needs its own case, or it would share object 14.
    default: return 14;
    }
}

QByteArray PdfInteropFixtures::tiffPredictorImages()
{
    PdfFixtureBuilder b;
    QByteArray xobjects;
    QByteArray contents;
    for (int bits : { 1, 2, 4, 8, 16 }) {
        const TiffImage image = tiffImage(bits);
        const QByteArray n = QByteArray::number(bits);
        const QByteArray colors = QByteArray::number(image.colors);
        // Width, height and /Columns are written out here and must change together with tiffImage,
        // which sets the row layout the samples are packed and predicted in.
        b.stream(tiffImageNumber(bits),
                 "/Type /XObject /Subtype /Image /Width 5 /Height 4 /ColorSpace "
                     + QByteArray(image.colors == 1 ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent " + n
                     + " /Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors " + colors + " /BitsPerComponent " + n
                     + " /Columns 5 >>",
                 PdfFixtureBuilder::deflate(
                     PdfFixtureBuilder::tiffPredict(tiffSamples(bits), image.columns, image.colors, bits)));
        xobjects += "/Im" + n + ' ' + QByteArray::number(tiffImageNumber(bits)) + " 0 R ";
        contents += "q 50 0 0 40 " + QByteArray::number(20 * bits) + " 600 cm /Im" + n + " Do Q\n";
    }
    // The page comes after the images because its resources need the names gathered in the loop; a
    // reader finds the objects by offset, so their order in the file is free.
    onePage(b, "/XObject << " + xobjects + ">> ");
    b.stream(4, QByteArray(), contents);
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

QByteArray PdfInteropFixtures::tiffPredictedXRefStream()
{
    PdfFixtureBuilder b(QByteArray("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n"));
    onePage(b);
    b.stream(4, QByteArray(), kPageContents);
    // Each row is 1 + 2 + 1 = 4 bytes, so offsets must stay below 65536. Without /Index the rows
    // start at object 0 and also cover the unused numbers 6 to 8 below font 9.
    b.xrefStream(5, "/Root 1 0 R", { 1, 2, 1 }, false, 2);
    return b.data();
}

QByteArray PdfInteropFixtures::commentBeforeStreamKeyword()
{
    PdfFixtureBuilder b;
    onePage(b);
    // Written with object because stream would produce the dictionary and keyword itself, leaving
    // no place for the comments. /Length counts the contents alone, without the line end before
    // "endstream".
    b.object(4, "<< /Length " + QByteArray::number(kPageContents.size()) + " >> % written by a tool of its own\n"
                "% a second comment line\r\nstream\n" + kPageContents + "\nendstream");
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

QByteArray PdfInteropFixtures::predictorRowsBeyondData()
{
    PdfFixtureBuilder b;
    // A full row is 65 bytes, one tag and 64 samples, and two rows would be 130. The data holds
    // 41: the Up tag and 40 samples, so the first row ends 24 bytes early and the second is
    // absent.
    b.stream(10, "/Type /XObject /Subtype /Image /Width 64 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                 "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns 64 >>",
             PdfFixtureBuilder::deflate(QByteArray::fromHex("02") + QByteArray(40, '\x11')));
    onePage(b, "/XObject << /Im 10 0 R >> ");
    b.stream(4, QByteArray(), "q 64 0 0 2 72 600 cm /Im Do Q");
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

QList<PdfInteropFixtures::Named> PdfInteropFixtures::all()
{
    // A new fixture has to be added here to reach callers that walk the list. Every call builds
    // all the files again.
    return {
        { QStringLiteral("interop-header-2.0.pdf"), header20() },
        { QStringLiteral("interop-reused-xref-stream-number.pdf"), reusedXRefStreamNumber() },
        { QStringLiteral("interop-object-stream-index.pdf"), objectStreamIndexMismatch() },
        { QStringLiteral("interop-indirect-filter-items.pdf"), indirectFilterItems() },
        { QStringLiteral("interop-tiff-predictor.pdf"), tiffPredictorImages() },
        { QStringLiteral("interop-tiff-xref-stream.pdf"), tiffPredictedXRefStream() },
        { QStringLiteral("interop-comment-before-stream.pdf"), commentBeforeStreamKeyword() },
        { QStringLiteral("interop-predictor-rows-beyond-data.pdf"), predictorRowsBeyondData() },
    };
}
