// A font record's encodings: a simple font's glyph names from its base encoding and
// /Differences, and the CMaps of either kind of font.

#include "PdfFontResource.h"

#include "PdfArray.h"
#include "PdfBaseEncoding.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfFontFileCache.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfStream.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The predefined CID-to-Unicode maps shipped below cmaps/, by character collection.
// Only these names are read: the collection comes from the file and must not name a path.
QString predefinedCMapFile(const QString& registryOrdering)
{
    // The match is exact, so Adobe-Japan1 gives Adobe-Japan1-UCS2, while an empty or other
    // collection gives an empty name, which LoadPredefinedCMap takes as nothing to load.
    for (const char* collection : { "Adobe-CNS1", "Adobe-GB1", "Adobe-Japan1", "Adobe-Korea1" })
        if (registryOrdering == QLatin1String(collection))
            return registryOrdering + QStringLiteral("-UCS2");
    return QString();
}

// Both ends of the name must fit: UniJIS-UCS2-H does, UniJIS-UTF8-H does not. For a name that
// fits, decodeComposite falls back on the code itself as the Unicode value.
bool isUnicodeCMapName(const QString& name)
{
    return name.startsWith(QLatin1String("Uni"))
        && (name.endsWith(QLatin1String("-UCS2-H")) || name.endsWith(QLatin1String("-UCS2-V"))
            || name.endsWith(QLatin1String("-UTF16-H")) || name.endsWith(QLatin1String("-UTF16-V")));
}

} // namespace

// An encoding name without a table leaves m_glyphNames as it was. Codes the table leaves unnamed
// get an empty name, which buildSimpleCodes reads as "no name".
void PdfFontResource::SetBaseEncoding()
{
    const char* const* names = PdfBaseEncoding::names(m_encodingName.toLatin1());
    if (!names)
        return;
    m_glyphNames.resize(256);
    for (int c = 0; c < 256; ++c)
        m_glyphNames[c] = names[c] ? QByteArray(names[c]) : QByteArray();
}

// The base encoding has to be filled in first, since /Differences only overwrites single entries
// of it. m_encodingName is replaced too, by StandardEncoding when the dictionary names no base.
void PdfFontResource::ApplyDifferences(PdfDictionary* encoding)
{
    const PdfObject* base = encoding->GetKey(QStringLiteral("BaseEncoding"));
    m_encodingName = base && base->Kind() == PdfObject::KindName ? static_cast<const PdfName*>(base)->Text()
                                                                  : QString();
    if (m_encodingName.isEmpty())
        m_encodingName = QStringLiteral("StandardEncoding");
    SetBaseEncoding();
    const PdfObject* differences = encoding->GetKey(QStringLiteral("Differences"));
    if (!differences || differences->Kind() != PdfObject::KindArray)
        return;
    // SetBaseEncoding leaves the table unsized for an unknown base name, and the writes below
    // index up to 255.
    m_glyphNames.resize(256);
    // A number sets the code and each name takes the next one: [65 /A /B 97 /a] names 65, 66 and
    // 97.
    int code = 0;
    for (const PdfObject* item : static_cast<const PdfArray*>(differences)->Items()) {
        if (!item)
            continue;
        if (item->Kind() == PdfObject::KindNumber) {
            const double v = static_cast<const PdfNumber*>(item)->Value();
            // The clamp comes before the conversion because an int cannot hold every double: 65.9
            // gives 65, and 1e12 gives 256, cut to 255 below.
            code = std::isfinite(v) ? int(std::clamp(std::trunc(v), -1.0, 256.0)) : 0;
        } else if (item->Kind() == PdfObject::KindName) {
            m_glyphNames[std::clamp(code, 0, 255)] = static_cast<const PdfName*>(item)->Text().toLatin1();
            ++code;
        } else {
            continue;
        }
        // Names running past 255 keep overwriting code 255.
        code = std::clamp(code, 0, 255);
    }
}

// A name is only kept, for classifyEncodingName to judge; a stream is parsed at once into
// m_encodingCMap. Other kinds change neither.
void PdfFontResource::ReadCMapStream(PdfObject* encoding)
{
    if (!encoding)
        return;
    if (encoding->Kind() == PdfObject::KindName) {
        m_encodingName = static_cast<const PdfName*>(encoding)->Text();
        return;
    }
    if (encoding->Kind() != PdfObject::KindStream)
        return;
    const PdfDataSource* data = static_cast<const PdfStream*>(encoding)->Data();
    if (data && data->Bytes() && data->Length() > 0)
        ParseCMap(QByteArray(data->Bytes(), int(std::min<qint64>(data->Length(), INT_MAX))), m_encodingCMap);
}

// Must run after ReadCMapStream. CIDs parsed from a stream take precedence over the name; a stream
// that yielded none is judged by the name alone.
void PdfFontResource::classifyEncodingName()
{
    if (!m_encodingCMap.cids().isEmpty())
        m_codeSource = CodeSource::EncodingCMap;
    else if (isUnicodeCMapName(m_encodingName))
        m_codeSource = CodeSource::Unicode;
    else
        m_codeSource = CodeSource::Identity; // Identity-H, Identity-V, and CMaps not shipped
}

// Needs programDirectory set. When the file is missing or empty, m_predefinedCMap stays as it is
// and the load goes on.
void PdfFontResource::LoadPredefinedCMap(const QString& registryOrdering)
{
    const QString file = predefinedCMapFile(registryOrdering);
    if (file.isEmpty())
        return;
    const QString path = programDirectory + QStringLiteral("cmaps/") + file;
    QByteArray text;
    if (fontFiles) {
        text = fontFiles->bytes(path);
    } else {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            text = f.readAll();
    }
    if (!text.isEmpty())
        ParseCMap(text, m_predefinedCMap);
}

void PdfFontResource::ParseCMap(const QByteArray& text, PdfCMap& into) const
{
    into.parse(text);
}
