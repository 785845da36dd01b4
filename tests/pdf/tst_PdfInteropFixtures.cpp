// The files of PdfInteropFixtures against outside readers: each passes qpdf --check and
// opens in mutool, and this reader gives the page count, every object with the keys and
// every stream with the decoded bytes that qpdf gives. Skipped where qpdf or mutool is
// not installed.

#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfInteropFixtures.h"
#include "PdfName.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The result of one tool run. The defaults stand for a program that did not start or did not end
// in time, so exitCode means something only when ran is true.
struct ToolRun
{
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Streams this reader decodes otherwise than qpdf on purpose, and why.
const char* expectedDifference(const QString& fixture, int object)
{
    // The number is the object's number inside that fixture, so a fixture built with other
    // numbering needs this entry changed along with it.
    if (fixture == QLatin1String("interop-predictor-rows-beyond-data.pdf") && object == 10)
        return "qpdf fills the short row with zeros; this reader drops it and flags the stream";
    // A null pointer means the stream has to match qpdf byte for byte.
    return nullptr;
}

// Starts the program and blocks until it ends, with up to 5 seconds for the start and 30 for the
// run. A crash leaves ran false as well, because only a normal exit sets it.
ToolRun run(const QString& program, const QStringList& arguments)
{
    ToolRun result;
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForStarted(5000) || !process.waitForFinished(30000))
        return result;
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}

class tst_PdfInteropFixtures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readLikeQpdf_data();
    void readLikeQpdf();

private:
    QTemporaryDir m_dir;
};

void tst_PdfInteropFixtures::initTestCase()
{
    // A skip in initTestCase skips the whole class, so the later calls of run can count on both
    // programs having been found.
    if (QStandardPaths::findExecutable("qpdf").isEmpty() || QStandardPaths::findExecutable("mutool").isEmpty())
        QSKIP("qpdf or mutool is not installed");
    QVERIFY(m_dir.isValid());
}

void tst_PdfInteropFixtures::readLikeQpdf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    for (const PdfInteropFixtures::Named& fixture : PdfInteropFixtures::all())
        QTest::newRow(qPrintable(fixture.name)) << fixture.name << fixture.bytes;
}

void tst_PdfInteropFixtures::readLikeQpdf()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    {
        // The inner scope closes the file, and so flushes it, before qpdf and mutool open the same
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    const ToolRun check = run("qpdf", { "--check", path });
    QVERIFY2(check.ran && check.exitCode == 0, check.out + check.err);
    const ToolRun info = run("mutool", { "info", path });
    // A zero exit code is not enough here: the word "error" on stderr fails the fixture too.
    QVERIFY2(info.ran && info.exitCode == 0 && !info.err.contains("error"), info.err.constData());

    PdfErrorRecorder recorder;
    PdfParser parser(bytes);
    QVERIFY(parser.IsLoaded());
    const ToolRun pages = run("qpdf", { "--show-npages", path });
    QCOMPARE(parser.GetPageCount(), pages.out.trimmed().toInt());

    // Every object qpdf reads, with the same keys; every stream with the same bytes.
    const ToolRun json = run("qpdf", { "--json", "--json-key=qpdf", path });
    // The value under "qpdf" is an array whose second element maps object keys to objects. Output
    // of another shape ends as an empty object, the loop does not run, and the check on streams at
    // the end fails.
    const QJsonObject objects = QJsonDocument::fromJson(json.out).object()["qpdf"].toArray().at(1).toObject();
    int streams = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // Cutting four characters turns "obj:12 0 R" into 12, 0 and R. The key "trailer" leaves
        // "ler", a single part, and is skipped below.
        const QStringList reference = it.key().mid(4).split(' ');   // "obj:N G R"
        if (!it.key().startsWith("obj:") || reference.size() != 3)
            continue;
        const int number = reference[0].toInt();
        const QJsonObject theirs = it.value().toObject();
        const bool isStream = theirs.contains("stream");
        const QJsonObject dict = isStream ? theirs["stream"].toObject()["dict"].toObject() : theirs["value"].toObject();
        // Cross-reference streams are left out, and so are plain values such as numbers and
        // arrays, which have no keys to compare.
        if (dict["/Type"].toString() == "/XRef" || (!isStream && !theirs["value"].isObject()))
            continue;
        PdfObjectHolder ours(parser.GetObject(number));
        const QString where = QStringLiteral("object %1").arg(number);
        // The kind has to be settled before the casts below, which rely on it.
        QVERIFY2(ours.kind() == (isStream ? PdfObject::KindStream : PdfObject::KindDictionary), qPrintable(where));
        const PdfDictionary* ourDict = isStream ? ours.as<PdfStream>()->Dictionary() : ours.as<PdfDictionary>();
        // Our keys come without the slash that qpdf's carry, hence the prefix. Both lists are
        // sorted so that order does not count.
        QStringList ourKeys;
        for (const QString& key : ourDict->Entries().keys())
            ourKeys.append('/' + key);
        QStringList theirKeys = dict.keys();
        ourKeys.sort();
        theirKeys.sort();
        QCOMPARE(ourKeys, theirKeys);
        if (!isStream)
            continue;
        ++streams;
        const ToolRun data = run("qpdf", { "--show-object=" + QString::number(number), "--filtered-stream-data", path });
        QVERIFY2(data.ran && data.exitCode == 0, data.err.constData());
        const PdfStream* stream = ours.as<PdfStream>();
        // A listed stream must still differ and must be marked Partial. Once the bytes agree, this
        // fails and shows that the entry is out of date.
        if (const char* reason = expectedDifference(name, number)) {
            QVERIFY2(stream->Data()->Data() != data.out, reason);   // when it fails, the entry goes
            QCOMPARE(stream->GetDecodeState(), PdfDecodeState::Partial);
            continue;
        }
        QVERIFY2(stream->Data()->Data() == data.out, qPrintable(where));
        QCOMPARE(stream->GetDecodeState(), PdfDecodeState::Complete);
    }
    // Without this, a fixture whose objects were all skipped would pass with no stream compared.
    QVERIFY(streams > 0);
}

QTEST_GUILESS_MAIN(tst_PdfInteropFixtures)
#include "tst_PdfInteropFixtures.moc"
