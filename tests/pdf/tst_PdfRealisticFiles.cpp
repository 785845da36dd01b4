// The reader against files written by outside producers (qpdf, pikepdf, ghostscript):
// every result must equal what independent readers (qpdf, pdfinfo) report for the same
// file. The expected values sit next to each fixture in NAME.expected (see the README in
// tests/data/realistic); each test runs once per fixture, so adding a fixture and its
// expected file adds it to every check here.

#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfInfo.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfToolRunner.h"
#include "PdfXRefEntry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

QString fixtureDir()
{
    return QStringLiteral(TEST_DATA_DIR "/realistic");
}

// One NAME.expected file: its records, each a list of TAB-separated fields with the
// record name first. Comment lines are dropped.
class ExpectedValues
{
public:
    explicit ExpectedValues(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            m_records.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
        }
    }

    bool isEmpty() const { return m_records.isEmpty(); }

    QVector<QStringList> records(const QString& name) const
    {
        QVector<QStringList> found;
        for (const QStringList& record : m_records) {
            if (record.first() == name)
                found.append(record);
        }
        return found;
    }

    // The single field of a one-value record such as "version".
    QString value(const QString& name) const
    {
        const QVector<QStringList> found = records(name);
        return found.isEmpty() || found.first().size() < 2 ? QString() : found.first().at(1);
    }

    bool encrypted() const { return value(QStringLiteral("encrypted")) == QLatin1String("1"); }

private:
    QVector<QStringList> m_records;
};

// The escapes the expected files use in information texts.
QString unescape(const QString& text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n'))
            result.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            result.append(QLatin1Char('\r'));
        else if (next == QLatin1Char('t'))
            result.append(QLatin1Char('\t'));
        else
            result.append(next);
    }
    return result;
}

std::optional<QVector<double>> pageBox(PdfParser& parser, int index, const QString& name)
{
    if (name == QLatin1String("MediaBox"))
        return parser.GetPageMediaBox(index);
    if (name == QLatin1String("CropBox"))
        return parser.GetPageCropBox(index);
    if (name == QLatin1String("BleedBox"))
        return parser.GetPageBleedBox(index);
    if (name == QLatin1String("TrimBox"))
        return parser.GetPageTrimBox(index);
    if (name == QLatin1String("ArtBox"))
        return parser.GetPageArtBox(index);
    return std::nullopt;
}

// Messages that mean the reader misread the file's structure. Messages of the filter
// chain (a filter not wired in yet, a predictor the reader does not apply) are the
// filter tests' business and not counted here.
bool isStructureMessage(const QString& message)
{
    static const char* const prefixes[] = {
        "PdfTokenizer::",
        "PdfParser::ParseXRef",
        "PdfParser:ReadXRefSection",
        "PdfParser::ParseSingleObject",
        "PdfParser::ParseOneObjStm",
        "PdfParser::ParseObject",
        "PdfParser::ParseDictionary",
        "PdfParser::ParseArray",
        "PdfParser::ParsePageTree",
    };
    for (const char* prefix : prefixes) {
        if (message.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

}

class tst_PdfRealisticFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void load_data() { addFixtureRows(); }
    void load();
    void crossReference_data() { addFixtureRows(); }
    void crossReference();
    void pages_data() { addFixtureRows(); }
    void pages();
    void rotation_data() { addFixtureRows(); }
    void rotation();
    void boxes_data() { addFixtureRows(); }
    void boxes();
    void information_data() { addFixtureRows(); }
    void information();
    void contents_data() { addFixtureRows(); }
    void contents();
    void resolveEveryObject_data() { addFixtureRows(); }
    void resolveEveryObject();

private:
    static QStringList fixtureNames();
    static void addFixtureRows();
    // The row's fixture opened with the empty password; null when the reader refuses an
    // encrypted file as unsupported (the caller then skips the row).
    static std::unique_ptr<PdfParser> openLoaded(const ExpectedValues& expected);
};

QStringList tst_PdfRealisticFiles::fixtureNames()
{
    QStringList names;
    for (const QString& file : QDir(fixtureDir()).entryList({ QStringLiteral("*.expected") }, QDir::Files, QDir::Name))
        names.append(file.chopped(int(qstrlen(".expected"))));
    return names;
}

void tst_PdfRealisticFiles::addFixtureRows()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : fixtureNames())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_PdfRealisticFiles::initTestCase()
{
    // Guard against an empty or misplaced data folder turning every check into nothing.
    const QStringList names = fixtureNames();
    QVERIFY2(names.size() >= 18, qPrintable(QStringLiteral("%1 fixtures found").arg(names.size())));
    for (const QString& name : names) {
        QVERIFY2(QFile::exists(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".pdf")), qPrintable(name));
        const ExpectedValues expected(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".expected"));
        QCOMPARE(expected.value(QStringLiteral("file")), name + QStringLiteral(".pdf"));
    }
}

