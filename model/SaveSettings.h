#pragma once
// What a save writes besides the pages: the document information and the protection, as
// the main window holds them. The permission bits stay with the document
// (Document::setPermissions).

#include <QString>

class SaveSettings
{
public:
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
    QString producer;
    // Protection applies only with at least one password; both empty save unprotected.
    bool protect = false;
    QString userPassword;
    QString ownerPassword;
};
