/*
 * Checks the CCITT fax decoder against known bitmaps, both through Init and Decode and through the
 * filter entry point DecodeStream. Most tests go through the decode() helper, which runs one
 * decoder over bytes in memory and returns the image, the height and whether the data was
 * complete. Encoded fixtures are compared with the bitmaps they were made from, while short
 * hand-written codes cover single rules of the format. Damaged or short input must still give an
 * image of the full size, with the rows that could not be decoded left white.
 */
#include "PdfFaxDecoder.h"

#include "PdfDataSource.h"
#include "PdfLimits.h"

#include "PdfErrorRecorder.h"

#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be read gives an empty array; fixtures() tests for that before it decodes.
QByteArray readFixture(const QString& name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/ccitt/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Flips the padding bits at the end of a row too, as BlackIs1 false requires: 203 columns take 26
// bytes, or 208 bits, so the last five bits of a row become 1. The argument is a copy, so the
// caller's bitmap stays as it was.
QByteArray inverted(QByteArray bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~c);
    return bytes;
}

// The defaults are also what decode() returns when Init refuses the sizes: no image, not
// completed, no rows.
struct Decoded
{
    QByteArray image;
    bool completed = false;
    int rows = 0;
};

// A negative k selects Group 4, 0 one-dimensional Group 3 and a positive one mixed Group 3.
// Passing 0 for rows means the height is unknown.
Decoded decode(const QByteArray& input, int k, int columns, int rows, bool align, bool blackIs1)
{
    PdfDataSource output;
    PdfFaxDecoder decoder;
    Decoded result;
    if (!decoder.Init(&output, k, columns, rows, align, blackIs1))
        return result;
    result.completed = decoder.Decode(reinterpret_cast<const unsigned char*>(input.constData()), input.size());
    result.image = output.Data();
    // Read after Decode, because with an unknown height the number of rows is found while
    // decoding.
    result.rows = decoder.Rows();
    return result;
}

// Index of the first row that differs, or the row count when all agree.
int firstDifferentRow(const QByteArray& a, const QByteArray& b, int rowBytes)
{
    // Only whole rows present in both images are compared. Two images that agree but have 60 and
    // 35 rows give 35, so a result equal to the row count does not prove equal length.
    const int rows = std::min(a.size(), b.size()) / rowBytes;
    for (int r = 0; r < rows; ++r)
        if (a.mid(r * rowBytes, rowBytes) != b.mid(r * rowBytes, rowBytes))
            return r;
    return rows;
}

} // namespace

class tst_PdfFaxDecoder : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void unknownRowsStopAtEndOfBlock_data();
    void unknownRowsStopAtEndOfBlock();
    void endOfBlockBeforeLastRow();
    void truncated_data();
    void truncated();
    void handMade_data();
    void handMade();
    void badSizes_data();
    void badSizes();
    void rowsCutToDecodeLimit();
    void filterStepDefaults();
    void filterStepHeightFallback();
};

