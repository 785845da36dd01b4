#include "PasswordStore.h"
#include "SecretServiceStore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A session bus that cannot be reached (or found) makes every call fail quickly: the bound the
// caller gives is far longer, so the time measured is the store's, not the bound's.
const int kGenerousBoundMs = 10000;
const int kFailsWithinMs = 1000;

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

class RecordingStore : public PasswordStore
{
public:
    void startRead(const QString& key) override { started << key; }
    Status read(const QString&, QString* value, int) override
    {
        *value = QStringLiteral("recorded");
        return Ok;
    }
    Status write(const QString&, const QString&, int) override { return Failed; }
    QStringList started;
};

} // namespace

class tst_PasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedStoreIsCurrent();
    void noBusFailsQuickly_data();
    void noBusFailsQuickly();
    void noBusWritesNoFile();

private:
    QTemporaryDir m_scratch;
};

// Before anything in the process reaches for a bus: no bus at this address (or, with
// ORVELLA_TEST_BUS=none, no address at all), no display to autolaunch one on, and a home
// of our own to prove that no file is written instead.
void tst_PasswordStore::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    const QString nowhere = m_scratch.filePath("no-bus-here");
    if (qgetenv("ORVELLA_TEST_BUS") == "none")
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(nowhere));
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_CURRENT_DESKTOP");
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                              "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString folder = m_scratch.filePath(QString::fromLatin1(name).toLower());
        QVERIFY(QDir().mkpath(folder));
        qputenv(name, QFile::encodeName(folder));
    }
}

void tst_PasswordStore::installedStoreIsCurrent()
{
    PasswordStore& real = PasswordStore::current();
    QVERIFY(dynamic_cast<SecretServiceStore*>(&real));
    RecordingStore recording;
    QCOMPARE(PasswordStore::install(&recording), nullptr);
    QCOMPARE(&PasswordStore::current(), static_cast<PasswordStore*>(&recording));
    PasswordStore::current().startRead("pdf_user_pw");
    QCOMPARE(recording.started, QStringList { "pdf_user_pw" });
    QCOMPARE(PasswordStore::install(nullptr), static_cast<PasswordStore*>(&recording));
    QCOMPARE(&PasswordStore::current(), &real);
}

void tst_PasswordStore::noBusFailsQuickly_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("read") << "read";
    QTest::newRow("started read") << "started read";
    QTest::newRow("write") << "write";
    QTest::newRow("delete") << "delete";
}

void tst_PasswordStore::noBusFailsQuickly()
{
    QFETCH(QString, call);
    SecretServiceStore store;
    QString value = "untouched";
    QElapsedTimer clock;
    clock.start();
    PasswordStore::Status status = PasswordStore::Ok;
    if (call == "read") {
        status = store.read("pdf_user_pw", &value, kGenerousBoundMs);
    } else if (call == "started read") {
        store.startRead("pdf_owner_pw");
        status = store.read("pdf_owner_pw", &value, kGenerousBoundMs);
    } else {
        status = store.write("pdf_user_pw", call == "write" ? "secret" : "", kGenerousBoundMs);
    }
    QCOMPARE(status, PasswordStore::Failed);
    QVERIFY2(clock.elapsed() < kFailsWithinMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(value, QStringLiteral("untouched"));
}

// No plain-text fallback: with nowhere safe to keep it, the password is kept nowhere.
void tst_PasswordStore::noBusWritesNoFile()
{
    SecretServiceStore store;
    QCOMPARE(store.write("pdf_owner_pw", "pässwört 山", kGenerousBoundMs), PasswordStore::Failed);
    QCOMPARE(filesBelow(m_scratch.path()), QStringList());
}

QTEST_GUILESS_MAIN(tst_PasswordStore)
#include "tst_PasswordStore.moc"
