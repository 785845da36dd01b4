// The glyph a text-run glyph draws when it carries minus its character code: through the
// character map the table selects for faces that come without a selected one. The faces
// are made from DejaVu Sans (tests/data/model/fonts/make-fonts.py); the glyph ids are
// those python3-fonttools reports for the committed files.

#include "FontTable.h"

#include <QFile>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

QByteArray fontFile(const QString& name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/model/fonts/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_FontTable : public QObject
{
    Q_OBJECT

private slots:
    void selectsAMapForFacesWithoutOne_data();
    void selectsAMapForFacesWithoutOne();
    void glyphIdsThroughTheSelectedMap_data();
    void glyphIdsThroughTheSelectedMap();
};

void tst_FontTable::selectsAMapForFacesWithoutOne_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("encoding");
    QTest::newRow("TrueType, (3, 0) only") << "dejavu-symbol.ttf" << 2 << 3 << 0;
    QTest::newRow("TrueType, (1, 0) only") << "dejavu-mac.ttf" << 2 << 1 << 0;
    QTest::newRow("bare CFF, Adobe map only") << "dejavu-custom.cff" << 1 << 7 << 2;
}

void tst_FontTable::selectsAMapForFacesWithoutOne()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(int, platform);
    QFETCH(int, encoding);
    const QByteArray bytes = fontFile(file);
    QVERIFY(!bytes.isEmpty());
    FontTable table;
    QCOMPARE(table.loadFontData(bytes, QStringLiteral("Test"), QStringLiteral("F1")), 0);
    const FontEntry& entry = table.entries().at(0);
    QCOMPARE(entry.kind, kind);
    QVERIFY(entry.face->charmap);
    QCOMPARE(int(entry.face->charmap->platform_id), platform);
    QCOMPARE(int(entry.face->charmap->encoding_id), encoding);
}

void tst_FontTable::glyphIdsThroughTheSelectedMap_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unicode");
    QTest::addColumn<int>("glyph");
    // A TrueType face on a Windows map is looked up by the glyph's Unicode value alone: a
    // symbol font's (3, 0) map holds 0xF000 + code, so only such a value finds a glyph.
    QTest::newRow("(3, 0): Unicode value in the symbol area") << "dejavu-symbol.ttf" << 0x41 << 0xF041 << 34;
    QTest::newRow("(3, 0): Latin Unicode value") << "dejavu-symbol.ttf" << 0x41 << 0x41 << 0;
    QTest::newRow("(3, 0): the code itself is not tried") << "dejavu-symbol.ttf" << 0xF061 << 0x3B1 << 0;
    // A Macintosh map is looked up by the code, then in the symbol area; never by Unicode.
    QTest::newRow("(1, 0): ASCII code") << "dejavu-mac.ttf" << 0x41 << 0x41 << 34;
    QTest::newRow("(1, 0): Mac Roman e acute") << "dejavu-mac.ttf" << 0x8E << 0xE9 << 97;
    QTest::newRow("(1, 0): Unicode value not used") << "dejavu-mac.ttf" << 0x99 << 0x41 << 0;
    // Type 1 kinds on the Adobe map: the code, the symbol area, then the Unicode value.
    QTest::newRow("Adobe map: encoded code") << "dejavu-custom.cff" << 0x41 << 0x41 << 1;
    QTest::newRow("Adobe map: last encoded code") << "dejavu-custom.cff" << 0x43 << 0x43 << 3;
    QTest::newRow("Adobe map: code without glyph, Unicode tried") << "dejavu-custom.cff" << 0x44 << 0x42 << 2;
    QTest::newRow("Adobe map: nothing maps") << "dejavu-custom.cff" << 0x44 << 0x44 << 0;
    QTest::newRow("Adobe map: low 16 bits of the code") << "dejavu-custom.cff" << 0x10041 << 0x44 << 1;
}

void tst_FontTable::glyphIdsThroughTheSelectedMap()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(int, unicode);
    QFETCH(int, glyph);
    FontTable table;
    QCOMPARE(table.loadFontData(fontFile(file), QStringLiteral("Test"), QStringLiteral("F1")), 0);
    QCOMPARE(table.glyphIdForRunGlyph(0, -code, quint16(unicode)), glyph);
    // A glyph index the importer found is drawn as it is.
    QCOMPARE(table.glyphIdForRunGlyph(0, 5, quint16(unicode)), 5);
}

QTEST_APPLESS_MAIN(tst_FontTable)
#include "tst_FontTable.moc"
