// Parsing objects, resolving references, object streams, and the guards that keep
// hostile nesting and self-references from crashing or hanging the reader.

#include "PdfArray.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfIndirectReference.h"
#include "PdfInteropFixtures.h"
#include "PdfLiteral.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfString.h"

#include <QtTest>

namespace {

// A loadable file whose object 4 is the body given (and whose further objects follow).
QByteArray documentWith(const QList<QPair<int, QByteArray>>& objects)
{
    // Objects 1 and 2 are a catalog and a page tree without pages, so callers must give their own
    // objects other numbers. Nothing in those two refers to the added objects, so a body can be
    // malformed without harming the page tree.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    for (const auto& o : objects)
        b.object(o.first, o.second);
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

}

// Each test opens a small PDF with PdfParser and checks what comes back for chosen object numbers,
// along with the messages a PdfErrorRecorder caught. Objects that are read go into a
// PdfObjectHolder, except where null is expected or ResolveReference itself is under test. A slot
// ending in _data builds the rows that Qt Test feeds, one by one, to the slot of the same name.
class tst_PdfParserObjects : public QObject
{
    Q_OBJECT

private slots:
    void dictionaryValues();
    void malformedContainers_data();
    void malformedContainers();
    void streamDataOffset_data();
    void streamDataOffset();
    void objectHeaders_data();
    void objectHeaders();
    void resolveGivesFreshTemporaries();
    void objectStreamObjects();
    void objectStreamIndexChecked();
    void brokenObjectStreams_data();
    void brokenObjectStreams();
    void deepNesting();
    void lengthRefersToItself();
    void objectStreamLengthInsideItself();
    void nestedParsesBounded();
};

void tst_PdfParserObjects::dictionaryValues()
{
    PdfParser parser(documentWith({ { 4, "<< /A 1 /B [2 0 R (x)] /C null >>" } }));
    QVERIFY(parser.IsLoaded());
    PdfObjectHolder object(parser.GetObject(4));
    QCOMPARE(object.kind(), int(PdfObject::KindDictionary));
    QVERIFY(object->IsTemporary());
    QCOMPARE(object->ObjectNumber(), 4);
    QCOMPARE(object->Generation(), 0);
    auto* dict = object.as<PdfDictionary>();
    QCOMPARE(dict->GetNumber("A"), 1.0);
    auto* array = static_cast<PdfArray*>(dict->GetKey("B"));
    QCOMPARE(array->Kind(), int(PdfObject::KindArray));
    QCOMPARE(array->GetItem(0)->Kind(), int(PdfObject::KindReference));
    // A reference inside a container is kept as a reference and not followed. Its object number is
    // that of its target, 2, not that of the enclosing object 4.
    QCOMPARE(array->GetItem(0)->ObjectNumber(), 2);
    QCOMPARE(array->GetString(1), QString("x"));
    // A null value does not remove its key: /C stays in the dictionary and holds a keyword
    // literal.
    auto* null = static_cast<PdfLiteral*>(dict->GetKey("C"));
    QCOMPARE(null->Kind(), int(PdfObject::KindLiteralKeyword));
    QCOMPARE(null->Text(), QString("null"));
}

void tst_PdfParserObjects::malformedContainers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    // These rows pin down how much survives an error. Here /A 1 is complete, then 2 stands where a
    // key is due, so the dictionary ends there and /B is never reached.
    QTest::newRow("number as key") << QByteArray("<< /A 1 2 /B 3 >>") << QStringList { "A" }
                                   << "PdfParser::ParseDictionary: Dictionary key is not a name.";
    QTest::newRow("value missing before >>") << QByteArray("<< /A 1 /B >>") << QStringList { "A" }
                                             << "PdfParser::ParseDictionary: Unexpected '>>'.";
    QTest::newRow("] as value") << QByteArray("<< /A ] >>") << QStringList {} << "PdfParser::ParseDictionary: Unexpected ']'.";
    // The first >> ends the array and is used up by it, so /A is kept, /B 2 is still read, and the
    // second >> closes the dictionary.
    QTest::newRow(">> inside array") << QByteArray("<< /A [1 >> /B 2 >>") << QStringList { "A", "B" }
                                     << "PdfParser::ParseArray: Unexpected '>>'.";
}

