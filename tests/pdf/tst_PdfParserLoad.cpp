// Loading: header, startxref, the cross-reference chain in all its shapes, trailers,
// and the files that must be refused without a crash.

#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfInteropFixtures.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfString.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Trailer entries as text; tests append further keys such as /Prev or /Encrypt to it.
const QByteArray kRoot = "/Root 1 0 R";

// A catalog, a page tree and one page as objects 1 to 3, so tests number their own from 4. It
// writes no cross-reference section, and calling it twice puts a newer copy of the three objects
// into the next revision.
void writeDocument(PdfFixtureBuilder& b)
{
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
}

// The text of string object n, or "<none>" when it does not resolve to a string.
QString stringObject(PdfParser& parser, int n)
{
    PdfObjectHolder object(parser.GetObject(n));
    // The kind is checked before the cast, and it may be asked of an empty holder: GetObject gives
    // null for a free or unlisted number.
    return object.kind() == PdfObject::KindString ? object.as<PdfString>()->Text() : QStringLiteral("<none>");
}

}

// The tests append objects to a builder and then a cross-reference section, which closes a
// revision; further objects and another section make an update. Results are compared with the
// offsets the builder noted, so no file position is written by hand.
class tst_PdfParserLoad : public QObject
{
    Q_OBJECT

private slots:
    void classicTable();
    void incrementalUpdates();
    void xrefStreamShapes_data();
    void xrefStreamShapes();
    void hybridFile();
    void mixedChains_data();
    void mixedChains();
    void hybridStreamPrevIsClassicTable();
    void subsectionNumberedFromOne();
    void brokenFiles_data();
    void brokenFiles();
    void olderSectionFailingKeepsNewer();
    void unknownRevisionIsUnsupported();
    void hostileSizeDoesNotAllocate();
    void updateReusesXRefStreamNumber();
    void catalogVersionRaisesHeader();
    void fileOnDisk();
};

void tst_PdfParserLoad::classicTable()
{
    PdfFixtureBuilder b;
    writeDocument(b);
    b.freeObject(4, 1);
    b.classicXRef(kRoot);
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetVersion(), QString("1.4"));
    QCOMPARE(parser.GetPageCount(), 1);
    // An entry is compared as type, offset and a third number: type 1 is in use at that byte, and
    // type 0 is free, with offset -1.
    QCOMPARE(parser.GetXRefEntry(3), (PdfXRefEntry { 1, b.offset(3), 0 }));
    QCOMPARE(parser.GetXRefEntry(4), (PdfXRefEntry { 0, -1, 0 }));
    QCOMPARE(parser.GetXRefEntry(0), (PdfXRefEntry { 0, -1, 0 }));
    QVERIFY(parser.GetObject(4) == nullptr);
    // A number beyond the table gives null just like a free one.
    QVERIFY(parser.GetObject(99) == nullptr);
}

void tst_PdfParserLoad::incrementalUpdates()
{
    // Three revisions: the second changes 4, frees 5 and adds 6; the third, shorter than
    // 1 KB so both of the last startxref keywords sit in the final 1,024 bytes, changes 4
    // again. The newest revision must win.
    PdfFixtureBuilder b;
    writeDocument(b);
    b.object(4, "(first)");
    b.object(5, "(five)");
    b.object(7, "(seven)");
    // One long comment line, which readers skip; it makes the file longer than the 1,024 bytes
    // searched at its end.
    b.raw(QByteArray(1500, '%') + "\n");
    b.classicXRef(kRoot);
    b.object(4, "(second)");
    b.freeObject(5, 1);
    b.object(6, "(six)");
    b.classicXRef(kRoot);
    b.object(4, "(third)");
    b.classicXRef(kRoot);

    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(stringObject(parser, 4), QString("third"));
    // The second revision frees 5 and the third does not mention it. The free entry has to count
    // as set, or the lookup would fall through to "(five)" in the first revision.
    QCOMPARE(stringObject(parser, 5), QString("<none>"));
    QCOMPARE(stringObject(parser, 6), QString("six"));
    // Listed in the first revision alone, so it is found only if the chain is followed to its end.
    QCOMPARE(stringObject(parser, 7), QString("seven"));
    QCOMPARE(parser.GetPageCount(), 1);
}

