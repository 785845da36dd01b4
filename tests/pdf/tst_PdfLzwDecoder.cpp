/*
 * Checks LZW decoding on hand-packed code lists, stored fixtures and streams from the fixture
 * builder. packCodes writes codes with the early width change, which lets the tests state damaged
 * or odd sequences as plain numbers. Intact input has to decode in full and without messages, and
 * damaged input has to keep what came before the bad code. The last tests cover a refused kind of
 * data and the decoded size cap, which cleanup puts back between tests.
 */
#include "PdfLzwDecoder.h"

#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfLimits.h"
#include "TestData.h"

#include <QFile>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QByteArray readFixture(const QString& name)
{
    return TestData::read("decoders/" + name);
}

// Packs codes most significant bit first, widening one code early as PDF does, so the
// damaged-data cases below can be written as code lists.
QByteArray packCodes(const std::vector<int>& codes)
{
    QByteArray out;
    // At most 7 bits wait here when a code of up to 12 bits comes in, so 32 bits are enough. Bits
    // already written stay above them and are cut off by the cast to char.
    quint32 buffer = 0;
    int count = 0;
    int width = 9;
    // Counts the entries a decoder would have made so far; 256 and 257 are the clear and end
    // codes, so 258 is the first free one.
    int nextCode = 258;
    bool first = true;
    for (int code : codes) {
        buffer = buffer << width | quint32(code);
        count += width;
        while (count >= 8) {
            count -= 8;
            out.append(char(buffer >> count));
        }
        // The clear code itself still goes out at the old width; only the codes after it return to
        // 9 bits.
        if (code == 256) {
            width = 9;
            nextCode = 258;
            first = true;
            continue;
        }
        // The first code after a clear defines no entry, so it does not count. When nextCode
        // reaches 511, 511 + 1 >= 512 holds and the next code takes 10 bits, although 511 would
        // still fit in 9. Counting stops at 4096 and the width at 12.
        if (!first && nextCode < 4096 && ++nextCode + 1 >= (1 << width) && width < 12)
            ++width;
        first = false;
    }
    // The last bits move to the top of a final byte, with zeros below them.
    if (count > 0)
        out.append(char(buffer << (8 - count)));
    return out;
}

// Bytes that LZW hardly compresses, so that nearly every byte is a code: enough of them
// take the codes through every width and the table through clear codes.
QByteArray noise(int size)
{
    QByteArray out;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    quint32 state = 12345;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // The high byte is taken because the low bits of such a generator repeat after very few
        // steps.
        out.append(char(state >> 24));
    }
    return out;
}

} // namespace

class tst_PdfLzwDecoder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
    void decode_data();
    void decode();
    void earlyChange_data();
    void earlyChange();
    void damagedCodeKeepsPrefix_data();
    void damagedCodeKeepsPrefix();
    void refusesFlavour();
    void bombStopsAtCap();
};

void tst_PdfLzwDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // The PDF reference's example.
    QTest::newRow("reference example")
        << QByteArray("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01") << QByteArray("-----A---B");
    // Here 258 is used by the very code that defines it: after "-" it stands for "--". The second
    // 258 defines 259 as "---", which the later 259 writes.
    QTest::newRow("no leading clear code")
        << packCodes({ 45, 258, 258, 65, 259, 66, 257 }) << QByteArray("-----A---B");
    // Data that simply ends counts as complete, and the 5 padding bits are too few for another
    // code.
    QTest::newRow("no end code") << packCodes({ 256, 72, 105 }) << QByteArray("Hi");
    // 258 means "AA" before the clear and "BB" after it, so a table that survived the clear would
    // give wrong text.
    QTest::newRow("clear in the middle")
        << packCodes({ 256, 65, 65, 258, 256, 66, 66, 258, 257 }) << QByteArray("AAAABBBB");
    QTest::newRow("two clear codes") << packCodes({ 256, 256, 67, 257 }) << QByteArray("C");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    {
        // 3,839 single bytes define entries 258 to 4,095; the last entry stays usable and
        // the code after it adds nothing.
        std::vector<int> codes { 256 };
        QByteArray bytes;
        for (int k = 0; k <= 3838; ++k) {
            codes.push_back('a' + k % 26);
            bytes.append(char('a' + k % 26));
        }
        // Entry 4095 joins the last two letters written, here "pq", which is why the expected text
        // repeats the last two bytes. The table is then full when B arrives.
        codes.insert(codes.end(), { 4095, 'B', 257 });
        QTest::newRow("last table entry") << packCodes(codes) << bytes + bytes.right(2) + "B";
    }
    // Encoded by tests/data/decoders/lzw_encode.py; qpdf decodes it to the same text.
    QTest::newRow("table refilled after clear codes")
        << readFixture("lzw-text.lzw") << readFixture("lzw-text.txt");
    // Once the table is full, the decoder has to go on with 12-bit codes and the entries it has.
    QTest::newRow("full table kept without a clear code")
        << readFixture("lzw-text-full-table.lzw") << readFixture("lzw-text.txt");
}