void tst_PdfParserObjects::malformedContainers()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    // The recorder has to exist before the parser runs, or messages raised while loading or
    // reading would be missed.
    PdfErrorRecorder recorder;
    PdfParser parser(documentWith({ { 4, body } }));
    PdfObjectHolder object(parser.GetObject(4));
    QCOMPARE(object.kind(), int(PdfObject::KindDictionary));
    QCOMPARE(object.as<PdfDictionary>()->Entries().keys(), keys);
    QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfParserObjects::streamDataOffset_data()
{
    QTest::addColumn<QByteArray>("beforeKeyword");
    QTest::addColumn<QByteArray>("afterKeyword");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("CR LF") << QByteArray("\n") << QByteArray("\r\n") << QByteArray("abc");
    QTest::newRow("LF") << QByteArray("\n") << QByteArray("\n") << QByteArray("abc");
    // The line end after the keyword is not data. With /Length 3, a CR left in place would give
    // CR, a, b in place of abc.
    QTest::newRow("CR alone") << QByteArray("\n") << QByteArray("\r") << QByteArray("abc");
    // A comment may stand between the dictionary and the stream keyword. If it were not skipped,
    // the object would be taken for a plain dictionary.
    QTest::newRow("comment before the keyword") << QByteArray(" % made by hand\n") << QByteArray("\n") << QByteArray("abc");
    QTest::newRow("comment lines with CR LF") << QByteArray("\r\n% one\r\n%two\r\n") << QByteArray("\r\n")
                                              << QByteArray("abc");
}

void tst_PdfParserObjects::streamDataOffset()
{
    QFETCH(QByteArray, beforeKeyword);
    QFETCH(QByteArray, afterKeyword);
    QFETCH(QByteArray, data);
    // The /Length is fixed at 3, so the data of each row must be three bytes long.
    PdfParser parser(
        documentWith({ { 4, "<< /Length 3 >>" + beforeKeyword + "stream" + afterKeyword + data + "\nendstream" } }));
    PdfObjectHolder object(parser.GetObject(4));
    QCOMPARE(object.kind(), int(PdfObject::KindStream));
    QCOMPARE(object.as<PdfStream>()->Data()->Data(), data);
}

void tst_PdfParserObjects::objectHeaders_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("message");
    // Each row breaks one of the three header tokens, so each expects its own message. The
    // replacements must stay seven bytes long, like the "4 0 obj" they overwrite, so that the
    // offsets in the cross-reference table stay right.
    QTest::newRow("no number") << QByteArray("x 0 obj") << "PdfParser::ParseSingleObject: Invalid object number.";
    QTest::newRow("no generation") << QByteArray("4 x obj") << "PdfParser::ParseSingleObject: Invalid generation number.";
    QTest::newRow("no obj") << QByteArray("4 0 job") << "PdfParser::ParseSingleObject: Token 'obj' expected.";
}

void tst_PdfParserObjects::objectHeaders()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, message);
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    const qint64 at = b.object(4, "(x)");
    b.classicXRef("/Root 1 0 R");
    QByteArray bytes = b.data();
    bytes.replace(int(at), 7, header);
    PdfErrorRecorder recorder;
    PdfParser parser(bytes);
    // The file still loads, as neither the catalog nor the page tree refers to object 4. The bad
    // header shows only as a null result and a message.
    QVERIFY(parser.IsLoaded());
    QVERIFY(parser.GetObject(4) == nullptr);
    QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join('\n')));
}

// Resolving a reference parses the object anew on each call and leaves the result to the caller to
// delete. Anything that is not a reference comes back as the same pointer, which the caller must
// not delete as a temporary.
void tst_PdfParserObjects::resolveGivesFreshTemporaries()
{
    PdfParser parser(documentWith({ { 4, "[1 2 3]" } }));
    PdfIndirectReference* reference = nullptr;
    PdfArray holder;
    holder.Append(new PdfIndirectReference(4, 0));
    reference = static_cast<PdfIndirectReference*>(holder.GetItem(0));
    PdfObject* first = parser.ResolveReference(reference);
    PdfObject* second = parser.ResolveReference(reference);
    QVERIFY(first && second && first != second);
    QVERIFY(first->IsTemporary() && second->IsTemporary());
    delete first;
    // Reading the second array after the first is deleted shows that the two share no items.
    QCOMPARE(static_cast<PdfArray*>(second)->GetNumber(2), 3.0);
    delete second;
    // Not a reference: the object itself, not temporary.
    QCOMPARE(parser.ResolveReference(&holder), static_cast<PdfObject*>(&holder));
    QVERIFY(!holder.IsTemporary());
    // A reference nothing lists.
    PdfIndirectReference nowhere(77, 0);
    QVERIFY(parser.ResolveReference(&nowhere) == nullptr);
}

