// The content lexer, token by token: each row lexes its input to the end and compares a
// line describing every token ("K:BT", "/F1", "i:12", "r:0.5", "<4140>" for a string's
// bytes, "[", "<<", "!" for a lexing error, "~" after a token cut at the buffer).

#include "PdfContentLexer.h"
#include "PdfErrorRecorder.h"

#include <QtTest>

#include <clocale>

namespace {

// Shows bytes 33 to 126 as they are and all others as \xNN, the space included, so a blank in the
// joined line can only be the separator that lexAll puts between tokens.
QString escaped(const char* bytes, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        // Through unsigned char a byte of 0x80 or more stays positive where char is signed, and so
        // fits the two hex digits printed below.
        const auto c = static_cast<unsigned char>(bytes[i]);
        text += c > 32 && c < 127 ? QString(QChar(c)) : QStringLiteral("\\x%1").arg(c, 2, 16, QChar('0'));
    }
    return text;
}

// Describes the token the lexer has just read, so it must run before the next NextToken call
// refills the buffer. Delimiters return at once and never carry the "~" mark; the other kinds fall
// through to the check for truncation.
QString describe(const PdfContentLexer& lexer, const char* buffer)
{
    QString token;
    switch (lexer.Kind()) {
    case PdfContentLexer::TokenArrayOpen: return QStringLiteral("[");
    case PdfContentLexer::TokenArrayClose: return QStringLiteral("]");
    case PdfContentLexer::TokenDictionaryOpen: return QStringLiteral("<<");
    case PdfContentLexer::TokenDictionaryClose: return QStringLiteral(">>");
    case PdfContentLexer::TokenBraceOpen: return QStringLiteral("{");
    case PdfContentLexer::TokenBraceClose: return QStringLiteral("}");
    case PdfContentLexer::TokenName:
        // The buffer holds the name without its slash and with its escapes resolved, so an empty
        // name comes out as a bare "/".
        token = QLatin1Char('/') + escaped(buffer, lexer.Length());
        break;
    case PdfContentLexer::TokenInteger:
        // QString::number keeps six significant digits, which is why the largest int shows as
        // 2.14748e+09 in the expected lines.
        token = QStringLiteral("i:") + QString::number(double(lexer.Number()));
        break;
    case PdfContentLexer::TokenReal:
        token = QStringLiteral("r:") + QString::number(double(lexer.Number()));
        break;
    case PdfContentLexer::TokenString:
        // Taking Length() bytes and not stopping at a terminator keeps NUL bytes inside a string
        // visible, as "<610062>" needs.
        token = QLatin1Char('<') + QString::fromLatin1(QByteArray(buffer, lexer.Length()).toHex())
            + QLatin1Char('>');
        break;
    default:
        token = QStringLiteral("K:") + escaped(buffer, lexer.Length());
        break;
    }
    return lexer.Truncated() ? token + QLatin1Char('~') : token;
}

// Lexes the whole input with one buffer that every token overwrites, so each token is turned into
// text before the next is read.
QString lexAll(const QByteArray& input, int bufferSize = 65536)
{
    PdfContentLexer lexer(input.constData(), input.size());
    QByteArray buffer(bufferSize, 0);
    QStringList tokens;
    // The bound ends the loop even if the lexer kept failing on the same byte; the test then fails
    // on the comparison and does not hang.
    for (int guard = 0; guard < 10000; ++guard) {
        // A negative result is an error for one token only. Lexing goes on with the next call, so
        // "> q" gives "! K:q".
        if (lexer.NextToken(buffer.data(), buffer.size()) < 0) {
            tokens << QStringLiteral("!");
            continue;
        }
        if (lexer.Kind() == PdfContentLexer::TokenEnd)
            break;
        tokens << describe(lexer, buffer.constData());
    }
    return tokens.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs each slot ending in _data first to fill a table, then calls the slot of the same
// name once per row; the column names must match those given to QFETCH.
class tst_PdfContentLexer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void longTokens_data();
    void longTokens();
    void skipping_data();
    void skipping();
    void deepNestingEndsSkipping_data();
    void deepNestingEndsSkipping();
    void inlineImageData_data();
    void inlineImageData();
    void numbersIgnoreTheLocale();
};