void tst_PdfParserLoad::xrefStreamShapes_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<bool>("withIndex");
    QTest::addColumn<bool>("predictor");
    // The widths are the bytes for type, offset and third field of a row, so 1 2 1 makes rows of
    // four bytes.
    QTest::newRow("W 1 2 1 with Index") << QVector<int> { 1, 2, 1 } << true << false;
    // With no byte for the type, a row counts as type 1, in use, and the free object 0 cannot be
    // written.
    QTest::newRow("W 0 2 1 every entry in use") << QVector<int> { 0, 2, 1 } << true << false;
    QTest::newRow("W 1 4 2 without Index") << QVector<int> { 1, 4, 2 } << false << false;
    // PNG Up stores each byte as its difference from the one in the row above, so the rows must be
    // rebuilt in order before the fields are read.
    QTest::newRow("W 1 3 1 with PNG Up rows") << QVector<int> { 1, 3, 1 } << true << true;
    // An eight-byte offset has to be put together in 64 bits.
    QTest::newRow("W 2 8 2 wide fields") << QVector<int> { 2, 8, 2 } << true << false;
}

void tst_PdfParserLoad::xrefStreamShapes()
{
    QFETCH(QVector<int>, widths);
    QFETCH(bool, withIndex);
    QFETCH(bool, predictor);
    // Objects 1-4 and 10-11: with /Index that is [0 5 10 2] (object 0 free) or [1 4 10 2].
    PdfFixtureBuilder b;
    writeDocument(b);
    b.object(4, "(four)");
    b.object(10, "(ten)");
    b.xrefStream(11, kRoot, widths, withIndex, predictor);

    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    for (int n : { 1, 2, 3, 4, 10 })
        QCOMPARE(parser.GetXRefEntry(n), (PdfXRefEntry { 1, b.offset(n), 0 }));
    QCOMPARE(stringObject(parser, 10), QString("ten"));
    // The stream's own entry is marked, so it counts as set and resolves to none.
    QCOMPARE(parser.GetXRefEntry(11).offset, qint64(-1));
    // Without /Index the rows run from 0 to 11, so 7 is listed as free. With it, 7 falls in the
    // gap between the ranges and stays at -1, never set.
    QCOMPARE(parser.GetXRefEntry(7).type, withIndex ? -1 : 0);
    // The highest object is 11, and numbering starts at 0.
    QCOMPARE(parser.GetXRefSize(), 12);
}

void tst_PdfParserLoad::hybridFile()
{
    PdfFixtureBuilder b;
    writeDocument(b);
    b.objectStream(8, { { 5, "(in stream)" }, { 6, "<< /K 6 >>" } });
    b.object(7, "(in table)");
    b.hybridXRef(9, kRoot);

    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(stringObject(parser, 5), QString("in stream"));
    QCOMPARE(stringObject(parser, 7), QString("in table"));
    // For an object packed in a stream the offset field is the index inside it, 0, and the last
    // field the number of the stream, 8. A row in the file has these two the other way round.
    QCOMPARE(parser.GetXRefEntry(5), (PdfXRefEntry { 2, 0, 8 }));
    QCOMPARE(parser.GetXRefEntry(7), (PdfXRefEntry { 1, b.offset(7), 0 }));
    QCOMPARE(parser.GetPageCount(), 1);
}

void tst_PdfParserLoad::mixedChains_data()
{
    QTest::addColumn<bool>("classicFirst");
    QTest::newRow("stream section whose Prev is a classic table") << true;
    QTest::newRow("classic table whose Prev is a stream section") << false;
}

// The older revision holds "(old)" and "(kept)", the newer one "(new)" and a packed object, so the
// checks show both that the chain crosses from one kind of section to the other and that the newer
// side wins.
void tst_PdfParserLoad::mixedChains()
{
    QFETCH(bool, classicFirst);
    PdfFixtureBuilder b;
    writeDocument(b);
    b.object(4, "(old)");
    b.object(5, "(kept)");
    if (classicFirst)
        b.classicXRef(kRoot);
    else
        b.xrefStream(6, kRoot);
    b.object(4, "(new)");
    b.objectStream(7, { { 8, "(packed)" } });
    if (classicFirst)
        b.xrefStream(9, kRoot);
    else
        b.hybridXRef(9, kRoot);

    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(stringObject(parser, 4), QString("new"));
    QCOMPARE(stringObject(parser, 5), QString("kept"));
    QCOMPARE(stringObject(parser, 8), QString("packed"));
    QCOMPARE(parser.GetPageCount(), 1);
}