void tst_PdfParserObjects::objectStreamObjects()
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.objectStream(5, { { 6, "(six)" }, { 7, "<< /N 7 >>" }, { 8, "[8]" } });
    b.xrefStream(9, "/Root 1 0 R");
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    // The order differs from the stored one and 6 comes up twice, so a lookup may depend neither
    // on reading the stream forwards nor on an object being fetched once.
    for (int n : { 8, 6, 7, 6 }) {
        PdfObjectHolder object(parser.GetObject(n));
        QVERIFY(object);
        QCOMPARE(object->ObjectNumber(), n);
        // A compressed entry has no generation of its own: that field holds the number of the
        // object stream, here 5. The object must report 0 and not 5.
        QCOMPARE(object->Generation(), 0);
    }
    PdfObjectHolder seven(parser.GetObject(7));
    QCOMPARE(seven.as<PdfDictionary>()->GetNumber("N"), 7.0);
}

void tst_PdfParserObjects::objectStreamIndexChecked()
{
    // The cross-reference index of 3 is the pair of 5 and the other way round: the
    // header's pairs say where each object is.
    PdfParser swapped(PdfInteropFixtures::objectStreamIndexMismatch());
    QVERIFY(swapped.IsLoaded());
    PdfObjectHolder page(swapped.GetObject(3));
    QCOMPARE(page.kind(), int(PdfObject::KindDictionary));
    QCOMPARE(page.as<PdfDictionary>()->GetName("Type"), QString("Page"));
    PdfObjectHolder font(swapped.GetObject(5));
    QCOMPARE(font.as<PdfDictionary>()->GetName("Type"), QString("Font"));
    QCOMPARE(*swapped.GetPageMediaBox(0), (QVector<double> { 0, 0, 612, 792 }));

    // An object the stream does not hold is none, never the one at its index.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.objectStream(5, { { 6, "(six)" } });
    // This entry claims that object 8 is at index 0 of stream 5, but the pair there names object
    // 6. Trusting the index would return "(six)" as object 8.
    b.compressedEntry(8, 5, 0);
    b.xrefStream(9, "/Root 1 0 R");
    PdfErrorRecorder recorder;
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    QVERIFY(parser.GetObject(8) == nullptr);
    // The whole list is compared, so the failed lookup must report exactly one message. Reading 6
    // afterwards shows that the failure did not spoil the stream for its real object.
    QCOMPARE(recorder.messages(), QStringList { "PdfParser::ParseOneObjStm: Object not in ObjStm." });
    PdfObjectHolder six(parser.GetObject(6));
    QCOMPARE(six.kind(), int(PdfObject::KindString));
}

void tst_PdfParserObjects::brokenObjectStreams_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Each replacement is as long as the text it replaces, which keeps all file offsets valid. In
    // the last row the header has one pair, for object 6, while /N asks for nine.
    QTest::newRow("no First") << QByteArray("/First") << QByteArray("/Xirst");
    QTest::newRow("no N") << QByteArray("/N ") << QByteArray("/X ");
    QTest::newRow("N too large") << QByteArray("/N 1") << QByteArray("/N 9");
}

void tst_PdfParserObjects::brokenObjectStreams()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    b.objectStream(5, { { 6, "(six)" } }, false);
    b.xrefStream(9, "/Root 1 0 R");
    QByteArray bytes = b.data();
    // Searching from the object stream's /Type onwards keeps the replacement away from equal text
    // earlier in the file. It relies on the keys being written after /Type.
    const int at = bytes.indexOf("/Type /ObjStm");
    bytes.replace(bytes.indexOf(from, at), from.size(), to);
    PdfErrorRecorder recorder;
    PdfParser parser(bytes);
    QVERIFY(parser.IsLoaded());
    QVERIFY(parser.GetObject(6) == nullptr);
    // The second request must fail like the first: a failed read may not leave behind anything
    // that a later call takes for a decoded stream.
    QVERIFY(parser.GetObject(6) == nullptr);
    QVERIFY(recorder.contains("PdfParser::ParseOneObjStm: Error reading ObjStm."));
}

void tst_PdfParserObjects::deepNesting()
{
    // Reading this many levels by unlimited recursion could exhaust the stack. The parser must
    // stop at its own limit and still return the outermost container.
    const int depth = 100000;
    PdfErrorRecorder recorder;
    PdfParser arrays(documentWith({ { 4, QByteArray(depth, '[') + QByteArray(depth, ']') } }));
    PdfObjectHolder array(arrays.GetObject(4));
    QCOMPARE(array.kind(), int(PdfObject::KindArray));
    QVERIFY(recorder.contains("PdfParser::ParseObject: Objects nested too deeply."));

    QByteArray dicts;
    // Each dictionary is the value of /A in the one before it, and none is closed, so the input
    // also ends in the middle of the nesting.
    for (int i = 0; i < depth; ++i)
        dicts += "<</A ";
    PdfParser dictionaries(documentWith({ { 4, dicts } }));
    PdfObjectHolder dict(dictionaries.GetObject(4));
    QCOMPARE(dict.kind(), int(PdfObject::KindDictionary));
    // The parser stays usable afterwards.
    PdfObjectHolder root(dictionaries.GetObject(1));
    QCOMPARE(root.kind(), int(PdfObject::KindDictionary));
}

