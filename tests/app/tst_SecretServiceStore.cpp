#include "SecretServiceStore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

// Runs under run-with-keyring.sh: a private session bus with gnome-keyring's Secret
// Service, unlocked, in throw-away HOME and XDG folders.

namespace {

const int kBoundMs = 10000;      // what a healthy keyring never comes near
const int kStallBoundMs = 700;   // the bound given while the daemon is stopped
const int kAtOnceMs = 50;
const QString kPassword = QStringLiteral("pässwört 山");

QStringList throwAwayFolders()
{
    QStringList folders;
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                              "XDG_STATE_HOME", "XDG_RUNTIME_DIR" })
        folders << QFile::decodeName(qgetenv(name));
    return folders;
}

// Every regular file below the folders that holds the bytes.
QStringList filesHolding(const QStringList& folders, const QByteArray& bytes, int* scanned)
{
    QStringList hits;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++*scanned;
            if (file.readAll().contains(bytes))
                hits << file.fileName();
        }
    }
    return hits;
}

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
        bytes.append(bigEndian ? hi : lo);
        bytes.append(bigEndian ? lo : hi);
    }
    return bytes;
}

// Stops the keyring daemon for the length of a scope, and lets it go on however the
// scope ends.
class StoppedDaemon
{
public:
    explicit StoppedDaemon(pid_t pid) : m_pid(pid) { m_stopped = ::kill(m_pid, SIGSTOP) == 0; }
    ~StoppedDaemon() { resume(); }
    bool stopped() const { return m_stopped; }
    void resume()
    {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    pid_t m_pid;
    bool m_stopped = false;
};

} // namespace

class tst_SecretServiceStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeThenReadInANewStore_data();
    void writeThenReadInANewStore();
    void overwriteReplaces();
    void emptyValueDeletes();
    void startReadReturnsAtOnce();
    void passwordInNoFile();
    // Last: they stop the daemon.
    void stoppedDaemon_data();
    void stoppedDaemon();

private:
    pid_t m_daemon = 0;
};

void tst_SecretServiceStore::initTestCase()
{
    const QByteArray unavailable = qgetenv("ORVELLA_TEST_KEYRING_UNAVAILABLE");
    if (!unavailable.isEmpty())
        QSKIP(unavailable.constData());
    m_daemon = pid_t(qEnvironmentVariableIntValue("ORVELLA_TEST_KEYRING_PID"));
    if (m_daemon <= 0)
        QSKIP("needs the throw-away keyring of tests/app/run-with-keyring.sh");
}

void tst_SecretServiceStore::writeThenReadInANewStore_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("umlauts and a CJK character") << "pdf_user_pw" << kPassword;
    QTest::newRow("outside the BMP") << "pdf_owner_pw" << QString::fromUtf8("key \xF0\x9F\x94\x91");
    QTest::newRow("quotes, backslash, spaces") << "pdf_user_pw" << QStringLiteral(" \"a\\b' ");
    QTest::newRow("long") << "pdf_owner_pw" << QString(4000, QChar('x'));
}

void tst_SecretServiceStore::writeThenReadInANewStore()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    {
        SecretServiceStore writer;
        QCOMPARE(writer.write(key, value, kBoundMs), PasswordStore::Ok);
    }
    SecretServiceStore reader;
    QString read;
    QCOMPARE(reader.read(key, &read, kBoundMs), PasswordStore::Ok);
    QCOMPARE(read.toUtf8(), value.toUtf8());
}

void tst_SecretServiceStore::overwriteReplaces()
{
    SecretServiceStore store;
    QCOMPARE(store.write("pdf_user_pw", "first", kBoundMs), PasswordStore::Ok);
    QCOMPARE(store.write("pdf_owner_pw", "owner", kBoundMs), PasswordStore::Ok);
    QCOMPARE(store.write("pdf_user_pw", "second", kBoundMs), PasswordStore::Ok);
    SecretServiceStore reader;
    QString user, owner;
    QCOMPARE(reader.read("pdf_user_pw", &user, kBoundMs), PasswordStore::Ok);
    QCOMPARE(reader.read("pdf_owner_pw", &owner, kBoundMs), PasswordStore::Ok);
    QCOMPARE(user, QStringLiteral("second"));
    QCOMPARE(owner, QStringLiteral("owner"));
    // Another service's entry of the same name is another entry.
    SecretServiceStore other(QStringLiteral("Orvella test other"));
    QString none = "untouched";
    QCOMPARE(other.read("pdf_user_pw", &none, kBoundMs), PasswordStore::NotFound);
    QCOMPARE(none, QStringLiteral("untouched"));
}

