#pragma once
// One password of the settings, kept in the PasswordStore between runs. The read is
// started early and collected when the value is first needed; what it answered decides
// what may be written back:
// - the entry is written only when the value differs from what the read found, so an
//   untouched password is never rewritten;
// - an empty value deletes the entry only when the read found one (a store that reports
//   a locked keyring as "not found" never loses its entry that way);
// - after a read that failed or timed out nothing is written: the entry's real value is
//   unknown, and the session's value must not replace it.

#include "PasswordStore.h"

#include <QDeadlineTimer>
#include <QString>

class StoredPassword
{
public:
    explicit StoredPassword(const QString& key) : m_key(key) { }

    const QString& key() const { return m_key; }

    void startRead();
    // Collects the read, waiting until the deadline at most, and returns the value found
    // (empty when there is none or the read did not answer). Only the first call waits;
    // later calls return the same value.
    QString settle(QDeadlineTimer deadline);
    bool isSettled() const { return m_settled; }
    // What the read answered; Failed until settled.
    PasswordStore::Status readStatus() const { return m_readStatus; }

    // Writes the value when the rules above allow it, waiting at most timeoutMs. True when
    // the store now holds the value; false when nothing was written or the write failed.
    bool storeIfChanged(const QString& value, int timeoutMs);

private:
    QString m_key;
    bool m_settled = false;
    PasswordStore::Status m_readStatus = PasswordStore::Failed;
    QString m_stored; // what the store holds, as far as this session knows
};
