// Glyph names to Unicode values and the base encodings: the generated tables checked
// against known values of the Adobe Glyph List and the PDF encodings.

#include "PdfBaseEncoding.h"
#include "PdfGlyphList.h"

#include <QtTest>

// Compares two lookups with fixed values: GlyphNameToUnicode, from a glyph name to one character,
// and PdfBaseEncoding::names, from an encoding name to a table of glyph names indexed by character
// code. Failure has a value of its own in each: 0 for a name without a single character, a null
// table for an unknown encoding, and a null entry for a code without a glyph. The tests share no
// state and can run in any order.
class tst_FontEncodings : public QObject
{
    Q_OBJECT

private slots:
    void glyphNameToUnicode_data();
    void glyphNameToUnicode();
    void baseEncodingNames_data();
    void baseEncodingNames();
    void unknownEncodingName();
    void controlCodesHaveNoName();
};

void tst_FontEncodings::glyphNameToUnicode_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<uint>("unicode");
    QTest::newRow("space") << QByteArray("space") << 0x20u;
    QTest::newRow("quoteright") << QByteArray("quoteright") << 0x2019u;
    // The first entry of a name decides: the list gives Delta and Omega twice.
    QTest::newRow("Delta") << QByteArray("Delta") << 0x2206u;
    QTest::newRow("Omega") << QByteArray("Omega") << 0x2126u;
    QTest::newRow("fi ligature") << QByteArray("fi") << 0xFB01u;
    QTest::newRow("dotlessj") << QByteArray("dotlessj") << 0xF6BEu;
    // The ends of the sorted list, where a binary search goes wrong first.
    QTest::newRow("first name of the list") << QByteArray("A") << 0x41u;
    QTest::newRow("last name of the list") << QByteArray("zukatakana") << 0x30BAu;
    // The uni form takes exactly four upper-case hex digits, counted after a suffix has been cut;
    // the next three rows vary one of these conditions each.
    QTest::newRow("uni form") << QByteArray("uni00E9") << 0xE9u;
    QTest::newRow("uni form, lower-case digits") << QByteArray("uni00e9") << 0u;
    QTest::newRow("uni form with a suffix") << QByteArray("uni00E9.sc") << 0xE9u;
    QTest::newRow("uni form with five digits") << QByteArray("uni00E91") << 0u;
    // The value lies above 0xFFFF, so it must not pass through a 16-bit type on its way: 0x1F600
    // would become 0xF600.
    QTest::newRow("u form, six digits") << QByteArray("u1F600") << 0x1F600u;
    QTest::newRow("u form, four digits") << QByteArray("u20AC") << 0x20ACu;
    QTest::newRow("suffix cut") << QByteArray("Aacute.sc") << 0xC1u;
    QTest::newRow("several suffixes cut at the first dot") << QByteArray("a.alt.sc") << 0x61u;
    // Cutting at the first dot leaves an empty name here, which gives 0 like the empty row at the
    // end.
    QTest::newRow("leading dot") << QByteArray(".notdef") << 0u;
    // The result has room for one character, so a name that stands for several gives 0 and not the
    // first of them.
    QTest::newRow("a sequence of characters") << QByteArray("dalethatafpatah") << 0u;
    QTest::newRow("not in the list") << QByteArray("circlecopyrt") << 0u;
    // This row and the next check that the whole length is compared: neither a shorter nor a
    // longer name may match Aacute.
    QTest::newRow("prefix of a name") << QByteArray("Aacut") << 0u;
    QTest::newRow("name plus a letter") << QByteArray("Aacutee") << 0u;
    QTest::newRow("empty") << QByteArray() << 0u;
}

void tst_FontEncodings::glyphNameToUnicode()
{
    QFETCH(QByteArray, name);
    QFETCH(uint, unicode);
    QCOMPARE(GlyphNameToUnicode(name.constData(), name.size()), unicode);
}

