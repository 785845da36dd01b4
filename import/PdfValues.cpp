/*
 * Reads plain values out of parsed objects, answering a null object or one of the wrong kind with
 * an empty string, 0 or false instead of failing. Name lookups and comparisons go through one
 * decoder for # escapes.
 */
#include "PdfValues.h"

#include "PdfDictionary.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfString.h"
#include "Rounding.h"

#include <algorithm>

namespace {

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString PdfDecodeName(const QString& raw)
{
    if (!raw.contains(QLatin1Char('#')))
        return raw;
    QString decoded;
    decoded.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        // Both digits must be there and valid, else the # stays as text: A#4 and A#4G come out
        // unchanged.
        const bool escape = raw[i] == QLatin1Char('#') && i + 2 < raw.size();
        const int high = escape ? hexValue(raw[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(raw[i + 2]) : -1;
        if (low >= 0) {
            decoded.append(QChar(ushort(high * 16 + low)));
            // Skipping the digits keeps this a single pass: #2341 gives #41, and the # it produced
            // is not decoded again.
            i += 2;
        } else {
            decoded.append(raw[i]);
        }
    }
    return decoded;
}

PdfObject* PdfResourceEntry(const PdfDictionary& resources, const QByteArray& name)
{
    const QString key = QString::fromLatin1(name);
    if (PdfObject* entry = resources.GetKey(key))
        return entry;
    // Only a miss looks further, and only at keys written with an escape.
    for (auto it = resources.Entries().cbegin(); it != resources.Entries().cend(); ++it) {
        // The # test spares decoding plain keys, which the exact lookup has already ruled out.
        if (it.key().contains(QLatin1Char('#')) && PdfDecodeName(it.key()) == key)
            return it.value();
    }
    return nullptr;
}

QString PdfDecodedNameOf(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindName
        ? PdfDecodeName(static_cast<const PdfName*>(object)->Text())
        : QString();
}

QString PdfTextOf(const PdfObject* object)
{
    if (!object)
        return QString();
    if (object->Kind() == PdfObject::KindString)
        return static_cast<const PdfString*>(object)->Text();
    if (object->Kind() == PdfObject::KindName)
        return static_cast<const PdfName*>(object)->Text();
    return QString();
}

double PdfNumberOf(const PdfObject* object)
{
    // The kind must be tested first, since static_cast does not check the object's real type.
    return object && object->Kind() == PdfObject::KindNumber ? static_cast<const PdfNumber*>(object)->Value() : 0;
}

int PdfColorComponent(double value)
{
    // Clamped after scaling, so 1.2 scales to 306 and gives 255, and a negative component gives 0.
    return std::clamp(roundHalfUp(value * 255), 0, 255);
}

bool PdfIsPresent(const PdfObject* object)
{
    if (!object || object->Kind() == PdfObject::KindNull)
        return false;
    return !(object->Kind() == PdfObject::KindLiteralKeyword
             && static_cast<const PdfLiteral*>(object)->Text() == QLatin1String("null"));
}
