// Saving the document as a PDF file and exporting pages as images.
//
// A save is refused before any file is touched when there is nothing to write or a
// password cannot be carried by the file format; otherwise the writer opens its target at
// once, so a path that cannot be written is known before the first page, and the pages
// stop at the first failure. The writer replaces the target only when the whole file was
// written: a failed save leaves the old file as it was.

#include "Document.h"

#include "DocPage.h"
#include "OutlineSource.h"
#include "PasswordEncoding.h"
#include "QPdfStream.h"
#include "Rounding.h"
#include "SaveSettings.h"

#include <algorithm>

namespace {

constexpr double metresPerInch = 0.0254;

// The crop box as the editor shows it (turned with the page), in the writer's terms:
// x1, y1, x2, y2 in page units with y measured up from the page's bottom.
void writerCropBox(const DocPage& page, float crop[4])
{
    const QRectF shown = page.cropRect();
    const double height = page.pageHeight();
    crop[0] = float(clampToIntRange(shown.left()));
    crop[1] = float(clampToIntRange(height - shown.bottom()));
    crop[2] = float(clampToIntRange(shown.right()));
    crop[3] = float(clampToIntRange(height - shown.top()));
}

bool isExportFormat(const QString& format)
{
    return format == QLatin1String("bmp") || format == QLatin1String("jpg")
        || format == QLatin1String("png");
}

}

SaveResult Document::save(const QString& fileName, bool fromPrinter, const SaveSettings& settings)
{
    assertGuiThread();
    SaveResult result;
    if (m_pageCount == 0) {
        result.status = SaveResult::NoPages;
        return result;
    }
    const bool hasPassword = !settings.userPassword.isEmpty() || !settings.ownerPassword.isEmpty();
    const bool encrypt = settings.protect && hasPassword;
    result.protectionWithoutPassword = settings.protect && !hasPassword;
    if (encrypt
        && (!passwordEncodable(settings.userPassword) || !passwordEncodable(settings.ownerPassword))) {
        result.status = SaveResult::PasswordNotEncodable;
        return result;
    }

    QPdfStream writer(fileName);
    if (writer.failed()) {
        result.status = SaveResult::WriteFailed;
        result.errors = writer.errors();
        return result;
    }
    writer.setTitle(settings.title);
    writer.setAuthor(settings.author);
    writer.setSubject(settings.subject);
    writer.setKeywords(settings.keywords);
    writer.setCreator(settings.creator);
    writer.setProducer(settings.producer);
    writer.setResolution(m_resolution);
    writer.setPrinterFlag(fromPrinter);
    if (encrypt) {
        writer.setPermissions(m_permissions);
        writer.setEncryption(settings.userPassword, settings.ownerPassword);
    }
    QVector<float> heights;
    heights.reserve(m_pages.size());
    for (const DocPage* p : qAsConst(m_pages))
        heights.append(float(p->pageHeight()));
    writer.setPageHeights(heights);

    writer.begin();
    for (DocPage* p : qAsConst(m_pages)) {
        if (writer.failed())
            break;
        const float pageRect[4] = { 0, 0, float(p->pageWidth()), float(p->pageHeight()) };
        float crop[4];
        writerCropBox(*p, crop);
        writer.newPage(pageRect, crop);
        p->writePage(&writer);
    }
    QVector<OutlineEntry> outline = m_bookmarksTree ? m_bookmarksTree->outlineEntries()
                                                    : QVector<OutlineEntry>();
    writer.writeOutlines(outline);
    if (!writer.close()) {
        result.status = SaveResult::WriteFailed;
        result.errors = writer.errors();
    }
    return result;
}

QStringList Document::saveAsImages(const QString& prefix, const QString& format, const int& from,
                                   const int& to, const double& scale)
{
    assertGuiThread();
    QStringList failed;
    // Counted from 1 in the arguments, from 0 in the names.
    const qint64 first = std::max<qint64>(from, 1) - 1;
    const qint64 last = std::min<qint64>(to, m_pageCount) - 1;
    const bool known = isExportFormat(format);
    const int dotsPerMetre = roundHalfUp(scale * m_resolution / metresPerInch);
    for (qint64 i = first; i <= last; ++i) {
        const QString fileName = prefix + QLatin1Char('_') + QString::number(i) + QLatin1Char('.') + format;
        QImage image;
        if (known)
            page(int(i))->renderForExport(image, scale);
        if (image.isNull()) {
            failed << fileName;
            continue;
        }
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        if (!image.save(fileName, format.toLatin1().constData()))
            failed << fileName;
    }
    return failed;
}
