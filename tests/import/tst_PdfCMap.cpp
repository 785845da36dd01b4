// CMaps: the tokens, the blocks that map codes to CIDs and to Unicode values, the
// characters multi-unit destinations stand for, the codespace's one-byte codes, and the
// code maps behind them (first entry wins, found by table, bounded).

#include "ImportLimits.h"
#include "PdfCMap.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Wraps blocks in a CMap whose only codespace is two-byte. The rows still use codes such as <05>,
// so a code counts by its value, not by how many digits it is written with.
QByteArray cmap(const QByteArray& blocks)
{
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
           "/CMapName /Test def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        + blocks + "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// The value of each code, "-" for a code without a mapping: Unicode values in
// hexadecimal, CIDs in decimal.
QString unicodes(const PdfCMap& map, const QVector<quint32>& codes)
{
    QStringList out;
    for (quint32 code : codes) {
        // Printed only when unicodeOf returns true, so a missing code shows as "-" and not as 0.
        // The digits are lower case without padding: U+0020 becomes "20".
        quint16 u = 0;
        out << (map.unicodeOf(code, &u) ? QString::number(u, 16) : QStringLiteral("-"));
    }
    return out.join(' ');
}

// The decimal counterpart of unicodes, asking the CID map directly. One variable serves all codes,
// which is sound because it is read only after a lookup that succeeded.
QString cids(const PdfCMap& map, const QVector<quint32>& codes)
{
    QStringList out;
    quint32 cid = 0;
    for (quint32 code : codes)
        out << (map.cids().lookup(code, &cid) ? QString::number(cid) : QStringLiteral("-"));
    return out.join(' ');
}

} // namespace

// Qt Test runs each _data slot before the slot it is named after, and that slot then runs once per
// row. The slots without a _data partner run once.
class tst_PdfCMap : public QObject
{
    Q_OBJECT

private slots:
    void nextToken_data();
    void nextToken();
    void blocks_data();
    void blocks();
    void singleCharacter_data();
    void singleCharacter();
    void oneByteCodespace_data();
    void oneByteCodespace();
    void laterSourcesComeAfter();
    void textEndsEarly_data();
    void textEndsEarly();
    void codeMapFirstEntryWins_data();
    void codeMapFirstEntryWins();
    void codeMapBoundsEntries();
    void codeMapOverlapsStayFast();
};

void tst_PdfCMap::nextToken_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("hex string keeps its opening bracket") << QByteArray("<0041>") << QStringList { "<0041" };
    QTest::newRow("array bracket belongs to the token") << QByteArray("[<0041> <0062>]")
                                                        << QStringList { "[<0041", "<0062", "]" };
    // The slash is a separator like white space, so names come out bare and can be compared with
    // keywords directly.
    QTest::newRow("slash ends and is dropped") << QByteArray("/CIDInit /ProcSet") << QStringList { "CIDInit", "ProcSet" };
    // No white space is needed between hex strings: the closing bracket ends the first token and
    // is dropped.
    QTest::newRow("adjacent hex strings") << QByteArray("<01><0020>") << QStringList { "<01", "<0020" };
    // Six different separators, one between each pair of letters. The vertical tab is among them,
    // although PDF syntax itself does not count it as white space.
    QTest::newRow("all white space") << QByteArray("a\tb\nc\vd\fe\rf g")
                                     << QStringList { "a", "b", "c", "d", "e", "f", "g" };
    // The first call already returns an empty token, and it must have moved the position past all
    // the separators.
    QTest::newRow("only separators") << QByteArray(" />/ ") << QStringList {};
}

// Reads tokens until an empty one comes back. Each call continues from the position the call
// before left behind, so the test covers the tokens and the progress through the text together.
void tst_PdfCMap::nextToken()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, tokens);
    QStringList read;
    int position = 0;
    for (;;) {
        const QByteArray token = CMapNextToken(text, position);
        if (token.isEmpty()) {
            // An empty token in mid-text would end a caller's loop too soon, and this comparison
            // tells that apart from the real end.
            QCOMPARE(position, text.size()); // empty only at the end of the text
            break;
        }
        read << QString::fromLatin1(token);
    }
    QCOMPARE(read, tokens);
}

