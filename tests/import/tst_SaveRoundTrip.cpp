// Import, save, import again: the form fields, links and bookmarks that come back from a
// saved file are the records the first import made, on the importer's structure
// fixtures, plain and protected. What the file format as written cannot carry is listed
// in knownDifferences(), and only that is set aside before the records are compared.

#include "DocPage.h"
#include "Document.h"
#include "PdfValidator.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"
#include "SaveSettings.h"
#include "StructureFixtures.h"
#include "TestData.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One file imported as the program does, every page, into a real document.
struct Import
{
    Document document{ nullptr, 450, 600 };
    RecordingDocumentBuilder builder{ &document };
    RecordingBookmarkSink bookmarks;
    QPDFParser parser;
    int result = -1;

    Import(const QString& file, const QString& password)
    {
        parser.SetDocument(&builder);
        parser.bookmarksTree = &bookmarks;
        result = parser.Open(file, password);
        if (result == 0)
            parser.LoadRemainingPages();
    }
};

// What a save cannot keep as the importer reads it back.
void knownDifferences(FieldProperties& p)
{
    // A link's /BS carries its border width (a link of width 0 would otherwise get a
    // border of 1 point), and the importer reads /BS /W as the border width of every
    // annotation: a link comes back with its link border width there.
    if (p.fieldKind == FieldProperties::KindLink)
        p.borderWidth = p.linkBorderWidth;
    // Colours are written as RGB: a CMYK colour comes back as the RGB colour it shows.
    for (QColor* color : { &p.fillColor, &p.borderColor }) {
        if (color->isValid() && color->spec() != QColor::Rgb)
            *color = color->toRgb();
    }
}

void knownDifferences(pdf_bookmarks& b)
{
    // A bookmark's destination is read as a GoTo action of index -1 and saved as an
    // action like any other, which the importer numbers by its place in the list.
    for (size_t i = 0; i < b.actions.size(); ++i) {
        if (b.actions[i].index == -1)
            b.actions[i].index = int(i);
    }
}

}

class tst_SaveRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();

private:
    QTemporaryDir m_dir;
};

void tst_SaveRoundTrip::initTestCase()
{
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

void tst_SaveRoundTrip::roundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("password");   // of the save; empty: not protected
    // The seven field kinds with flags, options, values, captions, colours, borders,
    // parents, a radio group and actions of every trigger, links, on an upright page and
    // one turned by 90.
    QTest::newRow("fields") << "fields.pdf" << "";
    QTest::newRow("fields, protected") << "fields.pdf" << "secret";
    // Nested bookmarks with colours and styles, named and explicit destinations of every
    // fit type on pages of three sizes (one turned), actions with /Next chains.
    QTest::newRow("outline") << "outline.pdf" << "";
    QTest::newRow("outline, protected") << "outline.pdf" << "secret";
}

void tst_SaveRoundTrip::roundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, password);
    const QString source = QStringLiteral(TEST_DATA_DIR "/structure/") + fixture;
    Import first(source, QString());
    QCOMPARE(first.result, 0);
    QVERIFY(!first.builder.formShapes.isEmpty() || !first.bookmarks.entries().isEmpty());

    const QString saved = m_dir.filePath(fixture);
    first.document.setBookmarksTree(&first.bookmarks);
    SaveSettings settings;
    settings.protect = !password.isEmpty();
    settings.userPassword = password;
    const SaveResult result = first.document.save(saved, false, settings);
    QCOMPARE(int(result.status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(saved, password);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    Import second(saved, password);
    QCOMPARE(second.result, 0);
    QCOMPARE(second.document.pageCount(), first.document.pageCount());
    for (int i = 0; i < first.document.pageCount(); ++i) {
        QCOMPARE(second.document.page(i)->pageWidth(), first.document.page(i)->pageWidth());
        QCOMPARE(second.document.page(i)->pageHeight(), first.document.page(i)->pageHeight());
    }

    // Fields and links: kind, page, both rectangles and every member of the properties
    // (name, flags, value, options and selection, colours, border, tooltip, captions,
    // actions per trigger).
    const auto& before = first.builder.formShapes;
    const auto& after = second.builder.formShapes;
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const Shape& expected = before.at(i).shape;
        const Shape& read = after.at(i).shape;
        const QByteArray where = QByteArray::number(i) + ' ' + expected.fieldProperties().name.toUtf8();
        QVERIFY2(read.type() == expected.type(), where.constData());
        QVERIFY2(after.at(i).page == before.at(i).page, where.constData());
        QVERIFY2(read.baseRect() == expected.baseRect(), where.constData());
        FieldProperties kept = expected.fieldProperties();
        knownDifferences(kept);
        QCOMPARE(read.fieldProperties(), kept);
    }

    // Bookmarks: depth, title, colour, style, target page and actions, in tree order.
    const QVector<RecordingBookmarkSink::Entry> bookmarksBefore = first.bookmarks.entries();
    const QVector<RecordingBookmarkSink::Entry> bookmarksAfter = second.bookmarks.entries();
    QCOMPARE(bookmarksAfter.size(), bookmarksBefore.size());
    for (int i = 0; i < bookmarksBefore.size(); ++i) {
        pdf_bookmarks kept = bookmarksBefore.at(i).bookmark;
        knownDifferences(kept);
        QCOMPARE(bookmarksAfter.at(i).depth, bookmarksBefore.at(i).depth);
        QCOMPARE(bookmarksAfter.at(i).bookmark, kept);
    }
}

QTEST_MAIN(tst_SaveRoundTrip)
#include "tst_SaveRoundTrip.moc"
