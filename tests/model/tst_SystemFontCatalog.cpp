/*
 * Checks name-to-file font lookup on the machine's own fonts and on temporary folders. The
 * fontconfig catalog is held to the output of fc-list, and the folder scan is then held to the
 * fontconfig catalog, so both ways of building a catalog must agree on names. The global
 * findFontFile answers from the catalog currently installed; one test swaps in its own and a scope
 * guard puts the system one back. The tests need the DejaVu fonts, while fc-list and the C059 file
 * are optional.
 */
#include "SystemFontCatalog.h"
#include "TestFace.h"

#include <QtTest>

#include <QProcess>
#include <QSet>

namespace {

// Turns the entries into a set so that two catalogs compare without regard to order. A file listed
// twice counts once here.
QSet<QString> files(const SystemFontCatalog& catalog)
{
    QSet<QString> set;
    for (const SystemFontCatalog::Entry& e : catalog.entries())
        set.insert(e.file);
    return set;
}

// May be absent from the machine: the folder test copies it only if it exists, and the checks that
// it is not listed hold either way.
QString urwCffFont()
{
    return QStringLiteral("/usr/share/fonts/opentype/urw-base35/C059-Bold.otf");
}

// Restores the system catalog when a test ends, however it ends.
struct InstalledCatalog
{
    // The catalog must outlive this guard, so declare the guard after it; locals are destroyed in
    // reverse order.
    explicit InstalledCatalog(const SystemFontCatalog* c) { SystemFontCatalog::install(c); }
    ~InstalledCatalog() { SystemFontCatalog::install(nullptr); }
};

} // namespace

class tst_SystemFontCatalog : public QObject
{
    Q_OBJECT

private slots:
    void findFontFile_data();
    void findFontFile();
    void agreesWithFcList();
    void folderScanNamesLikeFontconfig();
    void folderScanListsTrueTypeOnly();
    void vanishedFileGivesEmpty();
    void displayName_data();
    void displayName();
};

void tst_SystemFontCatalog::findFontFile_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("file");
    // Results are compared as whole strings, so the folder must be spelled just as the catalog
    // spells it.
    const QString dir = TestFace::dejaVuFolder() + '/';
    QTest::newRow("full name") << "DejaVu Sans Bold" << false << false << dir + "DejaVuSans-Bold.ttf";
    QTest::newRow("regular is the family") << "DejaVu Sans" << false << false << dir + "DejaVuSans.ttf";
    QTest::newRow("bold flag") << "DejaVu Sans" << true << false << dir + "DejaVuSans-Bold.ttf";
    QTest::newRow("case-insensitive") << "dejavu SANS bold" << false << false << dir + "DejaVuSans-Bold.ttf";
    // With both flags set the style reads "Bold Italic"; the reverse order would match no name.
    QTest::newRow("bold italic order") << "DejaVu Serif" << true << true << dir + "DejaVuSerif-BoldItalic.ttf";
    QTest::newRow("unknown family") << "No Such Family" << false << false << QString();
    // The slanted face of DejaVu Sans is called Oblique, so a request for italic must come back
    // empty and not fall back to the upright file.
    QTest::newRow("no substitute for a style") << "DejaVu Sans" << false << true << QString();
    // Names are listed without a final "Regular", so the spelled-out form matches nothing.
    QTest::newRow("regular spelled out") << "DejaVu Sans Regular" << false << false << QString();
    QTest::newRow("empty name") << QString() << false << false << QString();
    QTest::newRow("a path is not a name") << dir + "DejaVuSans.ttf" << false << false << QString();
    QTest::newRow("CFF-only font not listed") << "C059 Bold" << false << false << QString();
}

void tst_SystemFontCatalog::findFontFile()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, file);
    // The leading :: is needed: inside this class the plain name means the test slot, which hides
    // the global function.
    QCOMPARE(::findFontFile(family, bold, italic), file);
}

// The fontconfig catalog holds exactly the index-0 faces fc-list reports as TrueType.
void tst_SystemFontCatalog::agreesWithFcList()
{
    QProcess fcList;
    fcList.start("fc-list", { ":fontformat=TrueType", "file", "index" });
    if (!fcList.waitForStarted())
        QSKIP("fc-list is not installed");
    QVERIFY(fcList.waitForFinished());
    QSet<QString> expected;
    const QStringList lines = QString::fromUtf8(fcList.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        // A line looks like "/dir/x.ttf: :index=0". The separator is 9 characters long, so
        // mid(colon + 9) leaves "0". The blank last line gives -1 and is skipped, as are faces
        // with another index.
        const int colon = line.indexOf(QLatin1String(": :index="));
        if (colon > 0 && line.mid(colon + 9).trimmed() == QLatin1String("0"))
            expected.insert(line.left(colon));
    }
    // Without this, an empty fc-list result and an empty catalog would compare equal and prove
    // nothing.
    QVERIFY(!expected.isEmpty());
    const SystemFontCatalog& catalog = SystemFontCatalog::system();
    QCOMPARE(files(catalog), expected);
    QVERIFY(&catalog == &SystemFontCatalog::system()); // built once
    QVERIFY(!catalog.names().contains("DejaVu Sans Regular"));
    QVERIFY(!files(catalog).contains(urwCffFont()));
}

