#pragma once
// The file's pages as destinations name them: the page a page object's number stands for,
// from a table built once (a scan of every page for each of a large file's tens of
// thousands of destinations would cost millions of comparisons), and each page's
// unrotated height, looked up when a destination first needs it (links of the first page
// are read before the later pages are set up).
//
// Only numbers from 1 are listed: a page written directly in the page tree has no number
// of its own and can be no destination's target.

#include <QHash>
#include <QSizeF>
#include <QVector>

#include <optional>
#include <vector>

class PdfParser;

class PdfPageTable
{
public:
    // A page's size from its media box, by the rule every page is set up with: the upper
    // right corner (the page keeps PDF's origin), the default size when that is unusable,
    // clamped when it is huge.
    static QSizeF SizeFromMediaBox(const std::optional<QVector<double>>& media);

    // Forgets the previous file; the reader is borrowed and must outlive the table's use.
    void Reset(PdfParser* reader);
    // The page counted from 1 whose object has that number; -1 when none has.
    int PageOfObject(int objectNumber) const;
    int PageCount() const { return int(m_heights.size()); }
    // The unrotated height of the page counted from 1; 0 for a page the file lacks.
    double PageHeight(int page);

private:
    PdfParser* m_reader = nullptr; // borrowed
    QHash<int, int> m_pages;
    std::vector<double> m_heights; // 0 until looked up
};