void tst_PdfCMap::blocks_data()
{
    QTest::addColumn<QByteArray>("blocks");
    QTest::addColumn<QVector<quint32>>("codes");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("toCids"); // the blocks give CIDs, not Unicode values
    // bfchar and bfrange: Unicode values, in hexadecimal.
    QTest::newRow("bfchar") << QByteArray("1 beginbfchar\n<0003> <0020>\nendbfchar")
                            << QVector<quint32> { 3, 4 } << "20 -" << false;
    // Code 0x11 is one past the low end, so it gets 0x41 + 1 = 0x42. The codes 0xF and 0x13 lie
    // just outside and check both bounds.
    QTest::newRow("bfrange counts up") << QByteArray("1 beginbfrange\n<0010> <0012> <0041>\nendbfrange")
                                       << QVector<quint32> { 0xF, 0x10, 0x11, 0x12, 0x13 } << "- 41 42 43 -" << false;
    QTest::newRow("bfrange over an array")
        << QByteArray("1 beginbfrange\n<0001> <0002> [<0041> <0062>]\nendbfrange")
        << QVector<quint32> { 1, 2, 3 } << "41 62 -" << false;
    // Code 2 finds no element left and stays unmapped. The range after the array must still be
    // read, which shows that the closing bracket ended the array and not the block.
    QTest::newRow("array shorter than the range")
        << QByteArray("1 beginbfrange\n<0001> <0003> [<0041>]\n<0010> <0010> <0058>\nendbfrange")
        << QVector<quint32> { 1, 2, 0x10 } << "41 - 58" << false;
    // Each element holds two UTF-16 units, "fi" and "fl", and comes down to one ligature character
    // by the rules that singleCharacter checks.
    QTest::newRow("array of multi-unit destinations")
        << QByteArray("1 beginbfrange\n<0005> <0006> [<00660069> <0066006C>]\nendbfrange")
        << QVector<quint32> { 5, 6 } << "fb01 fb02" << false;
    // Entries are read up to endbfchar, so the second one counts although the block announces one.
    QTest::newRow("count not trusted: too small")
        << QByteArray("1 beginbfchar\n<01> <0041>\n<02> <0042>\nendbfchar")
        << QVector<quint32> { 1, 2 } << "41 42" << false;
    // If nine entries were taken at their word, the reader would run through endbfchar and into
    // the next block. Code 2 shows that the next block is still recognised.
    QTest::newRow("count not trusted: too large")
        << QByteArray("9 beginbfchar\n<01> <0041>\nendbfchar\n1 beginbfchar\n<02> <0042>\nendbfchar")
        << QVector<quint32> { 1, 2 } << "41 42" << false;
    QTest::newRow("blocks without a codespace")
        << QByteArray("endcodespacerange\n1 beginbfchar <07> <0061> endbfchar")
        << QVector<quint32> { 7 } << "61" << false;
    QTest::newRow("first mapping of a code wins")
        << QByteArray("2 beginbfchar\n<05> <0061>\n<05> <0062>\nendbfchar")
        << QVector<quint32> { 5 } << "61" << false;
    // 0x010041 is cut to 0x0041, so it is found under 0x41.
    QTest::newRow("code keeps its low 16 bits")
        << QByteArray("1 beginbfchar\n<010041> <0058>\nendbfchar") << QVector<quint32> { 0x41 } << "58" << false;
    // The second code would get 0xD7FF + 1 = 0xD800, a surrogate that is no character alone, so
    // U+FFFD takes its place.
    QTest::newRow("range counting into the surrogates")
        << QByteArray("1 beginbfrange\n<01> <02> <D7FF>\nendbfrange") << QVector<quint32> { 1, 2 } << "d7ff fffd" << false;
    // cidchar and cidrange: CIDs, in decimal.
    QTest::newRow("cidchar") << QByteArray("1 begincidchar\n<20> 100\nendcidchar") << QVector<quint32> { 0x20, 0x21 }
                             << "100 -" << true;
    // CIDs count from 1 at code 0: code 5 gives 1 + 5 = 6 and code 0xFF gives 1 + 255 = 256. Code
    // 0x100 is past the end.
    QTest::newRow("cidrange") << QByteArray("1 begincidrange\n<0000> <00ff> 1\nendcidrange")
                              << QVector<quint32> { 5, 0xFF, 0x100 } << "6 256 -" << true;
    QTest::newRow("decimal CID reads its leading digits")
        << QByteArray("1 begincidchar\n<30> 12x\nendcidchar") << QVector<quint32> { 0x30 } << "12" << true;
}