std::unique_ptr<PdfParser> tst_PdfRealisticFiles::openLoaded(const ExpectedValues& expected)
{
    auto parser = std::make_unique<PdfParser>(fixtureDir() + QLatin1Char('/') + expected.value(QStringLiteral("file")), QString());
    if (expected.encrypted() && !parser->IsLoaded() && parser->IsUnsupported()) {
        // Refused until the security handler reads it; the security tests check its
        // content then, and these checks run on it once it loads.
        return nullptr;
    }
    return parser;
}

#define EXPECTED_FOR_ROW()                                                                      \
    QFETCH(QString, name);                                                                      \
    const ExpectedValues expected(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".expected")); \
    QVERIFY(!expected.isEmpty())

#define OPEN_LOADED_OR_SKIP(parser)                                                             \
    std::unique_ptr<PdfParser> parser = openLoaded(expected);                                   \
    if (!parser)                                                                                \
        QSKIP("encrypted file refused as unsupported; its content is checked by the security tests"); \
    QVERIFY(parser->IsLoaded())

void tst_PdfRealisticFiles::load()
{
    EXPECTED_FOR_ROW();
    PdfErrorRecorder recorder;
    PdfParser parser(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".pdf"), QString());

    QCOMPARE(parser.GetFileSize(), expected.value(QStringLiteral("bytes")).toLongLong());
    QCOMPARE(parser.IsEncrypted(), expected.encrypted());
    if (expected.encrypted()) {
        // Until the security handler lands the load ends as unsupported; after that the
        // empty user password opens it. The security tests check what it then reads.
        QVERIFY(parser.IsLoaded() || parser.IsUnsupported());
    } else {
        QVERIFY(parser.IsLoaded());
        QVERIFY(!parser.IsUnsupported());
        QCOMPARE(recorder.messages(), QStringList());
    }
    // The cross-reference chain is read before the security handler decides, so the
    // header and the trailer are known for a refused file too.
    QCOMPARE(parser.GetVersion(), expected.value(QStringLiteral("version")));
    QVERIFY(parser.GetTrailer());
    PdfObject* size = parser.GetTrailer()->GetKey(QStringLiteral("Size"));
    QVERIFY(size && size->Kind() == PdfObject::KindNumber);
    QCOMPARE(static_cast<PdfNumber*>(size)->IntValue(), expected.value(QStringLiteral("trailer-size")).toInt());
}

void tst_PdfRealisticFiles::crossReference()
{
    EXPECTED_FOR_ROW();
    PdfParser parser(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".pdf"), QString());
    QVERIFY(parser.GetTrailer());   // the chain was read, even for a refused encrypted file

    // qpdf lists a cross-reference stream's own object with its file offset; the reader
    // marks that entry with offset -1 (type kept), so the stream is never parsed as an
    // ordinary object.
    QSet<int> xrefStreams;
    for (const QStringList& record : expected.records(QStringLiteral("xrefstream")))
        xrefStreams.insert(record.value(1).toInt());

    QSet<int> listed;
    for (const QStringList& record : expected.records(QStringLiteral("xref"))) {
        QVERIFY(record.size() >= 5);
        const int number = record.at(1).toInt();
        listed.insert(number);
        PdfXRefEntry want;
        if (record.at(3) == QLatin1String("uncompressed")) {
            QCOMPARE(record.size(), 5);
            want = { 1, record.at(4).toLongLong(), record.at(2).toInt() };
            if (xrefStreams.contains(number))
                want.offset = -1;
        } else {
            QCOMPARE(record.at(3), QStringLiteral("compressed"));
            QCOMPARE(record.size(), 6);
            // In an object stream: offset is the index inside it, generation the number
            // of the object stream.
            want = { 2, record.at(5).toLongLong(), record.at(4).toInt() };
        }
        const PdfXRefEntry got = parser.GetXRefEntry(number);
        const QString where = QStringLiteral("object %1: type %2 offset %3 generation %4, expected %5 %6 %7")
                                  .arg(number).arg(got.type).arg(got.offset).arg(got.generation)
                                  .arg(want.type).arg(want.offset).arg(want.generation);
        QVERIFY2(got == want, qPrintable(where));
    }
    QVERIFY(!listed.isEmpty());
    for (int number : xrefStreams)
        QVERIFY2(listed.contains(number), qPrintable(QString::number(number)));

    // qpdf lists no free entry: everything it leaves out is free or was never set.
    for (int number = 0; number < parser.GetXRefSize(); ++number) {
        if (listed.contains(number))
            continue;
        const int type = parser.GetXRefEntry(number).type;
        QVERIFY2(type == 0 || type == -1, qPrintable(QStringLiteral("object %1 has type %2").arg(number).arg(type)));
    }
}