void tst_SecretServiceStore::emptyValueDeletes()
{
    SecretServiceStore store;
    QCOMPARE(store.write("pdf_owner_pw", "to be deleted", kBoundMs), PasswordStore::Ok);
    QCOMPARE(store.write("pdf_owner_pw", "", kBoundMs), PasswordStore::Ok);
    QString value;
    QCOMPARE(SecretServiceStore().read("pdf_owner_pw", &value, kBoundMs), PasswordStore::NotFound);
    QCOMPARE(store.write("pdf_owner_pw", "", kBoundMs), PasswordStore::Ok); // nothing left
    QCOMPARE(store.read("pdf_owner_pw", &value, kBoundMs), PasswordStore::NotFound);
}

void tst_SecretServiceStore::startReadReturnsAtOnce()
{
    {
        SecretServiceStore writer;
        QCOMPARE(writer.write("pdf_user_pw", "started", kBoundMs), PasswordStore::Ok);
    }
    SecretServiceStore store;
    QElapsedTimer clock;
    clock.start();
    store.startRead("pdf_user_pw");
    store.startRead("pdf_owner_pw");
    QVERIFY2(clock.elapsed() < kAtOnceMs, qPrintable(QString::number(clock.elapsed())));
    QString value;
    QCOMPARE(store.read("pdf_user_pw", &value, kBoundMs), PasswordStore::Ok);
    QCOMPARE(value, QStringLiteral("started"));

    // A write after the start is what a later read sees, not what the start found.
    QCOMPARE(store.write("pdf_owner_pw", "written later", kBoundMs), PasswordStore::Ok);
    QCOMPARE(store.read("pdf_owner_pw", &value, kBoundMs), PasswordStore::Ok);
    QCOMPARE(value, QStringLiteral("written later"));
}

void tst_SecretServiceStore::passwordInNoFile()
{
    SecretServiceStore store;
    QCOMPARE(store.write("pdf_user_pw", kPassword, kBoundMs), PasswordStore::Ok);
    QCOMPARE(store.write("pdf_owner_pw", kPassword, kBoundMs), PasswordStore::Ok);
    const QStringList folders = throwAwayFolders();
    // The keyring keeps its collection in these folders, so the scan sees the store's files.
    const QString keyring = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + "/keyrings/login.keyring";
    QVERIFY2(QFile::exists(keyring), qPrintable(keyring));
    for (const QByteArray& bytes : { kPassword.toUtf8(), utf16(kPassword, false), utf16(kPassword, true) }) {
        int scanned = 0;
        QCOMPARE(filesHolding(folders, bytes, &scanned), QStringList());
        QVERIFY(scanned > 0);
    }
}

void tst_SecretServiceStore::stoppedDaemon_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("read") << true;
    QTest::newRow("write") << false;
}

// A keyring that never answers costs the caller its bound once; the store then gives up
// at once, and the job left behind finishes harmlessly when the keyring answers again.
void tst_SecretServiceStore::stoppedDaemon()
{
    QFETCH(bool, reading);
    auto store = std::make_unique<SecretServiceStore>();
    QCOMPARE(store->write("pdf_user_pw", "before the stop", kBoundMs), PasswordStore::Ok);
    StoppedDaemon daemon(m_daemon);
    QVERIFY(daemon.stopped());

    QString value = "untouched";
    QElapsedTimer clock;
    clock.start();
    const PasswordStore::Status status = reading ? store->read("pdf_user_pw", &value, kStallBoundMs)
                                                 : store->write("pdf_user_pw", "during", kStallBoundMs);
    const qint64 waited = clock.elapsed();
    QCOMPARE(status, PasswordStore::TimedOut);
    QVERIFY2(waited >= kStallBoundMs - 2 && waited < kStallBoundMs + 1000, qPrintable(QString::number(waited)));
    QCOMPARE(value, QStringLiteral("untouched"));

    clock.restart();
    store->startRead("pdf_owner_pw");
    QCOMPARE(store->read("pdf_user_pw", &value, kBoundMs), PasswordStore::Failed);
    QCOMPARE(store->write("pdf_user_pw", "after", kBoundMs), PasswordStore::Failed);
    QVERIFY2(clock.elapsed() < kAtOnceMs, qPrintable(QString::number(clock.elapsed())));

    // The store goes before its job ends; the job then ends into nobody's hands.
    store.reset();
    daemon.resume();

    // Jobs run one at a time: a new store's read is served only after the old job ended.
    SecretServiceStore later;
    QCOMPARE(later.read("pdf_user_pw", &value, kBoundMs), PasswordStore::Ok);
    QCOMPARE(value, QString(reading ? "before the stop" : "during"));
}

QTEST_GUILESS_MAIN(tst_SecretServiceStore)
#include "tst_SecretServiceStore.moc"
