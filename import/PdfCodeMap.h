#pragma once
// Code ranges mapped to values, as CMaps and width arrays give them: a code c with
// low <= c <= high maps to value + (c - low), or to value for every code of a constant
// range (a /W range of one width). Entries are added in file order and the
// first entry holding a code decides, however later ones overlap it.
//
// Lookups go through a table built once after the last entry (lazily, at the first
// lookup): disjoint intervals sorted by their first code, found by a binary search. A
// CMap of pdfTeX's or a CJK font's has hundreds or thousands of entries, searched for
// every glyph shown, so a scan of the entries in order would cost a page's text dearly.
// Building is O(n log n) whatever the overlaps; past ImportLimits::kMaxCodeMapEntries
// entries, the rest are ignored.

#include <QtGlobal>

#include <vector>

class PdfCodeMap
{
public:
    enum class Values { Counting, Constant };

    // False (nothing added) when low > high or the map is full.
    bool add(quint32 low, quint32 high, quint32 value, Values values = Values::Counting);
    // The value of the first entry holding the code.
    bool lookup(quint32 code, quint32* value) const;
    bool isEmpty() const { return m_entries.empty(); }
    int entryCount() const { return int(m_entries.size()); }
    void clear();

private:
    struct Interval
    {
        quint32 low;
        quint32 high;
        quint32 value; // of low
        bool constant;
        quint32 valueOf(quint32 code) const { return constant ? value : value + (code - low); }
    };
    void build() const;

    std::vector<Interval> m_entries; // in the order added
    mutable std::vector<Interval> m_table; // disjoint, sorted by low
    mutable bool m_built = true;
};
