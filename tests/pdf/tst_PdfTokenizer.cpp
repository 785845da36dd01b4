/*
 * Runs PdfTokenizer over small inputs in memory and compares token sequences, positions and
 * recorded messages. NextToken yields raw tokens; NextValidToken works above it, skipping
 * comments, joining two numbers and R into a reference, and rewriting other numbers with six
 * decimals when a readable token follows. The helper tokens() drives either of them until it
 * returns false, and describe() turns each token into its kind number and text, so the expected
 * rows hold kinds as plain numbers. Further tests cover the searches for the header and startxref,
 * the cut of long tokens, and ReadToSource.
 */
#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfLimits.h"
#include "PdfTokenizer.h"

#include <QtTest>

namespace {

// "kind:text" per token, the way a test can compare a whole sequence at once.
QByteArray describe(const PdfTokenizer& t)
{
    // A reference is described by its two numbers instead of its text, so "12 0 R" becomes "10:12
    // 0".
    if (t.Kind() == PdfTokenizer::TokenReference)
        return "10:" + QByteArray::number(t.GetReferenceNumber()) + ' ' + QByteArray::number(t.GetReferenceGeneration());
    // The size is passed along because a token may contain zero bytes, at which a plain char
    // pointer would end.
    return QByteArray::number(t.Kind()) + ':' + QByteArray(t.Text().data(), int(t.Text().size()));
}

// The list ends at the first false, which can mean the end of data or a failure. A test that must
// tell them apart compares the recorder's messages as well.
QList<QByteArray> tokens(const QByteArray& input, bool valid)
{
    PdfDataSource source(input);
    PdfTokenizer t(&source);
    QList<QByteArray> result;
    while (valid ? t.NextValidToken() : t.NextToken())
        result.append(describe(t));
    return result;
}

}

class tst_PdfTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void rawTokens_data();
    void rawTokens();
    void validTokens_data();
    void validTokens();
    void referenceLookAhead_data();
    void referenceLookAhead();
    void failures_data();
    void failures();
    void header_data();
    void header();
    void startXRef_data();
    void startXRef();
    void longTokenIsCut();
    void readToSource();
};

void tst_PdfTokenizer::rawTokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("nested parentheses") << QByteArray("(a(b)c)") << QList<QByteArray> { "4:a(b)c" };
    QTest::newRow("escaped parenthesis") << QByteArray("(a\\)b)") << QList<QByteArray> { "4:a)b" };
    QTest::newRow("octal escapes") << QByteArray("(\\101\\60)") << QList<QByteArray> { "4:A0" };
    // An octal escape takes at most three digits, so \005 is one byte and the 3 is text. The
    // expected literal is split because C++ would otherwise read the 3 as part of \x05.
    QTest::newRow("three octal digits then a digit") << QByteArray("(\\0053)") << QList<QByteArray> { "4:\x05" "3" };
    // A backslash before a line end removes both, whether the line ends in LF or CR LF.
    QTest::newRow("line continuation") << QByteArray("(ab\\\ncd\\\r\nef)") << QList<QByteArray> { "4:abcdef" };
    QTest::newRow("unknown escape stands for itself") << QByteArray("(\\q)") << QList<QByteArray> { "4:q" };
    QTest::newRow("named escapes") << QByteArray("(\\n\\r\\t\\b\\f\\\\)") << QList<QByteArray> { "4:\n\r\t\b\f\\" };
    QTest::newRow("CR and CR LF become LF") << QByteArray("(a\r\nb\rc)") << QList<QByteArray> { "4:a\nb\nc" };
    // The expected value needs its length of 5, or the byte array would stop at the zero byte.
    QTest::newRow("zero byte kept") << QByteArray("(a\\000b)", 8) << QList<QByteArray> { QByteArray("4:a\0b", 5) };
    // A missing last hex digit counts as 0: the single 4 becomes 0x40, which is '@'.
    QTest::newRow("hex with odd digit") << QByteArray("<41 42 4>") << QList<QByteArray> { "4:AB@" };
    QTest::newRow("empty hex") << QByteArray("<>") << QList<QByteArray> { "4:" };
    QTest::newRow("name keeps #xx") << QByteArray("/A#20B/C") << QList<QByteArray> { "5:A#20B", "5:C" };
    QTest::newRow("booleans and null") << QByteArray("true false null") << QList<QByteArray> { "2:true", "2:false", "13:null" };
    QTest::newRow("braces are no delimiters") << QByteArray("{abc}") << QList<QByteArray> { "13:{abc}" };
    // The number stops at the first character that cannot belong to it, and the rest starts a
    // keyword without any space between.
    QTest::newRow("no exponent") << QByteArray("1e5") << QList<QByteArray> { "3:1", "13:e5" };
    // A sign without digits is still a number token here; NextValidToken rewrites it as zero.
    QTest::newRow("lone sign") << QByteArray("- +.5") << QList<QByteArray> { "3:-", "3:+.5" };
    QTest::newRow("delimiters") << QByteArray("<<[]>>") << QList<QByteArray> { "8:", "6:", "7:", "9:" };
    QTest::newRow("comment then token") << QByteArray("%c\r\n12") << QList<QByteArray> { "1:", "3:12" };
    QTest::newRow("reference is not raw") << QByteArray("12 0 R") << QList<QByteArray> { "3:12", "3:0", "13:R" };
}

