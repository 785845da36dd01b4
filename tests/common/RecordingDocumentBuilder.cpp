/*
 * Notes each builder call and then passes it on to m_target if there is one. The counters always
 * run, while call lines and copies of paths, images and form shapes are kept only with keepCalls
 * on, which spares memory on large imports. Without a target, pages and fonts get indexes from the
 * double's own counters.
 */
#include "RecordingDocumentBuilder.h"

#include "PdfTextRun.h"
#include "Shape.h"

void RecordingDocumentBuilder::record(const QString& call)
{
    if (keepCalls)
        calls.append(call);
}

int RecordingDocumentBuilder::addPage(bool makeCurrent, int width, int height)
{
    record(QStringLiteral("addPage %1 %2 %3").arg(makeCurrent ? "true" : "false").arg(width).arg(height));
    // The counter advances with a target too, but the target's index is the one returned, as it
    // may already hold pages. Alone, the double gives 0, 1, 2 and so on.
    const int index = counts.pages++;
    return m_target ? m_target->addPage(makeCurrent, width, height) : index;
}

void RecordingDocumentBuilder::setCropBox(float x1, float y1, float x2, float y2, int rotation)
{
    record(QStringLiteral("setCropBox %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(rotation));
    if (m_target)
        m_target->setCropBox(x1, y1, x2, y2, rotation);
}

int RecordingDocumentBuilder::loadFontData(const char* bytes, int size, const char* fontName,
                                           const char* resourceName)
{
    // Goes through the other overload, so a font is recorded and counted once and the target sees
    // only the QByteArray form. A null pointer or a size of 0 or less becomes an empty array.
    return loadFontData(bytes && size > 0 ? QByteArray(bytes, size) : QByteArray(), fontName, resourceName);
}

int RecordingDocumentBuilder::loadFontData(const QByteArray& bytes, const char* fontName,
                                           const char* resourceName)
{
    record(QStringLiteral("loadFontData %1 %2 %3").arg(bytes.size()).arg(QLatin1String(fontName))
               .arg(QLatin1String(resourceName)));
    const int index = counts.fonts++;
    return m_target ? m_target->loadFontData(bytes, fontName, resourceName) : index;
}

void RecordingDocumentBuilder::addTextRun(const PdfTextRun& run, int page)
{
    record(QStringLiteral("addTextRun %1 %2").arg(page).arg(run.glyphCount));
    ++counts.textRuns;
    // Runs before the target gets the run and regardless of keepCalls. The reference is good for
    // the length of the call, so a callback must copy what it wants to keep.
    if (onTextRun)
        onTextRun(run, page);
    if (m_target)
        m_target->addTextRun(run, page);
}

void RecordingDocumentBuilder::addPath(const QPainterPath& path, const QBrush& brush,
                                       const QPen& pen, int page)
{
    record(QStringLiteral("addPath %1 %2").arg(page).arg(path.elementCount()));
    if (keepCalls)
        paths.append({ path, brush, pen, page });
    ++counts.paths;
    if (m_target)
        m_target->addPath(path, brush, pen, page);
}

void RecordingDocumentBuilder::addImage(QRect rect, const QImage& image, int page)
{
    // The line gives the image's pixel size, not the rectangle it is placed in; that is found in
    // images.
    record(QStringLiteral("addImage %1 %2x%3").arg(page).arg(image.width()).arg(image.height()));
    if (keepCalls)
        images.append({ rect, image, page });
    ++counts.images;
    if (m_target)
        m_target->addImage(rect, image, page);
}

void RecordingDocumentBuilder::addFormShape(const Shape& shape, int page)
{
    record(QStringLiteral("addFormShape %1 %2").arg(page).arg(int(shape.type())));
    if (keepCalls)
        formShapes.append({ page, shape });
    // Every type other than Link counts as a field.
    if (shape.type() == Shape::Link)
        ++counts.links;
    else
        ++counts.fields;
    if (m_target)
        m_target->addFormShape(shape, page);
}

void RecordingDocumentBuilder::setPageImporting(int index, bool on)
{
    record(QStringLiteral("setPageImporting %1 %2").arg(index).arg(on ? 1 : 0));
    // A set, so marking a page twice still takes one unmarking, and unmarking a page that isn't
    // marked does nothing. An empty set means no page is left marked.
    if (on)
        importing.insert(index);
    else
        importing.remove(index);
    if (m_target)
        m_target->setPageImporting(index, on);
}
