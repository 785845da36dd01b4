// Import, save, import again: the form fields, links and bookmarks that come back from a
// saved file are the records the first import made, on the importer's structure
// fixtures, plain and protected. What the file format as written cannot carry is listed
// in knownDifferences(), and only that is set aside before the records are compared.
// The same holds for page content: text runs, paths and images come back where they
// were, in their colours, on pages turned every way (contentRoundTrip).

#include "DocPage.h"
#include "Document.h"
#include "GraphicsFixtures.h"
#include "PdfFixtureBuilder.h"
#include "PdfToolRunner.h"
#include "PdfValidator.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"
#include "SaveSettings.h"
#include "StructureFixtures.h"
#include "TestData.h"
#include "TextFixtures.h"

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

// A page of every kind of content the importer makes: text runs upright, scaled, turned
// and narrowed, in colours that a save must not move by a step (128, 64 and 2 are
// written as fractions that a float holds a shade below, 127.99999 for 128);
// filled, stroked, dashed, capped, joined, even-odd and half-transparent paths; a CMYK
// fill; an RGB picture placed straight and mirrored. The page is turned by the
// rotation given.
QByteArray contentPage(int rotation)
{
    const QByteArray content =
        "0.502 0.251 0.008 rg BT /F1 12 Tf 72 700 Td (Upright text) Tj ET "
        "q 2 0 0 2 0 0 cm 0 0.5 0 rg BT /F1 10 Tf 40 320 Td (Scaled) Tj ET Q "
        "q 0 1 -1 0 560 420 cm 0.6 0.1 0.1 rg BT /F1 14 Tf (Turned) Tj ET Q "
        "BT /F1 12 Tf 50 Tz 72 600 Td (Narrow) Tj ET "
        "0.502 0 0.251 rg 72 500 100 50 re f "
        "0.008 0.251 0.502 RG 3 w 1 J 2 j [6 3] 0 d 72 400 m 150 450 200 350 300 400 c S "
        "q /Half gs 0.3 0.6 0.9 rg 0.1 0.2 0.3 RG 2 w 0 J 0 j [] 0 d 320 500 m 420 500 l 370 560 l h B* Q "
        "0.2 0 0.8 0 k 400 300 80 40 re f "
        "q 160 0 0 80 300 150 cm /Im1 Do Q "
        "q -80 0 0 40 200 100 cm /Im1 Do Q ";
    QByteArray pixels;
    for (int i = 0; i < 4 * 2 * 3; ++i)
        pixels += char(i * 10 + 7);
    return TextFixtures::document(
        { { content, "/Rotate " + QByteArray::number(rotation) } },
        "/XObject << /Im1 100 0 R >> /ExtGState << /Half << /ca 0.5 /CA 0.5 >> >>", {},
        { { 100, { "/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                   pixels } } });
}

QList<Shape> shapesOf(const Document& document, int type)
{
    QList<Shape> out;
    for (int i = 0; i < document.pageCount(); ++i)
        for (const Shape& shape : document.page(i)->shapes())
            if (shape.type() == type)
                out << shape;
    return out;
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(const QColor& c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

struct PixelDifference
{
    double mean = 0;   // per channel, in levels
    int largest = 0;
};

PixelDifference pixelDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    PixelDifference d;
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            for (int channel : { std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) }) {
                total += channel;
                d.largest = std::max(d.largest, channel);
            }
        }
    }
    d.mean = double(total) / std::max(1, 4 * x.width() * x.height());
    return d;
}

// The first difference between two paths beyond the tolerance, empty when none.
QString pathDifference(const QPainterPath& a, const QPainterPath& b, double tolerance)
{
    if (a.elementCount() != b.elementCount())
        return QStringLiteral("%1 elements, then %2").arg(a.elementCount()).arg(b.elementCount());
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element p = a.elementAt(i);
        const QPainterPath::Element q = b.elementAt(i);
        if (p.type != q.type || !near(p.x, q.x, tolerance) || !near(p.y, q.y, tolerance))
            return QStringLiteral("element %1: %2,%3 then %4,%5").arg(i).arg(p.x).arg(p.y).arg(q.x).arg(q.y);
    }
    if (a.fillRule() != b.fillRule())
        return QStringLiteral("fill rule");
    return QString();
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

// Three links and a bookmark whose actions mix types the writer writes with ones it
// cannot write whole: a GoToR to another file, Named actions, a GoToR inside a /Next
// chain and on its own, and /AA.
QByteArray otherActionsDocument()
{
    const QByteArray goToR = "/S /GoToR /F (other.pdf) /D [0 /Fit]";
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Annots [10 0 R 11 0 R 12 0 R] >>");
    b.stream(4, QByteArray(), "q Q\n");
    b.object(5, "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>");
    b.object(6, "<< /Title (Elsewhere) /Parent 5 0 R /A << /S /GoToR /F (other.pdf) /D [0 /Fit] "
                "/Next << /S /JavaScript /JS (b1) >> >> >>");
    b.object(10, "<< /Type /Annot /Subtype /Link /Rect [72 700 200 720] /A << " + goToR + " >> >>");
    b.object(11, "<< /Type /Annot /Subtype /Link /Rect [72 650 200 670] /A << /S /Named /N /NextPage >> >>");
    b.object(12, "<< /Type /Annot /Subtype /Link /Rect [72 600 200 620] /A << /S /URI /URI (https://example.org/) "
                 "/Next << " + goToR + " /Next << /S /JavaScript /JS (a2) >> >> >> "
                 "/AA << /X << /S /Named /N /FirstPage >> /E << /S /JavaScript /JS (e1) >> >> >>");
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

QStringList actionTypes(const pdf_action_list& actions)
{
    QStringList types;
    for (const pdf_action_t& a : actions)
        types << a.trigger + ' ' + a.type;
    return types;
}

// The actions a save writes: those of the types it writes whole, numbered as the
// importer numbers what it reads back.
pdf_action_list writtenActions(const pdf_action_list& actions)
{
    const QStringList written = { "GoTo", "JavaScript", "Launch", "URI", "Hide", "SubmitForm", "ResetForm" };
    pdf_action_list kept;
    for (const pdf_action_t& a : actions) {
        if (written.contains(a.type)) {
            kept.push_back(a);
            kept.back().index = int(kept.size()) - 1;
        }
    }
    return kept;
}

}

class tst_SaveRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void contentRoundTrip_data();
    void contentRoundTrip();
    void otherActions();
    void everyFilterRoundTrip();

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

void tst_SaveRoundTrip::contentRoundTrip_data()
{
    QTest::addColumn<int>("rotation");
    QTest::newRow("upright") << 0;
    QTest::newRow("turned by 90") << 90;
    QTest::newRow("turned by 180") << 180;
    QTest::newRow("turned by 270") << 270;
}

// Tolerances: glyph origins and path points are written to a hundredth of a unit, so
// they come back within 0.02. Pictures keep their rectangles.
// Colours, alpha, sizes, text matrices, pen widths, caps, joins and dashes come back as
// they were.
void tst_SaveRoundTrip::contentRoundTrip()
{
    QFETCH(int, rotation);
    const QString source = m_dir.filePath(QStringLiteral("content-%1.pdf").arg(rotation));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contentPage(rotation)) > 0);
    }
    Import first(source, QString());
    QCOMPARE(first.result, 0);
    const QString saved = m_dir.filePath(QStringLiteral("content-%1-saved.pdf").arg(rotation));
    QCOMPARE(int(first.document.save(saved, false, SaveSettings()).status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(saved, QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    Import second(saved, QString());
    QCOMPARE(second.result, 0);
    QCOMPARE(second.document.page(0)->pageWidth(), first.document.page(0)->pageWidth());
    QCOMPARE(second.document.page(0)->pageHeight(), first.document.page(0)->pageHeight());

    const QList<Shape> textsBefore = shapesOf(first.document, Shape::Text);
    const QList<Shape> textsAfter = shapesOf(second.document, Shape::Text);
    QCOMPARE(textsBefore.size(), 4);
    QCOMPARE(textsAfter.size(), textsBefore.size());
    for (int i = 0; i < textsBefore.size(); ++i) {
        const Shape& a = textsBefore.at(i);
        const Shape& b = textsAfter.at(i);
        const QByteArray where = a.text().toUtf8();
        QCOMPARE(b.text(), a.text());
        QVERIFY2(b.color() == a.color(), qPrintable(where + ": " + describe(a.color()) + " then " + describe(b.color())));
        QCOMPARE(b.fontSize(), a.fontSize());
        for (int m = 0; m < 4; ++m)
            QVERIFY2(near(b.matrix()[size_t(m)], a.matrix()[size_t(m)], 1e-3), where.constData());
        // Known difference: a text's box is made from its font's box, and the subset a
        // save embeds has the box of the glyphs it keeps, so the box comes back around
        // the same glyphs but tighter.
        for (const QPointF& p : b.glyphPositions())
            QVERIFY2(QRectF(b.baseRect()).contains(b.baseRect().topLeft() + p), where.constData());
        QCOMPARE(b.glyphPositions().size(), a.glyphPositions().size());
        for (int g = 0; g < a.glyphPositions().size(); ++g) {
            const QPointF p = a.baseRect().topLeft() + a.glyphPositions().at(g);
            const QPointF q = b.baseRect().topLeft() + b.glyphPositions().at(g);
            QVERIFY2(near(p.x(), q.x(), 0.02) && near(p.y(), q.y(), 0.02),
                     qPrintable(where + QStringLiteral(" glyph %1: %2,%3 then %4,%5").arg(g).arg(p.x()).arg(p.y())
                                    .arg(q.x()).arg(q.y())));
        }
    }

    const QList<Shape> pathsBefore = shapesOf(first.document, Shape::Path);
    const QList<Shape> pathsAfter = shapesOf(second.document, Shape::Path);
    QCOMPARE(pathsBefore.size(), 4);
    QCOMPARE(pathsAfter.size(), pathsBefore.size());
    for (int i = 0; i < pathsBefore.size(); ++i) {
        const Shape& a = pathsBefore.at(i);
        const Shape& b = pathsAfter.at(i);
        const QByteArray where = "path " + QByteArray::number(i);
        const QString geometry = pathDifference(a.basePath(), b.basePath(), 0.02);
        QVERIFY2(geometry.isEmpty(), qPrintable(where + ": " + geometry));
        QCOMPARE(b.brush().style(), a.brush().style());
        QVERIFY2(b.brush().color() == a.brush().color(),
                 qPrintable(where + ": fill " + describe(a.brush().color()) + " then " + describe(b.brush().color())));
        QCOMPARE(b.pen().style(), a.pen().style());
        if (a.pen().style() == Qt::NoPen)
            continue;
        QVERIFY2(b.pen().color() == a.pen().color(),
                 qPrintable(where + ": stroke " + describe(a.pen().color()) + " then " + describe(b.pen().color())));
        QVERIFY2(near(b.pen().widthF(), a.pen().widthF(), 1e-3), where.constData());
        QCOMPARE(b.pen().capStyle(), a.pen().capStyle());
        QCOMPARE(b.pen().joinStyle(), a.pen().joinStyle());
        QVERIFY2(near(b.pen().miterLimit(), a.pen().miterLimit(), 1e-3), where.constData());
        QCOMPARE(b.pen().dashPattern().size(), a.pen().dashPattern().size());
        for (int d = 0; d < a.pen().dashPattern().size(); ++d)
            QVERIFY2(near(b.pen().dashPattern().at(d), a.pen().dashPattern().at(d), 1e-3), where.constData());
        QVERIFY2(near(b.pen().dashOffset(), a.pen().dashOffset(), 1e-3), where.constData());
    }

    const QList<Shape> imagesBefore = shapesOf(first.document, Shape::Image);
    const QList<Shape> imagesAfter = shapesOf(second.document, Shape::Image);
    QCOMPARE(imagesBefore.size(), 2);
    QCOMPARE(imagesAfter.size(), imagesBefore.size());
    for (int i = 0; i < imagesBefore.size(); ++i) {
        const Shape& a = imagesBefore.at(i);
        const Shape& b = imagesAfter.at(i);
        const QByteArray where = "image " + QByteArray::number(i);
        QVERIFY2(b.baseRect() == a.baseRect(),
                 qPrintable(where + ": " + describe(a.baseRect()) + " then " + describe(b.baseRect())));
        // Known difference: the writer saves colour pictures as JPEG (quality 84), so
        // their pixels come back near, not equal.
        QCOMPARE(b.image().size(), a.image().size());
        const PixelDifference difference = pixelDifference(a.image(), b.image());
        QVERIFY2(difference.mean <= 3 && difference.largest <= 16,
                 qPrintable(where + QStringLiteral(": pixels differ by %1 on average, %2 at most")
                                        .arg(difference.mean).arg(difference.largest)));
    }
}

// The document keeps the actions the writer cannot write whole; the save leaves them out,
// and what it writes every reader takes without a word.
void tst_SaveRoundTrip::otherActions()
{
    const QString source = m_dir.filePath("other-actions.pdf");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(otherActionsDocument()) > 0);
    }
    Import first(source, QString());
    QCOMPARE(first.result, 0);
    const auto& links = first.builder.formShapes;
    QCOMPARE(links.size(), 3);
    QCOMPARE(actionTypes(links.at(0).shape.fieldProperties().actions), QStringList{ "A GoToR" });
    QCOMPARE(actionTypes(links.at(1).shape.fieldProperties().actions), QStringList{ "A Named" });
    QCOMPARE(actionTypes(links.at(2).shape.fieldProperties().actions),
             (QStringList{ "A URI", "A GoToR", "A JavaScript", "E JavaScript", "X Named" }));
    QCOMPARE(first.bookmarks.entries().size(), 1);
    QCOMPARE(actionTypes(first.bookmarks.entries().first().bookmark.actions),
             (QStringList{ "A GoToR", "A JavaScript" }));

    const QString saved = m_dir.filePath("other-actions-saved.pdf");
    first.document.setBookmarksTree(&first.bookmarks);
    QCOMPARE(int(first.document.save(saved, false, SaveSettings()).status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(saved, QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QString warnings = PdfValidator::mupdfOutlineWarnings(saved);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));

    Import second(saved, QString());
    QCOMPARE(second.result, 0);
    const auto& linksAfter = second.builder.formShapes;
    QCOMPARE(linksAfter.size(), links.size());
    for (int i = 0; i < links.size(); ++i) {
        FieldProperties kept = links.at(i).shape.fieldProperties();
        knownDifferences(kept);
        kept.actions = writtenActions(kept.actions);
        QCOMPARE(linksAfter.at(i).shape.fieldProperties(), kept);
    }
    QCOMPARE(second.bookmarks.entries().size(), 1);
    QCOMPARE(second.bookmarks.entries().first().bookmark.actions,
             writtenActions(first.bookmarks.entries().first().bookmark.actions));
}

// One picture per filter and chain on a page: all of them are imported, saved and come
// back, where they were and at their size.
void tst_SaveRoundTrip::everyFilterRoundTrip()
{
    const QVector<GraphicsFixtures::FilteredImage> images = GraphicsFixtures::filteredImages();
    QList<GraphicsFixtures::Object> objects;
    QByteArray content;
    QByteArray names;
    for (int i = 0; i < images.size(); ++i) {
        const QByteArray name = "/Im" + QByteArray::number(i);
        objects << GraphicsFixtures::stream(40 + i, "/Type /XObject /Subtype /Image " + images[i].entries,
                                            images[i].data);
        names += name + ' ' + QByteArray::number(40 + i) + " 0 R ";
        content += "q 80 0 0 60 " + QByteArray::number(20 + i % 5 * 110) + ' ' + QByteArray::number(40 + i / 5 * 150)
                   + " cm " + name + " Do Q ";
    }
    const QString source = m_dir.filePath(QStringLiteral("filters.pdf"));
    QVERIFY(GraphicsFixtures::write(source, GraphicsFixtures::onePage(content, "<< /XObject << " + names + ">> >>",
                                                                      objects)));
    Import first(source, QString());
    QCOMPARE(first.result, 0);
    const QList<Shape> imagesBefore = shapesOf(first.document, Shape::Image);
    QCOMPARE(imagesBefore.size(), images.size());

    const QString saved = m_dir.filePath(QStringLiteral("filters-saved.pdf"));
    QCOMPARE(int(first.document.save(saved, false, SaveSettings()).status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(saved, QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QByteArray list;
    QVERIFY(PdfRunTool("pdfimages", { "-list", saved }, QByteArray(), &list));
    QCOMPARE(list.count(" image "), images.size());

    Import second(saved, QString());
    QCOMPARE(second.result, 0);
    const QList<Shape> imagesAfter = shapesOf(second.document, Shape::Image);
    QCOMPARE(imagesAfter.size(), images.size());
    for (int i = 0; i < images.size(); ++i) {
        const Shape& a = imagesBefore.at(i);
        const Shape& b = imagesAfter.at(i);
        QVERIFY2(b.baseRect() == a.baseRect(),
                 qPrintable(QString(images[i].name) + ": " + describe(a.baseRect()) + " then " + describe(b.baseRect())));
        QCOMPARE(b.image().size(), a.image().size());
    }
}

QTEST_MAIN(tst_SaveRoundTrip)
#include "tst_SaveRoundTrip.moc"