void tst_PdfParserLoad::hybridStreamPrevIsClassicTable()
{
    // An update of a classic file written as a hybrid: its /XRefStm stream names the old
    // table as /Prev too. Trying that table as a stream must not keep the chain from
    // reading it as a table.
    PdfFixtureBuilder b;
    writeDocument(b);
    const QByteArray oldTable = QByteArray::number(b.classicXRef(kRoot));
    const qint64 objectStream = b.objectStream(7, { { 8, "(packed)" } });
    // With /W [1 4 2] the seven bytes are one row: type 02, stream 00000007, index 0000.
    const QByteArray rows("\x02\x00\x00\x00\x07\x00\x00", 7);   // 8: index 0 of object stream 7
    const QByteArray data = PdfFixtureBuilder::deflate(rows);
    // Taken before the object is appended, so it is the offset at which "9 0 obj" will start; the
    // table's offset below is obtained in the same way.
    const QByteArray streamAt = QByteArray::number(b.size());
    b.raw("9 0 obj\n<< /Type /XRef /Size 10 /W [1 4 2] /Index [8 1] /Prev " + oldTable
        + " /Filter /FlateDecode /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
        + "\nendstream\nendobj\n");
    const QByteArray table = QByteArray::number(b.size());
    // The table itself lists object 7 alone. Object 8 can be found only through /XRefStm, and the
    // page tree only through /Prev.
    b.raw("xref\n7 1\n" + QByteArray::number(objectStream).rightJustified(10, '0') + " 00000 n\r\ntrailer\n<< /Size 10 "
        + kRoot + " /Prev " + oldTable + " /XRefStm " + streamAt + " >>\nstartxref\n" + table + "\n%%EOF\n");

    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetPageCount(), 1);
    QCOMPARE(stringObject(parser, 8), QString("packed"));
}

void tst_PdfParserLoad::subsectionNumberedFromOne()
{
    // Some writers number the subsection that starts with the free head from 1.
    PdfFixtureBuilder b("%PDF-1.4\n");
    const qint64 one = b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const qint64 two = b.object(2, "<< /Type /Pages /Kids [] >>");
    const qint64 xref = b.size();
    // Entries of 20 bytes: ten digits, a space, five digits, a space, the keyword and a two-byte
    // line end. Read as written, the free head would be object 1 and the catalog object 2, so
    // /Root would fail; the numbers must move down by one.
    b.raw("xref\n1 3\n0000000000 65535 f\r\n" + QByteArray::number(one).rightJustified(10, '0') + " 00000 n\r\n"
        + QByteArray::number(two).rightJustified(10, '0') + " 00000 n\r\ntrailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n");
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetXRefEntry(0), (PdfXRefEntry { 0, -1, 0 }));
    QCOMPARE(parser.GetXRefEntry(2), (PdfXRefEntry { 1, two, 0 }));
    QCOMPARE(parser.GetPageCount(), 0);
}

