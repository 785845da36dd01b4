// The settings: every key's default, the round trip, which keys a save writes, and the
// rules by which the two passwords reach the password store and never the settings file.

#include "ProgramGlobals.h"
#include "SettingsStore.h"
#include "WindowSandbox.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// Password store entries go by these names. passwordsNeverInTheSettingsFile() also searches the
// settings file for the same names as raw text.
const QString kUserKey = QStringLiteral("pdf_user_pw");
const QString kOwnerKey = QStringLiteral("pdf_owner_pw");

// Values no load would give, so a test sees which globals a load set.
void scribbleOverGlobals()
{
    // The list holds addresses, so the loop writes to the globals themselves; a list of plain
    // values would only change copies. "stale" is neither a default nor a text from
    // fillDocumentGlobals(), so a global that a load passes over fails the next comparison.
    for (QString* text : { &pdf_user_pw, &pdf_owner_pw, &pdf_title, &pdf_author, &pdf_subject,
                           &pdf_keywords, &pdf_creator, &pdf_producer })
        *text = QStringLiteral("stale");
    // The default of each of these flags is false, so true here proves that a load wrote it.
    for (bool* flag : { &pdf_protect, &pdf_protect_print, &pdf_protect_edit, &pdf_protect_copy,
                        &pdf_protect_editnotes, &pdf_protect_fillandsign,
                        &pdf_protect_accessible, &pdf_protect_assemble,
                        &pdf_protect_highprint })
        *flag = true;
    // These three are the reverse of their defaults (true, false, true). They are also exactly
    // what roundTrip() saves, which is why that test turns them round again after calling this.
    open_pdf_after_saving = false;
    selected_item_hover_mouse = true;
    antialiasing_text_images = false;
}

// Every document key with a value of its own.
void fillDocumentGlobals()
{
    // Six different texts, none of them "stale" or empty, so two keys swapped between save and
    // load show up as well as a lost one.
    pdf_title = QStringLiteral("Title");
    pdf_author = QStringLiteral("Author");
    pdf_subject = QStringLiteral("Subject");
    pdf_keywords = QStringLiteral("Keywords");
    pdf_creator = QStringLiteral("Creator");
    pdf_producer = QStringLiteral("Producer");
    pdf_protect = true;
    // Alternating, so a key read into its neighbour's global shows.
    pdf_protect_print = true;
    pdf_protect_edit = false;
    pdf_protect_copy = true;
    pdf_protect_editnotes = false;
    pdf_protect_fillandsign = true;
    pdf_protect_accessible = false;
    pdf_protect_assemble = true;
    pdf_protect_highprint = false;
}

// Puts fifteen globals into one list, six texts and then nine flags as "1" or "0", so a single
// comparison covers them all. The expected list in defaultsOnAnEmptyStore() relies on this order.
// The passwords are left out because they are settled separately from the load.
QStringList documentGlobals()
{
    QStringList values{ pdf_title, pdf_author, pdf_subject, pdf_keywords, pdf_creator,
                        pdf_producer };
    for (bool flag : { pdf_protect, pdf_protect_print, pdf_protect_edit, pdf_protect_copy,
                       pdf_protect_editnotes, pdf_protect_fillandsign, pdf_protect_accessible,
                       pdf_protect_assemble, pdf_protect_highprint })
        values << (flag ? "1" : "0");
    return values;
}

// A save writes these eight keys for any document: the five fields of WindowValues and the three
// program flags.
const QStringList kAlwaysKeys{ "antialiasing_text_images", "image_file_name", "image_format",
                               "open_pdf_after_saving", "openimagepath", "openpath",
                               "savepath", "selected_item_hover_mouse" };
// Fifteen keys, one for each value in documentGlobals(). The password names must stay out of both
// lists: documentKeysOnlyForPrinterDocuments() compares whole key lists, so a password key in the
// settings then counts as a surplus key and fails.
const QStringList kDocumentKeys{ "pdf_author", "pdf_creator", "pdf_keywords", "pdf_producer",
                                 "pdf_protect", "pdf_protect_accessible",
                                 "pdf_protect_assemble", "pdf_protect_copy",
                                 "pdf_protect_edit", "pdf_protect_editnotes",
                                 "pdf_protect_fillandsign", "pdf_protect_highprint",
                                 "pdf_protect_print", "pdf_subject", "pdf_title" };

