// The filter chain (raw read, /Length, filter and parameter lists, where it stops and
// when it marks a stream incompletely decoded), the decode cap on Flate, LZW and
// RunLength, the PNG predictors, and fax data through the chain.

#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfInteropFixtures.h"
#include "PdfLimits.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfPngPredictor.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "PdfTiffPredictor.h"
#include "TestData.h"

#include <QtTest>

// Builds small PDF files in memory, reads one object back and compares its decoded bytes, decode
// state and logged messages with expected values. The chain tests go through decoded() or
// decodedImageInfo(), which write the case's dictionary and raw data as object 4 and let the
// parser run the filters. The predictor tests call the predictor classes directly, so rows and
// refusals are checked apart from the chain. The decode cap is process-wide state: tests that
// lower it hold a DecodeCap for their whole body. PdfDecodeState is registered as a metatype
// because Qt Test stores table columns in type-erased form.
Q_DECLARE_METATYPE(PdfDecodeState)

namespace {

// The decoded data of stream 4, written with the given dictionary entries and raw data.
QByteArray decoded(const QByteArray& dict, const QByteArray& data, bool* incomplete = nullptr,
                   PdfDecodeState* state = nullptr)
{
    // Object 1 is the catalog and object 2 an empty page tree, enough of a document for the parser
    // to open. Objects 5 and 6 are there for rows that refer to them: "/Length 5 0 R" finds the
    // raw size and "/EarlyChange 6 0 R" finds 0. Renumbering them breaks those rows.
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.stream(4, dict, data);
    b.object(5, QByteArray::number(data.size()));
    b.object(6, "0");   // a parameter given by reference
    b.classicXRef("/Root 1 0 R");
    PdfParser parser(b.data());
    PdfObjectHolder stream(parser.GetObject(4));
    // The kind is tested before as<PdfStream>() is used. The marker text makes the caller's
    // comparison fail readably, and the two out parameters then keep whatever the caller put in
    // them.
    if (stream.kind() != PdfObject::KindStream)
        return "<no stream>";
    if (incomplete)
        *incomplete = stream.as<PdfStream>()->IsIncompletelyDecoded();
    if (state)
        *state = stream.as<PdfStream>()->GetDecodeState();
    return stream.as<PdfStream>()->Data()->Data();
}

// What the image decoders left on stream 4.
PdfDecodedImageInfo decodedImageInfo(const QByteArray& dict, const QByteArray& data)
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.stream(4, dict, data);
    b.classicXRef("/Root 1 0 R");
    PdfParser parser(b.data());
    PdfObjectHolder stream(parser.GetObject(4));
    // With no stream the caller gets a default-constructed info, so imageInfo() looks at the valid
    // flag before it compares sizes.
    return stream.kind() == PdfObject::KindStream ? stream.as<PdfStream>()->DecodedImageInfo()
                                                  : PdfDecodedImageInfo();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Takes its argument by value, so the caller's array keeps its bytes. The operator ~ promotes to
// int, hence the cast: 0x0f becomes -16 as an int and 0xf0 as a byte. Padding bits at the end of
// an image row are flipped along with the pixels.
QByteArray inverted(QByteArray bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~c);
    return bytes;
}

// Predictor 12 serves for every PNG row type in these tests, because the tag byte in front of each
// row picks the filter, not this number. The rows of predictor_data() use tags 0 to 5 under the
// same value.
PdfPredictorParameters pngParameters(int columns, int colors, int bits)
{
    PdfPredictorParameters parameters;
    parameters.predictor = 12;
    parameters.columns = columns;
    parameters.colors = colors;
    parameters.bitsPerComponent = bits;
    return parameters;
}

// Lowers the decode cap for one test and restores it however the test ends.
struct DecodeCap
{
    // Must be a named local. A failing QCOMPARE or QVERIFY returns from the test function, and the
    // destructor then still puts the cap back; an unnamed temporary would restore it at the end of
    // its own statement. The value 0 is what ends the override.
    explicit DecodeCap(qint64 bytes) { PdfLimits::SetMaxDecodedBytesForTesting(bytes); }
    ~DecodeCap() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
};

}

// Qt Test runs each private slot as a test and pairs it by name with a slot ending in _data, which
// fills a table; the test then runs once per row and fetches the columns by name and type. A
// renamed slot or column therefore has to change on both sides. Slots with no _data partner run
// once.
class tst_PdfFilterChain : public QObject
{
    Q_OBJECT

private slots:
    void chain_data();
    void chain();
    void decodeState_data();
    void decodeState();
    void decodeCap_data();
    void decodeCap();
    void decodeBudget();
    void objectStreamCacheBound();
    void ccitt_data();
    void ccitt();
    void flateDamage_data();
    void flateDamage();
    void predictor_data();
    void predictor();
    void predictorRefusesRowWidth_data();
    void predictorRefusesRowWidth();
    void indirectArrayItems();
    void tiffPredictor_data();
    void tiffPredictor();
    void tiffPredictorRefusesSampleSize();
    void imageInfo_data();
    void imageInfo();
};