void tst_PdfLzwDecoder::decode()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    // Input without bytes is accepted only in a row that expects no output.
    QVERIFY(out.isEmpty() || !in.isEmpty());
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    PdfDecodeResult d = PdfLzwDecoder::DecodeStream(input);
    QVERIFY(d.output);
    QVERIFY(d.complete);
    QCOMPARE(d.output->Pos(), qint64(0));
    QCOMPARE(d.output->Data(), out);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfLzwDecoder::earlyChange_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("earlyChange");
    // Past 511 codes the two layouts part: a code read at the wrong width derails the rest.
    QTest::newRow("widths 9 and 10, early") << noise(700) << true;
    QTest::newRow("widths 9 and 10, late") << noise(700) << false;
    // 9000 bytes of noise need far more codes than the 3838 free entries, so the table fills up
    // and has to be cleared.
    QTest::newRow("every width and clear codes, early") << noise(9000) << true;
    QTest::newRow("every width and clear codes, late") << noise(9000) << false;
    QTest::newRow("long runs, late") << QByteArray(200000, 'x') + noise(3000) << false;
}

void tst_PdfLzwDecoder::earlyChange()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, earlyChange);
    PdfDataSource input(PdfFixtureBuilder::lzw(text, earlyChange));
    {
        // The recorder lives only for the correct reading, which has to be silent; what the wrong
        // reading below reports does not count.
        PdfErrorRecorder recorder;
        const PdfDecodeResult d = PdfLzwDecoder::DecodeStream(input, earlyChange);
        QVERIFY(d.output);
        QVERIFY(d.complete);
        QCOMPARE(d.output->Data(), text);
        QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.messages().join('\n')));
    }
    // Decoding with the opposite setting has to give other bytes. This shows that the flag really
    // changes where the width grows and that the text is long enough to tell.
    const PdfDecodeResult misread = PdfLzwDecoder::DecodeStream(input, !earlyChange);
    QVERIFY(misread.output);
    QVERIFY(misread.output->Data() != text);
}

void tst_PdfLzwDecoder::damagedCodeKeepsPrefix_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("prefix");
    // 65 and 66 define 258, so the highest code allowed next is 259. 300 ends the decoding, and
    // the 67 after it is not written.
    QTest::newRow("code beyond the next free one")
        << packCodes({ 256, 65, 66, 300, 67, 257 }) << QByteArray("AB");
    QTest::newRow("first code needs a previous string")
        << packCodes({ 256, 258, 65, 257 }) << QByteArray();
    // The clear dropped the previous string along with the table, so 259 has nothing to build on;
    // the A from before the clear stays.
    QTest::newRow("first code after clear needs a previous string")
        << packCodes({ 256, 65, 256, 259, 257 }) << QByteArray("A");
}

void tst_PdfLzwDecoder::damagedCodeKeepsPrefix()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, prefix);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    PdfDecodeResult d = PdfLzwDecoder::DecodeStream(input);
    QVERIFY(d.output);
    QVERIFY(!d.complete);
    QCOMPARE(d.output->Data(), prefix);
    QCOMPARE(recorder.messages(), QStringList { "PdfLzwDecoder::Decode: Invalid code." });
}

void tst_PdfLzwDecoder::refusesFlavour()
{
    PdfErrorRecorder recorder;
    PdfDataSource input(QByteArray("\x00\x01\x02\x03", 4));
    const PdfDecodeResult result = PdfLzwDecoder::DecodeStream(input);
    // Refusing is a different outcome from damaged data: the result says so, and the input has to
    // keep its bytes.
    QVERIFY(result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(input.Data(), QByteArray("\x00\x01\x02\x03", 4));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfLzwDecoder::Decode: LZW flavour not supported." });
}

void tst_PdfLzwDecoder::bombStopsAtCap()
{
    // Each code repeats the entry just defined, so the strings grow by one byte a code:
    // about 600 bytes of codes decode to some 7 MB.
    std::vector<int> codes { 256, 0 };
    // Code c stands for c - 256 zero bytes: 258 for two, 259 for three, and so on.
    for (int c = 258; c < 4096; ++c)
        codes.push_back(c);
    for (int i = 0; i < 2000; ++i)
        codes.push_back(4095);
    const qint64 cap = 100000;
    PdfLimits::SetMaxDecodedBytesForTesting(cap);
    PdfErrorRecorder recorder;
    PdfDataSource input(packCodes(codes));
    PdfDecodeResult d = PdfLzwDecoder::DecodeStream(input);
    QVERIFY(d.output);
    QVERIFY(!d.complete);
    // The output has to stop at the cap even inside a string. The strings up to 446 bytes add up
    // to 99681, so only 319 bytes of the next one fit.
    QCOMPARE(d.output->Length(), cap);
    QCOMPARE(d.output->Data(), QByteArray(int(cap), '\0'));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfLzwDecoder::Decode: Decoded size limit reached." });
}

QTEST_APPLESS_MAIN(tst_PdfLzwDecoder)
#include "tst_PdfLzwDecoder.moc"
