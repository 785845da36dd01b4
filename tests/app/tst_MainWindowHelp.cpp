// The Help menu through its actions: the update check against a server on 127.0.0.1 that
// the test starts, the pages it opens through a URL handler the test installs, and the
// About box.

#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ScriptedPrompter.h"
#include "UrlRecorder.h"
#include "UpdateClient.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// The limit each window gets for its update check. The silent server case has to sit it out, so
// the value sets how long that row takes; failedCheckSaysNothing allows ten times as much, 4000
// ms.
constexpr int kTestTimeoutMs = 400;

} // namespace

// Every test function and data row runs on a fresh window over cleared settings, while one sandbox
// serves the whole run. A test stores its settings, sets up its recorder or prompter, triggers a
// menu action and then compares what was recorded.
class tst_MainWindowHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void updateCheck_data();
    void updateCheck();
    void failedCheckSaysNothing_data();
    void failedCheckSaysNothing();
    void twoChecksEachAnswerOnce();
    void webPages_data();
    void webPages();
    void aboutBox();

private:
    // The name must be the object name of an existing action, as the result is used unchecked.
    void trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }
    // The check has ended once its client is gone.
    bool checkEnded() const { return m_window->findChildren<UpdateClient*>().isEmpty(); }

    // Declared before the window so that it is destroyed after it.
    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowHelp::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowHelp::init()
{
    // Clearing comes before the window is built, so its constructor cannot pick up values from an
    // earlier row.
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->setUpdateTimeout(kTestTimeoutMs);
}

void tst_MainWindowHelp::cleanup()
{
    // Without this the old window would still be alive while the next init clears the settings.
    m_window.reset();
}

void tst_MainWindowHelp::updateCheck_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opensDownload");

    const QString newer = QStringLiteral("New Version Is Available.\nDo you want to Download Now?");
    const QString current = QStringLiteral("Your version already has the last update!");
    QTest::newRow("2602, Ok") << QByteArray("2602") << "saveChangesBox" << newer << int(QMessageBox::Ok) << true;
    QTest::newRow("2602, Cancel") << QByteArray("2602") << "saveChangesBox" << newer
                                  << int(QMessageBox::Cancel) << false;
    // The explicit length keeps the NUL: four digits, the NUL and four letters make 9 bytes.
    // Without it the array would end at "2700" and the row would test nothing new.
    QTest::newRow("2700 then NUL and junk") << QByteArray("2700\0junk", 9) << "saveChangesBox" << newer
                                            << int(QMessageBox::Ok) << true;
    // With the row below and the 2602 rows this pins the boundary: 2601 still counts as current,
    // 2602 is newer. The newline must not disturb the number.
    QTest::newRow("2601") << QByteArray("2601\n") << "messageBox" << current << int(QMessageBox::Ok) << false;
    QTest::newRow("2600") << QByteArray("2600") << "messageBox" << current << int(QMessageBox::Ok) << false;
}

void tst_MainWindowHelp::updateCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(bool, opensDownload);
    LoopbackHttpServer server;
    server.reply(200, "OK", reply);
    const QUrl download(server.url().toString() + QStringLiteral("/download"));
    // Stored before the trigger so that the check finds the test's own server.
    QSettings().setValue("update_server", server.url().toString());
    QSettings().setValue("download_page", download.toString());
    UrlRecorder browser({ "http", "https", "file" });
    ScriptedPrompter prompter;
    QStringList shown;
    QList<int> defaults;
    // Runs while the dialog exists, so it copies out what the comparisons need later. It captures
    // locals by reference, which must outlive the check.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto* message = qobject_cast<QMessageBox*>(&dialog);
        shown << message->windowTitle() << message->text();
        defaults << int(message->standardButtons()) << int(message->standardButton(message->defaultButton()));
        return answer;
    });

    trigger("actionCheck_for_Update");
    QVERIFY(prompter.dialogNames.isEmpty()); // asked, not yet answered
    // Waiting runs the event loop, which lets the reply arrive and the dialog be answered; the
    // comparisons below depend on that.
    QTRY_VERIFY(checkEnded());
    // A single request also shows that the download page goes to the browser and is not fetched by
    // the client.
    QCOMPARE(server.requestLines, QStringList { "GET /update/orvella.inf HTTP/1.1" });
    QCOMPARE(prompter.dialogNames, QStringList { box });
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(shown, (QStringList { "Orvella", text }));
    if (box == QLatin1String("saveChangesBox"))
        QCOMPARE(defaults, (QList<int> { int(QMessageBox::Ok | QMessageBox::Cancel), int(QMessageBox::Ok) }));
    QCOMPARE(browser.urls, opensDownload ? QList<QUrl> { download } : QList<QUrl>());
}