// Parses the row's blocks inside the common frame, then reads the codes back through the helper
// that fits the kind of block. Both helpers give one string, so a single comparison covers found
// and missing codes.
void tst_PdfCMap::blocks()
{
    QFETCH(QByteArray, blocks);
    QFETCH(QVector<quint32>, codes);
    QFETCH(QString, values);
    QFETCH(bool, toCids);
    PdfCMap map;
    map.parse(cmap(blocks));
    QCOMPARE(toCids ? cids(map, codes) : unicodes(map, codes), values);
    // Neither kind of block fills the other map.
    QVERIFY(toCids ? map.unicodes().isEmpty() : map.cids().isEmpty());
}

// The units are UTF-16, and the result has to fit in one 16-bit value. The rows go through the
// cases: ligatures, variation selectors, composition, the last unit as fallback, and U+FFFD for
// what cannot be held.
void tst_PdfCMap::singleCharacter_data()
{
    QTest::addColumn<QVector<quint16>>("units");
    QTest::addColumn<int>("character");
    QTest::newRow("one unit") << QVector<quint16> { 0x41 } << 0x41;
    QTest::newRow("ff") << QVector<quint16> { 'f', 'f' } << 0xFB00;
    QTest::newRow("fi") << QVector<quint16> { 'f', 'i' } << 0xFB01;
    QTest::newRow("fl") << QVector<quint16> { 'f', 'l' } << 0xFB02;
    QTest::newRow("ffi") << QVector<quint16> { 'f', 'f', 'i' } << 0xFB03;
    QTest::newRow("ffl") << QVector<quint16> { 'f', 'f', 'l' } << 0xFB04;
    QTest::newRow("long s t") << QVector<quint16> { 0x17F, 't' } << 0xFB05;
    QTest::newRow("st") << QVector<quint16> { 's', 't' } << 0xFB06;
    QTest::newRow("base and variation selector") << QVector<quint16> { 0x845B, 0xFE00 } << 0x845B;
    // The pair DB40 DD00 is U+E0100, a variation selector outside the 16-bit range. Both of its
    // units must be dropped together for the base to remain.
    QTest::newRow("base and supplementary selector") << QVector<quint16> { 0x845B, 0xDB40, 0xDD00 } << 0x845B;
    QTest::newRow("composes under NFC") << QVector<quint16> { 'e', 0x301 } << 0xE9;
    // Unicode has no single character for "Th", so the fallback applies and the result is the last
    // unit, not the first.
    QTest::newRow("no composition: the last unit") << QVector<quint16> { 'T', 'h' } << int('h');
    // D835 DC00 is U+1D400, which does not fit in 16 bits.
    QTest::newRow("character beyond 16 bits") << QVector<quint16> { 0xD835, 0xDC00 } << 0xFFFD;
    QTest::newRow("lone surrogate") << QVector<quint16> { 0xDC00 } << 0xFFFD;
    // Zero stands for no character, so an empty destination needs no special call.
    QTest::newRow("empty") << QVector<quint16> {} << 0;
}

void tst_PdfCMap::singleCharacter()
{
    QFETCH(QVector<quint16>, units);
    QFETCH(int, character);
    QCOMPARE(int(PdfCMap::singleCharacter(units)), character);
}