void tst_PdfParserLoad::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message");

    PdfFixtureBuilder loop;
    writeDocument(loop);
    // The section names itself as the previous one. What has been read by then is complete, so the
    // loop ends the chain without failing the load.
    loop.classicXRef(kRoot + " /Prev {SELF}");
    QTest::newRow("Prev loop ends the chain") << loop.data() << true << QString();

    PdfFixtureBuilder streamLoop;
    writeDocument(streamLoop);
    streamLoop.xrefStream(4, kRoot + " /Prev {SELF}");
    QTest::newRow("stream Prev loop") << streamLoop.data() << true << QString();

    PdfFixtureBuilder nowhere;
    writeDocument(nowhere);
    nowhere.classicXRef(kRoot);
    QByteArray far = nowhere.data();
    // Skips the ten characters of the keyword and its line end, then overwrites the old number.
    // Its length is taken from the file size, which has as many digits as the table's offset in a
    // file this small.
    far.replace(far.lastIndexOf("startxref\n") + 10, QByteArray::number(nowhere.size()).size(), "999999999");
    QTest::newRow("startxref to nowhere") << far << false << "PdfParser::ParseXRefSection: xref subsection not found.";

    // The 1,030 spaces push the header beyond the first 1,024 bytes, where it is no longer looked
    // for.
    PdfFixtureBuilder late(QByteArray(1030, ' ') + "%PDF-1.4\n");
    writeDocument(late);
    late.classicXRef(kRoot);
    QTest::newRow("header after byte 1024") << late.data() << false
                                            << "PdfTokenizer::GetStartXref: PDF header signature not found.";

    PdfFixtureBuilder cut;
    writeDocument(cut);
    cut.classicXRef(kRoot);
    QTest::newRow("truncated file") << cut.data().left(cut.data().size() / 2) << false
                                    << "PdfTokenizer::GetStartXRef: PDF startxref not found.";
    // Keeps the nine letters of the keyword and drops the number after it.
    QTest::newRow("truncated after startxref") << cut.data().left(cut.data().lastIndexOf("startxref") + 9) << false
                                               << "PdfParser::ParseXRef:'startxref' is not followed by a number.";

    QTest::newRow("empty file") << QByteArray() << false << "PdfTokenizer::GetStartXref: PDF header signature not found.";
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n") << false
                                 << "PdfTokenizer::GetStartXRef: PDF startxref not found.";

    PdfFixtureBuilder badEntry;
    writeDocument(badEntry);
    badEntry.classicXRef(kRoot);
    QByteArray bad = badEntry.data();
    // The same length as before, so the table stays readable up to the keyword, which is now
    // neither n nor f.
    bad.replace(" n\r\n", " x\r\n");
    QTest::newRow("invalid entry keyword") << bad << false
                                           << "PdfParser:ReadXRefSection: Invalid cross-reference entry in this xref subsection.";

    PdfFixtureBuilder noRoot;
    writeDocument(noRoot);
    noRoot.classicXRef("/Info 3 0 R");
    QTest::newRow("trailer without Root") << noRoot.data() << false
                                          << "PdfParser::Load: The trailer's /Root is no dictionary.";

    PdfFixtureBuilder rootString;
    // The reference resolves, but to the wrong kind, and is reported just like a missing /Root.
    rootString.object(1, "(no catalog)");
    rootString.classicXRef(kRoot);
    QTest::newRow("Root is a string") << rootString.data() << false
                                      << "PdfParser::Load: The trailer's /Root is no dictionary.";

    PdfFixtureBuilder pagesArray;
    pagesArray.object(1, "<< /Type /Catalog /Pages [2 0 R] >>");
    pagesArray.classicXRef(kRoot);
    QTest::newRow("Pages is an array") << pagesArray.data() << false
                                       << "PdfParser::Load: The catalog's /Pages is no dictionary.";

    PdfFixtureBuilder trailerArray;
    writeDocument(trailerArray);
    trailerArray.classicXRef(kRoot);
    QByteArray arrayTrailer = trailerArray.data();
    // The replacements shorten the file, but behind the start of the table, so the number after
    // startxref still holds.
    arrayTrailer.replace("trailer\n<<", "trailer\n[").replace(" >>\nstartxref", " ]\nstartxref");
    QTest::newRow("trailer is an array") << arrayTrailer << false
                                         << "PdfParser::ParseXRefSection: The trailer is no dictionary.";

    QTest::newRow("PDF 2.0 header") << PdfInteropFixtures::header20() << true << QString();
    QTest::newRow("TIFF-predicted cross-reference stream") << PdfInteropFixtures::tiffPredictedXRefStream() << true
                                                           << QString();

    PdfFixtureBuilder noKids;
    noKids.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    noKids.object(2, "<< /Type /Pages >>");
    noKids.classicXRef(kRoot);
    QTest::newRow("root without Kids") << noKids.data() << false
                                       << "PdfParser::ParsePageTree: Cannot find /Kids in current /Page-Dictionary";
}

