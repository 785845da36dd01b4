#pragma once
// Where the two document passwords of the settings (pdf_user_pw, pdf_owner_pw) are kept
// between runs: a per-user protected store, never the settings file. Every call is bounded
// by its caller, because a store may wait on the user (an unlock prompt) for as long as
// the user likes; a call that cannot be served says so and the passwords then live for
// the session only.

#include <QString>

class PasswordStore
{
public:
    enum Status { Ok, NotFound, Failed, TimedOut };

    virtual ~PasswordStore() = default;

    // Starts reading the key and returns at once; a later read() of the key collects it.
    virtual void startRead(const QString& key) = 0;
    // The key's value: waits at most timeoutMs for the started read, or for a new one.
    virtual Status read(const QString& key, QString* value, int timeoutMs) = 0;
    // Stores the value under the key, waiting at most timeoutMs; an empty value deletes
    // the entry (Ok also when there was none).
    virtual Status write(const QString& key, const QString& value, int timeoutMs) = 0;

    // The installed store, else the Secret Service store of this user.
    static PasswordStore& current();
    // Installs a store for the whole process (null: back to the Secret Service store) and
    // returns the previous one, null when that was the Secret Service store. Borrowed.
    static PasswordStore* install(PasswordStore* store);
};
