// Replays every kept fuzz input (the seeds and each input that once crashed or hung the
// reader) through the fuzz harness, in the normal build too.

#include "PdfErrorRecorder.h"
#include "PdfFuzzHarness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_PdfFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void tst_PdfFuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(TEST_DATA_DIR "/fuzz"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_PdfFuzzCorpus::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    PdfErrorRecorder recorder;   // exercises the message texts as well
    PdfFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

QTEST_GUILESS_MAIN(tst_PdfFuzzCorpus)
#include "tst_PdfFuzzCorpus.moc"
