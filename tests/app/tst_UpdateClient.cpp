// The update check's client against a server on the loopback interface: which replies
// are answers, and which end the check as an error, each exactly once.

#include "AppLimits.h"
#include "LoopbackHttpServer.h"
#include "UpdateClient.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Short, because the silent server test has to sit the timeout out in full.
constexpr int kTestTimeoutMs = 300;

// A loopback port that nothing listens on.
QUrl closedPort()
{
    // With no port given, listen() takes any free one from the system. The number is read before
    // close(), since serverPort() gives 0 once the server has stopped listening.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("closedPort: cannot listen on 127.0.0.1");
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

} // namespace

class tst_UpdateClient : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void silentServerTimesOut();
    void unreachableServer_data();
    void unreachableServer();
    void versionNumber_data();
    void versionNumber();
};

void tst_UpdateClient::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("error");

    QTest::newRow("update file") << 200 << QByteArray("2602") << QByteArray() << false;
    QTest::newRow("empty file") << 200 << QByteArray() << QByteArray() << false;
    QTest::newRow("no content") << 204 << QByteArray() << QByteArray() << false;
    // The size limit is inclusive: exactly kUpdateReplyMaxBytes is still an answer, and the next
    // row, one byte longer, is an error.
    QTest::newRow("largest file") << 200 << QByteArray(AppLimits::kUpdateReplyMaxBytes, '7') << QByteArray()
                                  << false;
    QTest::newRow("one byte too long") << 200 << QByteArray(AppLimits::kUpdateReplyMaxBytes + 1, '7')
                                       << QByteArray() << true;
    // The body is the same as in the good update file, here and in the next two rows, so only the
    // status can make the check fail.
    QTest::newRow("not found page") << 404 << QByteArray("2602") << QByteArray() << true;
    QTest::newRow("server error") << 500 << QByteArray("2602") << QByteArray() << true;
    QTest::newRow("redirect") << 302 << QByteArray("2602") << QByteArray("Location: /elsewhere\r\n") << true;
}

void tst_UpdateClient::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(bool, error);
    LoopbackHttpServer server;
    server.reply(status, "Reason", body, headers);

    UpdateClient client;
    // The spy has to be connected before get(), or an early signal would go unseen.
    QSignalSpy done(&client, &UpdateClient::done);
    client.get(server.url(), AppLimits::kUpdateTimeoutMs);
    // done() must not be emitted from inside get(): a caller may still be setting itself up when
    // get() returns.
    QCOMPARE(done.count(), 0);
    QVERIFY(done.wait());
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), error);
    if (!error)
        QCOMPARE(client.readAll(), body);
    // The whole list is compared, so a retry or a followed redirect would show up as a second
    // request line.
    QCOMPARE(server.requestLines, QStringList { "GET /update/orvella.inf HTTP/1.1" });
    // Runs the event loop a little longer, so that a second done() would arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(done.count(), 1);
}

void tst_UpdateClient::silentServerTimesOut()
{
    LoopbackHttpServer server;
    server.staySilent();
    UpdateClient client;
    QSignalSpy done(&client, &UpdateClient::done);
    QElapsedTimer clock;
    clock.start();
    client.get(server.url(), kTestTimeoutMs);
    QVERIFY(done.wait(10 * kTestTimeoutMs));
    // Qt's coarse timers may fire up to 5 percent early, 15 ms of 300, hence the slack of 20 ms.
    QVERIFY(clock.elapsed() >= kTestTimeoutMs - 20);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    // The request did arrive, so it is the missing reply that ran into the timeout, not the
    // connecting.
    QCOMPARE(server.requestLines.size(), 1);
    QTest::qWait(50);
    QCOMPARE(done.count(), 1);
}

void tst_UpdateClient::unreachableServer_data()
{
    QTest::addColumn<QUrl>("server");
    QTest::newRow("nothing listens") << closedPort();
    QTest::newRow("a local file") << QUrl(QStringLiteral("file:///etc/hostname"));
    QTest::newRow("no address") << QUrl();
}

void tst_UpdateClient::unreachableServer()
{
    QFETCH(QUrl, server);
    UpdateClient client;
    QSignalSpy done(&client, &UpdateClient::done);
    client.get(server, AppLimits::kUpdateTimeoutMs);
    // Even an address that can be refused at once, such as the empty one, is reported later from
    // the event loop.
    QCOMPARE(done.count(), 0);
    QVERIFY(done.wait());
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QVERIFY(client.readAll().isEmpty());
}

void tst_UpdateClient::versionNumber_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("number");
    QTest::newRow("newer") << QByteArray("2602") << 2602;
    QTest::newRow("with a line break") << QByteArray("2601\r\n") << 2601;
    // The length 9 is spelled out (4 digits, the NUL, 4 letters) because QByteArray would
    // otherwise stop at the NUL.
    QTest::newRow("bytes after a NUL") << QByteArray("2700\0junk", 9) << 2700;
    // The literal is in two pieces because "\02700" would be read as the octal escape \027
    // followed by "00".
    QTest::newRow("nothing before a NUL") << QByteArray("\0" "2700", 5) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("an error page") << QByteArray("<html>Not here</html>") << -1;
    QTest::newRow("number and text") << QByteArray("2602 beta") << -1;
    QTest::newRow("negative") << QByteArray("-2602") << -1;
    QTest::newRow("past the int range") << QByteArray("99999999999") << -1;
}

void tst_UpdateClient::versionNumber()
{
    QFETCH(QByteArray, body);
    QFETCH(int, number);
    QCOMPARE(UpdateClient::versionNumber(body), number);
}

QTEST_MAIN(tst_UpdateClient)
#include "tst_UpdateClient.moc"
