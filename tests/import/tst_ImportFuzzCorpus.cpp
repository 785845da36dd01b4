// Replays the kept fuzz inputs (the reader's corpus and the importer's seeds, with every
// input that once crashed the importer, and the print-job import's seeds) through their
// harnesses, in the normal build too.

#include "ImportFuzzHarness.h"
#include "PdfErrorRecorder.h"
#include "PrintJobFuzzHarness.h"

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
    QTest::addColumn<bool>("printJob");
    const struct
    {
        const char* folder;
        const char* pattern;
        bool printJob;
    } corpora[] = { { "/fuzz", "*.pdf", false }, { "/fuzz-import", "*.pdf", false },
                    { "/fuzz-printjob", "*.txt", true } };
    for (const auto& corpus : corpora) {
        const QDir dir(QStringLiteral(TEST_DATA_DIR) + QLatin1String(corpus.folder));
        const QStringList names = dir.entryList({ corpus.pattern }, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(QLatin1String(corpus.folder + 1) + '/' + name))
                << dir.filePath(name) << corpus.printJob;
    }
}

void tst_ImportFuzzCorpus::replay()
{
    QFETCH(QString, path);
    QFETCH(bool, printJob);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    PdfErrorRecorder recorder;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (printJob)
        PrintJobFuzzOneInput(data, size_t(bytes.size()));
    else
        ImportFuzzOneInput(data, size_t(bytes.size()));
}

QTEST_MAIN(tst_ImportFuzzCorpus)
#include "tst_ImportFuzzCorpus.moc"