void tst_PdfContentLexer::tokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("operator with operands") << QByteArray("BT /F1 12 Tf ET") << "K:BT /F1 i:12 K:Tf K:ET";
    QTest::newRow("delimiters") << QByteArray("[<<>>]{}") << "[ << >> ] { }";
    QTest::newRow("escapes") << QByteArray("(a\\(b\\)c\\\\)") << "<61286229635c>";
    // An escape with no meaning of its own drops the backslash and keeps the character: \q becomes
    // 71, a plain q.
    QTest::newRow("named escapes") << QByteArray("(\\n\\r\\t\\b\\f\\q)") << "<0a0d09080c71>";
    // An octal escape takes three digits at most, so \1011 is 0x41 followed by the digit 1 (0x31).
    QTest::newRow("octal") << QByteArray("(\\101\\1011)") << "<414131>";
    // The digits 8 and 9 count as octal digits here: \18 is 1 * 8 + 8 = 16, or 0x10.
    QTest::newRow("octal eight and nine") << QByteArray("(\\9\\18)") << "<0910>";
    // 7 * 64 + 7 * 8 + 7 is 511, or 0x1FF, of which the low byte 0xFF remains.
    QTest::newRow("octal wraps to a byte") << QByteArray("(\\777)") << "<ff>";
    QTest::newRow("escaped line feed") << QByteArray("(a\\\nb)") << "<6162>";
    QTest::newRow("escaped CR LF") << QByteArray("(a\\\r\nb)") << "<6162>";
    QTest::newRow("escaped CR") << QByteArray("(a\\\rb)") << "<6162>";
    QTest::newRow("balanced parentheses") << QByteArray("(x(y)z)") << "<782879297a>";
    QTest::newRow("NUL kept in a string") << QByteArray("(a\\000b)", 8) << "<610062>";
    QTest::newRow("string at end of data") << QByteArray("(abc") << "<616263>";
    // A missing last digit counts as 0, so the lone 4 becomes 0x40.
    QTest::newRow("hex odd digit") << QByteArray("<414>") << "<4140>";
    QTest::newRow("hex with spaces") << QByteArray("<41 4 2>") << "<4142>";
    QTest::newRow("hex skips other bytes") << QByteArray("<4g1>") << "<41>";
    QTest::newRow("hex NUL") << QByteArray("<00>") << "<00>";
    QTest::newRow("name escape") << QByteArray("/F#31") << "/F1";
    // A single digit after the hash is the high half of the byte: #4 is 0x40, the at sign. The
    // name ends there, which the next row shows with a letter that would otherwise belong to it.
    QTest::newRow("name escape with one digit") << QByteArray("/A#4 q") << "/A@ K:q";
    QTest::newRow("name escape one digit then regular") << QByteArray("/A#4G") << "/A@ K:G";
    QTest::newRow("name escape not hex") << QByteArray("/A#G") << "/A K:G";
    QTest::newRow("name hash at end") << QByteArray("/A#") << "/A";
    QTest::newRow("empty name") << QByteArray("/ 1") << "/ i:1";
    QTest::newRow("name stops at delimiter") << QByteArray("/F1(x)") << "/F1 <78>";
    QTest::newRow("sign ends a number") << QByteArray("1-2") << "i:1 i:-2";
    QTest::newRow("real") << QByteArray("-.5 3. 0.25") << "r:-0.5 r:3 r:0.25";
    QTest::newRow("second point ends a real") << QByteArray("1.2.3") << "r:1.2 r:0.3";
    // A sign or point without digits is still a number of value 0; the point alone decides that it
    // is a real.
    QTest::newRow("lone sign and point") << QByteArray("+ - .") << "i:0 i:0 r:0";
    QTest::newRow("leading zeros") << QByteArray("007") << "i:7";
    // The value stops at the top of the int range, 2147483647, and does not wrap.
    QTest::newRow("integer beyond the int range") << QByteArray("99999999999") << "i:2.14748e+09";
    QTest::newRow("number before a keyword") << QByteArray("12Tf") << "i:12 K:Tf";
    QTest::newRow("comment") << QByteArray("1 % a comment ) >\n2") << "i:1 i:2";
    QTest::newRow("comment to CR") << QByteArray("1%c\r2") << "i:1 i:2";
    QTest::newRow("comment at end") << QByteArray("q %") << "K:q";
    // Control bytes are skipped between tokens, but one that follows a keyword's first character
    // stays part of the keyword.
    QTest::newRow("control bytes dropped") << QByteArray(" \x01q \x02 Q\x03") << "K:q K:Q\\x03";
    // The explicit length is needed because QByteArray would otherwise end the literal at its NUL.
    QTest::newRow("NUL is white space") << QByteArray("q\0Q", 3) << "K:q K:Q";
    QTest::newRow("quote operators") << QByteArray("' \" T*") << "K:' K:\" K:T*";
    QTest::newRow("lone greater-than") << QByteArray("> q") << "! K:q";
    QTest::newRow("closing parenthesis") << QByteArray(") q") << "! K:q";
}