// Only an update file that names a version is an answer; anything else ends the check
// without a word, and never claims the version is current.
void tst_MainWindowHelp::failedCheckSaysNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    // The 404 and 301 rows carry a newer version number, so a client that ignored the status would
    // show a box and fail.
    QTest::newRow("not found") << 404 << QByteArray("2602");
    QTest::newRow("redirect") << 301 << QByteArray("2602");
    QTest::newRow("empty file") << 200 << QByteArray();
    QTest::newRow("an error page with 200") << 200 << QByteArray("<html>Service unavailable</html>");
    QTest::newRow("no answer in time") << 0 << QByteArray();
}

void tst_MainWindowHelp::failedCheckSaysNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    LoopbackHttpServer server;
    // Status 0 is this test's own mark for a server that never answers. Only the 301 row gets a
    // Location header.
    if (status == 0)
        server.staySilent();
    else
        server.reply(status, "Status", reply, status == 301 ? "Location: /moved\r\n" : "");
    QSettings().setValue("update_server", server.url().toString());
    UrlRecorder browser({ "http", "https", "file" });
    ScriptedPrompter prompter;

    trigger("actionCheck_for_Update");
    QTRY_VERIFY_WITH_TIMEOUT(checkEnded(), 10 * kTestTimeoutMs);
    // Exactly one request proves that the check did reach the server, and that the redirect to
    // /moved was not followed.
    QCOMPARE(server.requestLines.size(), 1);
    QVERIFY(prompter.dialogNames.isEmpty());
    QVERIFY(browser.urls.isEmpty());
}

// A check started while another waits has its own client; each answers for itself.
void tst_MainWindowHelp::twoChecksEachAnswerOnce()
{
    LoopbackHttpServer server;
    server.reply(200, "OK", "2600");
    QSettings().setValue("update_server", server.url().toString());
    ScriptedPrompter prompter;
    // One answer is queued for each of the two expected boxes.
    prompter.dialogs.enqueue([](QDialog&) { return int(QMessageBox::Ok); });
    prompter.dialogs.enqueue([](QDialog&) { return int(QMessageBox::Ok); });
    trigger("actionCheck_for_Update");
    trigger("actionCheck_for_Update");
    // Counted before the event loop runs again, so neither check can have finished yet.
    QCOMPARE(m_window->findChildren<UpdateClient*>().size(), 2);
    QTRY_VERIFY(checkEnded());
    // A little extra time lets a surplus box show up before the names are compared.
    QTest::qWait(50);
    QCOMPARE(prompter.dialogNames, (QStringList { "messageBox", "messageBox" }));
    QCOMPARE(server.requestLines.size(), 2);
}

void tst_MainWindowHelp::webPages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("opened");
    // An empty setting means the key stays unset and the built-in address is expected; an empty
    // last column means nothing may open.
    QTest::newRow("home page") << "actionOrvella_on_the_Web" << "home_page" << ""
                               << "https://updates.example/";
    QTest::newRow("user guide") << "actionHelp" << "user_guide" << ""
                                << "https://updates.example/orvella-guide.pdf";
    QTest::newRow("home page set elsewhere") << "actionOrvella_on_the_Web" << "home_page"
                                             << "https://orvella.example/start" << "https://orvella.example/start";
    QTest::newRow("a local file is no page") << "actionHelp" << "user_guide" << "file:///etc/passwd" << "";
    QTest::newRow("another scheme is no page") << "actionHelp" << "user_guide" << "smb://host/share/guide.pdf"
                                               << "";
}

void tst_MainWindowHelp::webPages()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, setting);
    QFETCH(QString, opened);
    if (!setting.isEmpty())
        QSettings().setValue(key, setting);
    // The file scheme is listed too, so that a local path passed on by the window would be
    // recorded and fail the row.
    UrlRecorder browser({ "http", "https", "file" });
    // The temporary byte array lives until the call returns, which keeps the pointer valid
    // throughout.
    trigger(action.toLatin1().constData());
    // Compared with no wait, so the page must be opened during the trigger itself.
    QCOMPARE(browser.urls, opened.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(opened) });
}

void tst_MainWindowHelp::aboutBox()
{
    ScriptedPrompter prompter;
    QString version;
    QWidget* parent = nullptr;
    // Label text and parent are read here because the dialog is expected to be gone once the
    // action returns.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        version = dialog.findChild<QLabel*>("label")->text();
        parent = dialog.parentWidget();
        return int(QDialog::Accepted);
    });
    trigger("actionAbout_Orvella");
    QCOMPARE(prompter.dialogNames, QStringList { "AboutDialog" });
    QCOMPARE(version, QStringLiteral("Orvella v 2.6.01"));
    QCOMPARE(parent, m_window.get());
    // Opening the box must not leave a dialog behind among the window's children.
    QVERIFY(m_window->findChildren<QDialog*>("AboutDialog").isEmpty());
}

// Creates the application object before running the tests, which the widgets need.
QTEST_MAIN(tst_MainWindowHelp)
#include "tst_MainWindowHelp.moc"
