/*
 * Collects ranges in the order given and flattens them into a sorted table for searching. add()
 * only appends and marks the table stale; the next lookup() rebuilds it through build(). Adding
 * and looking up may alternate, but each such turn costs a full rebuild.
 */
#include "PdfCodeMap.h"

#include "ImportLimits.h"

#include <algorithm>
#include <queue>

bool PdfCodeMap::add(quint32 low, quint32 high, quint32 value, Values values)
{
    if (low > high || m_entries.size() >= size_t(ImportLimits::kMaxCodeMapEntries))
        return false;
    m_entries.push_back({ low, high, value, values == Values::Constant });
    m_built = false;
    return true;
}

void PdfCodeMap::clear()
{
    m_entries.clear();
    m_table.clear();
    m_built = true;
}

bool PdfCodeMap::lookup(quint32 code, quint32* value) const
{
    // The rebuild changes mutable members inside a const method, so concurrent lookups need the
    // table built beforehand.
    if (!m_built)
        build();
    // The last interval starting at or before the code.
    auto it = std::upper_bound(m_table.cbegin(), m_table.cend(), code,
                               [](quint32 c, const Interval& i) { return c < i.low; });
    if (it == m_table.cbegin())
        return false;
    --it;
    if (code > it->high)
        return false;
    // value may be null to ask only whether the code is mapped; it is not written on failure.
    if (value)
        *value = it->valueOf(code);
    return true;
}

void PdfCodeMap::build() const
{
    // A sweep over the points where some entry starts or ends: between two such points
    // the same entries are active, and the earliest added of them wins.
    m_table.clear();
    m_built = true;
    const size_t n = m_entries.size();
    if (n == 0)
        return;
    std::vector<quint64> points;
    points.reserve(2 * n);
    for (const Interval& e : m_entries) {
        points.push_back(e.low);
        // The end point is one past high, in 64 bits so that 0xFFFFFFFF does not wrap to 0.
        points.push_back(quint64(e.high) + 1);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    std::vector<size_t> byLow(n);
    for (size_t i = 0; i < n; ++i)
        byLow[i] = i;
    std::stable_sort(byLow.begin(), byLow.end(),
                     [this](size_t a, size_t b) { return m_entries[a].low < m_entries[b].low; });
    // The earliest entry (smallest index) on top.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> active;
    size_t next = 0;
    for (size_t p = 0; p + 1 < points.size(); ++p) {
        const quint64 start = points[p];
        while (next < n && m_entries[byLow[next]].low <= start)
            active.push(byLow[next++]);
        // Only the top must be current; ended entries below it wait until they surface.
        while (!active.empty() && m_entries[active.top()].high < start)
            active.pop();
        if (active.empty())
            continue;
        const Interval& winner = m_entries[active.top()];
        const quint32 low = quint32(start);
        const quint32 high = quint32(points[p + 1] - 1);
        const quint32 value = winner.valueOf(low);
        if (!m_table.empty()) {
            Interval& last = m_table.back();
            // Pieces that continue the same mapping are joined. With 1-5 to 10 added before 3-3 to
            // 50, the pieces 1-2, 3-3 and 4-5 all follow the first entry and become one interval
            // again.
            if (quint64(last.high) + 1 == start && last.constant == winner.constant
                && last.valueOf(low) == value) {
                last.high = high;
                continue;
            }
        }
        m_table.push_back({ low, high, value, winner.constant });
    }
}