void tst_PdfCMap::oneByteCodespace_data()
{
    QTest::addColumn<QByteArray>("codespace");
    QTest::addColumn<QString>("oneByte"); // the first bytes of 0x00, 0x41, 0x80, 0x81, 0xA0, 0xE0
    QTest::newRow("two-byte only") << QByteArray("<0000> <FFFF>") << "------";
    // Bytes 0x81 and 0xE0 only begin two-byte codes here, while 0x80 and 0xA0 sit on the edges of
    // the one-byte ranges.
    QTest::newRow("Shift-JIS like") << QByteArray("<00> <80>\n<8140> <9FFC>\n<A0> <DF>\n<E040> <FCFC>")
                                    << "111-1-";
    QTest::newRow("one-byte only") << QByteArray("<00> <FF>") << "111111";
}

void tst_PdfCMap::oneByteCodespace()
{
    QFETCH(QByteArray, codespace);
    QFETCH(QString, oneByte);
    PdfCMap map;
    // The cmap helper is not used, since it would add a two-byte range of its own. The count stays
    // 4 even for rows with a single range, so the ranges must be read up to the end keyword.
    map.parse("begincmap 4 begincodespacerange\n" + codespace + "\nendcodespacerange endcmap");
    QString seen;
    for (int b : { 0x00, 0x41, 0x80, 0x81, 0xA0, 0xE0 })
        seen += map.isOneByteCode(quint8(b)) ? '1' : '-';
    QCOMPARE(seen, oneByte);
    QCOMPARE(map.hasOneByteCodes(), oneByte.contains('1'));
}

// A second parse adds to the map instead of replacing it. Code 1 keeps 0x41 from the first text,
// and code 2, new in the second, is still taken.
void tst_PdfCMap::laterSourcesComeAfter()
{
    PdfCMap map;
    map.parse(cmap("1 beginbfchar <01> <0041> endbfchar"));
    map.parse(cmap("2 beginbfchar <01> <0058> <02> <0042> endbfchar"));
    QCOMPARE(unicodes(map, { 1, 2 }), QStringLiteral("41 42"));
}

// These texts go to parse as they stand, without the frame, so each one really ends where the row
// says. Whatever was complete before that point is kept.
void tst_PdfCMap::textEndsEarly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("values"); // codes 1, 2
    QTest::newRow("ends inside a bfchar") << QByteArray("1 beginbfchar <01> <0041> <02>") << "41 -";
    // Elements are entered as they are read: the first one counts although neither the bracket nor
    // the end keyword follows.
    QTest::newRow("ends inside a bfrange array") << QByteArray("1 beginbfrange <01> <02> [<0041>") << "41 -";
    // The zero is appended as a character because a string literal holding it would be cut off
    // there when converted.
    QTest::newRow("stops at a zero byte") << QByteArray("1 beginbfchar <01> <0041>") + '\0' + "<02> <0042>" << "41 -";
    QTest::newRow("unknown block keyword") << QByteArray("1 beginnotablock <01> <0041> endnotablock") << "- -";
}

void tst_PdfCMap::textEndsEarly()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, values);
    PdfCMap map;
    map.parse(text);
    QCOMPARE(unicodes(map, { 1, 2 }), values);
}

