/*
 * Builds name-sorted lists of font files, either by asking fontconfig or by opening the files of a
 * folder with FreeType, and finds a font's file by name. Both sources pass each name through
 * displayName and drop fonts without a name; the constructor then sorts what they return.
 * findFontFile joins family and style words into such a name and asks the catalog behind
 * g_installed, or the shared system catalog when none is installed.
 */
#include "SystemFontCatalog.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

// Null means the system catalog. The atomic covers only the pointer: whoever installs a catalog
// must keep it alive until another is installed and no reference from installed() is in use.
std::atomic<const SystemFontCatalog*> g_installed { nullptr }; // borrowed

const QString kRegularSuffix = QStringLiteral(" Regular");

// Equal names are ordered by file path, so which of two files with the same name lookupFile meets
// first does not depend on the order of the scan.
bool lessByName(const SystemFontCatalog::Entry& a, const SystemFontCatalog::Entry& b)
{
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.file < b.file;
}

// --- fontconfig ---

QString fcString(FcPattern* pattern, const char* object, int n)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return QString();
    // The string belongs to the pattern, so it is copied here and outlives the font set.
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The value of a localised name (fullname, family, style) whose language is English;
// the first value when none is marked English.
QString fcEnglish(FcPattern* pattern, const char* object, const char* langObject)
{
    QString first;
    // The names and their languages are parallel lists: value n of langObject is the language of
    // value n of object. The loop ends at the first n without a value.
    for (int n = 0;; ++n) {
        const QString value = fcString(pattern, object, n);
        if (value.isNull())
            break;
        if (first.isNull())
            first = value;
        if (fcString(pattern, langObject, n).startsWith(QLatin1String("en")))
            return value;
    }
    return first;
}

// Without a full name, family "DejaVu Sans" and style "Bold" give "DejaVu Sans Bold"; a missing
// style leaves the family alone.
QString fcFullName(FcPattern* pattern)
{
    const QString full = fcEnglish(pattern, FC_FULLNAME, FC_FULLNAMELANG);
    if (!full.isEmpty())
        return full;
    const QString family = fcEnglish(pattern, FC_FAMILY, FC_FAMILYLANG);
    const QString style = fcEnglish(pattern, FC_STYLE, FC_STYLELANG);
    return style.isEmpty() ? family : family + QLatin1Char(' ') + style;
}

// A pattern without an index counts as not zero and is left out.
bool fcIsIndexZero(FcPattern* pattern)
{
    int index = -1;
    return FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch && index == 0;
}

QVector<SystemFontCatalog::Entry> listFontconfig()
{
    QVector<SystemFontCatalog::Entry> entries;
    if (!FcInit())
        return entries;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // fontconfig fills in only the properties named here, so each property read in the loop below
    // must be in this list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FULLNAMELANG,
                                            FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
                                            static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        const QString file = fcString(font, FC_FILE, 0);
        const QString name = SystemFontCatalog::displayName(fcFullName(font));
        if (!file.isEmpty() && !name.isEmpty() && fcIsIndexZero(font))
            entries.append({ name, file });
    }
    // Destroying the set also destroys its patterns; the entries hold their own copies by now.
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return entries;
}

// --- FreeType folder scan ---

