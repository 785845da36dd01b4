/*
 * Checks how PdfEncodePassword turns a password into bytes for a given security handler revision.
 * The rows for revisions 2 to 4 expect one byte per character, those for revision 5 expect UTF-8,
 * and both stop at 127 bytes. The exact flag turns false when a character had to be replaced by a
 * question mark, but not when the password was cut.
 */
#include "PdfPasswordBytes.h"

#include <QtTest>

class tst_PdfPasswordBytes : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
};

void tst_PdfPasswordBytes::encode_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exact");
    const QString euro = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");   // "café €"
    // The literal is split before b because a hex escape takes in every hex digit that follows.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80" "b");
    QTest::newRow("empty r2") << QString() << 2 << QByteArray() << true;
    QTest::newRow("empty r5") << QString() << 5 << QByteArray() << true;
    QTest::newRow("latin-1 r3") << QString::fromUtf8("caf\xC3\xA9") << 3 << QByteArray("caf\xE9") << true;
    QTest::newRow("euro r4 becomes ?") << euro << 4 << QByteArray("caf\xE9 ?") << false;
    QTest::newRow("euro r5 utf-8") << euro << 5 << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << true;
    // The emoji is two UTF-16 units in a QString but must give one question mark, not two.
    QTest::newRow("astral r2 one ?") << emoji << 2 << QByteArray("a?b") << false;
    QTest::newRow("astral r5") << emoji << 5 << QByteArray("a\xF0\x9F\x98\x80" "b") << true;
    QTest::newRow("lone surrogate r5") << QString(QChar(0xD800)) + "x" << 5 << QByteArray("?x") << false;
    QTest::newRow("r2 cut at 127") << QString(200, 'p') << 2 << QByteArray(127, 'p') << true;
    // 63 two-byte characters are 126 bytes; the 64th is cut after its first byte.
    QTest::newRow("r5 cut at 127 bytes") << QString(64, QChar(0xE9)) << 5
                                         << QByteArray("\xC3\xA9").repeated(63) + QByteArray("\xC3") << true;
}

void tst_PdfPasswordBytes::encode()
{
    QFETCH(QString, password);
    QFETCH(int, revision);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exact);
    const PdfPasswordBytes result = PdfEncodePassword(password, revision);
    // Comparing as hex makes a mismatch in unprintable bytes readable.
    QCOMPARE(result.bytes.toHex(), bytes.toHex());
    QCOMPARE(result.exact, exact);
}

QTEST_APPLESS_MAIN(tst_PdfPasswordBytes)
#include "tst_PdfPasswordBytes.moc"