void tst_PdfFilterChain::chain_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("incomplete");
    QTest::addColumn<QString>("message");

    // The row tables reuse these inputs. The predicted data inflates to 12 bytes, two rows of one
    // tag byte and five data bytes, and the row widths further down are chosen against that size.
    const QByteArray text = "BT /F1 12 Tf (Hello) Tj ET";
    const QByteArray packed = PdfFixtureBuilder::deflate(text);
    const QByteArray rows = hex("0102030405060708090a");   // two rows of 5
    const QByteArray predicted = PdfFixtureBuilder::deflate(PdfFixtureBuilder::pngPredict(rows, 5, 2));

    QTest::newRow("no filter gives the raw bytes") << QByteArray() << text << text << false << QString();
    QTest::newRow("FlateDecode") << QByteArray("/Filter /FlateDecode") << packed << text << false << QString();
    // Without /Columns a row is one sample wide, so no sample has a left neighbour to add and the
    // text passes through unchanged.
    QTest::newRow("TIFF predictor over one column leaves the data")
        << QByteArray("/Filter /Fl /DP << /Predictor 2 >>") << packed << text << false << QString();
    QTest::newRow("Flate then TIFF predictor")
        << QByteArray("/Filter /Fl /DP << /Predictor 2 /Columns 5 >>")
        << PdfFixtureBuilder::deflate(PdfFixtureBuilder::tiffPredict(rows, 5, 1, 8)) << rows << false << QString();
    // The inflated text is kept although the predictor could not be applied, so the flag and the
    // message are the only signs that the bytes may be wrong.
    QTest::newRow("unknown predictor flags the data")
        << QByteArray("/Filter /Fl /DP << /Predictor 5 /Columns 5 >>") << packed << text << true
        << "PdfParser::DecodePredictor: Predictor unknown.";
    // A row of 100 columns takes 101 bytes with its tag, but only 12 are there. No whole row
    // exists, so the output is empty and flagged.
    QTest::newRow("predictor rows beyond the data")
        << QByteArray("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 100 >>") << predicted
        << QByteArray() << true << QString();
    // Two extra bytes follow the two whole rows, 14 in all, while a third row would need 6 of its
    // own. The whole rows are kept, the fragment is dropped and the stream is flagged.
    QTest::newRow("predicted data ends inside a row")
        << QByteArray("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >>")
        << PdfFixtureBuilder::deflate(PdfFixtureBuilder::pngPredict(rows, 5, 2) + hex("0201")) << rows << true
        << QString();
    QTest::newRow("Flate then PNG predictor")
        << QByteArray("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >>") << predicted << rows
        << false << QString();
    QTest::newRow("parameters in an array")
        << QByteArray("/Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 5 >>]") << predicted << rows
        << false << QString();
    QTest::newRow("null parameters skip the predictor")
        << QByteArray("/Filter [/FlateDecode] /DecodeParms [null]") << packed << text << false << QString();
    // Filters and parameters are matched by position: null belongs to /AHx and the dictionary to
    // /Fl. The null entry holds the place, since without it the predictor would be paired with the
    // hex step.
    QTest::newRow("ASCIIHex then Flate with the predictor")
        << QByteArray("/Filter [/AHx /Fl] /DecodeParms [null << /Predictor 12 /Columns 5 >>]")
        << predicted.toHex() + ">" << rows << false << QString();
    // 2147483647 * 2147483647 * 16 is about 7.4e19 bits, above the 9.2e18 that a signed 64-bit
    // integer holds. The width must be refused before it is used, and the inflated text stays as
    // the data.
    QTest::newRow("predictor row width overflows")
        << QByteArray("/Filter /Fl /DecodeParms << /Predictor 12 /Columns 2147483647 /Colors 2147483647 "
                      "/BitsPerComponent 16 >>")
        << packed << text << true << "PdfParser::DecodePredictor: Row width out of range.";

    // Known vectors of the decoders, through the chain.
    QTest::newRow("ASCIIHex odd digit count") << QByteArray("/Filter /ASCIIHexDecode") << QByteArray("61 62 6>")
                                              << hex("616260") << false << QString();
    // Five digits carry four bytes, here "Man" and a space. The next two rows cover the other
    // group forms: a single z stands for four zero bytes, and a final group of three digits gives
    // two bytes.
    QTest::newRow("ASCII85 group") << QByteArray("/Filter /A85") << QByteArray("9jqo^~>") << QByteArray("Man ")
                                   << false << QString();
    QTest::newRow("ASCII85 z") << QByteArray("/Filter /ASCII85Decode") << QByteArray("z~>")
                               << QByteArray(4, '\0') << false << QString();
    QTest::newRow("ASCII85 final group of two") << QByteArray("/Filter /ASCII85Decode") << QByteArray("9jn~>")
                                                << QByteArray("Ma") << false << QString();
    // Read as 9-bit codes the data is 256, 45, 258, 258, 65, 259, 66, 257: clear the table, "-",
    // "--", "--", "A", "---", "B", end. The first 258 arrives just as its entry is being made, so
    // the decoder has to build it from the previous string.
    QTest::newRow("LZW example") << QByteArray("/Filter /LZWDecode") << hex("800b6050220c0c8501")
                                 << QByteArray("-----A---B") << false << QString();
    // Length byte 02 means three literal bytes follow, fe (254) means 257 - 254 = 3 copies of 7a,
    // and 80 ends the data.
    QTest::newRow("RunLength literal and repeat") << QByteArray("/Filter /RunLengthDecode")
                                                  << hex("02616263fe7a80") << QByteArray("abczzz") << false
                                                  << QString();
    QTest::newRow("abbreviations RL and LZW") << QByteArray("/Filter [/RL /LZW]")
                                              << PdfFixtureBuilder::runLength(hex("800b6050220c0c8501"))
                                              << QByteArray("-----A---B") << false << QString();
    QTest::newRow("ASCIIHex then RunLength then Flate")
        << QByteArray("/Filter [/AHx /RunLengthDecode /FlateDecode]")
        << PdfFixtureBuilder::runLength(packed).toHex() + ">" << text << false << QString();
    {
        // Long enough to pass the widths' boundaries: read with the wrong early change,
        // these codes decode to other bytes.
        QByteArray varied;
        // The operators % and / bind before ^, so the i / 13 part, which grows slowly, is mixed
        // into a repeating sequence. It reaches 307, and char() keeps the low eight bits.
        for (int i = 0; i < 4000; ++i)
            varied += char((i * 7919) % 251 ^ i / 13);
        QTest::newRow("LZW /EarlyChange 0") << QByteArray("/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>")
                                            << PdfFixtureBuilder::lzw(varied, false) << varied << false << QString();
        QTest::newRow("LZW /EarlyChange 1")
            << QByteArray("/Filter [/LZWDecode] /DecodeParms [<< /EarlyChange 1 /Predictor 1 >>]")
            << PdfFixtureBuilder::lzw(varied, true) << varied << false << QString();
        // /EarlyChange 6 0 R has to be resolved to the 0 in object 6, which decoded() writes. The
        // 4000 bytes make 800 whole rows of five, so the predictor leaves no fragment and the
        // result is not flagged.
        QTest::newRow("LZW /EarlyChange 0 by reference, then the PNG predictor")
            << QByteArray("/Filter /LZWDecode /DecodeParms << /EarlyChange 6 0 R /Predictor 12 /Columns 5 >>")
            << PdfFixtureBuilder::lzw(PdfFixtureBuilder::pngPredict(varied, 5, 2), false) << varied << false
            << QString();
    }

    // An unsupported or refused filter ends the chain with its input as the data.
    QTest::newRow("unsupported filter stops the chain")
        << QByteArray("/Filter [/Crypt /FlateDecode]") << packed << packed << true
        << "PdfParser::GetStreamBytes: Filter Crypt not supported";
    // The item 5 has no name to print, which is why the expected message has two spaces in a row.
    QTest::newRow("non-name filter item stops the chain")
        << QByteArray("/Filter [5 /FlateDecode]") << packed << packed << true
        << "PdfParser::GetStreamBytes: Filter  not supported";
    QTest::newRow("unsupported filter after a decoded one keeps that step")
        << QByteArray("/Filter [/FlateDecode /JBIG2Decode]") << packed << text << true
        << "PdfParser::GetStreamBytes: Filter JBIG2Decode not supported";
    // G is no hex digit. The refused step hands on its own input, not the 4 it had already read,
    // and /FlateDecode is not run on it.
    QTest::newRow("ASCIIHex refusal stops the chain")
        << QByteArray("/Filter [/AHx /FlateDecode]") << QByteArray("4G>") << QByteArray("4G>") << true
        << "PdfParser::ASCIIHexDecode: Illegal character.";
    // After the full group "9jqo^" a single digit is left over, and one digit cannot carry a whole
    // byte, so the length is illegal.
    QTest::newRow("ASCII85 illegal length stops the chain")
        << QByteArray("/Filter [/A85 /FlateDecode]") << QByteArray("9jqo^9~>") << QByteArray("9jqo^9~>") << true
        << "PdfParser::ASCII85Decode: Illegal length.";
    // The highest digit of the encoding is u, so v is out of range. This input also ends in a
    // group of one, yet the character is what gets reported.
    QTest::newRow("ASCII85 illegal character")
        << QByteArray("/Filter /ASCII85Decode") << QByteArray("9jqo^v~>") << QByteArray("9jqo^v~>") << true
        << "PdfParser::ASCII85Decode: Illegal character.";
    // Data starting with 00 01 is refused as a whole. Neither the predictor of that step nor the
    // /FlateDecode after it runs, so the five raw bytes come back untouched.
    QTest::newRow("LZW 00 01 is refused before the predictor")
        << QByteArray("/Filter [/LZWDecode /FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 2 >>]")
        << hex("0001020304") << hex("0001020304") << true << "PdfLzwDecoder::Decode: LZW flavour not supported.";

    // Library failures: the image decoders give what they decoded, here nothing.
    QTest::newRow("DCT without a header") << QByteArray("/Filter /DCTDecode") << QByteArray("not a JPEG")
                                          << QByteArray() << true << "ERROR jpeg_read_header ";
    QTest::newRow("JPX without a signature") << QByteArray("/Filter /JPXDecode") << QByteArray("not JPEG 2000")
                                             << QByteArray() << true << "error: cannot load image data";
    // The codes are 256, 45 and then 263. At that point 258 is the highest code a valid stream
    // could use, so decoding ends there and the "-" already written is kept.
    QTest::newRow("LZW damaged code keeps the start")
        << QByteArray("/Filter /LZWDecode") << hex("800b60ffff") << QByteArray("-") << true
        << "PdfLzwDecoder::Decode: Invalid code.";

    QTest::newRow("Length by reference") << QByteArray("/Length 5 0 R") << text << text << false << QString();
    // Neither this row nor the next expects the incomplete flag: a /Length that cannot be used
    // gives an empty stream, and with nothing to filter no decode is cut short.
    QTest::newRow("Length beyond the file gives empty data")
        << QByteArray("/Length 999999") << text << QByteArray() << false << QString();
    QTest::newRow("missing Length gives empty data")
        << QByteArray("/Length /None") << text << QByteArray() << false << QString();
}

