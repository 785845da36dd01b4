#pragma once
// A password store in memory, installed for the lifetime of the object: reads answer from
// its entries at once (NotFound for a missing key) unless a key is given another answer,
// and every call is recorded with the bound it was given.

#include "PasswordStore.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

class FakePasswordStore : public PasswordStore
{
public:
    FakePasswordStore() : m_previous(PasswordStore::install(this)) { }
    ~FakePasswordStore() override { PasswordStore::install(m_previous); }
    FakePasswordStore(const FakePasswordStore&) = delete;
    FakePasswordStore& operator=(const FakePasswordStore&) = delete;

    QHash<QString, QString> entries;
    // A key's read answers this instead of what the entries say.
    QHash<QString, Status> readAnswers;
    Status writeAnswer = Ok;

    QStringList startedReads;
    QStringList reads;
    QList<int> readBounds;
    QList<QPair<QString, QString>> writes;

    void startRead(const QString& key) override { startedReads << key; }

    Status read(const QString& key, QString* value, int timeoutMs) override
    {
        reads << key;
        readBounds << timeoutMs;
        const Status status = readAnswers.value(key, entries.contains(key) ? Ok : NotFound);
        if (status == Ok && value)
            *value = entries.value(key);
        return status;
    }

    Status write(const QString& key, const QString& value, int) override
    {
        writes << qMakePair(key, value);
        if (writeAnswer == Ok) {
            if (value.isEmpty())
                entries.remove(key);
            else
                entries.insert(key, value);
        }
        return writeAnswer;
    }

private:
    PasswordStore* m_previous;
};
