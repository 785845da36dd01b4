// Decoded streams of the realistic fixtures (tests/data/realistic, files of outside
// producers) against qpdf's decoding of the same streams, listed with their length and
// SHA-256 in each NAME.expected file. Streams this reader decodes differently on purpose
// are listed below as expected differences, with the reason.

#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "TestData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <vector>

namespace {

struct Difference
{
    const char* file;
    int object;
    const char* reason;
};

// None today: every stream of the fixtures decodes as qpdf decodes it.
const std::vector<Difference> kDifferences;

const Difference* lookupDifference(const QString& file, int object)
{
    for (const Difference& d : kDifferences) {
        if (file == QLatin1String(d.file) && object == d.object)
            return &d;
    }
    return nullptr;
}

QList<QStringList> records(const QString& expectedPath, const QString& kind)
{
    QList<QStringList> result;
    QFile file(expectedPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == kind)
            result.append(fields);
    }
    return result;
}

QStringList fixtureNames()
{
    const QDir dir(TestData::path(QStringLiteral("realistic")));
    QStringList names;
    for (const QString& expected : dir.entryList({ QStringLiteral("*.expected") }, QDir::Files, QDir::Name))
        names.append(expected.chopped(int(strlen(".expected"))));
    return names;
}

}

class tst_PdfRealisticStreams : public QObject
{
    Q_OBJECT

private slots:
    void decodedLikeQpdf_data();
    void decodedLikeQpdf();
    void differencesListed();
};

void tst_PdfRealisticStreams::decodedLikeQpdf_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("sha256");
    int rows = 0;
    for (const QString& name : fixtureNames()) {
        const QString expected = TestData::path(QStringLiteral("realistic/%1.expected").arg(name));
        for (const QStringList& r : records(expected, QStringLiteral("stream"))) {
            if (r.size() < 6 || r[4] == QLatin1String("undecoded"))
                continue;
            const QString row = QStringLiteral("%1 obj %2 %3").arg(name, r[1], r[3]);
            QTest::newRow(qPrintable(row)) << name << r[1].toInt() << r[3] << r[4].toLongLong() << r[5].toLatin1();
            ++rows;
        }
    }
    QVERIFY(rows > 0);
}

void tst_PdfRealisticStreams::decodedLikeQpdf()
{
    QFETCH(QString, fixture);
    QFETCH(int, object);
    QFETCH(QString, filters);
    QFETCH(qint64, length);
    QFETCH(QByteArray, sha256);
    PdfErrorRecorder recorder;
    PdfParser parser(TestData::path(QStringLiteral("realistic/%1.pdf").arg(fixture)), QString());
    QVERIFY(parser.IsLoaded());
    PdfObjectHolder stream(parser.GetObject(object));
    QCOMPARE(stream.kind(), int(PdfObject::KindStream));
    const PdfStream* s = stream.as<PdfStream>();
    const QByteArray bytes = s->Data()->Data();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    const bool same = bytes.size() == length && digest == sha256;
    if (const Difference* d = lookupDifference(fixture, object)) {
        // Still different: when this fails the reader has learnt the feature, and the
        // entry goes from the list.
        QVERIFY2(!same, d->reason);
        return;
    }
    QCOMPARE(bytes.size(), length);
    QCOMPARE(digest, sha256);
    QVERIFY2(!s->IsIncompletelyDecoded(), qPrintable(filters));
}

void tst_PdfRealisticStreams::differencesListed()
{
    // Every difference the fixtures' maker found is one this test expects.
    int found = 0;
    for (const QString& name : fixtureNames()) {
        const QString expected = TestData::path(QStringLiteral("realistic/%1.expected").arg(name));
        for (const QStringList& r : records(expected, QStringLiteral("difference"))) {
            QVERIFY(r.size() >= 3);
            const Difference* d = lookupDifference(name, r[1].toInt());
            QVERIFY2(d && r[2] == QLatin1String(d->reason), qPrintable(name + ' ' + r.join(' ')));
            ++found;
        }
    }
    QCOMPARE(found, int(kDifferences.size()));
}

QTEST_GUILESS_MAIN(tst_PdfRealisticStreams)
#include "tst_PdfRealisticStreams.moc"
