/*
 * Tells which page an object number stands for and how high that page is. Reset() comes first for
 * each file and fills the number table and one zero height per page; PageHeight() replaces a zero
 * when first asked. Callers count pages from 1, while the reader and the height vector count from
 * 0.
 */
#include "PdfPageTable.h"

#include "ImportLimits.h"
#include "PdfDictionary.h"
#include "PdfParser.h"

#include <algorithm>
#include <cmath>

QSizeF PdfPageTable::SizeFromMediaBox(const std::optional<QVector<double>>& media)
{
    QSizeF size(ImportLimits::kDefaultPageWidth, ImportLimits::kDefaultPageHeight);
    if (!media || media->size() != 4
        || !std::all_of(media->cbegin(), media->cend(), [](double v) { return std::isfinite(v); }))
        return size;
    const double x2 = media->at(2);
    const double y2 = media->at(3);
    // Both sides must reach the minimum, or the whole default size stays; the upper limit then
    // applies to each side alone.
    if (x2 >= ImportLimits::kMinPageExtent && y2 >= ImportLimits::kMinPageExtent) {
        size.setWidth(std::min(x2, ImportLimits::kMaxPageExtent));
        size.setHeight(std::min(y2, ImportLimits::kMaxPageExtent));
    }
    return size;
}

void PdfPageTable::Reset(PdfParser* reader)
{
    m_reader = reader;
    m_pages.clear();
    m_heights.clear();
    // Without a reader the table stays empty, so lookups give -1 and heights 0.
    if (!reader)
        return;
    const int count = reader->GetPageCount();
    m_heights.assign(size_t(count), 0.0);
    m_pages.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int number = reader->GetPage(i)->ObjectNumber();
        // The first page of a number wins, as a scan from the first page would find it.
        if (number >= 1 && !m_pages.contains(number))
            m_pages.insert(number, i + 1);
    }
}

int PdfPageTable::PageOfObject(int objectNumber) const
{
    return m_pages.value(objectNumber, -1);
}

double PdfPageTable::PageHeight(int page)
{
    if (page < 1 || page > PageCount() || !m_reader)
        return 0;
    double& height = m_heights[size_t(page - 1)];
    if (height == 0)
        height = SizeFromMediaBox(m_reader->GetPageMediaBox(page - 1)).height();
    return height;
}