// The bitmaps hold one bit a pixel, 1 for black, with rows padded to whole bytes.
// unknownRowsStopAtEndOfBlock uses this table too, so a new row here must also decode without a
// given height.
void tst_PdfFaxDecoder::fixtures_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("align");
    // Encoded by ghostscript (and libtiff) from the .bits files; see make-fixtures.sh.
    const QString shapes = "shapes-203x60.bits";
    QTest::newRow("G3 K0") << "g3-k0-203x60.fax" << shapes << 0 << 203 << 60 << false;
    // There is no column for end-of-line codes: the decoder is not told about them and has to cope
    // with their presence and their absence.
    QTest::newRow("G3 K0 EOL") << "g3-k0-eol-203x60.fax" << shapes << 0 << 203 << 60 << false;
    QTest::newRow("G3 K0 byte-aligned") << "g3-k0-align-203x60.fax" << shapes << 0 << 203 << 60 << true;
    QTest::newRow("G3 K0 EOL byte-aligned") << "g3-k0-eol-align-203x60.fax" << shapes << 0 << 203 << 60 << true;
    QTest::newRow("G3 K4 EOL") << "g3-k4-eol-203x60.fax" << shapes << 4 << 203 << 60 << false;
    QTest::newRow("G3 K4 no EOL") << "g3-k4-203x60.fax" << shapes << 4 << 203 << 60 << false;
    QTest::newRow("G3 K4 no EOL byte-aligned") << "g3-k4-align-203x60.fax" << shapes << 4 << 203 << 60 << true;
    QTest::newRow("G3 K2 EOL byte-aligned") << "g3-k2-eol-align-203x60.fax" << shapes << 2 << 203 << 60 << true;
    QTest::newRow("G4") << "g4-203x60.fax" << shapes << -1 << 203 << 60 << false;
    QTest::newRow("G4 byte-aligned") << "g4-align-203x60.fax" << shapes << -1 << 203 << 60 << true;
    QTest::newRow("G4 by libtiff") << "tiff-g4-203x60.fax" << shapes << -1 << 203 << 60 << false;
    QTest::newRow("G4 1728 columns") << "g4-1728x40.fax" << "shapes-1728x40.bits" << -1 << 1728 << 40 << false;
    QTest::newRow("G3 K0 EOL 1728 columns") << "g3-k0-eol-1728x40.fax" << "shapes-1728x40.bits" << 0 << 1728 << 40 << false;
    // The longest make-up code stands for 2560 pixels, so a longer run needs several codes: a full
    // row of 4000 is 2560 + 1408 + 32.
    QTest::newRow("G3 K0 runs over 2560") << "g3-k0-4000x6.fax" << "wide-4000x6.bits" << 0 << 4000 << 6 << false;
    QTest::newRow("G4 runs over 2560") << "g4-4000x6.fax" << "wide-4000x6.bits" << -1 << 4000 << 6 << false;
    QTest::newRow("G3 K0 every run code") << "g3-k0-5400x24.fax" << "codes-5400x24.bits" << 0 << 5400 << 24 << false;
    QTest::newRow("G4 every run code") << "g4-5400x24.fax" << "codes-5400x24.bits" << -1 << 5400 << 24 << false;
}

void tst_PdfFaxDecoder::fixtures()
{
    QFETCH(QString, encoded);
    QFETCH(QString, source);
    QFETCH(int, k);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, align);
    const QByteArray input = readFixture(encoded);
    const QByteArray bitmap = readFixture(source);
    QVERIFY(!input.isEmpty());
    // Guards the comparison itself: (203 + 7) / 8 = 26 bytes a row, times 60 rows, is 1560 bytes.
    QCOMPARE(bitmap.size(), (columns + 7) / 8 * rows);
    PdfErrorRecorder recorder;
    const Decoded black1 = decode(input, k, columns, rows, align, true);
    // Comes before the full comparison so that a failure names the first wrong row. The next line
    // then covers the length as well.
    QCOMPARE(firstDifferentRow(black1.image, bitmap, (columns + 7) / 8), rows);
    QCOMPARE(black1.image, bitmap);
    QVERIFY(black1.completed);
    // BlackIs1 false: black is 0, and the padding bits past the last column become 1.
    const Decoded black0 = decode(input, k, columns, rows, align, false);
    QCOMPARE(black0.image, inverted(bitmap));
    QVERIFY(black0.completed);
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_PdfFaxDecoder::unknownRowsStopAtEndOfBlock_data()
{
    // Same files, but there the rows column is only the expected result and is not passed to the
    // decoder.
    fixtures_data();
}

void tst_PdfFaxDecoder::unknownRowsStopAtEndOfBlock()
{
    QFETCH(QString, encoded);
    QFETCH(QString, source);
    QFETCH(int, k);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, align);
    // Without Rows the decoder finds the height from the data: RTC, EOFB or its end.
    const Decoded result = decode(readFixture(encoded), k, columns, 0, align, true);
    QCOMPARE(result.rows, rows);
    QCOMPARE(result.image, readFixture(source));
    QVERIFY(result.completed);
}

