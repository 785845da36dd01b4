// Writes the fuzzer's seed files (small, one per shape of file the reader knows) into the
// folder given: pdfseedwriter tests/data/fuzz

#include "PdfFixtureBuilder.h"
#include "PdfInteropFixtures.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// The body most seeds share: objects 1 to 5 and 9, without a cross-reference section. The caller
// may add objects under other numbers and must then write the section itself.
void document(PdfFixtureBuilder& b)
{
    b.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R /Names << /Dests << /Names [(a) [3 0 R /Fit]] >> >> >>");
    // The second kid is a dictionary written in place, so that page has no object number. Both
    // pages inherit /Rotate and /MediaBox from this node.
    b.object(2, "<< /Type /Pages /Kids [3 0 R << /Type /Page /Parent 2 0 R >>] /Count 2 /Rotate 90 /MediaBox [0 0 612 792] >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Contents [4 0 R] /Resources << /Font << /F1 5 0 R >> >> >>");
    b.stream(4, "/Filter /FlateDecode", PdfFixtureBuilder::deflate("BT /F1 12 Tf (Hi) Tj ET"));
    b.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.object(9, "<< /Type /Outlines /Count 0 >>");
}

// A committed decoder fixture (tests/data/...), embedded as stream data.
QByteArray fixture(const char* relative)
{
    // A fixture that cannot be opened gives an empty array.
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    // The folder must exist, since QFile does not create it. An older seed of the same name is
    // overwritten, and a short write counts as failure.
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

}