void tst_PdfTokenizer::rawTokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, expected);
    QCOMPARE(tokens(input, false), expected);
}

void tst_PdfTokenizer::validTokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("reference") << QByteArray("12 0 R") << QList<QByteArray> { "10:12 0" };
    // The look-ahead finds a second number but no R, so it has to go back and deliver all three
    // tokens one by one.
    QTest::newRow("object header") << QByteArray("12 0 obj") << QList<QByteArray> { "3:12.000000", "3:0.000000", "13:obj" };
    QTest::newRow("comment inside reference") << QByteArray("5 % c\n 0 R") << QList<QByteArray> { "10:5 0" };
    QTest::newRow("fraction rewritten") << QByteArray("-0.5 x") << QList<QByteArray> { "3:-0.500000", "13:x" };
    // The values go through a double: 1.2345678 is rounded to six decimals, and
    // 1234567890123456789 comes out as the nearest double, ending in 768. A lone sign or point
    // gives zero, while -0 keeps its sign. The final x is needed because a number followed by the
    // end of data is not rewritten.
    QTest::newRow("rewritten forms") << QByteArray("007 -.5 +3. 1.2345678 -0 - . 123456789012.5 1234567890123456789 x")
                                     << QList<QByteArray> { "3:7.000000", "3:-0.500000", "3:3.000000", "3:1.234568", "3:-0.000000",
                                            "3:0.000000", "3:0.000000", "3:123456789012.500000", "3:1234567890123456768.000000", "13:x" };
    QTest::newRow("number at end keeps its text") << QByteArray("7 8") << QList<QByteArray> { "3:7", "3:8" };
    QTest::newRow("comments skipped") << QByteArray("%a\n/N %b\n") << QList<QByteArray> { "5:N" };
    // The second 0 is read during the look-ahead of the first, then must start a look-ahead of its
    // own with 612 and 792.
    QTest::newRow("array of numbers") << QByteArray("[0 0 612 792]")
                                      << QList<QByteArray> { "6:", "3:0.000000", "3:0.000000", "3:612.000000", "3:792.000000", "7:" };
}

void tst_PdfTokenizer::validTokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, expected);
    PdfErrorRecorder recorder;
    QCOMPARE(tokens(input, true), expected);
}

