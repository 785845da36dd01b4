// Loading a font record: the dictionary, its descriptor, the program (embedded or
// substituted) opened with FreeType, the glyph table and the widths.

#include "PdfFontResource.h"

#include "FontEntry.h"
#include "FontSubstitutionTable.h"
#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfFontFileCache.h"
#include "PdfGlyphList.h"
#include "PdfBaseEncoding.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfString.h"

#include <QFile>
#include <QRegularExpression>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The platform ids that FreeType reports for a charmap, as used in font files.
constexpr int kPlatformMacintosh = 1;
constexpr int kPlatformWindows = 3;
constexpr int kPlatformAdobe = 7;
// Windows symbol fonts place their 256 codes in the private use area from here on, so code 0x41 is
// found at 0xF041.
constexpr FT_ULong kSymbolArea = 0xF000;
// The bit of the descriptor's /Flags that marks a font with characters outside the standard Latin
// set.
constexpr int kSymbolicFlag = 4;

// Takes only a name written in place: a reference is not followed and gives an empty string, as a
// missing entry does.
QString directName(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindName ? static_cast<const PdfName*>(object)->Text()
                                                           : QString();
}

QString nameOrString(const PdfObject* object)
{
    if (!object)
        return QString();
    if (object->Kind() == PdfObject::KindName)
        return static_cast<const PdfName*>(object)->Text();
    if (object->Kind() == PdfObject::KindString)
        return static_cast<const PdfString*>(object)->Text();
    return QString();
}

// A direct number, 0 for anything else.
double directNumber(const PdfObject* object)
{
    if (!object || object->Kind() != PdfObject::KindNumber)
        return 0.0;
    const double v = static_cast<const PdfNumber*>(object)->Value();
    return std::isfinite(v) ? v : 0.0;
}

int directInt(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindNumber ? static_cast<const PdfNumber*>(object)->IntValue()
                                                             : 0;
}

// A width from a file, bounded so sums of many stay finite.
float boundedWidth(double w)
{
    return float(std::clamp(w, -ImportLimits::kMaxGlyphWidth, ImportLimits::kMaxGlyphWidth));
}

// A stream's decoded bytes; empty for anything else.
QByteArray ReadStreamData(const PdfObject* object)
{
    if (!object || object->Kind() != PdfObject::KindStream)
        return QByteArray();
    const PdfDataSource* data = static_cast<const PdfStream*>(object)->Data();
    if (!data || !data->Bytes() || data->Length() <= 0)
        return QByteArray();
    // Copies the bytes, so the result stays valid after the stream's holder is gone.
    return QByteArray(data->Bytes(), int(std::min<qint64>(data->Length(), INT_MAX)));
}

// "ABCDEF+Name" is a subset of Name: six capital letters and a plus sign.
QString withoutSubsetTag(const QString& name)
{
    // At least one character must follow the plus sign, so "ABCDEF+X" becomes "X" while "ABCDEF+"
    // stays as it is.
    if (name.size() > 7 && name.at(6) == QLatin1Char('+')) {
        bool tag = true;
        for (int i = 0; i < 6 && tag; ++i)
            tag = name.at(i) >= QLatin1Char('A') && name.at(i) <= QLatin1Char('Z');
        if (tag)
            return name.mid(7);
    }
    return name;
}

} // namespace

PdfFontResource::PdfFontResource(PdfParser* reader, PdfDictionary* fontDictionary)
    : m_reader(reader)
    , m_fontDictionary(fontDictionary)
{
    if (m_fontDictionary) {
        m_baseFont = directName(m_fontDictionary->GetKey(QStringLiteral("BaseFont")));
        m_subtype = directName(m_fontDictionary->GetKey(QStringLiteral("Subtype")));
    }
}