void tst_PdfParserObjects::lengthRefersToItself()
{
    PdfErrorRecorder recorder;
    // Object 4 needs its own value to know its length, so the inner read is refused and the stream
    // ends up with no data. Object 5 takes its length from object 6, which is 3.
    PdfParser parser(documentWith({ { 4, "<< /Length 4 0 R >>\nstream\nabc\nendstream" }, { 5, "<< /Length 6 0 R >>\nstream\nabc\nendstream" }, { 6, "3" } }));
    PdfObjectHolder self(parser.GetObject(4));
    QCOMPARE(self.kind(), int(PdfObject::KindStream));
    QCOMPARE(self.as<PdfStream>()->Data()->Length(), qint64(0));
    QVERIFY(recorder.contains("PdfParser::ParseSingleObject: Object is already being parsed."));
    // An indirect /Length elsewhere is read, and the stream keeps its own number.
    PdfObjectHolder other(parser.GetObject(5));
    QCOMPARE(other.as<PdfStream>()->Data()->Data(), QByteArray("abc"));
    // Object 6 is parsed while 5 is still under way. If the inner parse overwrote the current
    // number, the stream would report 6.
    QCOMPARE(other->ObjectNumber(), 5);
}

void tst_PdfParserObjects::objectStreamLengthInsideItself()
{
    // The object stream's /Length is one of its own objects: decoding it needs itself.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] >>");
    // The pairs take up eight bytes, hence /First 8. Object 6 is at 8 + 0, the number 9, and
    // object 7 at 8 + 2, the string "(seven)".
    b.stream(5, "/Type /ObjStm /N 2 /First 8 /Length 6 0 R", "6 0 7 2 9 (seven)");
    b.compressedEntry(6, 5, 0);
    b.compressedEntry(7, 5, 1);
    b.xrefStream(9, "/Root 1 0 R");
    PdfErrorRecorder recorder;
    PdfParser parser(b.data());
    QVERIFY(parser.IsLoaded());
    // Asking for 7 needs stream 5, whose length needs 6, which is again in stream 5. The circle is
    // cut at the second visit to 5, so neither object can be read.
    QVERIFY(parser.GetObject(7) == nullptr);
    QVERIFY(parser.GetObject(6) == nullptr);
    QVERIFY(recorder.contains("PdfParser::ParseSingleObject: Object is already being parsed."));
}

void tst_PdfParserObjects::nestedParsesBounded()
{
    // Each stream names the next one twice (/Length and /Filter): a chain of 20 would
    // parse about a million objects for the first one, and a longer one would never end.
    QList<QPair<int, QByteArray>> chain;
    // Objects 10 to 29 each name their successor, and 29 names 30, which is not in the file. No
    // object refers back to one still being parsed, so the check for self-reference cannot stop
    // the doubling; only a limit on the count can.
    for (int i = 0; i < 20; ++i) {
        const QByteArray next = QByteArray::number(11 + i) + " 0 R";
        chain.append({ 10 + i, "<< /Length " + next + " /Filter " + next + " >>\nstream\nxx\nendstream" });
    }
    PdfErrorRecorder recorder;
    PdfParser parser(documentWith(chain));
    QVERIFY(parser.IsLoaded());
    PdfObjectHolder first(parser.GetObject(10));
    QCOMPARE(first.kind(), int(PdfObject::KindStream));
    QVERIFY(recorder.contains("PdfParser::ParseSingleObject: Too many objects parsed for one object."));
    // The budget is per outermost object: the next one starts afresh.
    recorder.clear();
    // Object 29 leads only to the absent 30, so it stays far below the limit unless the count from
    // object 10 is carried over. The recorder was cleared first because the earlier message would
    // still be found.
    PdfObjectHolder last(parser.GetObject(29));
    QCOMPARE(last.kind(), int(PdfObject::KindStream));
    QVERIFY(!recorder.contains("PdfParser::ParseSingleObject: Too many objects parsed for one object."));
}

QTEST_GUILESS_MAIN(tst_PdfParserObjects)
#include "tst_PdfParserObjects.moc"