// Each field differs from its default and from the other fields, so a path read into the wrong
// field makes the comparison in roundTrip() fail.
SettingsStore::WindowValues someWindowValues()
{
    SettingsStore::WindowValues values;
    values.image_file_name = QStringLiteral("/exports/scan");
    values.image_format = QStringLiteral("png");
    values.savepath = QStringLiteral("/saved/");
    values.openpath = QStringLiteral("/opened/report.pdf");
    values.openimagepath = QStringLiteral("/pictures/");
    return values;
}

} // namespace

// One sandbox serves the whole run, and init() empties it before every test function and every
// data row, so no test may count on what an earlier one stored. A slot ending in _data fills the
// table for the slot of the same name; rename both together or the rows are no longer found.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsOnAnEmptyStore_data();
    void defaultsOnAnEmptyStore();
    void roundTrip();
    void documentKeysOnlyForPrinterDocuments_data();
    void documentKeysOnlyForPrinterDocuments();
    void passwordsNeverInTheSettingsFile();
    void passwordRules_data();
    void passwordRules();
    void passwordReadsShareOneBound();

private:
    // Held by pointer so that initTestCase() can build it, where a failure can be reported through
    // QVERIFY.
    std::unique_ptr<WindowSandbox> m_sandbox;
};

void tst_SettingsStore::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    // When a check fails here, Qt Test skips all the test functions, so none of them runs without
    // a valid sandbox.
    QVERIFY(m_sandbox->isValid());
}

void tst_SettingsStore::init()
{
    QVERIFY(m_sandbox->clearSettings());
    // The entries are the stored passwords and readAnswers the forced outcomes of reads; the other
    // four are logs of calls. Tests compare the logs whole or by size, so one leftover record
    // would fail the next row: passwordReadsShareOneBound() expects exactly two reads.
    m_sandbox->passwords.entries.clear();
    m_sandbox->passwords.readAnswers.clear();
    m_sandbox->passwords.writes.clear();
    m_sandbox->passwords.startedReads.clear();
    m_sandbox->passwords.reads.clear();
    m_sandbox->passwords.readBounds.clear();
    // The globals outlive each SettingsStore, so values loaded by the test before would otherwise
    // still be there and could pass for a fresh load.
    scribbleOverGlobals();
}

void tst_SettingsStore::defaultsOnAnEmptyStore_data()
{
    // A path that is stored but empty has to give the same default as a path whose key is missing.
    QTest::addColumn<bool>("pathsStoredEmpty");

    QTest::newRow("no keys at all") << false;
    QTest::newRow("paths stored empty") << true;
}