void tst_PdfContentLexer::tokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(lexAll(input), expected);
}

void tst_PdfContentLexer::longTokens_data()
{
    // A 16-byte buffer: names, numbers and keywords keep 15 bytes, strings 16; every token
    // is consumed to its end either way.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string fits") << QByteArray("(0123456789abcdef) q") << "<30313233343536373839616263646566> K:q";
    // Parentheses must still be counted once the buffer is full. If the first closing one ended
    // the string, the second would show up as an error before q.
    QTest::newRow("string read to its end")
        << QByteArray("(0123456789abcdefg(h)) q") << "<30313233343536373839616263646566>~ K:q";
    // Forty digits make 20 bytes, of which the buffer keeps 16, shown as 32 digits.
    QTest::newRow("hex string read to its end")
        << QByteArray("<" + QByteArray(40, 'a') + "> q") << "<" + QString(32, 'a') + ">~ K:q";
    QTest::newRow("name cut") << QByteArray("/ABCDEFGHIJKLMNOPQ q") << "/ABCDEFGHIJKLMNO~ K:q";
    QTest::newRow("keyword cut") << QByteArray("ABCDEFGHIJKLMNOPQ q") << "K:ABCDEFGHIJKLMNO~ K:q";
    // The 15 digits that are kept already exceed the int range, so the value is the same capped
    // one as for the full number.
    QTest::newRow("number cut") << QByteArray("12345678901234567 q") << "i:2.14748e+09~ K:q";
}

void tst_PdfContentLexer::longTokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(lexAll(input, 16), expected);
}

void tst_PdfContentLexer::skipping_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    // The bracket inside the string does not close the array, so skipping has to read whole tokens
    // and not search for a byte.
    QTest::newRow("array") << QByteArray("[1 (a]) /N] q") << 0 << "K:q";
    QTest::newRow("nested arrays") << QByteArray("[[1] [2 [3]]] q") << 0 << "K:q";
    QTest::newRow("dictionary in array") << QByteArray("[<< /A [1] >> 2] q") << 0 << "K:q";
    QTest::newRow("nested dictionaries") << QByteArray("<< /A << /B 1 >> >> q") << 0 << "K:q";
    QTest::newRow("array in dictionary") << QByteArray("<< /A [ << /B 1 >> ] >> q") << 0 << "K:q";
    QTest::newRow("mismatched closer ignored") << QByteArray("[ >> ] q") << 0 << "K:q";
    QTest::newRow("end of data") << QByteArray("[1 2") << 0 << "";
    // The error leaves the lexer just behind the stray ">", so the rest of the array is lexed as
    // ordinary tokens.
    QTest::newRow("lexing error") << QByteArray("[1 > 2] q") << -1 << "i:2 ] K:q";
}

void tst_PdfContentLexer::skipping()
{
    QFETCH(QByteArray, input);
    QFETCH(int, result);
    QFETCH(QString, after);
    PdfContentLexer lexer(input.constData(), input.size());
    QByteArray buffer(64, 0);
    // The opening token has to be read first: the skip functions start behind it, and its kind
    // tells which one to call.
    QCOMPARE(lexer.NextToken(buffer.data(), buffer.size()), 0);
    const int kind = lexer.Kind();
    QCOMPARE(kind == PdfContentLexer::TokenArrayOpen ? lexer.SkipArray(buffer.data(), buffer.size())
                                                     : lexer.SkipDictionary(buffer.data(), buffer.size()),
             result);
    // A new lexer over the rest of the input, from Position() on, shows exactly where skipping
    // stopped.
    QCOMPARE(lexAll(input.mid(lexer.Position())), after);
}