void tst_PdfFaxDecoder::endOfBlockBeforeLastRow()
{
    // 35 of the 60 rows were encoded, then EOFB: the other 25 rows stay white.
    const QByteArray input = readFixture("g4-35of60-203x60.fax");
    const QByteArray bitmap = readFixture("shapes-203x60.bits");
    const int rowBytes = 26;
    const Decoded full = decode(input, -1, 203, 60, false, true);
    QCOMPARE(full.image.size(), 60 * rowBytes);
    QCOMPARE(full.image.left(35 * rowBytes), bitmap.left(35 * rowBytes));
    QCOMPARE(full.image.mid(35 * rowBytes), QByteArray(25 * rowBytes, '\0'));
    // The image has its full size, but 25 rows were missing, so the result counts as incomplete.
    // With an unknown height, below, the same data is complete at 35 rows.
    QVERIFY(!full.completed);
    const Decoded inverse = decode(input, -1, 203, 60, false, false);
    // White is 1 when BlackIs1 is false, so the rows that were not decoded must be filled with FF
    // and not left at zero.
    QCOMPARE(inverse.image.mid(35 * rowBytes), QByteArray(25 * rowBytes, '\xFF'));
    const Decoded unknown = decode(input, -1, 203, 0, false, true);
    QCOMPARE(unknown.rows, 35);
    QVERIFY(unknown.completed);
}

void tst_PdfFaxDecoder::truncated_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("align");
    QTest::addColumn<int>("keepPercent");
    // 0 gives empty input and 1 a cut within the first few codes; the larger values cut in the
    // middle of the image.
    for (int percent : { 0, 1, 30, 50, 90 }) {
        QTest::newRow(qPrintable(QString("G4 %1%").arg(percent))) << "g4-203x60.fax" << -1 << false << percent;
        QTest::newRow(qPrintable(QString("G3 K0 %1%").arg(percent))) << "g3-k0-203x60.fax" << 0 << false << percent;
        QTest::newRow(qPrintable(QString("G3 K4 EOL %1%").arg(percent))) << "g3-k4-eol-203x60.fax" << 4 << false << percent;
        QTest::newRow(qPrintable(QString("G3 K4 aligned %1%").arg(percent))) << "g3-k4-align-203x60.fax" << 4 << true << percent;
    }
}

void tst_PdfFaxDecoder::truncated()
{
    QFETCH(QString, encoded);
    QFETCH(int, k);
    QFETCH(bool, align);
    QFETCH(int, keepPercent);
    const QByteArray whole = readFixture(encoded);
    const QByteArray bitmap = readFixture("shapes-203x60.bits");
    const int rowBytes = 26;
    // An exact-size copy, so that the sanitizer build sees any read past the end.
    const int keep = whole.size() * keepPercent / 100;
    const QByteArray input(whole.constData(), keep);
    const Decoded result = decode(input, k, 203, 60, align, true);
    QCOMPARE(result.image.size(), 60 * rowBytes);
    QVERIFY(!result.completed);
    // The rows encoded before the cut are exact; after at most one damaged row the rest
    // stays white.
    const int good = firstDifferentRow(result.image, bitmap, rowBytes);
    // Rows take different numbers of bytes, so half of the proportional share is enough: at 90
    // percent 60 * 90 / 100 / 2 = 27 rows, at 30 percent 9, at 1 percent none.
    QVERIFY2(good >= 60 * keepPercent / 100 / 2, qPrintable(QString("only %1 rows decoded").arg(good)));
    const QByteArray white(rowBytes, '\0');
    // Starts one row after the first difference, because that row may be partly decoded.
    for (int r = good + 1; r < 60; ++r)
        QVERIFY2(result.image.mid(r * rowBytes, rowBytes) == white, qPrintable(QString("row %1 not white").arg(r)));
}