void tst_SystemFontCatalog::folderScanNamesLikeFontconfig()
{
    const SystemFontCatalog folder = SystemFontCatalog::fromFolder(TestFace::dejaVuFolder());
    QVERIFY(folder.names().contains("DejaVu Sans Bold"));
    QVERIFY(folder.names().contains("DejaVu Sans"));
    const SystemFontCatalog& system = SystemFontCatalog::system();
    // Matches entries by file path, then compares names. This works only while fontconfig also
    // covers the DejaVu folder, and a file it does not know fails with its path in the message.
    for (const SystemFontCatalog::Entry& e : folder.entries()) {
        bool found = false;
        for (const SystemFontCatalog::Entry& s : system.entries())
            if (s.file == e.file) {
                QCOMPARE(e.name, s.name);
                found = true;
            }
        QVERIFY2(found, qPrintable(e.file));
    }
    // Names come sorted without regard to case; equal neighbours are allowed.
    const QStringList names = folder.names();
    for (int i = 1; i < names.size(); ++i)
        QVERIFY(names[i - 1].compare(names[i], Qt::CaseInsensitive) <= 0);
}

void tst_SystemFontCatalog::folderScanListsTrueTypeOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("sub")); // the scan descends into folders
    // The copy gets an unrelated file name, so the "DejaVu Sans Bold" expected below can only come
    // from the font's contents.
    QVERIFY(QFile::copy(TestFace::dejaVuSansBold(), dir.filePath("sub/b.ttf")));
    if (QFile::exists(urwCffFont()))
        QVERIFY(QFile::copy(urwCffFont(), dir.filePath("cff.otf")));
    QFile junk(dir.filePath("junk.ttf"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // A TrueType signature followed by nothing a font needs.
    static const char bytes[] = "\x00\x01\x00\x00 not really a font";
    // The size comes from sizeof because the data starts with a zero byte, where strlen would stop
    // at 0. The - 1 leaves out the terminator.
    junk.write(bytes, sizeof bytes - 1);
    junk.close();

    const SystemFontCatalog catalog = SystemFontCatalog::fromFolder(dir.path());
    QCOMPARE(catalog.names(), QStringList { "DejaVu Sans Bold" });

    // Declared after the catalog, so the system catalog is back before this one is destroyed.
    InstalledCatalog installed(&catalog);
    QVERIFY(::findFontFile("DejaVu Sans", true, false).startsWith(dir.path()));
    // An installed catalog replaces the system one and does not add to it: DejaVu Serif is on the
    // machine but not in this folder.
    QCOMPARE(::findFontFile("DejaVu Serif", false, false), QString());
}

void tst_SystemFontCatalog::vanishedFileGivesEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("a.ttf");
    QVERIFY(QFile::copy(TestFace::dejaVuSans(), copy));
    const SystemFontCatalog catalog = SystemFontCatalog::fromFolder(dir.path());
    QCOMPARE(catalog.lookupFile("DejaVu Sans"), QFileInfo(copy).absoluteFilePath());
    QVERIFY(QFile::remove(copy));
    // The catalog was scanned while the file existed and is not rebuilt, so the lookup itself has
    // to notice that the file is gone.
    QCOMPARE(catalog.lookupFile("DejaVu Sans"), QString());
}

void tst_SystemFontCatalog::displayName_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("name");
    QTest::newRow("regular dropped") << "Liberation Sans Regular" << "Liberation Sans";
    QTest::newRow("bold kept") << "DejaVu Sans Bold" << "DejaVu Sans Bold";
    // Only a "Regular" that follows other words is dropped; here dropping it would leave an empty
    // name.
    QTest::newRow("regular alone kept") << "Regular" << "Regular";
    QTest::newRow("regular inside kept") << "Foo Regular Italic" << "Foo Regular Italic";
}

void tst_SystemFontCatalog::displayName()
{
    QFETCH(QString, full);
    QFETCH(QString, name);
    QCOMPARE(SystemFontCatalog::displayName(full), name);
}

QTEST_GUILESS_MAIN(tst_SystemFontCatalog)
#include "tst_SystemFontCatalog.moc"
