/*
 * Maps a font name to a substitute file name through one constant table of string pairs. lookup()
 * scans the rows from the top and returns at the first match, while size(), fontNameAt() and
 * fileNameAt() expose the same rows by index, so walking 0 to size() - 1 visits the whole table.
 * Nothing is built or changed at run time, so the functions need no call order.
 */
#include "FontSubstitutionTable.h"

#include <iterator>

namespace {

// Both pointers refer to string literals, which live as long as the program, so a row owns
// nothing.
struct Substitution
{
    const char* fontName;
    const char* fileName;
};

// Every spelling needs its own row, since lookup() does not split off a style: "Arial,Bold",
// "Arial-Bold" and "Arial-BoldMT" are three rows with one file. If a name were entered twice,
// lookup() would find its first row alone.
constexpr Substitution kTable[] = {
    { "Arial", "NimbusSanL-Regu" },
    { "ArialMT", "NimbusSanL-Regu" },
    { "Helvetica", "NimbusSanL-Regu" },
    { "Arial,Bold", "NimbusSanL-Bold" },
    { "Arial-Bold", "NimbusSanL-Bold" },
    { "Arial-BoldMT", "NimbusSanL-Bold" },
    { "Helvetica,Bold", "NimbusSanL-Bold" },
    { "Arial,BoldItalic", "NimbusSanL-BoldItal" },
    { "Arial-BoldItalic", "NimbusSanL-BoldItal" },
    { "Arial-BoldItalicMT", "NimbusSanL-BoldItal" },
    { "Helvetica,BoldItalic", "NimbusSanL-BoldItal" },
    { "Helvetica-BoldItalic", "NimbusSanL-BoldItal" },
    { "Arial,Italic", "NimbusSanL-ReguItal" },
    { "Arial-Italic", "NimbusSanL-ReguItal" },
    { "Arial-ItalicMT", "NimbusSanL-ReguItal" },
    { "Helvetica,Italic", "NimbusSanL-ReguItal" },
    { "Helvetica-Italic", "NimbusSanL-ReguItal" },
    { "CourierNew", "NimbusMonL-Regu" },
    { "CourierNewPSMT", "NimbusMonL-Regu" },
    { "Courier,Bold", "NimbusMonL-Bold" },
    { "CourierNew-Bold", "NimbusMonL-Bold" },
    { "CourierNew,Bold", "NimbusMonL-Bold" },
    { "CourierNewPS-BoldMT", "NimbusMonL-Bold" },
    { "Courier,Italic", "NimbusMonL-ReguObli" },
    { "CourierNew-Italic", "NimbusMonL-ReguObli" },
    { "CourierNew,Italic", "NimbusMonL-ReguObli" },
    { "CourierNewPS-ItalicMT", "NimbusMonL-ReguObli" },
    { "Courier,BoldItalic", "NimbusMonL-BoldObli" },
    { "CourierNew,BoldItalic", "NimbusMonL-BoldObli" },
    { "CourierNew-BoldItalic", "NimbusMonL-BoldObli" },
    { "CourierNewPS-BoldItalicMT", "NimbusMonL-BoldObli" },
    { "Times-Roman", "NimbusRomNo9L-Regu" },
    { "TimesNewRoman", "NimbusRomNo9L-Regu" },
    { "TimesNewRomanPS", "NimbusRomNo9L-Regu" },
    { "TimesNewRomanPSMT", "NimbusRomNo9L-Regu" },
    { "TimesNewRoman-Italic", "NimbusRomNo9L-ReguItal" },
    { "TimesNewRoman,Italic", "NimbusRomNo9L-ReguItal" },
    { "TimesNewRomanPS-Italic", "NimbusRomNo9L-ReguItal" },
    { "TimesNewRomanPS-ItalicMT", "NimbusRomNo9L-ReguItal" },
    { "TimesNewRomanPSMT,Italic", "NimbusRomNo9L-ReguItal" },
    { "Times-Bold", "NimbusRomNo9L-Medi" },
    { "TimesNewRoman,Bold", "NimbusRomNo9L-Medi" },
    { "TimesNewRoman-Bold", "NimbusRomNo9L-Medi" },
    { "TimesNewRomanPS-Bold", "NimbusRomNo9L-Medi" },
    { "TimesNewRomanPS-BoldMT", "NimbusRomNo9L-Medi" },
    { "TimesNewRomanPSMT,Bold", "NimbusRomNo9L-Medi" },
    { "TimesNewRoman,BoldItalic", "NimbusRomNo9L-MediItal" },
    { "TimesNewRoman-BoldItalic", "NimbusRomNo9L-MediItal" },
    { "TimesNewRomanPS-BoldItalic", "NimbusRomNo9L-MediItal" },
    { "TimesNewRomanPS-BoldItalicMT", "NimbusRomNo9L-MediItal" },
    { "TimesNewRomanPSMT,BoldItalic", "NimbusRomNo9L-MediItal" },
    { "Symbol,Bold", "StandardSymL" },
    { "Symbol,BoldItalic", "StandardSymL" },
    { "Symbol,Italic", "StandardSymL" },
    { "Dingbats", "Dingbats" },
    { "ZapfDingbats", "Dingbats" },
    // The standard 14 fonts the names above leave out: every PDF reader must have them.
    { "Courier", "NimbusMonL-Regu" },
    { "Courier-Bold", "NimbusMonL-Bold" },
    { "Courier-Oblique", "NimbusMonL-ReguObli" },
    { "Courier-BoldOblique", "NimbusMonL-BoldObli" },
    { "Helvetica-Bold", "NimbusSanL-Bold" },
    { "Helvetica-Oblique", "NimbusSanL-ReguItal" },
    { "Helvetica-BoldOblique", "NimbusSanL-BoldItal" },
    { "Times-Italic", "NimbusRomNo9L-ReguItal" },
    { "Times-BoldItalic", "NimbusRomNo9L-MediItal" },
    { "Symbol", "StandardSymL" },
};

} // namespace

QString FontSubstitutionTable::lookup(const QString& fontName)
{
    // A row's characters are compared in place, and a QString is made for the match alone.
    // "Arial-BoldMT" gives "NimbusSanL-Bold", while "arial" or a name with a subset prefix such as
    // "ABCDEF+Arial" matches no row.
    for (const Substitution& s : kTable)
        if (fontName == QLatin1String(s.fontName))
            return QLatin1String(s.fileName);
    return QString();
}

int FontSubstitutionTable::size()
{
    // Counted from the array itself, so a new row needs no number changed here.
    return int(std::size(kTable));
}

QString FontSubstitutionTable::fontNameAt(int index)
{
    // The range test comes before the array is read, so -1 or size() gives a null string.
    return index >= 0 && index < size() ? QLatin1String(kTable[index].fontName) : QString();
}

QString FontSubstitutionTable::fileNameAt(int index)
{
    // Different indexes may give the same file: 0 and 1 both give "NimbusSanL-Regu".
    return index >= 0 && index < size() ? QLatin1String(kTable[index].fileName) : QString();
}