void tst_PdfFilterChain::chain()
{
    QFETCH(QByteArray, dict);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(bool, incomplete);
    QFETCH(QString, message);
    // Created before the decode so that messages logged while parsing and filtering are recorded.
    PdfErrorRecorder recorder;
    bool flagged = false;
    QCOMPARE(decoded(dict, data, &flagged), expected);
    QCOMPARE(flagged, incomplete);
    // An empty message means that logging is not checked for the row, not that the decode must be
    // silent. Silence is what the silent column of decodeState_data() asks for.
    if (!message.isEmpty())
        QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfFilterChain::decodeState_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PdfDecodeState>("state");
    QTest::addColumn<QByteArray>("expected");   // of a partial decode: what it starts
    QTest::addColumn<bool>("silent");
    const QByteArray text("BT /F1 12 Tf (state) Tj ET");
    const QByteArray packed = PdfFixtureBuilder::deflate(text);
    QByteArray badCheck = packed;
    // The last four bytes of zlib data are the Adler-32 check value. XOR with a nonzero mask
    // always changes the byte, whatever it was. The write detaches badCheck from packed, so the
    // other rows still use the good data.
    badCheck[badCheck.size() - 1] = char(badCheck.at(badCheck.size() - 1) ^ 0x55);
    QTest::newRow("no filter") << QByteArray() << text << PdfDecodeState::Complete << text << true;
    QTest::newRow("Flate") << QByteArray("/Filter /FlateDecode") << packed << PdfDecodeState::Complete << text << true;
    // All the text was inflated before the check value is compared, so a mismatch is reported but
    // the state remains Complete.
    QTest::newRow("Flate with a wrong Adler-32") << QByteArray("/Filter /FlateDecode") << badCheck
                                                 << PdfDecodeState::Complete << text << false;
    QTest::newRow("empty Flate") << QByteArray("/Filter /FlateDecode") << QByteArray()
                                 << PdfDecodeState::Complete << QByteArray() << true;
    // Eight bytes are cut: the four of the check value and four of the compressed data itself.
    // That loses some of the text, which the Partial branch of decodeState() insists on.
    QTest::newRow("truncated Flate") << QByteArray("/Filter /FlateDecode") << packed.left(packed.size() - 8)
                                     << PdfDecodeState::Partial << text << true;
    QTest::newRow("unsupported filter") << QByteArray("/Filter /JBIG2Decode") << text
                                        << PdfDecodeState::Stopped << text << false;
    // Stopped outranks the success of an earlier step: the hex step was decoded and its output is
    // the data, but the chain did not reach its end.
    QTest::newRow("unsupported filter after a decoded one")
        << QByteArray("/Filter [/AHx /JBIG2Decode]") << text.toHex() << PdfDecodeState::Stopped << text << false;
    QTest::newRow("RunLength cut off") << QByteArray("/Filter /RunLengthDecode")
                                       << PdfFixtureBuilder::runLength(text).chopped(3) << PdfDecodeState::Partial
                                       << text << false;
    // Without the 0x80 end byte all runs are still whole, so running out of input between runs
    // counts as a normal end. The row above cuts into a run and is Partial.
    QTest::newRow("RunLength without its end byte") << QByteArray("/Filter /RunLengthDecode")
                                                    << PdfFixtureBuilder::runLength(text).chopped(1)
                                                    << PdfDecodeState::Complete << text << true;
    QTest::newRow("refused data") << QByteArray("/Filter /ASCIIHexDecode") << QByteArray("4G>")
                                  << PdfDecodeState::Stopped << QByteArray("4G>") << false;
    QTest::newRow("refused LZW flavour") << QByteArray("/Filter /LZWDecode") << QByteArray::fromHex("0001ff")
                                         << PdfDecodeState::Stopped << QByteArray::fromHex("0001ff") << false;
    // The hex text has no closing ">", which is accepted without a message. The Partial state
    // comes from the second step and still reaches the stream.
    QTest::newRow("truncated Flate after ASCIIHex")
        << QByteArray("/Filter [/AHx /Fl]") << packed.left(packed.size() - 8).toHex()
        << PdfDecodeState::Partial << text << true;
}

