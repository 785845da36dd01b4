// Where the data files are found, and that the build tree holds every one of them under
// the name the importer looks for.

#include "ProgramDirectory.h"

#include <QtTest>

// Checks which directory programDirectory() returns, with and without ORVELLA_DATA_DIR set, and
// then what lies in it. Qt Test runs the slots in the order declared here and calls a test once
// for each row of the _data slot that shares its name. The variable belongs to the whole process,
// so the tests that touch it leave it unset, and dataFiles, which runs last, then reads the
// directory beside the executable.
class tst_ProgramDirectory : public QObject
{
    Q_OBJECT

private slots:
    void overrideComesFirst_data();
    void overrideComesFirst();
    void dataBesideTheExecutable();
    void dataFiles_data();
    void dataFiles();
};

void tst_ProgramDirectory::overrideComesFirst_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // Both rows expect one slash at the end, because a relative name is appended directly, as
    // dataFiles does with "fonts/Dingbats".
    QTest::newRow("separator added") << QByteArray("/opt/orvella/data") << "/opt/orvella/data/";
    QTest::newRow("separator kept") << QByteArray("/opt/orvella/data/") << "/opt/orvella/data/";
}

void tst_ProgramDirectory::overrideComesFirst()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    qputenv("ORVELLA_DATA_DIR", value);
    const QString directory = programDirectory();
    // Unset before the comparison: a failing QCOMPARE returns from the function at once, and the
    // override would stay in force for the tests that follow.
    qunsetenv("ORVELLA_DATA_DIR");
    QCOMPARE(directory, expected);
}

void tst_ProgramDirectory::dataBesideTheExecutable()
{
    // The variable may come from the shell that starts the test, and would then hide the default
    // location.
    qunsetenv("ORVELLA_DATA_DIR");
    QCOMPARE(programDirectory(), QCoreApplication::applicationDirPath() + "/data/");
}

void tst_ProgramDirectory::dataFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    const QString urw = "/usr/share/fonts/type1/urw-base35/";
    const QString cmap = "/usr/share/poppler/cMap/";
    QTest::newRow("sans") << "fonts/NimbusSanL-Regu" << urw + "NimbusSans-Regular.t1";
    QTest::newRow("sans bold") << "fonts/NimbusSanL-Bold" << urw + "NimbusSans-Bold.t1";
    QTest::newRow("sans bold italic") << "fonts/NimbusSanL-BoldItal" << urw + "NimbusSans-BoldItalic.t1";
    QTest::newRow("sans italic") << "fonts/NimbusSanL-ReguItal" << urw + "NimbusSans-Italic.t1";
    QTest::newRow("mono") << "fonts/NimbusMonL-Regu" << urw + "NimbusMonoPS-Regular.t1";
    QTest::newRow("mono bold") << "fonts/NimbusMonL-Bold" << urw + "NimbusMonoPS-Bold.t1";
    QTest::newRow("mono oblique") << "fonts/NimbusMonL-ReguObli" << urw + "NimbusMonoPS-Italic.t1";
    QTest::newRow("mono bold oblique") << "fonts/NimbusMonL-BoldObli" << urw + "NimbusMonoPS-BoldItalic.t1";
    QTest::newRow("roman") << "fonts/NimbusRomNo9L-Regu" << urw + "NimbusRoman-Regular.t1";
    QTest::newRow("roman italic") << "fonts/NimbusRomNo9L-ReguItal" << urw + "NimbusRoman-Italic.t1";
    QTest::newRow("roman bold") << "fonts/NimbusRomNo9L-Medi" << urw + "NimbusRoman-Bold.t1";
    QTest::newRow("roman bold italic") << "fonts/NimbusRomNo9L-MediItal" << urw + "NimbusRoman-BoldItalic.t1";
    QTest::newRow("symbol") << "fonts/StandardSymL" << urw + "StandardSymbolsPS.t1";
    QTest::newRow("dingbats") << "fonts/Dingbats" << urw + "D050000L.t1";
    QTest::newRow("fallback") << "fonts/droid/DroidSansFallback.ttf"
                              << "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    // Here the name and the source differ in family: DroidSans-Bold.ttf has to hold the bytes of
    // DejaVuSans-Bold.ttf.
    QTest::newRow("fallback bold") << "fonts/droid/DroidSans-Bold.ttf"
                                   << "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    QTest::newRow("CNS1") << "cmaps/Adobe-CNS1-UCS2" << cmap + "Adobe-CNS1/Adobe-CNS1-UCS2";
    QTest::newRow("GB1") << "cmaps/Adobe-GB1-UCS2" << cmap + "Adobe-GB1/Adobe-GB1-UCS2";
    QTest::newRow("Japan1") << "cmaps/Adobe-Japan1-UCS2" << cmap + "Adobe-Japan1/Adobe-Japan1-UCS2";
    QTest::newRow("Korea1") << "cmaps/Adobe-Korea1-UCS2" << cmap + "Adobe-Korea1/Adobe-Korea1-UCS2";
}

void tst_ProgramDirectory::dataFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFile copy(programDirectory() + name);
    QFile original(source);
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
    // A source that is not installed on the machine fails its row; it is not skipped.
    QVERIFY2(original.open(QIODevice::ReadOnly), qPrintable(source));
    const QByteArray bytes = copy.readAll();
    // Two empty files would compare equal, so an empty copy is ruled out first.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == original.readAll());
}

// applicationDirPath() needs an application object; this main creates one without a GUI.
QTEST_GUILESS_MAIN(tst_ProgramDirectory)
#include "tst_ProgramDirectory.moc"