void tst_PdfTokenizer::referenceLookAhead_data()
{
    // What follows a number decides between a reference and a rewritten number; a token
    // that fails there reports itself and leaves the number with its own text. Every row
    // ends with the end of data.
    const QString string = "PdfTokenizer::NextToken: Error reading string.";
    const QString greater = "PdfTokenizer::NextToken: '>' not expected.";
    const QString end = "PdfTokenizer::NextValidToken: Unexpected end of file.";
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<QStringList>("messages");
    // The whole keyword has to be R; a first letter R is not enough. The one message comes from
    // the last call, which meets the end of data.
    QTest::newRow("keyword longer than R") << QByteArray("1 0 Rx") << QList<QByteArray> { "3:1.000000", "3:0.000000", "13:Rx" } << QStringList { end };
    // The slash ends the R, so the reference is complete and the name is left for the next call.
    QTest::newRow("R then a name") << QByteArray("1 0 R/N") << QList<QByteArray> { "10:1 0", "5:N" } << QStringList { end };
    QTest::newRow("R then a dictionary end") << QByteArray("1 0 R>>") << QList<QByteArray> { "10:1 0", "9:" } << QStringList { end };
    QTest::newRow("dictionary after two numbers") << QByteArray("1 0 <<") << QList<QByteArray> { "3:1.000000", "3:0.000000", "8:" } << QStringList { end };
    QTest::newRow("string after two numbers") << QByteArray("1 2 (a) R")
                                              << QList<QByteArray> { "3:1.000000", "3:2.000000", "4:a", "13:R" } << QStringList { end };
    QTest::newRow("hex string after a number") << QByteArray("4 <41> R") << QList<QByteArray> { "3:4.000000", "4:A", "13:R" } << QStringList { end };
    QTest::newRow("comment before R") << QByteArray("5 0 %c\nR") << QList<QByteArray> { "10:5 0" } << QStringList { end };
    // The open string is read twice: first in the look-ahead after 1, then by the next call as its
    // own token. Each attempt reports the string and then the end, giving four messages.
    QTest::newRow("open string after a number") << QByteArray("1 (abc") << QList<QByteArray> { "3:1" }
                                                << QStringList { string, end, string, end };
    // Three calls run into the same '>': the look-aheads from 1 and from 0, then the call that
    // starts at it. Each leaves two messages.
    QTest::newRow("lone > after two numbers") << QByteArray("1 0 >x") << QList<QByteArray> { "3:1", "3:0" }
                                              << QStringList { greater, end, greater, end, greater, end };
    // One end message each for the look-ahead from 1, the look-ahead from 0 and the final call.
    QTest::newRow("generation at the end") << QByteArray("1 0") << QList<QByteArray> { "3:1", "3:0" } << QStringList { end, end, end };
}

void tst_PdfTokenizer::referenceLookAhead()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(QStringList, messages);
    PdfErrorRecorder recorder;
    QCOMPARE(tokens(input, true), expected);
    QCOMPARE(recorder.messages(), messages);
}

void tst_PdfTokenizer::failures_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("string open at end") << QByteArray("(abc") << "PdfTokenizer::NextToken: Error reading string.";
    QTest::newRow("backslash at end") << QByteArray("(abc\\") << "PdfTokenizer::NextToken: Error reading string.";
    QTest::newRow("G among hex digits") << QByteArray("<4G>") << "PdfTokenizer::NextToken: Error reading string.";
    QTest::newRow("hex open at end") << QByteArray("<41") << "PdfTokenizer::NextToken: Error reading string.";
    QTest::newRow("single >") << QByteArray("> x") << "PdfTokenizer::NextToken: '>' not expected.";
}

void tst_PdfTokenizer::failures()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    PdfErrorRecorder recorder;
    PdfDataSource source(input);
    PdfTokenizer t(&source);
    // NextToken reports the cause alone; the end of file message that follows it in
    // referenceLookAhead comes from NextValidToken.
    QVERIFY(!t.NextToken());
    QCOMPARE(recorder.messages(), QStringList { message });
    // The recorder is used again for the empty source, so the first message must be gone before
    // the second comparison.
    recorder.clear();
    PdfDataSource empty;
    PdfTokenizer none(&empty);
    QVERIFY(!none.NextValidToken());
    QCOMPARE(recorder.messages(), QStringList { "PdfTokenizer::NextValidToken: Unexpected end of file." });
}

void tst_PdfTokenizer::header_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("position");
    QTest::newRow("at start") << QByteArray("%PDF-1.7\n") << "1.7" << qint64(0);
    QTest::newRow("after junk at 10") << QByteArray("0123456789%PDF-1.4\n") << "1.4" << qint64(10);
    // The search covers only the beginning of the data, so a header at 1030 is not found and the
    // position is back at 0.
    QTest::newRow("at 1030") << QByteArray(1030, ' ') + "%PDF-1.4\n" << QString() << qint64(0);
    // A zero byte ends the search. The explicit length of 12 keeps the bytes behind it in the
    // input.
    QTest::newRow("hidden by NUL") << QByteArray("ab\0%PDF-1.4\n", 12) << QString() << qint64(0);
    QTest::newRow("PDF 2.0") << QByteArray("%PDF-2.0\n") << "2.0" << qint64(0);
    QTest::newRow("unknown major version") << QByteArray("%PDF-3.0\n") << QString() << qint64(0);
    // The search goes on after a header it cannot use: the first line takes 7 bytes, so the
    // accepted one starts at 7.
    QTest::newRow("first known major version") << QByteArray("%PDF-x\n%PDF-2.0\n") << "2.0" << qint64(7);
}