void tst_PdfFilterChain::decodeState()
{
    QFETCH(QByteArray, dict);
    QFETCH(QByteArray, data);
    QFETCH(PdfDecodeState, state);
    QFETCH(QByteArray, expected);
    QFETCH(bool, silent);
    PdfErrorRecorder recorder;
    // Both results start as success. A run that found no stream would leave them so, and the byte
    // comparison would then fail on the marker text.
    PdfDecodeState found = PdfDecodeState::Complete;
    bool incomplete = false;
    const QByteArray out = decoded(dict, data, &incomplete, &found);
    QCOMPARE(found, state);
    // The flag carries no information of its own: it is set for Partial and for Stopped alike.
    QCOMPARE(incomplete, state != PdfDecodeState::Complete);
    // A partial decode must be a strictly shorter start of the text. How many bytes zlib gives
    // before a cut is not fixed here, so an exact length would tie the test to the library.
    if (state == PdfDecodeState::Partial)
        QVERIFY(out.size() < expected.size() && expected.startsWith(out));
    else
        QCOMPARE(out, expected);
    if (silent)
        QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfFilterChain::decodeCap_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    // 4 MiB of zeros in a few kilobytes, against a cap of 1 MiB.
    const QByteArray zeros(4 << 20, '\0');
    QTest::newRow("Flate bomb") << QByteArray("/Filter /FlateDecode") << PdfFixtureBuilder::deflate(zeros)
                                << "PdfFlateDecoder::Decode: Decoded size limit reached.";
    QTest::newRow("LZW bomb") << QByteArray("/Filter /LZWDecode") << PdfFixtureBuilder::lzw(zeros)
                              << "PdfLzwDecoder::Decode: Decoded size limit reached.";
    // RunLength needs two bytes for at most 128, so 4 MiB takes at least 65536 bytes, already too
    // many for the input limit in decodeCap(). Wrapping it in Flate shrinks the file, and the
    // first step's output stays under the cap so that the second step is the one to hit it.
    QTest::newRow("Flate then RunLength bomb") << QByteArray("/Filter [/Fl /RunLengthDecode]")
                                               << PdfFixtureBuilder::deflate(PdfFixtureBuilder::runLength(zeros))
                                               << "PdfRunLengthDecoder::Decode: Decoded size limit reached.";
    QTest::newRow("ASCIIHex then Flate bomb") << QByteArray("/Filter [/AHx /Fl]")
                                              << PdfFixtureBuilder::deflate(zeros).toHex()
                                              << "PdfFlateDecoder::Decode: Decoded size limit reached.";
}