void tst_PdfRealisticFiles::pages()
{
    EXPECTED_FOR_ROW();
    OPEN_LOADED_OR_SKIP(parser);

    const int count = expected.value(QStringLiteral("pages")).toInt();
    QCOMPARE(parser->GetPageCount(), count);
    const QVector<QStringList> records = expected.records(QStringLiteral("page"));
    QCOMPARE(records.size(), count);
    for (const QStringList& record : records) {
        const int index = record.value(1).toInt();
        PdfDictionary* page = parser->GetPage(index);
        QVERIFY(page);
        QCOMPARE(page->ObjectNumber(), record.value(2).toInt());
        QCOMPARE(page->Generation(), record.value(3).toInt());
        QCOMPARE(parser->GetPageIndex(page->ObjectNumber()), index + 1);
    }
}

void tst_PdfRealisticFiles::rotation()
{
    EXPECTED_FOR_ROW();
    OPEN_LOADED_OR_SKIP(parser);

    const QVector<QStringList> records = expected.records(QStringLiteral("rotate"));
    QCOMPARE(records.size(), parser->GetPageCount());
    for (const QStringList& record : records) {
        const int index = record.value(1).toInt();
        const int rotate = parser->GetPageRotate(index);
        // The reader hands the value on as written (450, -90); pdfinfo's is normalised.
        QCOMPARE(rotate, record.value(2).toInt());
        QCOMPARE((rotate % 360 + 360) % 360, record.value(3).toInt());
    }
}

void tst_PdfRealisticFiles::boxes()
{
    EXPECTED_FOR_ROW();
    OPEN_LOADED_OR_SKIP(parser);

    const QVector<QStringList> records = expected.records(QStringLiteral("box"));
    QCOMPARE(records.size(), 5 * parser->GetPageCount());
    for (const QStringList& record : records) {
        const int index = record.value(1).toInt();
        const QString key = record.value(2);
        const QString where = QStringLiteral("page %1 %2").arg(index).arg(key);
        const std::optional<QVector<double>> box = pageBox(*parser, index, key);
        if (record.value(3) == QLatin1String("none")) {
            QVERIFY2(!box, qPrintable(where));
            continue;
        }
        QVERIFY2(box, qPrintable(where));
        QCOMPARE(record.size(), 7);
        QVERIFY2(box->size() == 4, qPrintable(where));
        // Raw values as written: poppler's clipping to the media box is not the reader's.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qFuzzyCompare(box->at(i), record.at(3 + i).toDouble()) || box->at(i) == record.at(3 + i).toDouble(),
                     qPrintable(where + QStringLiteral(": %1 for %2").arg(box->at(i)).arg(record.at(3 + i))));
    }
}

void tst_PdfRealisticFiles::information()
{
    EXPECTED_FOR_ROW();
    if (expected.encrypted())
        QSKIP("information strings of the encrypted file are checked by the security tests");
    OPEN_LOADED_OR_SKIP(parser);

    PdfInfo want;
    const QVector<QStringList> records = expected.records(QStringLiteral("info"));
    for (const QStringList& record : records) {
        int key = 0;
        while (PdfInfoKeys[key][0] != '\0' && record.value(1) != QLatin1String(PdfInfoKeys[key]))
            ++key;
        QVERIFY2(PdfInfoKeys[key][0] != '\0', qPrintable(record.value(1)));
        (want.*PdfInfoSetters[key])(unescape(record.value(2)));
    }
    PdfInfo got;
    // Indirect values (pikepdf-info's /Author 6 0 R) are resolved, as qpdf and poppler
    // resolve them: the main window writes these values back on save, and dropping one
    // would erase it from the saved file.
    // Every fixture with /Info sets at least one of the eight keys, and those without
    // have no /Info at all.
    QCOMPARE(parser->ReadInfo(got), !records.isEmpty());
    QCOMPARE(got.Title(), want.Title());
    QCOMPARE(got.Author(), want.Author());
    QCOMPARE(got.Subject(), want.Subject());
    QCOMPARE(got.Keywords(), want.Keywords());
    QCOMPARE(got.Creator(), want.Creator());
    QCOMPARE(got.Producer(), want.Producer());
    QCOMPARE(got.CreationDate(), want.CreationDate());
    QCOMPARE(got.ModDate(), want.ModDate());
    QVERIFY(got == want);
}

