#pragma once
// The program's settings in the native per-user store named by the organisation and
// application that main sets ("Tamsholt", "Orvella"): read once when the window is built,
// written after the preferences and at exit. Every key sits at the top level; a missing
// key takes its default without a word.
//
// The two passwords never go into that store: they live in the PasswordStore, read in the
// background from load() on and collected by settlePasswords(), so a slow or locked store
// never holds up the start. The document-information, protection and password keys are
// written only for a document that came from the printer: what the last printer-mode run
// stored becomes the default of every later run.

#include "StoredPassword.h"

#include <QString>

class SettingsStore
{
public:
    // The values the main window keeps as its own members.
    struct WindowValues
    {
        QString image_file_name;
        QString image_format;
        QString savepath;
        QString openpath;
        QString openimagepath;

        bool operator==(const WindowValues& other) const;
    };

    SettingsStore();

    // Reads every key: the window's values are returned, the rest goes into the globals
    // (the passwords excepted). Starts the two password reads.
    WindowValues load();
    // Fills pdf_user_pw and pdf_owner_pw from the password store, waiting timeoutMs at
    // most for both reads together; only the first call waits. A read that does not
    // answer leaves its password empty.
    void settlePasswords(int timeoutMs);
    // Writes the window's values and the preference flags; with documentKeys also the
    // document information and protection, and each password the store should now hold
    // (settled first, waiting timeoutMs at most per step).
    void save(const WindowValues& values, bool documentKeys, int timeoutMs);

    // Where a path setting points when it is missing or empty.
    static QString defaultFolder();
    static QString defaultImageFileName();

private:
    StoredPassword m_userPassword;
    StoredPassword m_ownerPassword;
};
