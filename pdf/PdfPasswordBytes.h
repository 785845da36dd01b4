#pragma once
// Turns a typed password into the bytes the Standard security handler hashes.
// Revision 5 and later take UTF-8; earlier revisions take one Latin-1 byte per
// character. Either way at most PdfMaxPasswordBytes bytes count.
//
// `exact` is false when some character had no encoding of its own: a character beyond
// Latin-1 for revisions 2 to 4, an unpaired surrogate for revision 5. Such a character
// becomes "?". The reader still tries those bytes (what other programs hash for such a
// password); the writer and the protection dialog refuse the password instead, so that
// no file is written whose password cannot be typed back in.

#include <QByteArray>
#include <QString>

constexpr int PdfMaxPasswordBytes = 127;

struct PdfPasswordBytes
{
    QByteArray bytes;
    bool exact = true;
};

PdfPasswordBytes PdfEncodePassword(const QString& password, int revision);