void tst_PdfRealisticFiles::contents()
{
    EXPECTED_FOR_ROW();
    OPEN_LOADED_OR_SKIP(parser);

    // The expected files do not list content streams: qpdf is asked directly.
    QByteArray json;
    if (!PdfRunTool(QStringLiteral("qpdf"), { QStringLiteral("--json"), QStringLiteral("--json-key=pages"), parser->GetFileName() },
                    QByteArray(), &json))
        QSKIP("qpdf is not installed or could not read the file");
    const QJsonArray pages = QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), parser->GetPageCount());
    for (int index = 0; index < pages.size(); ++index) {
        QStringList want;
        for (const QJsonValue& reference : pages.at(index).toObject().value(QStringLiteral("contents")).toArray())
            want.append(reference.toString());
        QVector<PdfObject*> streams;
        parser->GetPageContents(index, streams);
        QStringList got;
        for (PdfObject* stream : streams) {
            PdfObjectHolder drop(stream);
            QCOMPARE(stream->Kind(), int(PdfObject::KindStream));
            got.append(QStringLiteral("%1 %2 R").arg(stream->ObjectNumber()).arg(stream->Generation()));
        }
        QVERIFY2(got == want, qPrintable(QStringLiteral("page %1: %2, qpdf: %3").arg(index).arg(got.join(QLatin1String(", ")), want.join(QLatin1String(", ")))));
    }
}

void tst_PdfRealisticFiles::resolveEveryObject()
{
    EXPECTED_FOR_ROW();
    PdfErrorRecorder recorder;
    OPEN_LOADED_OR_SKIP(parser);

    QSet<int> xrefStreams;
    for (const QStringList& record : expected.records(QStringLiteral("xrefstream")))
        xrefStreams.insert(record.value(1).toInt());

    int resolved = 0;
    QSet<int> objectStreams;
    for (int number = 0; number < parser->GetXRefSize(); ++number) {
        const PdfXRefEntry entry = parser->GetXRefEntry(number);
        if (entry.type != 1 && entry.type != 2)
            continue;
        PdfObjectHolder object(parser->GetObject(number));
        if (xrefStreams.contains(number)) {
            // Its entry's offset is -1: a cross-reference stream is data of the chain,
            // not an object of the document.
            QVERIFY2(!object, qPrintable(QString::number(number)));
            continue;
        }
        QVERIFY2(object, qPrintable(QStringLiteral("object %1 does not resolve").arg(number)));
        QVERIFY(object->Kind() != PdfObject::KindNull);
        QCOMPARE(object->ObjectNumber(), number);
        QCOMPARE(object->Generation(), entry.type == 1 ? entry.generation : 0);
        if (entry.type == 2)
            objectStreams.insert(entry.generation);
        ++resolved;
    }
    for (int number : objectStreams) {
        PdfObjectHolder stream(parser->GetObject(number));
        QCOMPARE(stream.kind(), int(PdfObject::KindStream));
        QCOMPARE(stream.as<PdfStream>()->Dictionary()->GetName(QStringLiteral("Type")), QStringLiteral("ObjStm"));
    }
    QCOMPARE(resolved + xrefStreams.size(), expected.records(QStringLiteral("xref")).size());

    // Every page's attributes read as the importer reads them.
    for (int index = 0; index < parser->GetPageCount(); ++index) {
        // Every page of these producers has resources, on itself or an ancestor.
        PdfObjectHolder resources(parser->GetPageResources(index));
        QVERIFY2(resources.kind() == PdfObject::KindDictionary, qPrintable(QStringLiteral("page %1").arg(index)));
        QVector<PdfObject*> contents;
        parser->GetPageContents(index, contents);
        for (PdfObject* stream : contents)
            PdfObjectHolder drop(stream);
    }

    QStringList structural;
    for (const QString& message : recorder.messages()) {
        if (isStructureMessage(message))
            structural.append(message);
    }
    QCOMPARE(structural, QStringList());
}

QTEST_GUILESS_MAIN(tst_PdfRealisticFiles)
#include "tst_PdfRealisticFiles.moc"