void tst_FontEncodings::baseEncodingNames_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("WinAnsi Euro") << QByteArray("WinAnsiEncoding") << 0x80 << QByteArray("Euro");
    QTest::newRow("WinAnsi quotesingle") << QByteArray("WinAnsiEncoding") << 0x27 << QByteArray("quotesingle");
    // WinAnsiEncoding fills its unused codes with bullet, whereas the gap in StandardEncoding
    // further down stays without a name.
    QTest::newRow("WinAnsi bullet in a gap") << QByteArray("WinAnsiEncoding") << 0x81 << QByteArray("bullet");
    QTest::newRow("WinAnsi bullet at 0x7F") << QByteArray("WinAnsiEncoding") << 0x7F << QByteArray("bullet");
    QTest::newRow("WinAnsi soft hyphen") << QByteArray("WinAnsiEncoding") << 0xAD << QByteArray("hyphen");
    QTest::newRow("WinAnsi ydieresis") << QByteArray("WinAnsiEncoding") << 0xFF << QByteArray("ydieresis");
    QTest::newRow("Standard quoteright") << QByteArray("StandardEncoding") << 0x27 << QByteArray("quoteright");
    QTest::newRow("Standard fi") << QByteArray("StandardEncoding") << 0xAE << QByteArray("fi");
    QTest::newRow("Standard gap") << QByteArray("StandardEncoding") << 0x80 << QByteArray();
    QTest::newRow("MacRoman Adieresis") << QByteArray("MacRomanEncoding") << 0x80 << QByteArray("Adieresis");
    QTest::newRow("MacRoman notequal") << QByteArray("MacRomanEncoding") << 0xAD << QByteArray("notequal");
    QTest::newRow("MacRoman apple") << QByteArray("MacRomanEncoding") << 0xF0 << QByteArray("apple");
    QTest::newRow("MacRoman currency") << QByteArray("MacRomanEncoding") << 0xDB << QByteArray("currency");
    QTest::newRow("MacExpert") << QByteArray("MacExpertEncoding") << 0x21 << QByteArray("exclamsmall");
    QTest::newRow("Expert ff") << QByteArray("ExpertEncoding") << 0x56 << QByteArray("ff");
    // The Symbol and ZapfDingbats tables go by these exact spellings; "SymbolEncoding" is unknown,
    // as unknownEncodingName checks.
    QTest::newRow("Symbol alpha") << QByteArray("symbolsEncoding") << 0x61 << QByteArray("alpha");
    QTest::newRow("Symbol Euro") << QByteArray("symbolsEncoding") << 0xA0 << QByteArray("Euro");
    QTest::newRow("ZapfDingbats a1") << QByteArray("zapfDingbatsEncoding") << 0x21 << QByteArray("a1");
    QTest::newRow("ZapfDingbats a89") << QByteArray("zapfDingbatsEncoding") << 0x80 << QByteArray("a89");
}

void tst_FontEncodings::baseEncodingNames()
{
    QFETCH(QByteArray, encoding);
    QFETCH(int, code);
    QFETCH(QByteArray, name);
    const char* const* names = PdfBaseEncoding::names(encoding);
    QVERIFY(names);
    // A null entry becomes a null QByteArray, which equals the empty name expected for a gap, so
    // gaps need no branch.
    QCOMPARE(QByteArray(names[code]), name);
}

void tst_FontEncodings::unknownEncodingName()
{
    // Names are matched with their case, and neither a near miss nor an empty name falls back to a
    // default table.
    QVERIFY(!PdfBaseEncoding::names("winansiencoding"));
    QVERIFY(!PdfBaseEncoding::names("SymbolEncoding"));
    QVERIFY(!PdfBaseEncoding::names(QByteArray()));
}

void tst_FontEncodings::controlCodesHaveNoName()
{
    for (const char* encoding : { "StandardEncoding", "MacRomanEncoding", "MacExpertEncoding", "WinAnsiEncoding",
                                  "ExpertEncoding", "symbolsEncoding", "zapfDingbatsEncoding" }) {
        const char* const* names = PdfBaseEncoding::names(encoding);
        QVERIFY(names);
        // The message names the encoding, since one loop covers seven tables and a bare failure
        // would not tell which one is wrong.
        for (int code = 0; code < 32; ++code)
            QVERIFY2(!names[code], encoding);
        // Code 32 is the first with a name in each table, so a table shifted by one entry fails
        // here or in the loop above.
        QCOMPARE(QByteArray(names[32]), QByteArray("space"));
    }
}

QTEST_APPLESS_MAIN(tst_FontEncodings)
#include "tst_FontEncodings.moc"