// Each input is a few codes written out in bits and filled up with zero bits to a whole byte.
void tst_PdfFaxDecoder::handMade_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("blackIs1");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("messages");
    const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
    // The single bit 1 is the code V0. The line above the first row counts as white, so the row is
    // white to its end, and white is 1 here.
    QTest::newRow("G4 V0 on a white line") << -1 << 8 << 1 << false << hex("80") << hex("ff") << true << QStringList();
    // H, white 0 (00110101), black 16 (0000010111).
    QTest::newRow("G4 all-black row") << -1 << 16 << 1 << false << hex("26a0b8") << hex("0000") << true << QStringList();
    // H, white 0, black 3, V0: 10 columns; the six padding bits are 0, or 1 once inverted.
    QTest::newRow("10 columns black is 1") << -1 << 10 << 1 << true << hex("26b4") << hex("e000") << true << QStringList();
    // The same data as the row before, inverted: three 0 bits for black, then seven white pixels
    // and six padding bits as 1, which is 1fff.
    QTest::newRow("10 columns black is 0") << -1 << 10 << 1 << false << hex("26b4") << hex("1fff") << true << QStringList();
    // White 2 (0111), black 8 (000101).
    QTest::newRow("G3 K0 10 columns") << 0 << 10 << 1 << true << hex("7140") << hex("3fc0") << true << QStringList();
    // Uncompressed mode: 0000001 111, then 1 (black), 01 (white, black), 000001 (five
    // white), exit 0000001 with next colour white (0); the second row is five V0 codes
    // against the first, so the first row's colour changes must be exact.
    QTest::newRow("G4 uncompressed mode") << -1 << 8 << 2 << true << hex("03e8205f") << hex("a0a0") << true
                                          << QStringList();
    // Eleven 0 bits and a 1 are the end-of-line, and the 0 after it announces a two-dimensional
    // row. The first row has no earlier row to refer to, so this is an error and the image stays
    // white.
    QTest::newRow("K4 first tag 2-D") << 4 << 8 << 2 << true << hex("0014") << hex("0000") << false
                                      << QStringList { "First scanline must be 1D encoded." };
    // 0000001 opens an extension, but the next three bits are 000, not the 111 that selects
    // uncompressed mode.
    QTest::newRow("G4 bad extension") << -1 << 8 << 1 << true << hex("0200") << hex("00") << false
                                      << QStringList { "ERROR Invalid code encountered while decoding 2D group 4 compressed data." };
    // H, then an end-of-line where the runs should be.
    QTest::newRow("G4 EOL in horizontal runs") << -1 << 8 << 1 << true << hex("2002") << hex("00") << false
                                               << QStringList { "EOL code word encountered in White run.",
                                                                "EOL code word encountered in Black run." };
    // 00000000 1: eight 0 bits and a 1 is no white code and no end-of-line.
    QTest::newRow("G3 K0 invalid code") << 0 << 8 << 2 << true << hex("0080") << hex("0000") << false
                                        << QStringList { "Invalid code encountered." };
    // Running out of data is not reported as a message; only the completed flag shows it. The
    // three rows are still written, in white.
    QTest::newRow("no data") << -1 << 8 << 3 << false << QByteArray() << hex("ffffff") << false << QStringList();
    // Zero bits can be fill in front of an end-of-line, so a run of them without a final 1 ends
    // the data silently, unlike the invalid code two rows above.
    QTest::newRow("all zero bytes") << 0 << 8 << 2 << false << hex("000000") << hex("ffff") << false << QStringList();
}

void tst_PdfFaxDecoder::handMade()
{
    QFETCH(int, k);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, blackIs1);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, image);
    QFETCH(bool, completed);
    QFETCH(QStringList, messages);
    PdfErrorRecorder recorder;
    const Decoded result = decode(input, k, columns, rows, false, blackIs1);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(result.image.toHex(), image.toHex());
    QCOMPARE(result.completed, completed);
    QCOMPARE(recorder.messages(), messages);
}

void tst_PdfFaxDecoder::badSizes_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("0 columns") << 0;
    QTest::newRow("negative columns") << -8;
    // The first value past the limit; rowsCutToDecodeLimit shows that the limit itself is
    // accepted.
    QTest::newRow("too many columns") << PdfLimits::MaxFaxColumns + 1;
}