void tst_PdfFilterChain::decodeCap()
{
    QFETCH(QByteArray, dict);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    // Shows that the input is tiny beside the 1 MiB cap, so a result of full cap size can only
    // come from expansion.
    QVERIFY(data.size() < 64 * 1024);
    const qint64 cap = 1 << 20;
    DecodeCap lowered(cap);
    PdfErrorRecorder recorder;
    bool incomplete = false;
    const QByteArray out = decoded(dict, data, &incomplete);
    // What was decoded up to the cap is kept.
    QCOMPARE(out.size(), int(cap));
    QCOMPARE(out, QByteArray(int(cap), '\0'));
    QVERIFY(incomplete);
    // The whole list is compared, so the limit has to be reported exactly once and no other step
    // may log anything.
    QCOMPARE(recorder.messages(), QStringList { message });
}

void tst_PdfFilterChain::decodeBudget()
{
    // A page may name one small bomb thousands of times: past the document's budget
    // (16 caps plus 256 bytes per file byte) a stream keeps its raw bytes, flagged.
    const qint64 cap = 64 * 1024;
    // Lowered before the parser is built, so the small cap applies to everything the parser does.
    DecodeCap lowered(cap);
    // Decodes to exactly the cap. Reaching the cap without going past it must not flag the stream,
    // and the loop below relies on that to recognise a full decode.
    const QByteArray bomb = PdfFixtureBuilder::deflate(QByteArray(int(cap), 'x'));
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.stream(4, "/Filter /FlateDecode", bomb);
    b.classicXRef("/Root 1 0 R");
    PdfParser parser(b.data());
    PdfErrorRecorder recorder;
    // Read after the cross-reference table is written, so b.size() covers the whole file. For a
    // file of 600 bytes the budget would be 1048576 + 153600 = 1202176 bytes.
    const qint64 budget = 16 * cap + 256 * b.size();
    int full = 0;
    for (int i = 0; i < 100; ++i) {
        // The holder lives for one pass of the loop, and each GetObject(4) that decodes the stream
        // is charged to the budget again.
        PdfObjectHolder stream(parser.GetObject(4));
        QCOMPARE(stream.kind(), int(PdfObject::KindStream));
        const PdfStream* s = stream.as<PdfStream>();
        if (s->Data()->Length() == cap && !s->IsIncompletelyDecoded()) {
            // Once a pass is refused, full stops growing while i goes on, so a later full decode
            // would compare for instance 19 with 20 and fail.
            QCOMPARE(full, i);   // every full decode comes before the first refusal
            ++full;
        } else {
            QCOMPARE(s->GetDecodeState(), PdfDecodeState::Stopped);
            QCOMPARE(s->Data()->Data(), bomb);
        }
    }
    // The division rounds up because a decode may start while any budget is left, even if it then
    // overshoots. With a budget of 1202176, 18 decodes use 1179648, so a 19th still runs and the
    // 20th is refused: (1202176 + 65535) / 65536 = 19.
    QCOMPARE(qint64(full), (budget + cap - 1) / cap);
    QVERIFY(recorder.contains("PdfParser::GetStreamBytes: Decoded size budget of the document used up."));
}

void tst_PdfFilterChain::objectStreamCacheBound()
{
    // Object streams past the cache bound (two caps) are decoded for each lookup and
    // dropped; their objects still read correctly.
    const qint64 cap = 4 * 1024;
    // The bound is then 8192 bytes. Each object stream holds a little over 3000, which stays below
    // the cap of 4096, so it decodes whole; two fit into the cache and a third does not.
    DecodeCap lowered(cap);
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    for (int k = 0; k < 4; ++k) {
        // Stream 30 + k holds objects 10 + 2k and 11 + 2k, at index 0 and 1. For k = 2 these are
        // objects 14 and 15 in stream 32. The numbers must not overlap with the containers at 30
        // to 33 or the cross-reference stream at 40.
        const int first = 10 + 2 * k;
        const QByteArray filler = "(" + QByteArray(3000, char('a' + k)) + ")";
        // The number's value is its own object number and the string's letter depends on k, so an
        // object read from the wrong stream or index shows up as a wrong value.
        b.objectStream(30 + k, { { first, QByteArray::number(first) }, { first + 1, filler } });
        b.compressedEntry(first, 30 + k, 0);
        b.compressedEntry(first + 1, 30 + k, 1);
    }
    b.xrefStream(40, "/Root 1 0 R");
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    // Later rounds ask again for streams that did not stay in the cache, so their objects have to
    // come out right from a fresh decode as well.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 4; ++k) {
            const int first = 10 + 2 * k;
            PdfObjectHolder number(parser.GetObject(first));
            QCOMPARE(number.kind(), int(PdfObject::KindNumber));
            QCOMPARE(number.as<PdfNumber>()->Value(), double(first));
            PdfObjectHolder text(parser.GetObject(first + 1));
            QCOMPARE(text.kind(), int(PdfObject::KindString));
            QCOMPARE(text.as<PdfString>()->Bytes(), QByteArray(3000, char('a' + k)));
        }
    }
}