void tst_PdfCMap::codeMapFirstEntryWins_data()
{
    QTest::addColumn<QVector<QVector<quint32>>>("entries"); // low, high, value, constant
    QTest::addColumn<QString>("values"); // codes 0 to 9
    QTest::newRow("disjoint") << QVector<QVector<quint32>> { { 1, 2, 10, 0 }, { 5, 6, 20, 0 } } << "- 10 11 - - 20 21 - - -";
    // Codes 5 to 9 still count from the low end of their own range, 0, and not from where the
    // earlier range stops covering them.
    QTest::newRow("later range under an earlier one")
        << QVector<QVector<quint32>> { { 3, 4, 30, 0 }, { 0, 9, 0, 0 } } << "0 1 2 30 31 5 6 7 8 9";
    // Code 3 gives 100 + 1 = 101 from the earlier range, and the later single value 5 is hidden.
    // Code 8 lies outside that range, so its own entry shows.
    QTest::newRow("earlier range over later singles")
        << QVector<QVector<quint32>> { { 2, 7, 100, 0 }, { 3, 3, 5, 0 }, { 8, 8, 5, 0 } } << "- - 100 101 102 103 104 105 5 -";
    QTest::newRow("constant range") << QVector<QVector<quint32>> { { 2, 4, 7, 1 } } << "- - 7 7 7 - - - - -";
    // The two ranges touch and both start at 7, but they must not be joined: code 1 stays at 7
    // while code 3 counts on to 8.
    QTest::newRow("constant and counting neighbours")
        << QVector<QVector<quint32>> { { 0, 1, 7, 1 }, { 2, 3, 7, 0 } } << "7 7 7 8 - - - - - -";
}

void tst_PdfCMap::codeMapFirstEntryWins()
{
    QFETCH(QVector<QVector<quint32>>, entries);
    QFETCH(QString, values);
    PdfCodeMap map;
    for (const auto& e : entries)
        QVERIFY(map.add(e[0], e[1], e[2], e[3] ? PdfCodeMap::Values::Constant : PdfCodeMap::Values::Counting));
    QStringList seen;
    for (quint32 code = 0; code < 10; ++code) {
        quint32 value = 0;
        seen << (map.lookup(code, &value) ? QString::number(value) : QStringLiteral("-"));
    }
    QCOMPARE(seen.join(' '), values);
}

// An inverted range is refused, and so is an entry beyond the limit. The count then equals the
// limit exactly, so refused entries are not counted, and the last refused code cannot be found.
void tst_PdfCMap::codeMapBoundsEntries()
{
    PdfCodeMap map;
    QVERIFY(!map.add(5, 4, 0));
    for (int i = 0; i < ImportLimits::kMaxCodeMapEntries; ++i)
        map.add(quint32(i), quint32(i), 1);
    QVERIFY(!map.add(0xFFFFFFFF, 0xFFFFFFFF, 1));
    QCOMPARE(map.entryCount(), ImportLimits::kMaxCodeMapEntries);
    QVERIFY(!map.lookup(0xFFFFFFFF, nullptr));
    // A null pointer is allowed when the caller only asks whether a code is mapped.
    QVERIFY(map.lookup(1000, nullptr));
}

void tst_PdfCMap::codeMapOverlapsStayFast()
{
    // Many small entries, then many ranges over all of them: a table that filled gaps
    // one entry at a time would cost the product of the two counts (4 x 10^8 steps here),
    // the sweep some milliseconds even under the sanitizers.
    PdfCodeMap map;
    const quint32 n = 20000;
    // Singles at the even codes 0 to 39998 leave a gap at each odd code, so every later range
    // meets thousands of separate holes.
    for (quint32 i = 0; i < n; ++i)
        map.add(2 * i, 2 * i, i);
    for (quint32 i = 0; i < n; ++i)
        map.add(0, 0xFFFFFFFFu, 7, PdfCodeMap::Values::Constant);
    // The adds are not timed. The first lookup on this map is, along with any work put off until
    // then.
    QElapsedTimer timer;
    timer.start();
    quint32 value = 0;
    // Code 1000 belongs to the single added at i = 500, which came before the ranges and so wins
    // over their 7. Code 1001 is a gap and gets the 7.
    QVERIFY(map.lookup(2 * 500, &value));
    QCOMPARE(value, 500u);
    QVERIFY(map.lookup(2 * 500 + 1, &value));
    QCOMPARE(value, 7u);
    // The highest 32-bit code, where stepping to one past the end of the range would wrap round to
    // 0.
    QVERIFY(map.lookup(0xFFFFFFFFu, &value));
    QVERIFY(timer.elapsed() < 2000);
}

QTEST_APPLESS_MAIN(tst_PdfCMap)
#include "tst_PdfCMap.moc"