void tst_PdfTokenizer::header()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, version);
    QFETCH(qint64, position);
    PdfErrorRecorder recorder;
    PdfDataSource source(input);
    PdfTokenizer t(&source);
    QCOMPARE(t.ReadHeader(), version);
    // After success the position is that of the header's percent sign, which need not be 0 when
    // junk comes first.
    QCOMPARE(t.Pos(), position);
    QCOMPARE(recorder.contains("PdfTokenizer::GetStartXref: PDF header signature not found."), version.isEmpty());
}

void tst_PdfTokenizer::startXRef_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("offset");
    // The offset wanted is that of the keyword, 280, and not the 9 written after it. The data is
    // shorter than the search window, so the search has to begin at 0.
    const QByteArray small = QByteArray(280, 'x') + "startxref\n9\n%%EOF\n";
    QTest::newRow("300-byte file searched whole") << small << qint64(280);
    // Two revisions within the last 1,024 bytes: the newest is the last "startxref".
    const QByteArray two = QByteArray(2000, 'x') + "startxref\n1\n%%EOF\n" + QByteArray(200, 'y') + "startxref\n2\n%%EOF\n";
    // The first trailer takes 18 bytes, so the second keyword stands at 2218.
    QTest::newRow("last of two in window") << two << qint64(2000 + 18 + 200);
    // The data has 1,112 bytes, so the last 1,024 begin at 88 and miss the keyword at 0.
    QTest::newRow("only before the window") << QByteArray("startxref\n1\n") + QByteArray(1100, 'x') << qint64(-1);
    QTest::newRow("none") << QByteArray("%PDF-1.4\n") << qint64(-1);
}

void tst_PdfTokenizer::startXRef()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, offset);
    PdfErrorRecorder recorder;
    PdfDataSource source(input);
    PdfTokenizer t(&source);
    QCOMPARE(t.GetStartXRef(), offset);
    // The message and the -1 go together: a found offset must not leave this message.
    QCOMPARE(recorder.contains("PdfTokenizer::GetStartXRef: PDF startxref not found."), offset < 0);
}

void tst_PdfTokenizer::longTokenIsCut()
{
    PdfDataSource source("/" + QByteArray(70000, 'a') + " (" + QByteArray(70000, 'b') + ") 5");
    PdfTokenizer t(&source);
    QVERIFY(t.NextToken());
    QCOMPARE(int(t.Text().size()), PdfLimits::MaxTokenLength);
    // Getting the string here shows that the cut name was still read to its end; otherwise its
    // remaining letters would come back as another token.
    QVERIFY(t.NextToken());
    QCOMPARE(t.Kind(), int(PdfTokenizer::TokenString));
    QCOMPARE(int(t.Text().size()), PdfLimits::MaxTokenLength);
    QVERIFY(t.NextToken());
    // The cut string is likewise consumed up to its closing parenthesis, so the 5 is read as a
    // number.
    QCOMPARE(describe(t), QByteArray("3:5"));
}

void tst_PdfTokenizer::readToSource()
{
    PdfDataSource source(QByteArray("0123456789"));
    PdfTokenizer t(&source);
    t.Seek(2);
    // The caller owns the returned source. It holds the three bytes from position 2 and starts at
    // its own position 0.
    std::unique_ptr<PdfDataSource> part(t.ReadToSource(3));
    QCOMPARE(part->Data(), QByteArray("234"));
    QCOMPARE(part->Pos(), qint64(0));
    // Asking for more bytes than there are gives an empty source, not a shortened one and not
    // null. A negative count gives the same.
    std::unique_ptr<PdfDataSource> tooMany(t.ReadToSource(50));
    QCOMPARE(tooMany->Length(), qint64(0));
    std::unique_ptr<PdfDataSource> none(t.ReadToSource(-1));
    QCOMPARE(none->Length(), qint64(0));
}

QTEST_GUILESS_MAIN(tst_PdfTokenizer)
#include "tst_PdfTokenizer.moc"
