#pragma once
// What `mutool trace` says a file's first page draws: each stroked or filled path with
// its transform (user space to the turned page, y down), its points and line style, and
// each image with its transform. The tests compare the import against it; without
// mutool they skip.

#include "PdfToolRunner.h"

#include <QByteArray>
#include <QPointF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>
#include <QVector>
#include <QXmlStreamReader>

namespace MutoolTrace {

struct Path
{
    bool stroke = false;
    QTransform transform;
    // Every point as written (curves: all three), user space; a closed subpath ends with
    // its start again, as in a QPainterPath.
    QVector<QPointF> points;
    double lineWidth = 0;
    int cap = 0;
    int join = 0;
    double miterLimit = 0;
    QVector<double> dash;
    double dashPhase = 0;
};

struct Image
{
    QTransform transform;        // the unit square to the page
    int width = 0;
    int height = 0;
};

struct Page
{
    bool ok = false;
    QVector<Path> paths;
    QVector<Image> images;
};

inline QVector<double> numbers(const QStringRef& text)
{
    QVector<double> values;
    for (const QString& part : text.toString().split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts))
        values.append(part.toDouble());
    return values;
}

// [a b c d e f] maps (x, y) to (a x + c y + e, b x + d y + f), as QTransform does with
// m11 = a, m12 = b, m21 = c, m22 = d.
inline QTransform matrix(const QStringRef& text)
{
    const QVector<double> m = numbers(text);
    return m.size() == 6 ? QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) : QTransform();
}

inline Page trace(const QByteArray& pdf)
{
    Page page;
    QTemporaryDir dir;
    const QString path = dir.filePath("traced.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return page;
    file.close();
    QByteArray output;
    if (!PdfRunTool("mutool", { "trace", path, "1" }, QByteArray(), &output))
        return page;
    QXmlStreamReader xml(output);
    Path* current = nullptr;
    int subpathStart = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("stroke_path") || name == QLatin1String("fill_path")) {
            page.paths.append(Path());
            current = &page.paths.last();
            current->stroke = name == QLatin1String("stroke_path");
            current->transform = matrix(a.value("transform"));
            current->lineWidth = a.value("linewidth").toDouble();
            current->cap = int(numbers(a.value("linecap")).value(0));
            current->join = a.value("linejoin").toInt();
            current->miterLimit = a.value("miterlimit").toDouble();
            current->dash = numbers(a.value("dash"));
            current->dashPhase = a.value("dash_phase").toDouble();
        } else if (current && (name == QLatin1String("moveto") || name == QLatin1String("lineto"))) {
            if (name == QLatin1String("moveto"))
                subpathStart = current->points.size();
            current->points.append(QPointF(a.value("x").toDouble(), a.value("y").toDouble()));
        } else if (current && name == QLatin1String("closepath") && subpathStart < current->points.size()) {
            // Qt closes a subpath with a line back to its start, unless it is there.
            const QPointF start = current->points[subpathStart];
            if (current->points.last() != start)
                current->points.append(start);
        } else if (current && name == QLatin1String("curveto")) {
            for (const char* n : { "1", "2", "3" })
                current->points.append(QPointF(a.value(QStringLiteral("x") + n).toDouble(),
                                               a.value(QStringLiteral("y") + n).toDouble()));
        } else if (name == QLatin1String("fill_image") || name == QLatin1String("fill_image_mask")) {
            page.images.append({ matrix(a.value("transform")), a.value("width").toInt(), a.value("height").toInt() });
        }
    }
    page.ok = !xml.hasError();
    return page;
}

} // namespace MutoolTrace
