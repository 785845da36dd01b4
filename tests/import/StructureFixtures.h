#pragma once
// Documents for the tests of the structure readers (destinations, actions, outlines,
// annotations), written by PdfFixtureBuilder: the catalog is object 1 (with the entries
// given), the Pages node object 2, page i object 3 + i ("3 0 R" is the first page), and
// the further objects keep the numbers they are given. Imported opens such a file with
// recording doubles and, on request, imports the remaining pages too.
//
// The QTest printers show the records field by field when a comparison fails.

#include "FieldProperties.h"
#include "PdfFixtureBuilder.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"
#include "pdf_action_t.h"
#include "pdf_bookmarks.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <QtTest>

namespace StructureFixtures {

inline QByteArray pageReference(int index)
{
    return QByteArray::number(3 + index) + " 0 R";
}

using Objects = QMap<int, QByteArray>;

struct Document
{
    QByteArray catalog;
    QVector<QByteArray> pages { QByteArray() };
    QByteArray pagesEntries = "/MediaBox [0 0 612 792]";
    Objects objects;

    QByteArray bytes() const
    {
        PdfFixtureBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
        QByteArray kids;
        for (int i = 0; i < pages.size(); ++i)
            kids += pageReference(i) + ' ';
        b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + ' '
                        + pagesEntries + " >>");
        for (int i = 0; i < pages.size(); ++i)
            b.object(3 + i, "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>");
        for (auto it = objects.constBegin(); it != objects.constEnd(); ++it)
            b.object(it.key(), it.value());
        b.classicXRef("/Root 1 0 R");
        return b.data();
    }
};

// One page whose /Annots holds the annotations given (written directly), on a page
// 612 x 792 unless the page entries say otherwise.
inline Document annotated(const QVector<QByteArray>& annotations, const QByteArray& pageEntries = QByteArray())
{
    Document d;
    QByteArray annots;
    for (const QByteArray& a : annotations)
        annots += "<< " + a + " >> ";
    d.pages = { pageEntries + " /Annots [" + annots + "]" };
    return d;
}

struct Imported
{
    RecordingDocumentBuilder builder;
    RecordingBookmarkSink bookmarks;
    QPDFParser parser;
    int result = 0;

    explicit Imported(const QByteArray& bytes, bool allPages = false)
    {
        parser.SetDocument(&builder);
        parser.bookmarksTree = &bookmarks;
        result = parser.OpenData(bytes, QString());
        if (allPages && result == 0)
            parser.LoadRemainingPages();
    }

    QVector<Shape> shapes() const
    {
        QVector<Shape> out;
        for (const auto& f : builder.formShapes)
            out.append(f.shape);
        return out;
    }
    // The properties of the only shape; a default record (and a failed check in the
    // caller's comparison) when there is not exactly one.
    FieldProperties onlyField() const
    {
        return builder.formShapes.size() == 1 ? builder.formShapes[0].shape.fieldProperties() : FieldProperties();
    }
    pdf_action_list onlyActions() const { return onlyField().actions; }
};

// A GoTo action as the readers make it.
inline pdf_action_t goTo(int index, int page, int left, int top, int zoom, const QString& trigger = "A")
{
    pdf_action_t a;
    a.type = QStringLiteral("GoTo");
    a.trigger = trigger;
    a.index = index;
    a.page = page;
    a.left = left;
    a.top = top;
    a.zoom = zoom;
    return a;
}

inline pdf_action_t action(int index, const QString& type, const QString& trigger = "A")
{
    pdf_action_t a;
    a.type = type;
    a.trigger = trigger;
    a.index = index;
    return a;
}

} // namespace StructureFixtures

Q_DECLARE_METATYPE(pdf_action_list)
Q_DECLARE_METATYPE(FieldProperties)

namespace QTest {

inline QString describe(const pdf_action_t& a)
{
    return QStringLiteral("{%1 %2 #%3 page %4 left %5 top %6 zoom %7 script '%8' address '%9' file '%10' "
                          "fields [%11] hide %12 flags %13}")
        .arg(a.type, a.trigger)
        .arg(a.index)
        .arg(a.page)
        .arg(a.left)
        .arg(a.top)
        .arg(a.zoom)
        .arg(a.script, a.address, a.file, QStringList(a.fieldNames.begin(), a.fieldNames.end()).join(','))
        .arg(a.hide)
        .arg(a.submitFlags);
}

template <> inline char* toString(const pdf_action_list& actions)
{
    QStringList parts;
    for (const pdf_action_t& a : actions)
        parts << describe(a);
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}

template <> inline char* toString(const pdf_bookmarks& b)
{
    const pdf_action_list actions = b.actions;
    return qstrdup(QStringLiteral("'%1' level %2 rgb %3 %4 %5 page %6 style %7 actions [%8]")
                       .arg(b.title)
                       .arg(b.level)
                       .arg(b.red)
                       .arg(b.green)
                       .arg(b.blue)
                       .arg(b.page)
                       .arg(b.style)
                       .arg(QString::fromUtf8(QScopedArrayPointer<char>(toString(actions)).data()))
                       .toUtf8()
                       .constData());
}

template <> inline char* toString(const FieldProperties& p)
{
    auto color = [](const QColor& c) { return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("invalid"); };
    auto list = [](const CheckedVector<QString>& v) { return QStringList(v.begin(), v.end()).join('|'); };
    QString text;
    QTextStream out(&text);
    out << "rect " << p.rect.left() << ',' << p.rect.top() << ',' << p.rect.right() << ',' << p.rect.bottom()
        << " kind " << p.fieldKind << " name '" << p.name << "' tooltip '" << p.tooltip << "' caption '"
        << p.caption << "' rollover '" << p.rolloverCaption << "' down '" << p.downCaption << "' options ["
        << list(p.optionTexts) << "] exports [" << list(p.exportValues) << "] fill " << color(p.fillColor)
        << " border " << color(p.borderColor) << " style '" << p.borderStyle << "' width " << p.borderWidth
        << " readOnly " << p.readOnly << " visible " << p.visible << " print " << p.print << " required "
        << p.required << " locked " << p.locked << " checked " << p.checked << " flags " << p.fieldFlags
        << " rotation " << p.rotation << " linkWidth " << p.linkBorderWidth << " maxLength " << p.maxLength
        << " value '" << p.value << "' export '" << p.exportValue << "' highlight " << p.highlightMode
        << " quadding " << p.quadding << " selected " << p.selectedIndex << " actions ["
        << QScopedArrayPointer<char>(toString(p.actions)).data() << ']';
    return qstrdup(text.toUtf8().constData());
}

} // namespace QTest