void tst_PdfContentLexer::deepNestingEndsSkipping_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::newRow("arrays") << QByteArray("[");
    QTest::newRow("dictionaries") << QByteArray("<<");
    QTest::newRow("both") << QByteArray("[<<");
}

void tst_PdfContentLexer::deepNestingEndsSkipping()
{
    QFETCH(QByteArray, opener);
    // With 100000 levels, a skip that recursed without a limit could exhaust the stack.
    const QByteArray input = opener.repeated(100000);
    PdfErrorRecorder errors;
    PdfContentLexer lexer(input.constData(), input.size());
    QByteArray buffer(64, 0);
    QCOMPARE(lexer.NextToken(buffer.data(), buffer.size()), 0);
    QElapsedTimer timer;
    timer.start();
    const int result = lexer.Kind() == PdfContentLexer::TokenArrayOpen
        ? lexer.SkipArray(buffer.data(), buffer.size())
        : lexer.SkipDictionary(buffer.data(), buffer.size());
    QCOMPARE(result, -1);
    // Bounds the cost of giving up; a skip that read the remaining input again at every level
    // would take quadratic time.
    QVERIFY(timer.elapsed() < 1000);
    // One message is expected, not one per level left, and it is the same whether arrays,
    // dictionaries or both are nested.
    QCOMPARE(errors.messages(), QStringList { "PdfContentLexer::SkipArray: operands nested too deep." });
}

void tst_PdfContentLexer::inlineImageData_data()
{
    // The lexer stands after "ID"; what follows the skipped data is lexed again.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("after");
    // One white space byte after ID is not data. The six bytes after it are "x EI )", so the EI
    // among them is passed over because a real EI follows the stated length.
    QTest::newRow("length holding EI and a parenthesis") << QByteArray(" x EI )\nEI q") << qint64(6) << "K:q";
    QTest::newRow("length then white space") << QByteArray(" abcd \r\n EI q") << qint64(4) << "K:q";
    QTest::newRow("empty data") << QByteArray(" EI q") << qint64(0) << "K:q";
    QTest::newRow("EI at end of data") << QByteArray(" ab EI") << qint64(2) << "";
    // After the two bytes "ab" comes a parenthesis and not EI, so the length is dropped and EI is
    // searched for.
    QTest::newRow("wrong length falls back to a scan") << QByteArray(" ab)c EI q") << qint64(2) << "K:q";
    QTest::newRow("length past the data falls back") << QByteArray(" ab EI q") << qint64(99) << "K:q";
    // A length of -1 stands for none given and goes straight to the scan.
    QTest::newRow("scan needs white space before EI") << QByteArray(" abEI) EI q") << qint64(-1) << "K:q";
    QTest::newRow("scan needs a delimiter after EI") << QByteArray(" a EIx EI q") << qint64(-1) << "K:q";
    QTest::newRow("no EI: the data runs to the end") << QByteArray(" ab)") << qint64(-1) << "";
}

void tst_PdfContentLexer::inlineImageData()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, length);
    QFETCH(QString, after);
    PdfContentLexer lexer(input.constData(), input.size());
    lexer.SkipInlineImageData(length);
    QCOMPARE(lexAll(input.mid(lexer.Position())), after);
}

void tst_PdfContentLexer::numbersIgnoreTheLocale()
{
    const char* chosen = nullptr;
    // setlocale returns null for a locale that is not installed, so the first one present is used.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
        if ((chosen = std::setlocale(LC_NUMERIC, name)))
            break;
    const QString tokens = lexAll("3.25 -0.5 1,5");
    // Restored before the skip and the comparison, since both can leave the function and would
    // pass the foreign locale on to later code.
    std::setlocale(LC_NUMERIC, "C");
    if (!chosen)
        QSKIP("no locale with a decimal comma on this machine");
    // The comma is no part of a number in any locale: it ends the integer 1 and starts a keyword.
    QCOMPARE(tokens, QStringLiteral("r:3.25 r:-0.5 i:1 K:,5"));
}

QTEST_GUILESS_MAIN(tst_PdfContentLexer)
#include "tst_PdfContentLexer.moc"