void tst_SettingsStore::defaultsOnAnEmptyStore()
{
    QFETCH(bool, pathsStoredEmpty);
    if (pathsStoredEmpty) {
        // The object ends with this block, and its destructor writes out pending changes before
        // the store loads. image_format is not in the list because its default is the empty text
        // anyway.
        QSettings settings;
        for (const char* key : { "image_file_name", "openpath", "savepath", "openimagepath" })
            settings.setValue(QLatin1String(key), QString());
    }

    SettingsStore store;
    const SettingsStore::WindowValues values = store.load();
    const QString home = QDir::homePath();
    // The default image name is built from the home folder: a home of /home/u gives /home/u/page.
    // The other three paths are the home folder itself.
    QCOMPARE(values.image_file_name, home + "/page");
    QCOMPARE(values.image_format, QString());
    QCOMPARE(values.openpath, home);
    QCOMPARE(values.savepath, home);
    QCOMPARE(values.openimagepath, home);
    QCOMPARE(documentGlobals(),
             (QStringList{ "", "", "", "", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0" }));
    // scribbleOverGlobals() left the reverse of these three values, so they can only come from the
    // load.
    QVERIFY(open_pdf_after_saving);
    QVERIFY(!selected_item_hover_mouse);
    QVERIFY(antialiasing_text_images);

    // The load only starts the password reads; this call collects them. With no entry in the
    // password store, "stale" has to give way to an empty password.
    store.settlePasswords(1000);
    QCOMPARE(pdf_user_pw, QString());
    QCOMPARE(pdf_owner_pw, QString());
}

void tst_SettingsStore::roundTrip()
{
    QStringList saved;
    {
        // The block ends the first store before the second one loads. Its load() comes before
        // fillDocumentGlobals(), since a load replaces the values of the document globals.
        SettingsStore store;
        store.load();
        fillDocumentGlobals();
        open_pdf_after_saving = false;
        selected_item_hover_mouse = true;
        antialiasing_text_images = false;
        saved = documentGlobals();
        // The document has to count as a printer document here; with false the fifteen document
        // keys would not be written and the second load would find only defaults.
        store.save(someWindowValues(), true, 1000);
    }

    scribbleOverGlobals();
    // After scribbleOverGlobals() these flags already hold the saved values false, true, false.
    // Without the reversal, a load that skipped them would pass the checks below.
    open_pdf_after_saving = true;
    selected_item_hover_mouse = false;
    antialiasing_text_images = true;
    SettingsStore store;
    QVERIFY(store.load() == someWindowValues());
    QCOMPARE(documentGlobals(), saved);
    QVERIFY(!open_pdf_after_saving);
    QVERIFY(selected_item_hover_mouse);
    QVERIFY(!antialiasing_text_images);
}

void tst_SettingsStore::documentKeysOnlyForPrinterDocuments_data()
{
    QTest::addColumn<bool>("printerDocument");
    QTest::addColumn<QStringList>("keys");

    // Copies the constant list and appends to the copy, which makes 8 + 15 = 23 expected keys.
    QTest::newRow("printer document")
        << true << (QStringList(kAlwaysKeys) << kDocumentKeys);
    QTest::newRow("any other document") << false << kAlwaysKeys;
}

void tst_SettingsStore::documentKeysOnlyForPrinterDocuments()
{
    QFETCH(bool, printerDocument);
    QFETCH(QStringList, keys);

    SettingsStore store;
    store.load();
    // The globals are filled in both rows, so when document keys are absent the reason is the
    // printerDocument argument and not a lack of values.
    fillDocumentGlobals();
    store.save(someWindowValues(), printerDocument, 1000);

    QStringList written = QSettings().allKeys();
    // Lists are compared position by position, so both sides are sorted first. A surplus key fails
    // just as a missing one does.
    written.sort();
    keys.sort();
    QCOMPARE(written, keys);
}

void tst_SettingsStore::passwordsNeverInTheSettingsFile()
{
    {
        // A stray key from elsewhere goes at the next save.
        QSettings settings;
        // The planted text contains "secret", like the two passwords set below, so one search of
        // the file covers all three.
        settings.setValue(kUserKey, QStringLiteral("planted-user-secret"));
    }
    SettingsStore store;
    store.load();
    store.settlePasswords(1000);
    QCOMPARE(pdf_user_pw, QString()); // never read from the settings file either
    pdf_user_pw = QStringLiteral("user-secret");
    pdf_owner_pw = QStringLiteral("owner-secret");
    store.save(someWindowValues(), true, 1000);

    // The file is read as raw bytes and not through QSettings, so a password is found under
    // whatever key it was written.
    QFile file(m_sandbox->settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty file would pass the three searches below without proving anything.
    QVERIFY(!bytes.isEmpty());
    QVERIFY2(!bytes.contains("secret"), bytes.constData());
    QVERIFY(!bytes.contains("pdf_user_pw"));
    QVERIFY(!bytes.contains("pdf_owner_pw"));
    QCOMPARE(m_sandbox->passwords.entries.value(kUserKey), QStringLiteral("user-secret"));
    QCOMPARE(m_sandbox->passwords.entries.value(kOwnerKey), QStringLiteral("owner-secret"));
}

void tst_SettingsStore::passwordRules_data()
{
    QTest::addColumn<int>("readAnswer"); // PasswordStore::Status, -1: as the entries say
    QTest::addColumn<QString>("stored");  // the entry before the run; null: none
    QTest::addColumn<QString>("session"); // the password at the end of the run
    QTest::addColumn<bool>("printerDocument");
    QTest::addColumn<QStringList>("writes");

    // Statuses are 0 or above, so -1 is free to mean that no answer is forced and the entries
    // alone decide the read.
    const int asStored = -1;
    // The last column lists what the save writes for the user password, in order. An empty text in
    // it stands for a deletion, while an empty list means the store is left alone.
    QTest::newRow("found, unchanged") << asStored << "old" << "old" << true << QStringList();
    QTest::newRow("found, changed") << asStored << "old" << "new" << true << QStringList{ "new" };
    QTest::newRow("found, cleared: deleted")
        << asStored << "old" << "" << true << QStringList{ "" };
    QTest::newRow("none, set") << asStored << QString() << "new" << true << QStringList{ "new" };
    QTest::newRow("none, left empty: nothing to delete")
        << asStored << QString() << "" << true << QStringList();
    // The entry "old" exists but the read is made to answer NotFound. The session password is then
    // empty from start to end, which counts as unchanged, so the save must not delete an entry it
    // never saw.
    QTest::newRow("locked store reads not found, left empty")
        << int(PasswordStore::NotFound) << "old" << "" << true << QStringList();
    // After a failed or timed-out read the old password is unknown, so neither a new text nor a
    // cleared one is written and the stored entry survives.
    QTest::newRow("failed read, changed")
        << int(PasswordStore::Failed) << "old" << "new" << true << QStringList();
    QTest::newRow("timed-out read, cleared")
        << int(PasswordStore::TimedOut) << "old" << "" << true << QStringList();
    QTest::newRow("changed, not a printer document")
        << asStored << "old" << "new" << false << QStringList();
}

void tst_SettingsStore::passwordRules()
{
    QFETCH(int, readAnswer);
    QFETCH(QString, stored);
    QFETCH(QString, session);
    QFETCH(bool, printerDocument);
    QFETCH(QStringList, writes);

    FakePasswordStore& passwords = m_sandbox->passwords;
    // Null and empty differ here: only a null text, given as QString() in the table, means that
    // there is no entry.
    if (!stored.isNull())
        passwords.entries.insert(kUserKey, stored);
    if (readAnswer >= 0)
        passwords.readAnswers.insert(kUserKey, PasswordStore::Status(readAnswer));

    SettingsStore store;
    store.load();
    store.settlePasswords(1000);
    // A forced answer hides the entry, so in those rows the global must be empty although "old" is
    // stored.
    const bool readable = readAnswer < 0 && !stored.isNull();
    QCOMPARE(pdf_user_pw, readable ? stored : QString());
    // Set after settlePasswords(), as an edit in the session would be; set earlier, it would be
    // overwritten when the reads are collected.
    pdf_user_pw = session;
    store.save(someWindowValues(), printerDocument, 1000);

    QStringList userWrites;
    // The log holds key and value pairs for both passwords, so the user's are picked out before
    // the comparison.
    for (const auto& write : passwords.writes) {
        if (write.first == kUserKey)
            userWrites << write.second;
    }
    QCOMPARE(userWrites, writes);
    // The owner password was never there and stays empty: nothing to write for it.
    QVERIFY(!passwords.writes.contains(qMakePair(kOwnerKey, QString())));
}

// Both reads start with the load and are collected once, within one bound together.
void tst_SettingsStore::passwordReadsShareOneBound()
{
    FakePasswordStore& passwords = m_sandbox->passwords;
    passwords.entries.insert(kUserKey, QStringLiteral("u"));
    passwords.entries.insert(kOwnerKey, QStringLiteral("o"));

    SettingsStore store;
    store.load();
    QCOMPARE(passwords.startedReads, (QStringList{ kUserKey, kOwnerKey }));
    // Starting and collecting are logged apart: after the load both reads are under way and
    // neither has been collected.
    QCOMPARE(passwords.reads, QStringList());
    QCOMPARE(pdf_user_pw, QStringLiteral("stale")); // not waited for at start

    store.settlePasswords(700);
    QCOMPARE(pdf_user_pw, QStringLiteral("u"));
    QCOMPARE(pdf_owner_pw, QStringLiteral("o"));
    QCOMPARE(passwords.reads, (QStringList{ kUserKey, kOwnerKey }));
    QCOMPARE(passwords.readBounds.size(), 2);
    // Each read may be given at most the whole 700, and 0 is allowed because the first read may
    // use up all the time.
    for (int bound : passwords.readBounds)
        QVERIFY2(bound >= 0 && bound <= 700, qPrintable(QString::number(bound)));

    // A second call must not collect again. If it did, the entry "u" would replace the password
    // changed in the session, and the next save would lose the change.
    pdf_user_pw = QStringLiteral("changed in the session");
    store.settlePasswords(700);
    QCOMPARE(passwords.reads.size(), 2);
    QCOMPARE(pdf_user_pw, QStringLiteral("changed in the session"));
}

// Defines main() for this test. The class has Q_OBJECT inside a .cpp file, so its moc output has
// to be included below the class.
QTEST_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