void tst_PdfFaxDecoder::badSizes()
{
    QFETCH(int, columns);
    PdfErrorRecorder recorder;
    PdfDataSource output;
    PdfFaxDecoder decoder;
    QVERIFY(!decoder.Init(&output, -1, columns, 10, false, false));
    const unsigned char data[] = { 0x80 };
    // Decoding after a refused Init must fail without writing output and without a second message,
    // as the last two checks confirm.
    QVERIFY(!decoder.Decode(data, 1));
    QCOMPARE(output.Length(), qint64(0));
    QCOMPARE(recorder.messages().size(), 1);
}

void tst_PdfFaxDecoder::rowsCutToDecodeLimit()
{
    // Columns x Rows far beyond the limit: checked before allocating, rows cut to fit.
    // The cap is lowered so that the image it allows stays small.
    const qint64 cap = qint64(4) << 20;
    PdfLimits::SetMaxDecodedBytesForTesting(cap);
    // A failing QtTest check returns from the function at once, so a reset at the end would be
    // skipped and the lowered cap would reach the tests that follow. The destructor runs on that
    // path too.
    struct RestoreCap { ~RestoreCap() { PdfLimits::SetMaxDecodedBytesForTesting(0); } } restore;
    PdfErrorRecorder recorder;
    PdfDataSource output;
    PdfFaxDecoder decoder;
    const int columns = PdfLimits::MaxFaxColumns;
    QVERIFY(decoder.Init(&output, -1, columns, INT_MAX, false, true));
    // Whole rows that fit into the cap. The length check below expects exactly the cap, so the
    // column limit must remain a multiple of 8 and its bytes a row must divide 4 MiB evenly.
    const int rows = int(cap / (columns / 8));
    QCOMPARE(decoder.Rows(), rows);
    const unsigned char data[] = { 0xFF };   // eight V0 rows
    QVERIFY(!decoder.Decode(data, 1));
    QCOMPARE(output.Length(), cap);
    // DecodedRows counts the rows that came from the data, while Rows is the height of the image
    // after the cut.
    QCOMPARE(decoder.DecodedRows(), 8);
    QCOMPARE(recorder.messages().size(), 1);
}

void tst_PdfFaxDecoder::filterStepDefaults()
{
    // No /DecodeParms: K 0, 1728 columns, BlackIs1 false, no byte alignment, rows from
    // the data.
    PdfDataSource input(readFixture("g3-k0-eol-1728x40.fax"));
    // The position is moved on purpose: DecodeStream has to decode from the start of the data, or
    // the first rows would be missing.
    input.Seek(100);
    const PdfDecodeResult result = PdfFaxDecoder::DecodeStream(input, PdfFaxParameters());
    QVERIFY(result.complete);
    QVERIFY(result.output);
    // The output must be rewound, so that whoever reads it next starts at the first byte.
    QCOMPARE(result.output->Pos(), qint64(0));
    QCOMPARE(result.output->Data(), inverted(readFixture("shapes-1728x40.bits")));
}

// Covers which height DecodeStream uses, with data that holds 35 rows.
void tst_PdfFaxDecoder::filterStepHeightFallback()
{
    PdfDataSource input(readFixture("g4-35of60-203x60.fax"));
    PdfFaxParameters parameters;
    parameters.k = -1;
    parameters.columns = 203;
    parameters.blackIs1 = true;
    parameters.imageHeight = 60;   // Rows missing: the image's height counts
    PdfDecodeResult result = PdfFaxDecoder::DecodeStream(input, parameters);
    QCOMPARE(result.output->Length(), qint64(60 * 26));
    // The height of 60 is a target the data does not reach, so 25 rows are filled in and the
    // result is incomplete.
    QVERIFY(!result.complete);
    parameters.rows = 20;   // a given Rows wins over the height
    result = PdfFaxDecoder::DecodeStream(input, parameters);
    // Decoding stops after 20 of the 35 encoded rows. The rest of the data is not needed, so the
    // result counts as complete.
    QCOMPARE(result.output->Data(), readFixture("shapes-203x60.bits").left(20 * 26));
    QVERIFY(result.complete);
}

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_PdfFaxDecoder)
#include "tst_PdfFaxDecoder.moc"
