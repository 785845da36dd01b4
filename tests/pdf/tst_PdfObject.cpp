/*
 * Checks PDF value classes without a parser: string decoding, UTF-16 to UTF-8 conversion, integer
 * lookup through a stream's dictionary, and dictionary and array access. Three tests are
 * table-driven: Qt Test runs the slot once per row of the slot with the same name plus _data, and
 * QFETCH finds the columns by name. The other two build their container in place. The slots share
 * no state.
 */
#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "PdfUtf16ToUtf8.h"

#include <QtTest>

#include <climits>

class tst_PdfObject : public QObject
{
    Q_OBJECT

private slots:
    void stringText_data();
    void stringText();
    void utf16ToUtf8_data();
    void utf16ToUtf8();
    void streamGetInt_data();
    void streamGetInt();
    void dictionaryOrderAndReplace();
    void arrayBounds();
};

void tst_PdfObject::stringText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-16 with mark") << QByteArray("\xFE\xFF\x00\x41\x00\x42", 6) << QString("AB");
    // Only the decoded text ends at the zero: Length stays 5 and GetBytes returns all five bytes.
    QTest::newRow("latin-1 cut at zero") << QByteArray("AB\0CD", 5) << QString("AB");
    QTest::newRow("single FE") << QByteArray("\xFE", 1) << QString(QChar(0xFE));
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("utf-16 emoji") << QByteArray("\xFE\xFF\xD8\x3D\xDE\x00", 6) << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void tst_PdfObject::stringText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    PdfString s(bytes.constData(), bytes.size());
    QCOMPARE(s.Text(), text);
    QCOMPARE(s.Length(), bytes.size());
    int length = -1;
    const char* raw = s.GetBytes(length);
    QVERIFY(raw != nullptr);
    QCOMPARE(QByteArray(raw, length), bytes);
}

void tst_PdfObject::utf16ToUtf8_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("mark and A") << QByteArray("\xFE\xFF\x00\x41", 4) << QByteArray("\xEF\xBB\xBF\x41");
    // Zero becomes the two bytes C0 80, which keeps a zero byte out of the converted text.
    QTest::newRow("zero") << QByteArray("\x00\x00", 2) << QByteArray("\xC0\x80");
    // D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one four-byte sequence.
    QTest::newRow("surrogate pair") << QByteArray("\xD8\x3D\xDE\x00", 4) << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("lone high surrogate") << QByteArray("\xD8\x3D\x00\x41", 4) << QByteArray("\xEF\xBF\xBD\x41");
    QTest::newRow("lone low surrogate") << QByteArray("\xDE\x00", 2) << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("odd trailing byte") << QByteArray("\x00\x41\x42", 3) << QByteArray("A");
}

void tst_PdfObject::utf16ToUtf8()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(PdfUtf16ToUtf8(in), out);
    // Filled with x, so a zero at buffer[n] must come from the conversion; the capacity has to
    // include that byte.
    QByteArray buffer(PdfUtf16ToUtf8Capacity(in.size()), 'x');
    const int n = PdfUtf16ToUtf8(buffer.data(), reinterpret_cast<const unsigned char*>(in.constData()), in.size());
    QCOMPARE(QByteArray(buffer.constData(), n), out);
    QCOMPARE(buffer[n], '\0');
}

// The key column selects the entry and carries its number: "Width7.9" stores 7.9 under Width, read
// as 7. Fractions are cut toward zero, and -1 means that neither key exists.
void tst_PdfObject::streamGetInt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("short key W 7") << "W" << 7;
    QTest::newRow("Width 7.9") << "Width7.9" << 7;
    QTest::newRow("Width -3.7") << "Width-3.7" << -3;
    QTest::newRow("neither") << "" << -1;
    QTest::newRow("beyond int saturates") << "Width99999999999" << INT_MAX;
    QTest::newRow("below int saturates") << "Width-99999999999" << INT_MIN;
    // 400 digits exceed even the range of a double, about 1.8e308.
    QTest::newRow("400 digits saturate") << ("Width" + QString(400, QChar('9'))) << INT_MAX;
}

void tst_PdfObject::streamGetInt()
{
    QFETCH(QString, key);
    QFETCH(int, expected);
    PdfStream stream;
    auto* dict = new PdfDictionary;
    if (key == "W")
        dict->AddKey("W", new PdfNumber(QString("7")));
    else if (key.startsWith("Width"))
        dict->AddKey("Width", new PdfNumber(key.mid(5)));
    stream.SetDictionary(dict);
    QCOMPARE(stream.GetInt("Width", "W"), expected);
}

void tst_PdfObject::dictionaryOrderAndReplace()
{
    PdfDictionary dict;
    dict.AddKey("B", new PdfNumber(1));
    dict.AddKey("a", new PdfNumber(3));
    dict.AddKey("A", new PdfNumber(2));
    dict.AddKey("A", new PdfNumber(5));
    dict.AddKey("N", new PdfLiteral(PdfObject::KindLiteralKeyword, "null"));
    // Keys sort by character code, capitals before small letters. The second A replaced the first,
    // and the null literal stays an entry that reads as 0 or as an empty name.
    QCOMPARE(dict.Entries().keys(), QStringList({ "A", "B", "N", "a" }));
    QCOMPARE(dict.GetNumber("A"), 5.0);
    QCOMPARE(dict.GetKey("N")->Kind(), int(PdfObject::KindLiteralKeyword));
    QCOMPARE(dict.GetNumber("N"), 0.0);
    QCOMPARE(dict.GetName("N"), QString());
}

void tst_PdfObject::arrayBounds()
{
    PdfArray array;
    array.AppendInt(4);
    array.Append(new PdfName("DeviceRGB"));
    // Index 2 equals the size and is already outside; both bad indexes give null.
    QVERIFY(array.GetItem(2) == nullptr);
    QVERIFY(array.GetItem(-1) == nullptr);
    QCOMPARE(array.GetString(0), QString());
    QCOMPARE(array.GetString(1), QString("DeviceRGB"));
    QCOMPARE(array.GetNumber(0), 4.0);
}

QTEST_GUILESS_MAIN(tst_PdfObject)
#include "tst_PdfObject.moc"
