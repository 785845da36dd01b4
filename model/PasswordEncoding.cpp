#include "PasswordEncoding.h"

#include "PdfPasswordBytes.h"

namespace {

// The revision QPdfStream writes.
constexpr int kSavedRevision = 3;

} // namespace

bool passwordEncodable(const QString& password)
{
    return PdfEncodePassword(password, kSavedRevision).exact;
}
