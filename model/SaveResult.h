#pragma once
// How a save went, for the save road to tell the user. A document without pages and a
// password the file format cannot carry are refused before any file is touched; a failed
// write leaves the old file as it was and brings the writer's messages.

#include <QStringList>

class SaveResult
{
public:
    enum Status {
        Written,
        NoPages,
        PasswordNotEncodable,
        WriteFailed
    };

    Status status = Written;
    // The writer's messages of a failed write, e.g. "QPdfStream::drawImage: an image of
    // W x H pixels is too large".
    QStringList errors;
    // Protection was on with both passwords empty: the file was written unencrypted.
    bool protectionWithoutPassword = false;
};
