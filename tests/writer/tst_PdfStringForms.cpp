/*
 * Checks how text becomes PDF strings, names and link addresses, byte for byte. Strings take two
 * steps: textStringBytes or byteStringBytes picks the encoding, and literalString then adds the
 * parentheses and escapes. Names come in two variants, one that keeps escapes already present and
 * one that treats its input as plain text, and the same rows feed both. Each test but byteString
 * fetches its rows from the _data slot named after it.
 */
#include "PdfStringForms.h"

#include <QtTest>

class tst_PdfStringForms : public QObject
{
    Q_OBJECT

private slots:
    void textString_data();
    void textString();
    void byteString();
    void literalString_data();
    void literalString();
    void escapedName_data();
    void escapedName();
    void asciiAddress_data();
    void asciiAddress();
};

void tst_PdfStringForms::textString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("literal");
    // Even an empty text carries the byte order mark FE FF, which tells a reader that the string
    // is UTF-16BE.
    QTest::newRow("empty") << QString() << QByteArray("(\xFE\xFF)");
    // The explicit length 7 is needed because the high byte of U+0028 is zero and would end the C
    // string early. Escaping works on the encoded bytes, so the backslash lands between the two
    // bytes of the character.
    QTest::newRow("parenthesis") << QStringLiteral("(") << QByteArray("(\xFE\xFF\x00\\()", 7);
    // U+5C71 has a backslash as its high byte.
    QTest::newRow("backslash high byte") << QString(QChar(0x5C71))
                                         << QByteArray("(\xFE\xFF\\\\\x71)");
    // U+010D has a CR as its low byte: raw, a reader could turn CR LF into LF.
    QTest::newRow("c caron") << QString::fromUtf8("č") << QByteArray("(\xFE\xFF\x01\\r)");
    QTest::newRow("line feed") << QStringLiteral("\n") << QByteArray("(\xFE\xFF\x00\\n)", 7);
    // U+1F600 lies outside the 16-bit range and is written as the surrogates D83D DE00, high byte
    // first. The final 00 again calls for an explicit length.
    QTest::newRow("emoji surrogates") << QString::fromUtf8("\xF0\x9F\x98\x80")
                                      << QByteArray("(\xFE\xFF\xD8\x3D\xDE\x00)", 8);
}

void tst_PdfStringForms::textString()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, literal);
    QCOMPARE(PdfStringForms::literalString(PdfStringForms::textStringBytes(text)), literal);
}

void tst_PdfStringForms::byteString()
{
    // The encoding is Latin-1 with one byte a character: é becomes E9, and the ideograph, which
    // has no such byte, becomes a question mark.
    QCOMPARE(PdfStringForms::byteStringBytes(QString::fromUtf8("Aé山")), QByteArray("A\xE9?"));
}

void tst_PdfStringForms::literalString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("literal");
    QTest::newRow("delimiters") << QByteArray("a(b)c\\") << QByteArray("(a\\(b\\)c\\\\)");
    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("(\\r\\n)");
    // A tab, a zero byte and FF need no escape in a literal string, so three bytes grow by the two
    // parentheses alone.
    QTest::newRow("other bytes raw") << QByteArray("\t\x00\xFF", 3) << QByteArray("(\t\x00\xFF)", 5);
}

void tst_PdfStringForms::literalString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, literal);
    QCOMPARE(PdfStringForms::literalString(bytes), literal);
}

void tst_PdfStringForms::escapedName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("ownText");   // the name made from the program's own text
    QTest::newRow("regular") << QByteArray("GoTo") << QByteArray("/GoTo") << QByteArray("/GoTo");
    // A # followed by two hex digits counts as an existing escape and is kept in the first form.
    // In the program's own text it is a plain character, so the # itself becomes #23 and 20
    // follows it.
    QTest::newRow("hash") << QByteArray("A#20B") << QByteArray("/A#20B") << QByteArray("/A#2320B");
    QTest::newRow("lower-case escape") << QByteArray("a#2fb") << QByteArray("/a#2fb") << QByteArray("/a#232fb");
    QTest::newRow("stray hash") << QByteArray("A#ZZ") << QByteArray("/A#23ZZ") << QByteArray("/A#23ZZ");
    // One digit does not make an escape: # becomes #23 and the 2 stays behind it, giving #232.
    QTest::newRow("hash with one digit at the end") << QByteArray("A#2") << QByteArray("/A#232")
                                                    << QByteArray("/A#232");
    QTest::newRow("hash at the end") << QByteArray("A#") << QByteArray("/A#23") << QByteArray("/A#23");
    // The scan must step over a complete escape as a unit and still look at what follows: the
    // first #23 is kept, the last # is escaped.
    QTest::newRow("escaped hash, then a stray one") << QByteArray("#23#") << QByteArray("/#23#23")
                                                    << QByteArray("/#2323#23");
    // A raw > or / would end the name, and the rest would be read as further dictionary syntax.
    // Escaped, the whole input remains one name.
    QTest::newRow("injection") << QByteArray("URI>>/S/JavaScript")
                               << QByteArray("/URI#3E#3E#2FS#2FJavaScript")
                               << QByteArray("/URI#3E#3E#2FS#2FJavaScript");
    QTest::newRow("white space") << QByteArray("a b\n") << QByteArray("/a#20b#0A") << QByteArray("/a#20b#0A");
    QTest::newRow("delimiters") << QByteArray("()<>[]{}/%")
                                << QByteArray("/#28#29#3C#3E#5B#5D#7B#7D#2F#25")
                                << QByteArray("/#28#29#3C#3E#5B#5D#7B#7D#2F#25");
    QTest::newRow("outside printable") << QByteArray("\x7F\xE9\x01") << QByteArray("/#7F#E9#01")
                                       << QByteArray("/#7F#E9#01");
}

void tst_PdfStringForms::escapedName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, ownText);
    QCOMPARE(PdfStringForms::escapedName(name), written);
    QCOMPARE(PdfStringForms::escapedTextName(name), ownText);
}

void tst_PdfStringForms::asciiAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("written");
    // The address already holds an escape, %20, whose percent sign must not be encoded again to
    // %2520.
    const QString ascii = QStringLiteral("https://example.org/a%20b?q=(1)&x=~");
    QTest::newRow("ASCII stays as it is") << ascii << ascii.toLatin1();
    QTest::newRow("Latin-1 letter") << QString::fromUtf8("http://example.org/caf\u00e9")
                                    << QByteArray("http://example.org/caf%C3%A9");
    // The host is percent-encoded as UTF-8 like the rest of the address, three bytes for each
    // ideograph; it is not turned into Punycode.
    QTest::newRow("CJK host") << QString::fromUtf8("http://\u5bcc\u58eb.jp")
                              << QByteArray("http://%E5%AF%8C%E5%A3%AB.jp");
    QTest::newRow("control characters and DEL") << QStringLiteral("a\tb\x7f")
                                                 << QByteArray("a%09b%7F");
}

void tst_PdfStringForms::asciiAddress()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, written);
    QCOMPARE(PdfStringForms::asciiAddress(address), written);
}

QTEST_APPLESS_MAIN(tst_PdfStringForms)
#include "tst_PdfStringForms.moc"