void tst_PdfFilterChain::ccitt_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("incomplete");
    // The .bits files hold 1 for black, as BlackIs1 true gives it; the filter's default
    // (BlackIs1 false) gives every byte inverted.
    const QByteArray shapes = TestData::read("ccitt/shapes-203x60.bits");
    const QByteArray wide = TestData::read("ccitt/shapes-1728x40.bits");
    QTest::newRow("G4, BlackIs1, Rows given")
        << QByteArray("/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 203 /Rows 60 /BlackIs1 true >>")
        << "g4-203x60.fax" << shapes << false;
    QTest::newRow("G3 2-D byte-aligned, rows from the image height")
        << QByteArray("/Filter /CCITTFaxDecode /DecodeParms << /K 4 /Columns 203 /EncodedByteAlign true >> /Height 60")
        << "g3-k4-align-203x60.fax" << inverted(shapes) << false;
    QTest::newRow("CCF under /DP") << QByteArray("/Filter /CCF /DP << /K -1 /Columns 203 /BlackIs1 true >> /Height 60")
                                   << "tiff-g4-203x60.fax" << shapes << false;
    // The defaults are /K 0 and 1728 columns, which is why this fixture has that width. Only the
    // height has to come from the image dictionary.
    QTest::newRow("no DecodeParms: the defaults apply")
        << QByteArray("/Filter /CCITTFaxDecode /Height 40") << "g3-k0-eol-1728x40.fax" << inverted(wide) << false;
    QTest::newRow("null parameters: the defaults apply")
        << QByteArray("/Filter [/CCITTFaxDecode] /DecodeParms [null]") << "g3-k0-eol-1728x40.fax"
        << inverted(wide) << false;
    // The data holds 35 of the 60 rows. The other 25 * 26 = 650 bytes are filled with 0, which is
    // white under /BlackIs1 true, so a reader of the image still gets every row it expects.
    QTest::newRow("data ends early: full size, flagged")
        << QByteArray("/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 203 /BlackIs1 true >> /Height 60")
        << "g4-35of60-203x60.fax" << shapes.left(35 * 26) + QByteArray(25 * 26, '\0') << true;
}

void tst_PdfFilterChain::ccitt()
{
    QFETCH(QByteArray, dict);
    QFETCH(QString, encoded);
    QFETCH(QByteArray, expected);
    QFETCH(bool, incomplete);
    const QByteArray data = TestData::read("ccitt/" + encoded);
    // Guards against fixtures that could not be read: two empty arrays would compare equal and the
    // row would pass without testing the decoder.
    QVERIFY(!data.isEmpty());
    QVERIFY(!expected.isEmpty());
    PdfErrorRecorder recorder;
    bool flagged = false;
    const QByteArray out = decoded(dict, data, &flagged);
    QCOMPARE(out.size(), expected.size());
    QCOMPARE(out, expected);
    QCOMPARE(flagged, incomplete);
}

void tst_PdfFilterChain::flateDamage_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expectedPrefix");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("incomplete");
    QByteArray text;
    // The numbers hardly repeat, so the text compresses poorly and half of the packed data still
    // inflates to well over the 1000 bytes that the rows compare.
    for (int i = 0; i < 4000; ++i)
        text += QByteArray::number(i * 7919 % 10007) + ' ';
    const QByteArray whole = PdfFixtureBuilder::deflate(text);
    // A stored block of the first 1,000 bytes, then a block of the reserved type.
    QByteArray damaged = QByteArray::fromHex("780100e803") + QByteArray::fromHex("17fc") + text.left(1000);
    // The bytes before this are the zlib header 78 01, then 00 for a stored block that is not the
    // last, the length 03e8 (1000) with its low byte first, and its complement fc17. In 0xFF the
    // two block type bits are 11, the reserved type, so inflate fails right after the 1000 stored
    // bytes.
    damaged += QByteArray(8, char(0xFF));
    // Bytes changed inside a compressed block often still inflate, to wrong bytes that
    // only the check value at the end shows.
    QByteArray badCheck = whole;
    for (int i = badCheck.size() / 2; i < badCheck.size() / 2 + 40; ++i)
        badCheck[i] = char(0xFF);
    QTest::newRow("damaged in the middle keeps the start") << damaged << text.left(1000) << "ERROR inflate " << true;
    // The damaged blocks inflate to their end, so the stream counts as completely decoded and only
    // the message tells of the mismatch. The prefix lies ahead of the overwritten bytes and is
    // therefore still correct.
    QTest::newRow("wrong check value keeps every byte")
        << badCheck << text.left(1000) << "PdfFlateDecoder::Decode: Adler-32 check failed." << false;
    QTest::newRow("truncated keeps the start") << whole.left(whole.size() / 2) << text.left(1000) << QString() << true;
    // Dropping two bytes removes exactly the zlib header, so inflate fails before it gives any
    // output.
    QTest::newRow("no zlib header gives nothing") << whole.mid(2) << QByteArray() << "ERROR inflate " << true;
    QTest::newRow("bytes after the end are ignored") << whole + "junk" << text << QString() << false;
}

void tst_PdfFilterChain::flateDamage()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expectedPrefix);
    QFETCH(QString, message);
    PdfErrorRecorder recorder;
    bool incomplete = false;
    const QByteArray out = decoded("/Filter /FlateDecode", data, &incomplete);
    QVERIFY(out.startsWith(expectedPrefix));
    // Every array starts with an empty one, so the prefix test alone proves nothing for this case.
    if (expectedPrefix.isEmpty())
        QVERIFY(out.isEmpty());
    QCOMPARE(recorder.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    // QTEST compares the local value with the column of that name in the current row, which is why
    // the column is not fetched above.
    QTEST(incomplete, "incomplete");
}

