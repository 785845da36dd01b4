// Replays the kept fuzz inputs (the reader's corpus and the importer's seeds, with every
// input that once crashed the importer) through the importer's harness, in the normal
// build too.

#include "ImportFuzzHarness.h"
#include "PdfErrorRecorder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_ImportFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void tst_ImportFuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    for (const char* folder : { "/fuzz", "/fuzz-import" }) {
        const QDir dir(QStringLiteral(TEST_DATA_DIR) + QLatin1String(folder));
        const QStringList names = dir.entryList({ "*.pdf" }, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(QLatin1String(folder + 1) + '/' + name)) << dir.filePath(name);
    }
}

void tst_ImportFuzzCorpus::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    PdfErrorRecorder recorder;
    ImportFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

QTEST_MAIN(tst_ImportFuzzCorpus)
#include "tst_ImportFuzzCorpus.moc"