QString sfntNameText(const FT_SfntName& name)
{
    // The bytes carry no terminating zero; string_len is the only bound.
    const char* bytes = reinterpret_cast<const char*>(name.string);
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        QString text;
        // Microsoft names are big-endian 16-bit units: bytes 0x00 0x41 give "A". An odd last byte
        // is ignored.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
            text.append(QChar(ushort((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
        return text;
    }
    return QString::fromLatin1(bytes, int(name.string_len));
}

// The English full name of the face's name table (Windows en-US first, then Macintosh
// English), else family and style.
QString faceFullName(FT_Face face)
{
    QString macName;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    // A Windows en-US name ends the search at once, while a Macintosh one is only remembered,
    // since a Windows name may still follow it.
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_FULL_NAME)
            continue;
        if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            return sfntNameText(name);
        if (name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == TT_MAC_LANGID_ENGLISH
            && macName.isEmpty())
            macName = sfntNameText(name);
    }
    if (!macName.isEmpty())
        return macName;
    const QString family = QString::fromUtf8(face->family_name ? face->family_name : "");
    const QString style = QString::fromUtf8(face->style_name ? face->style_name : "");
    return style.isEmpty() ? family : family + QLatin1Char(' ') + style;
}

// A zero length with no buffer makes FreeType report the table's size without loading it. OpenType
// fonts with CFF outlines are SFNT files too, but have no glyf table and fail here.
bool hasTrueTypeOutlines(FT_Face face)
{
    FT_ULong length = 0;
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0
        && length > 0;
}

QVector<SystemFontCatalog::Entry> scanFolder(const QString& folder)
{
    QVector<SystemFontCatalog::Entry> entries;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return entries;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        FT_Face face = nullptr;
        // Files that are no fonts fail to open and are skipped, so the folder may hold anything.
        if (FT_New_Face(library, QFile::encodeName(file).constData(), 0, &face) != 0)
            continue;
        if (hasTrueTypeOutlines(face)) {
            const QString name = SystemFontCatalog::displayName(faceFullName(face));
            if (!name.isEmpty())
                entries.append({ name, QFileInfo(file).absoluteFilePath() });
        }
        // Runs for rejected faces as well, and before the library that owns the face is released.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return entries;
}

} // namespace

SystemFontCatalog::SystemFontCatalog(QVector<Entry> entries)
    : m_entries(std::move(entries))
{
    std::sort(m_entries.begin(), m_entries.end(), lessByName);
}

SystemFontCatalog SystemFontCatalog::fromFontconfig()
{
    return SystemFontCatalog(listFontconfig());
}

SystemFontCatalog SystemFontCatalog::fromFolder(const QString& folder)
{
    return SystemFontCatalog(scanFolder(folder));
}

QStringList SystemFontCatalog::names() const
{
    QStringList list;
    list.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        list.append(e.name);
    return list;
}

QString SystemFontCatalog::lookupFile(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    // An entry whose file has vanished is passed over, so a later entry of the same name can still
    // answer.
    for (const Entry& e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(e.file).isFile())
            return e.file;
    }
    return QString();
}

const SystemFontCatalog& SystemFontCatalog::system()
{
    // Initialised once, even with concurrent first calls; fonts installed in the system later do
    // not appear while the program runs.
    static const SystemFontCatalog catalog = fromFontconfig();
    return catalog;
}

const SystemFontCatalog& SystemFontCatalog::installed()
{
    const SystemFontCatalog* catalog = g_installed.load();
    return catalog ? *catalog : system();
}

const SystemFontCatalog* SystemFontCatalog::install(const SystemFontCatalog* catalog)
{
    // Swapping and returning in one step lets the caller put the previous catalog back afterwards.
    return g_installed.exchange(catalog);
}

QString SystemFontCatalog::displayName(const QString& fullName)
{
    // The suffix test is case-sensitive and includes the space: "DejaVu Sans Regular" becomes
    // "DejaVu Sans", a bare "Regular" stays.
    const QString name = fullName.trimmed();
    if (name.endsWith(kRegularSuffix) && name.size() > kRegularSuffix.size())
        return name.left(name.size() - kRegularSuffix.size());
    return name;
}

// The style words are added in the fixed order bold, italic: "DejaVu Sans" with both asks for
// "DejaVu Sans Bold Italic". With neither, the bare family finds the regular face because
// displayName dropped its suffix.
QString findFontFile(const QString& family, bool bold, bool italic)
{
    QString name = family;
    if (bold)
        name += QLatin1String(" Bold");
    if (italic)
        name += QLatin1String(" Italic");
    return SystemFontCatalog::installed().lookupFile(name);
}