void tst_PdfFilterChain::predictor_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // The first row is predicted from an imagined row of zeros and stays 01 02 03. The second adds
    // the row above: 01+01, 02+01, 03+01 gives 02 03 04.
    QTest::newRow("Up rows") << 3 << 1 << 8 << hex("0201020302010101") << hex("010203020304");
    QTest::newRow("unknown tag copies the row") << 3 << 1 << 8 << hex("05010203") << hex("010203");
    QTest::newRow("short final row dropped") << 3 << 1 << 8 << hex("000102030001") << hex("010203");
    // Sixteen 1-bit samples fill two bytes. Pixels smaller than a byte are predicted from the byte
    // before, so the second byte is 0f + f0 = ff.
    QTest::newRow("Sub with 1-bit samples") << 16 << 1 << 1 << hex("01f00f") << hex("f0ff");
    // The left neighbour is a whole pixel away, three bytes here: 01 02 03 is added to 01 01 01
    // and gives 02 03 04.
    QTest::newRow("Sub over RGB pixels") << 2 << 3 << 8 << hex("01010203010101") << hex("010203020304");
    // In the second row 04 + (0 + 2) / 2 = 05, then 06 + (5 + 4) / 2 = 0a with the half rounded
    // down. The last input byte would begin a third row and is dropped.
    QTest::newRow("Average") << 2 << 1 << 8 << hex("0002040304060a") << hex("0204050a");
    // In the second row the first byte adds the one above: 01 + 0a = 0b. For the next, left 0b,
    // above 14 and upper left 0a give the estimate 11 + 20 - 10 = 21; above (20) is nearest, so 05
    // + 14 = 19 in hex.
    QTest::newRow("Paeth") << 2 << 1 << 8 << hex("000a14040105") << hex("0a140b19");
    QTest::newRow("no whole row") << 100 << 1 << 8 << hex("0001") << QByteArray();
}

void tst_PdfFilterChain::predictor()
{
    QFETCH(int, columns);
    QFETCH(int, colors);
    QFETCH(int, bits);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    PdfErrorRecorder recorder;
    const PdfDecodeResult result = PdfPngPredictor::DecodeStream(PdfDataSource(input), pngParameters(columns, colors, bits));
    // Checked before result.output is used, since a refusal need not come with any output.
    QVERIFY(!result.IsRefused());
    QCOMPARE(result.output->Data(), expected);
    // Works in both directions: the row with tag 5 must log the message and the others must not.
    // The first input byte is the tag of the first row.
    QCOMPARE(recorder.contains("PdfParser::DecodePredictor: PNG filter unknown."), input.startsWith('\x05'));
}

void tst_PdfFilterChain::predictorRefusesRowWidth_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    // -4 columns of 8 bits give -32 bits and zero colours give 0, so neither makes a row. The last
    // case multiplies to about 7.4e19 bits and would wrap in a 64-bit product.
    QTest::newRow("row length below one") << -4 << 1 << 8;
    QTest::newRow("no colours") << 3 << 0 << 8;
    QTest::newRow("row bits beyond 64 bits") << INT_MAX << INT_MAX << 16;
}

void tst_PdfFilterChain::predictorRefusesRowWidth()
{
    QFETCH(int, columns);
    QFETCH(int, colors);
    QFETCH(int, bits);
    PdfErrorRecorder recorder;
    QVERIFY(PdfPngPredictor::DecodeStream(PdfDataSource(hex("0001")), pngParameters(columns, colors, bits)).IsRefused());
    QCOMPARE(recorder.messages(), QStringList { "PdfParser::DecodePredictor: Row width out of range." });
}

void tst_PdfFilterChain::indirectArrayItems()
{
    // /Filter [10 0 R] /DecodeParms [11 0 R], the predictor's parameters behind the second.
    PdfErrorRecorder recorder;
    // The recorder exists before the parser, so the check for silence at the end covers loading
    // the file as well as decoding the stream.
    PdfParser parser(PdfInteropFixtures::indirectFilterItems());
    QVERIFY(parser.IsLoaded());
    PdfObjectHolder stream(parser.GetObject(4));
    QCOMPARE(stream.kind(), int(PdfObject::KindStream));
    QVERIFY(stream.as<PdfStream>()->Data()->Data().startsWith("BT /F1 12 Tf 72 720 Td (Interop) Tj ET"));
    QCOMPARE(stream.as<PdfStream>()->GetDecodeState(), PdfDecodeState::Complete);
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfFilterChain::tiffPredictor_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("complete");
    // Worked by hand: each sample plus the one a pixel before, modulo 2^bits.
    QTest::newRow("1 bit") << 8 << 1 << 1 << hex("88") << hex("f0") << true;
    // Four samples of 1 add up to 1, 2, 3 and then 4, which wraps to 0: 01 10 11 00 is 6c.
    QTest::newRow("2 bits wrap") << 4 << 1 << 2 << hex("55") << hex("6c") << true;
    QTest::newRow("4 bits") << 2 << 1 << 4 << hex("37") << hex("3a") << true;
    // Three 4-bit samples leave half a byte over. The samples 1, 2, 1 become 1, 3, 4, and the last
    // nibble 5 is copied, not added to.
    QTest::newRow("4 bits, padding kept") << 3 << 1 << 4 << hex("1215") << hex("1345") << true;
    QTest::newRow("8 bits RGB") << 2 << 3 << 8 << hex("102030010203") << hex("102030112233") << true;
    // The sum starts again with each row: 0a stays 0a and is not added to the 06 before it.
    QTest::newRow("8 bits, two rows") << 2 << 1 << 8 << hex("05010a01") << hex("05060a0b") << true;
    QTest::newRow("16 bits wrap") << 3 << 1 << 16 << hex("0001ffff0002") << hex("000100000002") << true;
    // Samples are big-endian and added as whole 16-bit numbers: 00ff + 0001 = 0100. Adding byte by
    // byte would lose the carry.
    QTest::newRow("16 bits carry") << 2 << 1 << 16 << hex("00ff0001") << hex("00ff0100") << true;
    QTest::newRow("short final row dropped") << 2 << 1 << 8 << hex("050107") << hex("0506") << false;
    for (int bits : { 1, 2, 4, 8, 16 }) {
        // Round trips over five columns. The small sizes use one colour, so their rows end in
        // padding bits; 8 and 16 bits use three colours, so the left neighbour is three samples
        // away.
        const int colors = bits >= 8 ? 3 : 1;
        const QByteArray samples = PdfInteropFixtures::tiffSamples(bits);
        QTest::newRow(qPrintable(QStringLiteral("fixture samples, %1 bits").arg(bits)))
            << 5 << colors << bits << PdfFixtureBuilder::tiffPredict(samples, 5, colors, bits) << samples << true;
    }
}