// Builds each seed in memory, closes it with its cross-reference data and writes it out. Returns 2
// for a wrong argument count, 1 if a write failed, else 0.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pdfseedwriter DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Collected with &=, which does not short-circuit, so one failed write does not keep the later
    // seeds from being written.
    bool ok = true;

    PdfFixtureBuilder classic;
    document(classic);
    // document() writes no object 6, so /Info is a reference to an object that does not exist.
    classic.classicXRef("/Root 1 0 R /Info 6 0 R");
    ok &= write(dir, "seed-classic.pdf", classic.data());

    PdfFixtureBuilder updates;
    document(updates);
    updates.classicXRef("/Root 1 0 R");
    // A second revision after the first table: object 5 is defined again with another font, and
    // object 9 is freed although the catalog still names it as /Outlines.
    updates.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    updates.freeObject(9);
    updates.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-updates.pdf", updates.data());

    PdfFixtureBuilder stream;
    document(stream);
    stream.xrefStream(10, "/Root 1 0 R", { 1, 2, 1 }, true, 12);
    ok &= write(dir, "seed-xref-stream.pdf", stream.data());

    PdfFixtureBuilder objstm;
    objstm.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The page tree lies inside object stream 7. A classic table has no entry type for such
    // compressed objects, so this file ends with a cross-reference stream.
    objstm.objectStream(7, { { 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>" },
                               { 3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R >>" } });
    // The length is a forward reference: object 8 holds 7, the byte count of "0 0 m S".
    objstm.stream(4, "/Length 8 0 R", "0 0 m S");
    objstm.object(8, "7");
    objstm.xrefStream(10, "/Root 1 0 R", { 1, 4, 2 }, false, 0);
    ok &= write(dir, "seed-object-stream.pdf", objstm.data());

    PdfFixtureBuilder hybrid;
    hybrid.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    hybrid.objectStream(7, { { 2, "<< /Type /Pages /Kids [3 0 R] >>" }, { 3, "<< /Type /Page /Parent 2 0 R >>" } });
    hybrid.hybridXRef(8, "/Root 1 0 R");
    ok &= write(dir, "seed-hybrid.pdf", hybrid.data());

    PdfFixtureBuilder mixed;
    document(mixed);
    mixed.classicXRef("/Root 1 0 R");
    // Objects 6 and 11 come after the classic table, so the later cross-reference stream has to
    // supply them. The author is a reference to a UTF-16 string, "AB" after its byte order mark.
    mixed.object(6, "<< /Title (T) /Author 11 0 R >>");
    mixed.object(11, "<FEFF00410042>");
    mixed.xrefStream(12, "/Root 1 0 R /Info 6 0 R");
    ok &= write(dir, "seed-mixed-chain.pdf", mixed.data());

    PdfFixtureBuilder loop;
    document(loop);
    loop.classicXRef("/Root 1 0 R /Prev {SELF}");
    ok &= write(dir, "seed-prev-loop.pdf", loop.data());

    PdfFixtureBuilder cycles;
    cycles.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Loops of several kinds: the Pages node is its own kid, page 3 is its own parent, the
    // contents array 4 contains itself, and stream 5 gives itself as its length.
    cycles.object(2, "<< /Type /Pages /Kids [2 0 R 3 0 R << /Type /Page /Parent 3 0 R >>] >>");
    cycles.object(3, "<< /Type /Page /Parent 3 0 R /Contents 4 0 R >>");
    cycles.object(4, "[4 0 R 5 0 R]");
    cycles.stream(5, "/Length 5 0 R", "abc");
    cycles.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-cycles.pdf", cycles.data());

    PdfFixtureBuilder filters;
    document(filters);
    // Three filters but two parameter entries: null for /AHx, the predictor for /FlateDecode and
    // none for /RunLengthDecode.
    filters.stream(6, "/Filter [/AHx /FlateDecode /RunLengthDecode] /DecodeParms [null << /Predictor 15 /Columns 4 /Colors 3 >>]",
        "0102");
    // Abbreviated keys. The six bytes form three rows of 2, matching /Columns 2, and PNG
    // prediction puts a tag byte before each row, so 9 bytes are deflated.
    filters.stream(7, "/Filter /Fl /DP << /Predictor 12 /Columns 2 >>",
        PdfFixtureBuilder::deflate(PdfFixtureBuilder::pngPredict("abcdef", 2, 2)));
    filters.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-filters.pdf", filters.data());

    // Streams of every filter, the images in seeds of their own so that mutations reach them.
    PdfFixtureBuilder text;
    document(text);
    // The odd last digit is read as if a 0 followed, so 6 gives the byte 0x60.
    text.stream(6, "/Filter /ASCIIHexDecode", "61 62 6>");
    text.stream(7, "/Filter /A85", "9jqo^zBl7Q+~>");
    text.stream(8, "/Filter /LZWDecode", QByteArray::fromHex("800b6050220c0c8501"));
    // Number 9 is skipped because document() uses it for the outlines.
    text.stream(10, "/Filter [/A85 /LZWDecode] /DecodeParms [null << /Predictor 12 /Columns 3 /Colors 1 >>]",
        "J.#a]+q+m6!<~>");
    text.stream(11, "/Filter [/LZWDecode /Fl] /DecodeParms [<< /Predictor 11 >>]", QByteArray::fromHex("000102"));
    // 02 copies the next three bytes, fe repeats 7a 257 - 254 = 3 times and 80 ends the data. The
    // hex filter thus receives "abczzz", where z is no hex digit.
    text.stream(12, "/Filter [/RunLengthDecode /AHx]", QByteArray::fromHex("02616263fe7a80"));
    text.stream(13, "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>",
        PdfFixtureBuilder::lzw(QByteArray(3000, 'e') + "late width change", false));
    text.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-text-filters.pdf", text.data());

    PdfFixtureBuilder dct;
    document(dct);
    dct.stream(6, "/Type /XObject /Subtype /Image /Width 16 /Height 16 /Filter /DCTDecode", fixture("decoders/dct-gray.jpg"));
    dct.stream(7, "/Filter [/AHx /DCT]", fixture("decoders/dct-cmyk-adobe.jpg").toHex());
    dct.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-dct.pdf", dct.data());

    PdfFixtureBuilder jpx;
    document(jpx);
    jpx.stream(6, "/Type /XObject /Subtype /Image /Filter /JPXDecode", fixture("decoders/jpx-gray8.j2k"));
    jpx.stream(7, "/Filter /JPXDecode", fixture("decoders/jpx-sycc420.jp2"));
    jpx.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-jpx.pdf", jpx.data());

    PdfFixtureBuilder fax;
    document(fax);
    fax.stream(6, "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 203 /Rows 60 /BlackIs1 true >>",
        fixture("ccitt/g4-203x60.fax"));
    // There is no /Rows here; the row count stands only in the stream's /Height.
    fax.stream(7, "/Filter /CCF /DP << /K 4 /Columns 203 /EncodedByteAlign true >> /Height 60",
        fixture("ccitt/g3-k4-align-203x60.fax"));
    // Without parameters the defaults hold: /K 0 and 1728 columns. The bits of 0010 are eleven
    // zeros and a one, which is an end-of-line code, then four zeros.
    fax.stream(8, "/Filter /CCITTFaxDecode /Height 2", QByteArray::fromHex("0010"));
    fax.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-ccitt.pdf", fax.data());

    PdfFixtureBuilder strings;
    document(strings);
    // /A tests nested and escaped parentheses, an octal code and a line continuation, and reads
    // "a(b)c)A". /C is the name "A B", and in /D the reader must tell the integer 1 from the
    // reference 2 0 R after it.
    strings.object(6, "<< /A (a(b)c\\)\\101\\\n) /B <41 42 4> /C /A#20B /D [1 2 0 R -0.5 true null] /E <FEFFD83DDE00> >>");
    strings.classicXRef("/Root 1 0 R /Info 6 0 R");
    ok &= write(dir, "seed-syntax.pdf", strings.data());

    // Shapes other producers write, as the reader tests and the check against qpdf use them.
    for (const PdfInteropFixtures::Named& fixture : PdfInteropFixtures::all())
        ok &= write(dir, "seed-" + fixture.name, fixture.bytes);

    PdfFixtureBuilder progressive;
    document(progressive);
    progressive.stream(6, "/Type /XObject /Subtype /Image /Width 1000 /Height 1000 /Filter /DCTDecode",
        fixture("decoders/dct-gray-1000-progressive.jpg"));
    progressive.classicXRef("/Root 1 0 R");
    ok &= write(dir, "seed-dct-progressive.pdf", progressive.data());

    return ok ? 0 : 1;
}
