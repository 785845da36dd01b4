/*
 * Tests a font chooser against a small catalog built from font files copied into a temporary
 * folder, so the expected names depend on three known files and not on the fonts of the machine.
 * One catalog is installed globally before the first test and withdrawn after the last, and each
 * test builds its own combo box, which fills itself from that catalog. The tests cover the names
 * listed, adding and selecting by exact name, and the signal that reports a choice made by the
 * user.
 */
#include "QtFontComboBox.h"
#include "SystemFontCatalog.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Source of the copies. QFile::copy fails when these files are absent, and a failure in
// initTestCase keeps the tests from running.
const QString kDejaVuFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");

QStringList items(const QComboBox& combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

} // namespace

class tst_QtFontComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsTheInstalledCatalog();
    void addFont_data();
    void addFont();
    void selectFont_data();
    void selectFont();
    void userChoiceEmitsTheName_data();
    void userChoiceEmitsTheName();
    void addStandardFonts();

private:
    // Removed from disk with the test object, so the copied fonts exist for as long as any test
    // may look them up.
    QTemporaryDir m_folder;
    SystemFontCatalog m_catalog;
};

// Two faces, the regular one installed twice: the chooser lists each name once.
void tst_QtFontComboBox::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // QFile::copy creates no folders, so the subfolder must exist before the second regular face
    // goes into it.
    QVERIFY(QDir(m_folder.path()).mkpath("copy"));
    QVERIFY(QFile::copy(kDejaVuFolder + "/DejaVuSans-Bold.ttf", m_folder.filePath("b.ttf")));
    QVERIFY(QFile::copy(kDejaVuFolder + "/DejaVuSans.ttf", m_folder.filePath("r.ttf")));
    QVERIFY(QFile::copy(kDejaVuFolder + "/DejaVuSans.ttf", m_folder.filePath("copy/r.ttf")));
    m_catalog = SystemFontCatalog::fromFolder(m_folder.path());
    // The catalog keeps both copies of the regular face: three entries here, but two names in the
    // combo box.
    QCOMPARE(m_catalog.entries().size(), 3);
    // Installed by address, so m_catalog is filled first and has to stay alive until
    // cleanupTestCase withdraws it.
    SystemFontCatalog::install(&m_catalog);
}

void tst_QtFontComboBox::cleanupTestCase()
{
    SystemFontCatalog::install(nullptr);
}

void tst_QtFontComboBox::listsTheInstalledCatalog()
{
    QtFontComboBox combo;
    QCOMPARE(items(combo), (QStringList { "DejaVu Sans", "DejaVu Sans Bold" }));
    QCOMPARE(combo.currentIndex(), 0);
    for (const QString& name : items(combo)) {
        // The same faces also exist in the system folder, so the path shows that the lookup went
        // through the installed catalog.
        const QString file = findFontFile(name, false, false);
        QVERIFY2(file.startsWith(m_folder.path()), qPrintable(name));
    }
    QVERIFY(combo.itemIcon(0).isNull());
    QVERIFY(!combo.itemData(0).isValid());
}

void tst_QtFontComboBox::addFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::newRow("listed") << "DejaVu Sans Bold" << 1 << 2;
    QTest::newRow("new name") << "Arial" << 2 << 3;
    QTest::newRow("case differs: new") << "dejavu sans" << 2 << 3;
    // An empty name is added like any other and gets index 2.
    QTest::newRow("empty name") << "" << 2 << 3;
}

void tst_QtFontComboBox::addFont()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, count);
    QtFontComboBox combo;
    // Starts away from item 0, so an addition that reset the selection would show.
    combo.setCurrentIndex(1);
    QCOMPARE(combo.addFont(name), index);
    QCOMPARE(combo.count(), count);
    QCOMPARE(combo.itemText(index), name);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.addFont(name), index); // a second time adds nothing
    QCOMPARE(combo.count(), count);
}

void tst_QtFontComboBox::selectFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("listed") << "DejaVu Sans" << 0;
    QTest::newRow("unlisted keeps the item") << "Arial" << 1;
    QTest::newRow("case differs keeps the item") << "DEJAVU SANS" << 1;
    QTest::newRow("a prefix is not the name") << "DejaVu" << 1;
}

void tst_QtFontComboBox::selectFont()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QtFontComboBox combo;
    // With item 1 current, a found name moves to 0 and an unknown one stays at 1, which tells the
    // two outcomes apart.
    combo.setCurrentIndex(1);
    QSignalSpy chosen(&combo, &QtFontComboBox::activatedFont);
    combo.selectFont(name);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(chosen.count(), 0); // following a selection is no choice of the user
}

void tst_QtFontComboBox::userChoiceEmitsTheName_data()
{
    QTest::addColumn<bool>("inList");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("name");
    QTest::newRow("key down on the closed box") << false << 0 << "DejaVu Sans Bold";
    QTest::newRow("return in the list") << true << 0 << "DejaVu Sans Bold";
    // Choosing the item that is already current leaves the index at 1 but still counts as a
    // choice, so a signal tied to index changes would miss it.
    QTest::newRow("the current item again") << true << 1 << "DejaVu Sans Bold";
}

void tst_QtFontComboBox::userChoiceEmitsTheName()
{
    QFETCH(bool, inList);
    QFETCH(int, start);
    QFETCH(QString, name);
    QtFontComboBox combo;
    combo.setCurrentIndex(start);
    QSignalSpy text(&combo, &QComboBox::textActivated);
    QSignalSpy font(&combo, &QtFontComboBox::activatedFont);

    if (inList) {
        combo.show();
        // The popup needs a window on screen to open from; the closed-box case needs none.
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        view->setCurrentIndex(combo.model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        QTest::keyClick(&combo, Qt::Key_Down);
    }
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.at(0).at(0).toString(), name);
    QCOMPARE(font.count(), 1);
    QCOMPARE(font.at(0).at(0).toString(), name);
    QCOMPARE(combo.currentText(), name);
}

void tst_QtFontComboBox::addStandardFonts()
{
    QtFontComboBox combo;
    combo.addStandardFonts();
    // The fixed names follow the catalog's two in this exact order, giving 16 items.
    const QStringList expected = {
        "DejaVu Sans",
        "DejaVu Sans Bold",
        "Standart Font: Courier",
        "Standart Font: Courier-Bold",
        "Standart Font: Courier-Oblique",
        "Standart Font: Courier-BoldOblique",
        "Standart Font: Helvetica",
        "Standart Font: Helvetica-Bold",
        "Standart Font: Helvetica-Oblique",
        "Standart Font: Helvetica-BoldOblique",
        "Standart Font: Times-Roman",
        "Standart Font: Times-Bold",
        "Standart Font: Times-Italic",
        "Standart Font: Times-BoldItalic",
        "Standart Font: Symbol",
        "Standart Font: ZapfDingbats",
    };
    QCOMPARE(items(combo), expected);
}

QTEST_MAIN(tst_QtFontComboBox)
#include "tst_QtFontComboBox.moc"