void tst_PdfFilterChain::tiffPredictor()
{
    QFETCH(int, columns);
    QFETCH(int, colors);
    QFETCH(int, bits);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(bool, complete);
    PdfPredictorParameters parameters;
    parameters.predictor = 2;
    parameters.columns = columns;
    parameters.colors = colors;
    parameters.bitsPerComponent = bits;
    const PdfDecodeResult result = PdfTiffPredictor::DecodeStream(PdfDataSource(input), parameters);
    QVERIFY(!result.IsRefused());
    // Compared as hex so that a failure prints readable digits instead of raw bytes.
    QCOMPARE(result.output->Data().toHex(), expected.toHex());
    QCOMPARE(result.complete, complete);
}

void tst_PdfFilterChain::tiffPredictorRefusesSampleSize()
{
    PdfErrorRecorder recorder;
    PdfPredictorParameters parameters;
    parameters.predictor = 2;
    parameters.columns = 4;
    // Three bits is none of the sample sizes covered in tiffPredictor_data(). The step has to
    // refuse the data outright rather than hand back bytes it could not add up.
    parameters.bitsPerComponent = 3;
    QVERIFY(PdfTiffPredictor::DecodeStream(PdfDataSource(hex("0102")), parameters).IsRefused());
    QCOMPARE(recorder.messages(),
             QStringList { "PdfParser::DecodePredictor: TIFF predictor bits per component not supported." });
}

void tst_PdfFilterChain::imageInfo_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("sourcePrecision");
    QTest::addColumn<bool>("adobeMarker");
    // Sizes and component counts as Pillow and opj_dump report them for the fixtures.
    QTest::newRow("DCT gray") << QByteArray("/Filter /DCTDecode") << "dct-gray.jpg" << 21 << 13 << 1 << 8 << 8 << false;
    QTest::newRow("DCT CMYK with Adobe marker") << QByteArray("/Filter /DCTDecode") << "dct-cmyk-adobe.jpg"
                                                << 21 << 13 << 4 << 8 << 8 << true;
    QTest::newRow("JPX RGB 8-bit") << QByteArray("/Filter /JPXDecode") << "jpx-rgb8.jp2" << 21 << 13 << 3 << 8 << 8 << false;
    // The decoded samples have 8 bits even though the source has 16, and sourcePrecision is where
    // the original depth remains visible. The next row likewise counts three components for an
    // RGBA file, after the alpha channel is dropped.
    QTest::newRow("JPX gray 16-bit") << QByteArray("/Filter /JPXDecode") << "jpx-gray16.jp2" << 19 << 11 << 1 << 8 << 16 << false;
    QTest::newRow("JPX RGBA, alpha dropped") << QByteArray("/Filter /JPXDecode") << "jpx-rgba.jp2" << 18 << 10 << 3 << 8 << 8 << false;
}

void tst_PdfFilterChain::imageInfo()
{
    QFETCH(QByteArray, dict);
    QFETCH(QString, file);
    const QByteArray data = TestData::read("decoders/" + file);
    QVERIFY(!data.isEmpty());
    const PdfDecodedImageInfo info = decodedImageInfo(dict, data);
    // Comes before the other fields because they have a meaning only when an image decoder filled
    // them in.
    QVERIFY(info.valid);
    QTEST(info.width, "width");
    QTEST(info.height, "height");
    QTEST(info.components, "components");
    QTEST(info.bitsPerComponent, "bits");
    QTEST(info.sourcePrecision, "sourcePrecision");
    QTEST(info.adobeMarker, "adobeMarker");
    // The counter case: a stream with no image filter must leave the info invalid. qCompress puts
    // a four-byte length in front of the zlib data, and mid(4) removes it so that /FlateDecode can
    // read the rest.
    QVERIFY(!decodedImageInfo("/Filter /FlateDecode", qCompress(QByteArray("x")).mid(4)).valid);
}

// No window system is needed, so the tests also run where there is no display. The moc file is
// included after this because the class with Q_OBJECT is defined in this source file, not in a
// header.
QTEST_GUILESS_MAIN(tst_PdfFilterChain)
#include "tst_PdfFilterChain.moc"