void tst_PdfParserLoad::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    // Has to exist before the parser, since the messages come while its constructor runs.
    PdfErrorRecorder recorder;
    PdfParser parser(bytes);
    QCOMPARE(parser.IsLoaded(), loaded);
    // Damaged is kept apart from unsupported, which stands for an intact file with a feature the
    // parser does not handle.
    QVERIFY(!parser.IsUnsupported());
    // Every refusal says why, so the editor can tell the user.
    QVERIFY(loaded || !message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfParserLoad::olderSectionFailingKeepsNewer()
{
    PdfFixtureBuilder b;
    writeDocument(b);
    b.object(4, "(only old)");
    b.classicXRef(kRoot);
    // The document is written again so that the newest section suffices for the page tree. Object
    // 4 is left to the older section and is lost with it, while the load still succeeds.
    writeDocument(b);
    b.object(5, "(new)");
    b.classicXRef(kRoot + " /Prev 3");   // points into the header: no section there
    PdfErrorRecorder recorder;
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(stringObject(parser, 5), QString("new"));
    QCOMPARE(stringObject(parser, 4), QString("<none>"));
}

// Revision 7 of the standard handler is not known to the parser. Loading fails, yet both flags
// must be set so that the caller can tell this from a damaged file.
void tst_PdfParserLoad::unknownRevisionIsUnsupported()
{
    PdfFixtureBuilder b;
    writeDocument(b);
    b.object(4, "<< /Filter /Standard /V 5 /R 7 /O <00> /U <00> /P -4 >>");
    b.classicXRef(kRoot + " /Encrypt 4 0 R /ID [<01> <01>]");
    PdfParser parser(b.data());
    QVERIFY(!parser.IsLoaded());
    QVERIFY(parser.IsEncrypted());
    QVERIFY(parser.IsUnsupported());

    // No objects and no /Encrypt: neither flag may be set, though such a file does not load
    // either.
    PdfParser plain(PdfFixtureBuilder().data());
    QVERIFY(!plain.IsEncrypted());
    QVERIFY(!plain.IsUnsupported());
}

void tst_PdfParserLoad::hostileSizeDoesNotAllocate()
{
    PdfFixtureBuilder b;
    writeDocument(b);
    b.classicXRef(kRoot + " /Size 2000000000");
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    // The table may grow with the bytes that are there, not with the /Size the trailer claims.
    QVERIFY(parser.GetXRefSize() <= b.size());

    PdfFixtureBuilder s;
    writeDocument(s);
    s.xrefStream(4, kRoot);
    QByteArray bytes = s.data();
    // Puts a range of two billion entries in front of the real ones. It takes the rows meant for
    // them, so whether the file loads is not checked, only that the table stays within a small
    // multiple of the file size.
    bytes.replace("/Index [", "/Index [2000000 2000000000 ");
    PdfParser stream(bytes);
    QVERIFY(stream.GetXRefSize() <= bytes.size() * 4 + 1024);
}

void tst_PdfParserLoad::updateReusesXRefStreamNumber()
{
    // The update gives object 5, the older section's cross-reference stream, to a new
    // content stream: reading the older section must not take it away again.
    PdfParser parser(PdfInteropFixtures::reusedXRefStreamNumber());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetXRefEntry(6).offset, qint64(-1));   // the newer stream's own entry
    PdfObjectHolder filled(parser.GetObject(5));
    QCOMPARE(filled.kind(), int(PdfObject::KindStream));
    // Finding the text shows that the number leads to the update's content stream.
    QVERIFY(filled.as<PdfStream>()->Data()->Data().contains("(Filled in)"));
    QVector<PdfObject*> contents;
    parser.GetPageContents(0, contents);
    QCOMPARE(contents.size(), 2);
    // The streams are handed over to the caller; the holder releases each at the end of its turn.
    for (PdfObject* stream : contents)
        PdfObjectHolder drop(stream);
}

void tst_PdfParserLoad::catalogVersionRaisesHeader()
{
    PdfFixtureBuilder b;
    // The builder's header says 1.4, and the higher version in the catalog replaces it.
    b.object(1, "<< /Type /Catalog /Version /1.6 /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.classicXRef(kRoot);
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetVersion(), QString("1.6"));

    PdfParser two(PdfInteropFixtures::header20());
    QVERIFY(two.IsLoaded());
    QCOMPARE(two.GetVersion(), QString("2.0"));
    QCOMPARE(two.GetPageCount(), 1);
}

void tst_PdfParserLoad::fileOnDisk()
{
    QTemporaryDir dir;
    PdfFixtureBuilder b;
    writeDocument(b);
    b.classicXRef(kRoot);
    QFile file(dir.filePath("doc.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(b.data());
    // Closing writes out what is still buffered, so the parser sees the whole file.
    file.close();
    PdfParser parser(file.fileName(), QString());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetFileSize(), b.size());
    QCOMPARE(parser.GetPageCount(), 1);

    // Created after the first parser, so the list compared below holds what the missing file alone
    // reports: one message and no later errors from trying to read on.
    PdfErrorRecorder recorder;
    PdfParser missing(dir.filePath("missing.pdf"), QString());
    QVERIFY(!missing.IsLoaded());
    QCOMPARE(recorder.messages(), QStringList { "PdfParser::PdfParser: Cannot open the file." });
}

QTEST_GUILESS_MAIN(tst_PdfParserLoad)
#include "tst_PdfParserLoad.moc"
