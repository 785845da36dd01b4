/*
 * Turns a glyph name into a Unicode value by trying the spelled-out hexadecimal forms first and
 * then a binary search of the generated table. hexRun answers -1 for no match while listValue
 * answers 0, so a spelled-out zero ends the search at once. A name such as "union" fails both
 * hexadecimal forms and still reaches the table.
 */
#include "PdfGlyphList.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct GlyphListEntry
{
    const char* name;
    quint16 unicode;
};

#include "PdfGlyphListTable.inc"

int upperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of digits hexadecimal digits from name, followed by the end or a ".";
// -1 when they are not exactly that.
qint64 hexRun(const char* name, int length, int digits)
{
    if (length < digits || (length > digits && name[digits] != '.'))
        return -1;
    qint64 value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = upperHexDigit(name[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

quint32 listValue(const char* name, int length)
{
    // The key is a pointer with a length, so bytes are compared over the common part and then the
    // shorter name sorts first. The table must be sorted this way for the search to work.
    auto less = [](const GlyphListEntry& entry, const std::pair<const char*, int>& key) {
        const int entryLength = int(std::strlen(entry.name));
        const int common = std::min(entryLength, key.second);
        const int c = std::memcmp(entry.name, key.first, size_t(common));
        return c < 0 || (c == 0 && entryLength < key.second);
    };
    const std::pair<const char*, int> key(name, length);
    const auto it = std::lower_bound(std::begin(kGlyphList), std::end(kGlyphList), key, less);
    // lower_bound gives the first entry not below the key, which may be another name.
    if (it == std::end(kGlyphList) || int(std::strlen(it->name)) != length
        || std::memcmp(it->name, name, size_t(length)) != 0)
        return 0;
    return it->unicode;
}

} // namespace

quint32 GlyphNameToUnicode(const char* name, int length)
{
    if (!name || length <= 0 || name[0] == '.')
        return 0;
    if (length > 3 && std::memcmp(name, "uni", 3) == 0) {
        const qint64 value = hexRun(name + 3, length - 3, 4);
        if (value >= 0)
            return quint32(value);
    }
    if (length > 1 && name[0] == 'u') {
        // "u1F600" fails at 4 digits, as no "." follows them, and matches at 5.
        for (int digits = 4; digits <= 6; ++digits) {
            const qint64 value = hexRun(name + 1, length - 1, digits);
            if (value >= 0)
                return quint32(value);
        }
    }
    const char* dot = static_cast<const char*>(std::memchr(name, '.', size_t(length)));
    const int cut = dot ? int(dot - name) : length;
    return listValue(name, cut >= 1 && cut <= 63 ? cut : length);
}