PdfFontResource::~PdfFontResource()
{
    // The face goes before its library, because FT_Done_FreeType destroys the faces still open in
    // it and the face pointer would then dangle.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

PdfObject* PdfFontResource::resolve(PdfObject* object) const
{
    return m_reader ? m_reader->ResolveReference(object) : object;
}

// Runs once: success or failure, the reader and dictionary are dropped at the end, so a second
// call just returns the first result.
bool PdfFontResource::Load()
{
    if (m_loaded || !m_fontDictionary)
        return m_loaded;
    bool loaded = false;
    if (m_subtype == QLatin1String("Type0"))
        loaded = LoadCompositeFont();
    else if (m_subtype == QLatin1String("Type1") || m_subtype == QLatin1String("MMType1")
             || m_subtype == QLatin1String("TrueType"))
        loaded = LoadSimpleFont();
    else if (m_subtype != QLatin1String("Type3") && m_fontDictionary->GetKey(QStringLiteral("DescendantFonts")))
        loaded = LoadCompositeFont();
    m_loaded = loaded;
    // The load is over: nothing below may reach the file any more.
    m_reader = nullptr;
    m_fontDictionary = nullptr;
    return m_loaded;
}

// --- simple fonts

bool PdfFontResource::LoadSimpleFont()
{
    {
        PdfObjectHolder descriptor(resolve(m_fontDictionary->GetKey(QStringLiteral("FontDescriptor"))));
        const bool opened = descriptor.kind() == PdfObject::KindDictionary
            && ReadFontDescriptor(descriptor.as<PdfDictionary>());
        // ReadFontDescriptor already tries a substitute when nothing is embedded. This call serves
        // a font with no descriptor, or one whose embedded program does not open.
        if (!opened && !LoadSubstituteFont())
            return false;
    }
    // One name for each code, empty until the encoding sets it; buildGlyphTable reads all 256
    // entries.
    m_glyphNames = QVector<QByteArray>(256);
    PdfObject* encoding = m_fontDictionary->GetKey(QStringLiteral("Encoding"));
    if (encoding && encoding->Kind() == PdfObject::KindName) {
        m_encodingName = directName(encoding);
        SetBaseEncoding();
    } else {
        PdfObjectHolder resolved(resolve(encoding));
        if (resolved.kind() == PdfObject::KindDictionary) {
            ApplyDifferences(resolved.as<PdfDictionary>());
        } else if (resolved.kind() == PdfObject::KindName) {
            m_encodingName = directName(resolved.get());
            SetBaseEncoding();
        }
    }
    // Applies only when /Encoding is absent altogether; an entry of the wrong kind does not count
    // as absent.
    if (!encoding && m_substituted) {
        // The two symbol fonts have an encoding of their own, which their substitutes
        // need spelled out to find their glyphs and characters.
        if (m_substituteFile.endsWith(QLatin1String("/StandardSymL")))
            m_encodingName = QStringLiteral("symbolsEncoding");
        else if (m_substituteFile.endsWith(QLatin1String("/Dingbats")))
            m_encodingName = QStringLiteral("zapfDingbatsEncoding");
        SetBaseEncoding();
    }
    // The order matters from here: the glyph table needs the names set above, and LoadGlyphWidths
    // measures the glyphs that the table gives.
    buildGlyphTable();
    m_codeLength = 1;
    {
        PdfObjectHolder toUnicode(resolve(m_fontDictionary->GetKey(QStringLiteral("ToUnicode"))));
        if (toUnicode.kind() == PdfObject::KindStream)
            ParseCMap(ReadStreamData(toUnicode.get()), m_toUnicode);
    }
    // The program's own advances are used only when the file has no /Widths array.
    if (!ReadWidths())
        LoadGlyphWidths();
    buildSimpleCodes();
    return true;
}

// Fills the table in two passes: first each code through the selected charmap, then, for Type 1
// and TrueType programs, each named code through its glyph name, which overrides the first result
// when it finds a glyph. Codes with neither stay at glyph 0, the missing-glyph shape.
void PdfFontResource::buildGlyphTable()
{
    m_glyphTable.assign(256, 0);
    if (!m_face)
        return;
    for (int c = 0; c < 256; ++c) {
        FT_UInt glyph = FT_Get_Char_Index(m_face, FT_ULong(c));
        if (!glyph)
            glyph = FT_Get_Char_Index(m_face, FT_ULong(c) + kSymbolArea);
        // Entries are 16 bits wide, so a larger index is held at 0xFFFF instead of wrapping round
        // to an unrelated glyph.
        m_glyphTable[size_t(c)] = quint16(std::min<FT_UInt>(glyph, 0xFFFF));
    }
    if (m_programKind == OtherProgram)
        return;
    for (int c = 0; c < 256; ++c) {
        const QByteArray& name = m_glyphNames[c];
        if (name.isEmpty())
            continue;
        // A name the program lacks keeps what the code found.
        if (const quint32 glyph = glyphByName(c, name))
            m_glyphTable[size_t(c)] = quint16(std::min<quint32>(glyph, 0xFFFF));
    }
}

// Finds a glyph by name, in a way that depends on the program kind and on the charmap
// selectCharmap chose; 0 means not found. The face must be open.
quint32 PdfFontResource::glyphByName(int code, const QByteArray& name) const
{
    // A QByteArray's bytes end in a NUL, as FreeType needs.
    auto byName = [&] { return quint32(FT_Get_Name_Index(m_face, name.constData())); };
    if (m_programKind == Type1Program)
        return byName();
    const bool symbolic = m_flags & kSymbolicFlag;
    const int platform = m_face->charmap ? m_face->charmap->platform_id : -1;
    // A Windows charmap is indexed by Unicode, so the name is first turned into a character: "A"
    // becomes U+0041 and that is looked up. Only a name without a known character is searched
    // among the program's glyph names.
    if (!symbolic && platform == kPlatformWindows) {
        const quint32 u = GlyphNameToUnicode(name.constData(), name.size());
        return u ? quint32(FT_Get_Char_Index(m_face, u)) : byName();
    }
    if (!symbolic && platform == kPlatformMacintosh) {
        // A Macintosh charmap is indexed by Mac Roman codes, so the table is searched backwards
        // for the code that bears this name, and that code is looked up.
        const char* const* mac = PdfBaseEncoding::macRoman();
        for (int c = 1; c < 256; ++c)
            if (mac[c] && name == mac[c])
                return quint32(FT_Get_Char_Index(m_face, FT_ULong(c)));
        return byName();
    }
    // For symbolic fonts and other platforms the program's own glyph names come first, and the
    // plain code serves when the name is not there.
    if (const quint32 glyph = byName())
        return glyph;
    return quint32(FT_Get_Char_Index(m_face, FT_ULong(code)));
}

// Reads /Widths into the per-code table. Returns false only when there is no array; an empty one
// counts as read and leaves every code to /MissingWidth.
bool PdfFontResource::ReadWidths()
{
    const double firstChar = directNumber(m_fontDictionary->GetKey(QStringLiteral("FirstChar")));
    const double lastChar = directNumber(m_fontDictionary->GetKey(QStringLiteral("LastChar")));
    PdfObjectHolder widths(resolve(m_fontDictionary->GetKey(QStringLiteral("Widths"))));
    if (widths.kind() != PdfObject::KindArray)
        return false;
    qint64 first = qint64(std::trunc(firstChar));
    // A range that makes no sense is ignored and the array taken to start at code 0. With
    // /FirstChar 32 and /LastChar 126 item 33 is the width of code 65; with 40 and 20 it is that
    // of code 33.
    if (firstChar < 0 || lastChar > 255 || lastChar < firstChar)
        first = 0;
    const QVector<PdfObject*>& items = widths.as<PdfArray>()->Items();
    // Items that would land past code 255 are dropped, as the tables have 256 places.
    for (int i = 0; i < items.size() && first + i < 256; ++i) {
        const size_t code = size_t(first + i);
        if (m_hasCodeWidth.test(code))
            continue; // the first width of a code counts
        m_codeWidths[code] = boundedWidth(directNumber(items[i]));
        m_hasCodeWidth.set(code);
    }
    m_fallbackWidth = float(m_missingWidth);
    return true;
}

// Takes the widths from the program itself, in thousandths of an em. Without an open face no code
// gets a width of its own and all use the 800 set here.
void PdfFontResource::LoadGlyphWidths()
{
    m_fallbackWidth = 800.0f;
    m_hasCodeWidth.reset();
    if (!m_face)
        return;
    // Unscaled advances in font units, so a face without units per em never divides.
    const int unitsPerEm = m_face->units_per_EM;
    for (int c = 0; c < 256; ++c) {
        float width = 0.0f;
        if (unitsPerEm > 0
            && FT_Load_Glyph(m_face, m_glyphTable[size_t(c)], FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            width = boundedWidth(double(m_face->glyph->advance.x) * 1000.0 / unitsPerEm);
        m_codeWidths[size_t(c)] = width;
        m_hasCodeWidth.set(size_t(c));
    }
}

// --- composite fonts

bool PdfFontResource::LoadCompositeFont()
{
    // Set before the descriptor is read, because substituteFileName chooses the fallback file by
    // it.
    m_composite = true;
    PdfObjectHolder descendants(resolve(m_fontDictionary->GetKey(QStringLiteral("DescendantFonts"))));
    // Only the first descendant is used.
    if (descendants.kind() != PdfObject::KindArray || descendants.as<PdfArray>()->Count() < 1)
        return false;
    PdfObjectHolder descendantObject(resolve(descendants.as<PdfArray>()->GetItem(0)));
    if (descendantObject.kind() != PdfObject::KindDictionary)
        return false;
    auto* descendant = descendantObject.as<PdfDictionary>();
    m_descendantSubtype = directName(descendant->GetKey(QStringLiteral("Subtype")));
    if (m_descendantSubtype != QLatin1String("CIDFontType2") && m_descendantSubtype != QLatin1String("CIDFontType0"))
        return false;
    ReadCIDWidths(descendant);
    PdfObjectHolder descriptor(resolve(descendant->GetKey(QStringLiteral("FontDescriptor"))));
    // A composite font needs a descriptor, and unlike a simple font it gets no second try with a
    // substitute when its embedded program does not open.
    if (descriptor.kind() != PdfObject::KindDictionary)
        return false;
    {
        PdfObjectHolder info(resolve(descendant->GetKey(QStringLiteral("CIDSystemInfo"))));
        if (info.kind() == PdfObject::KindDictionary) {
            auto* d = info.as<PdfDictionary>();
            PdfObjectHolder registry(resolve(d->GetKey(QStringLiteral("Registry"))));
            PdfObjectHolder ordering(resolve(d->GetKey(QStringLiteral("Ordering"))));
            // Joined as "Adobe-Japan1", for example; this names the predefined CMap loaded below
            // when the font has no /ToUnicode.
            m_registryOrdering = nameOrString(registry.get()) + QLatin1Char('-') + nameOrString(ordering.get());
        }
    }
    if (!ReadFontDescriptor(descriptor.as<PdfDictionary>()))
        return false;
    // Glyphs found by Unicode value (a Uni... CMap, a substitute) go through this map.
    FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
    // The map is either a name, which is just kept, or a stream with a glyph index for each CID.
    PdfObject* map = descendant->GetKey(QStringLiteral("CIDToGIDMap"));
    if (map && map->Kind() == PdfObject::KindName)
        m_cidToGidMapName = directName(map);
    else
        ReadCIDToGIDMap(descendant);
    // Codes of a composite font are taken as two bytes long, against one for a simple font.
    m_codeLength = 2;
    {
        PdfObjectHolder encoding(resolve(m_fontDictionary->GetKey(QStringLiteral("Encoding"))));
        ReadCMapStream(encoding.get());
    }
    classifyEncodingName();
    PdfObject* toUnicodeEntry = m_fontDictionary->GetKey(QStringLiteral("ToUnicode"));
    // The predefined CMap stands in only for a missing entry; a /ToUnicode that is present but no
    // stream leaves the map empty.
    if (toUnicodeEntry) {
        PdfObjectHolder toUnicode(resolve(toUnicodeEntry));
        if (toUnicode.kind() == PdfObject::KindStream)
            ParseCMap(ReadStreamData(toUnicode.get()), m_toUnicode);
    } else {
        LoadPredefinedCMap(m_registryOrdering);
    }
    return true;
}

// Reads /DW and /W of the descendant. m_cidWidths maps ranges of CIDs to places in
// m_cidWidthValues, so a wide range costs one value.
void PdfFontResource::ReadCIDWidths(PdfDictionary* descendant)
{
    // A CID's width when /W does not give one: /DW, else PDF's default of a full em. (A
    // default of 0 piled up the glyphs of every CID /W leaves out on one spot.)
    const PdfObject* dw = descendant->GetKey(QStringLiteral("DW"));
    m_fallbackWidth = dw && dw->Kind() == PdfObject::KindNumber ? boundedWidth(directNumber(dw)) : 1000.0f;
    PdfObjectHolder w(resolve(descendant->GetKey(QStringLiteral("W"))));
    if (w.kind() != PdfObject::KindArray)
        return;
    // Skips ranges that are negative, reversed or beyond 32 bits. The index passed to add is the
    // place the width will take, so the width is appended only when the range was accepted;
    // otherwise later indices would point at wrong widths.
    auto addRange = [this](double first, double last, double width) {
        if (first < 0 || last > 0xFFFFFFFFu || first > last)
            return;
        if (m_cidWidths.add(quint32(first), quint32(last), quint32(m_cidWidthValues.size()),
                            PdfCodeMap::Values::Constant))
            m_cidWidthValues.push_back(boundedWidth(width));
    };
    const QVector<PdfObject*>& items = w.as<PdfArray>()->Items();
    // /W mixes two forms: a first CID with an array of widths, and first, last and one width. [10
    // [500 600] 20 30 700] gives CID 10 500, CID 11 600 and CIDs 20 to 30 700, with i going 0, 2,
    // 5.
    for (int i = 0; i + 1 < items.size();) {
        const double first = std::trunc(directNumber(items[i]));
        const PdfObject* next = items[i + 1];
        if (next && next->Kind() == PdfObject::KindArray) {
            const QVector<PdfObject*>& widths = static_cast<const PdfArray*>(next)->Items();
            for (int k = 0; k < widths.size(); ++k)
                addRange(first + k, first + k, directNumber(widths[k]));
            i += 2;
        } else {
            const double last = std::trunc(directNumber(next));
            const double width = i + 2 < items.size() ? directNumber(items[i + 2]) : 0.0;
            addRange(first, last, width);
            i += 3;
        }
    }
}

// Turns the map stream into the glyph table, indexed by CID. Without a stream the table stays
// empty and m_cidToGidIdentity is left alone.
void PdfFontResource::ReadCIDToGIDMap(PdfDictionary* descendant)
{
    m_glyphTable.clear();
    PdfObjectHolder map(resolve(descendant->GetKey(QStringLiteral("CIDToGIDMap"))));
    const QByteArray bytes = ReadStreamData(map.get());
    if (map.kind() != PdfObject::KindStream)
        return;
    m_cidToGidIdentity = false;
    // Two bytes for each CID; an odd last byte is dropped.
    m_glyphTable.resize(size_t(bytes.size() / 2));
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    // The high byte comes first: CID 5 is at bytes 10 and 11, and 01 2C there means glyph 300.
    for (size_t n = 0; n < m_glyphTable.size(); ++n)
        m_glyphTable[n] = quint16(b[2 * n] << 8 | b[2 * n + 1]);
}

// --- the descriptor and the program

bool PdfFontResource::ReadFontDescriptor(PdfDictionary* descriptor)
{
    // These values are read only when written directly; a missing number becomes 0.
    m_fontName = directName(descriptor->GetKey(QStringLiteral("FontName")));
    m_flags = directInt(descriptor->GetKey(QStringLiteral("Flags")));
    m_ascent = directInt(descriptor->GetKey(QStringLiteral("Ascent")));
    m_descent = directInt(descriptor->GetKey(QStringLiteral("Descent")));
    m_missingWidth = directInt(descriptor->GetKey(QStringLiteral("MissingWidth")));
    m_italicAngle = directInt(descriptor->GetKey(QStringLiteral("ItalicAngle")));
    bool opened = false;
    bool embedded = false;
    // The first of the three entries that resolves to an object decides. If its program does not
    // open, the others are not tried and the caller gets false.
    for (const char* key : { "FontFile", "FontFile2", "FontFile3" }) {
        PdfObjectHolder file(resolve(descriptor->GetKey(QLatin1String(key))));
        if (!file)
            continue;
        embedded = true;
        opened = LoadEmbeddedFont(file.get());
        break;
    }
    if (!embedded)
        opened = LoadSubstituteFont();
    // Comes after the program is open, since the box found there takes precedence over the
    // descriptor's.
    if (opened)
        ReadFontBBox(descriptor);
    return opened;
}

void PdfFontResource::ReadFontBBox(PdfDictionary* descriptor)
{
    // The descriptor's box is used only when the program gave no vertical extent, its bottom and
    // top both being 0.
    if (m_boundingBox[1] != 0.0f || m_boundingBox[3] != 0.0f)
        return;
    const PdfObject* box = descriptor->GetKey(QStringLiteral("FontBBox"));
    if (!box || box->Kind() != PdfObject::KindArray)
        return;
    const auto* array = static_cast<const PdfArray*>(box);
    if (array->Count() != 4)
        return;
    double a[4];
    for (int i = 0; i < 4; ++i)
        a[i] = std::clamp(directNumber(array->GetItem(i)), -ImportLimits::kMaxGlyphWidth,
                          ImportLimits::kMaxGlyphWidth);
    // The corners may come in any order: [500 800 -100 -200] is stored as -100, -200, 500, 800,
    // that is left, bottom, right, top.
    m_boundingBox = { { float(std::min(a[0], a[2])), float(std::min(a[1], a[3])),
                        float(std::max(a[0], a[2])), float(std::max(a[1], a[3])) } };
}

// Opens the program from the PDF. On failure the bytes are dropped and the count is -1, the mark
// for no usable program.
bool PdfFontResource::LoadEmbeddedFont(PdfObject* fontFile)
{
    const QByteArray bytes = ReadStreamData(fontFile);
    if (bytes.isEmpty()) {
        m_fontByteCount = -1;
        return false;
    }
    // Kept in the member because FreeType does not copy a memory face's data: the bytes must stay
    // unchanged as long as the face is open.
    m_fontBytes = bytes;
    m_fontByteCount = bytes.size();
    if (OpenFace())
        return true;
    m_fontBytes.clear();
    m_fontByteCount = -1;
    return false;
}

// Picks a file under fonts/: first by the font's name without its subset tag, then by "bold"
// anywhere in either name in any letter case, and last by the kind of font.
QString PdfFontResource::substituteFileName() const
{
    const QString file = FontSubstitutionTable::lookup(withoutSubsetTag(m_baseFont));
    if (!file.isEmpty())
        return file;
    if (m_baseFont.contains(QLatin1String("bold"), Qt::CaseInsensitive)
        || m_fontName.contains(QLatin1String("bold"), Qt::CaseInsensitive))
        return QStringLiteral("droid/DroidSans-Bold.ttf");
    // The fallback of CJK text has no Latin letters; other fonts take a Latin face.
    return m_composite ? QStringLiteral("droid/DroidSansFallback.ttf") : QStringLiteral("NimbusSanL-Regu");
}

// Replaces whatever program is open with a substitute file, read through the shared cache when
// fontFiles is set and directly otherwise. If no bytes come back, the present state is kept apart
// from the byte count.
bool PdfFontResource::LoadSubstituteFont()
{
    const QString path = programDirectory + QStringLiteral("fonts/") + substituteFileName();
    QByteArray bytes;
    if (fontFiles) {
        bytes = fontFiles->bytes(path);
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= ImportLimits::kMaxFontFileBytes)
            bytes = file.readAll();
    }
    if (bytes.isEmpty()) {
        m_fontByteCount = -1;
        return false;
    }
    // The old face still reads from m_fontBytes, so it and its library must be closed before the
    // bytes are replaced.
    if (m_face) {
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
    if (m_library) {
        FT_Done_FreeType(m_library);
        m_library = nullptr;
    }
    m_fontBytes = bytes;
    m_fontByteCount = bytes.size();
    m_substituted = true;
    m_substituteFile = path;
    // Clears the box of an earlier program, which would otherwise keep ReadFontBBox from using the
    // descriptor's.
    m_boundingBox = { { 0, 0, 0, 0 } };
    return OpenFace();
}

// Opens the first face in m_fontBytes. Both FreeType pointers must be null on entry, as they are
// overwritten, and both are null again after a failure.
bool PdfFontResource::OpenFace()
{
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return false;
    }
    if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_fontBytes.constData()),
                           FT_Long(m_fontBytes.size()), 0, &m_face) != 0) {
        m_face = nullptr;
        FT_Done_FreeType(m_library);
        m_library = nullptr;
        return false;
    }
    // The kind must be known first, because selectCharmap chooses by it.
    m_programKind = FontFormatKind();
    selectCharmap();
    const int unitsPerEm = m_face->units_per_EM;
    if (unitsPerEm > 0) {
        // Scales to thousandths of an em, cutting fractions: 1900 of 2048 units gives 927. The
        // product is formed in 64 bits because FT_Pos may have only 32.
        auto scaled = [unitsPerEm](FT_Pos v) { return float(qint64(v) * 1000 / unitsPerEm); };
        m_boundingBox = { { scaled(m_face->bbox.xMin), scaled(m_face->bbox.yMin), scaled(m_face->bbox.xMax),
                            scaled(m_face->bbox.yMax) } };
    }
    m_faceOpen = true;
    return true;
}

int PdfFontResource::FontFormatKind() const
{
    return fontKindOfFace(m_face);
}

// Selects the charmap that later FT_Get_Char_Index calls use. A font without charmaps is left as
// it is, and glyphByName then sees platform -1.
void PdfFontResource::selectCharmap()
{
    if (m_face->num_charmaps <= 0)
        return;
    FT_CharMap chosen = m_face->charmaps[0];
    // The first charmap is the default and the last match wins, as the loop does not stop early: a
    // TrueType program listing Macintosh (1, 0) and then Windows (3, 1) ends with the Windows one.
    // One with only a Windows symbol map (3, 0) keeps the default.
    for (int i = 0; i < m_face->num_charmaps; ++i) {
        const FT_CharMap map = m_face->charmaps[i];
        if (m_programKind == Type1Program && map->platform_id == kPlatformAdobe)
            chosen = map;
        else if (m_programKind == TrueTypeProgram
                 && ((map->platform_id == kPlatformMacintosh && map->encoding_id == 0)
                     || (map->platform_id == kPlatformWindows && map->encoding_id == 1)))
            chosen = map;
    }
    FT_Set_Charmap(m_face, chosen);
}
