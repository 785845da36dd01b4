#include "PdfPasswordBytes.h"

#include <algorithm>

namespace {

PdfPasswordBytes latin1(const QString& password)
{
    PdfPasswordBytes result;
    result.bytes.reserve(std::min(password.size(), PdfMaxPasswordBytes));
    // Walk code points, so that a character outside the BMP becomes one "?", not two.
    for (int i = 0; i < password.size() && result.bytes.size() < PdfMaxPasswordBytes; ++i) {
        const QChar c = password.at(i);
        if (c.unicode() <= 0xFF) {
            result.bytes.append(static_cast<char>(c.unicode()));
            continue;
        }
        result.exact = false;
        result.bytes.append('?');
        if (c.isHighSurrogate() && i + 1 < password.size() && password.at(i + 1).isLowSurrogate())
            ++i;
    }
    return result;
}

PdfPasswordBytes utf8(const QString& password)
{
    PdfPasswordBytes result;
    QString text;
    text.reserve(password.size());
    for (int i = 0; i < password.size(); ++i) {
        const QChar c = password.at(i);
        if (c.isHighSurrogate() && i + 1 < password.size() && password.at(i + 1).isLowSurrogate()) {
            text.append(c);
            text.append(password.at(++i));
        } else if (c.isSurrogate()) {
            result.exact = false;
            text.append(QLatin1Char('?'));
        } else {
            text.append(c);
        }
    }
    // Cut by bytes, as other readers and writers do: a character split by the cut keeps
    // its leading bytes.
    result.bytes = text.toUtf8().left(PdfMaxPasswordBytes);
    return result;
}

} // namespace

PdfPasswordBytes PdfEncodePassword(const QString& password, int revision)
{
    return revision >= 5 ? utf8(password) : latin1(password);
}
