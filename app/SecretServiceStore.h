#pragma once
// The password store of a Linux desktop, reached through QtKeychain: the Secret Service
// of the session bus through libsecret (GNOME Keyring, KeePassXC), or KWallet on a KDE
// desktop. Entries are named by the key under the service "Orvella"; QtKeychain's
// plain-text fallback is never enabled, so a password that cannot be stored there is
// stored nowhere.
//
// QtKeychain runs one job at a time, process-wide, and a running job must never be
// deleted (its backend still holds it). So a job that outlives its caller's bound is left
// to finish on its own, its result thrown away, and the store gives up: every later call
// returns Failed at once without queueing a job behind the one that hangs.
//
// Calls wait in a local event loop (user input excluded), from the GUI thread only.

#include "PasswordStore.h"

#include <QHash>

#include <memory>

class SecretServiceStore : public PasswordStore
{
public:
    explicit SecretServiceStore(const QString& service = QStringLiteral("Orvella"));
    ~SecretServiceStore() override;
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    void startRead(const QString& key) override;
    // The value is set only when the result is Ok.
    Status read(const QString& key, QString* value, int timeoutMs) override;
    Status write(const QString& key, const QString& value, int timeoutMs) override;

private:
    struct Outcome;

    std::shared_ptr<Outcome> startReadJob(const QString& key);
    std::shared_ptr<Outcome> startWriteJob(const QString& key, const QString& value);
    Status waitFor(const std::shared_ptr<Outcome>& outcome, int timeoutMs);
    bool usable() const;

    QString m_service;
    bool m_stalled = false; // a job outlived its bound
    QHash<QString, std::shared_ptr<Outcome>> m_startedReads;
};
