// The filter chain (raw read, /Length, filter and parameter lists), Flate and the PNG
// predictors.

#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"

#include <QtTest>

namespace {

// The decoded data of stream 4, written with the given dictionary entries and raw data.
QByteArray decoded(const QByteArray& dict, const QByteArray& data, bool* incomplete = nullptr)
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.stream(4, dict, data);
    b.object(5, QByteArray::number(data.size()));
    b.classicXRef("/Root 1 0 R");
    PdfParser parser(b.data());
    PdfObjectHolder stream(parser.GetObject(4));
    if (stream.kind() != PdfObject::KindStream)
        return "<no stream>";
    if (incomplete)
        *incomplete = stream.as<PdfStream>()->IsIncompletelyDecoded();
    return stream.as<PdfStream>()->Data()->Data();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

PdfDictionary* predictorParameters(int predictor, int columns, int colors = -1, int bits = -1)
{
    auto* dict = new PdfDictionary;
    dict->AddKey("Predictor", new PdfNumber(predictor));
    dict->AddKey("Columns", new PdfNumber(columns));
    if (colors >= 0)
        dict->AddKey("Colors", new PdfNumber(colors));
    if (bits >= 0)
        dict->AddKey("BitsPerComponent", new PdfNumber(bits));
    return dict;
}

}

class tst_PdfFilterChain : public QObject
{
    Q_OBJECT

private slots:
    void chain_data();
    void chain();
    void flateDamage_data();
    void flateDamage();
    void predictor_data();
    void predictor();
};

void tst_PdfFilterChain::chain_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("message");

    const QByteArray text = "BT /F1 12 Tf (Hello) Tj ET";
    const QByteArray packed = PdfFixtureBuilder::deflate(text);
    const QByteArray rows = hex("0102030405060708090a");   // two rows of 5
    const QByteArray predicted = PdfFixtureBuilder::deflate(PdfFixtureBuilder::pngPredict(rows, 5, 2));

    QTest::newRow("no filter gives the raw bytes") << QByteArray() << text << text << QString();
    QTest::newRow("FlateDecode") << QByteArray("/Filter /FlateDecode") << packed << text << QString();
    QTest::newRow("Fl with DP Predictor 2 leaves the data")
        << QByteArray("/Filter /Fl /DP << /Predictor 2 >>") << packed << text << QString();
    QTest::newRow("Flate then PNG predictor")
        << QByteArray("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >>") << predicted << rows << QString();
    QTest::newRow("parameters in an array")
        << QByteArray("/Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 5 >>]") << predicted << rows << QString();
    QTest::newRow("null parameters skip the predictor")
        << QByteArray("/Filter [/FlateDecode] /DecodeParms [null]") << packed << text << QString();
    QTest::newRow("unsupported filter passes its input on")
        << QByteArray("/Filter [/RunLengthDecode /FlateDecode]") << packed << text
        << "PdfParser::GetStreamBytes: Filter RunLengthDecode not supported";
    QTest::newRow("non-name filter item") << QByteArray("/Filter [5 /FlateDecode]") << packed << text
                                          << "PdfParser::GetStreamBytes: Filter  not supported";
    QTest::newRow("CCITT without parameters is not applied")
        << QByteArray("/Filter /CCITTFaxDecode") << QByteArray("raw") << QByteArray("raw") << QString();
    QTest::newRow("Length by reference") << QByteArray("/Length 5 0 R") << text << text << QString();
    QTest::newRow("Length beyond the file gives empty data") << QByteArray("/Length 999999") << text << QByteArray() << QString();
    QTest::newRow("missing Length gives empty data") << QByteArray("/Length /None") << text << QByteArray() << QString();
}

void tst_PdfFilterChain::chain()
{
    QFETCH(QByteArray, dict);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(QString, message);
    PdfErrorRecorder recorder;
    QCOMPARE(decoded(dict, data), expected);
    if (!message.isEmpty())
        QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfFilterChain::flateDamage_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expectedPrefix");
    QTest::addColumn<bool>("message");
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += QByteArray::number(i * 7919 % 10007) + ' ';
    QByteArray damaged = PdfFixtureBuilder::deflate(text);
    for (int i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i)
        damaged[i] = char(0xFF);
    const QByteArray whole = PdfFixtureBuilder::deflate(text);
    QTest::newRow("damaged in the middle keeps the start") << damaged << text.left(1000) << true;
    QTest::newRow("truncated keeps the start") << whole.left(whole.size() / 2) << text.left(1000) << false;
    QTest::newRow("no zlib header gives nothing") << whole.mid(2) << QByteArray() << true;
    QTest::newRow("bytes after the end are ignored") << whole + "junk" << text << false;
}

void tst_PdfFilterChain::flateDamage()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expectedPrefix);
    QFETCH(bool, message);
    PdfErrorRecorder recorder;
    bool incomplete = false;
    const QByteArray out = decoded("/Filter /FlateDecode", data, &incomplete);
    QVERIFY(out.startsWith(expectedPrefix));
    if (expectedPrefix.isEmpty())
        QVERIFY(out.isEmpty());
    QCOMPARE(recorder.contains("ERROR inflate "), message);
    QCOMPARE(incomplete, !data.endsWith("junk"));
}

void tst_PdfFilterChain::predictor_data()
{
    QTest::addColumn<int>("predictor");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Up rows") << 12 << 3 << -1 << -1 << hex("0201020302010101") << hex("010203020304");
    QTest::newRow("unknown tag copies the row") << 12 << 3 << -1 << -1 << hex("05010203") << hex("010203");
    QTest::newRow("Predictor 2 leaves the data") << 2 << 3 << -1 << -1 << hex("0201020302010101") << hex("0201020302010101");
    QTest::newRow("short final row dropped") << 12 << 3 << -1 << -1 << hex("000102030001") << hex("010203");
    QTest::newRow("Sub with 1-bit samples") << 15 << 16 << 1 << 1 << hex("01f00f") << hex("f0ff");
    QTest::newRow("Sub over RGB pixels") << 10 << 2 << 3 << 8 << hex("01010203010101") << hex("010203020304");
    QTest::newRow("Average") << 12 << 2 << -1 << -1 << hex("0002040304060a") << hex("0204050a");
    QTest::newRow("Paeth") << 12 << 2 << -1 << -1 << hex("000a14040105") << hex("0a140b19");
    QTest::newRow("no whole row") << 12 << 100 << -1 << -1 << hex("0001") << QByteArray();
    QTest::newRow("row length below one") << 12 << -4 << -1 << -1 << hex("0001") << hex("0001");
}

void tst_PdfFilterChain::predictor()
{
    QFETCH(int, predictor);
    QFETCH(int, columns);
    QFETCH(int, colors);
    QFETCH(int, bits);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    PdfErrorRecorder recorder;
    PdfParser parser(QByteArray {});
    PdfDataSource source(input);
    std::unique_ptr<PdfDictionary> parameters(predictorParameters(predictor, columns, colors, bits));
    PdfDataSource* out = parser.DecodePredictor(&source, parameters.get());
    QCOMPARE(out->Data(), expected);
    if (out != &source)
        delete out;
    QCOMPARE(recorder.contains("PdfParser::DecodePredictor: PNG filter unknown."), input.startsWith('\x05'));
}

QTEST_GUILESS_MAIN(tst_PdfFilterChain)
#include "tst_PdfFilterChain.moc"
