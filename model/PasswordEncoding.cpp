/*
 * Passes the question to QPdfStream, whose answer is returned unchanged.
 */
#include "PasswordEncoding.h"

#include "QPdfStream.h"

bool passwordEncodable(const QString& password)
{
    return QPdfStream::passwordEncodable(password);
}
