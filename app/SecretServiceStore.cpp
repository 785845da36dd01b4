#include "SecretServiceStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt5keychain/keychain.h>

// Shared by the store and the job's finished handler, so either may go first: a store
// destroyed while its job runs leaves the result to nobody, and a job that finishes
// after its bound writes into an outcome no caller reads any more.
struct SecretServiceStore::Outcome
{
    bool finished = false;
    Status status = Failed;
    QString value;
    QPointer<QKeychain::Job> job; // null once the job has deleted itself
};

namespace {

PasswordStore::Status readStatus(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return PasswordStore::Ok;
    case QKeychain::EntryNotFound:
        return PasswordStore::NotFound;
    default:
        return PasswordStore::Failed;
    }
}

// Deleting an entry that is not there leaves what the caller asked for.
PasswordStore::Status writeStatus(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound ? PasswordStore::Ok
                                                                            : PasswordStore::Failed;
}

// The job deletes itself once it has finished, never earlier; nobody else deletes it.
void prepare(QKeychain::Job* job, const QString& key)
{
    job->setKey(key);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
}

} // namespace

SecretServiceStore::SecretServiceStore(const QString& service)
    : m_service(service)
{
}

SecretServiceStore::~SecretServiceStore() = default;

void SecretServiceStore::startRead(const QString& key)
{
    if (usable() && !m_startedReads.contains(key))
        m_startedReads.insert(key, startReadJob(key));
}

PasswordStore::Status SecretServiceStore::read(const QString& key, QString* value, int timeoutMs)
{
    if (!usable())
        return Failed;
    std::shared_ptr<Outcome> outcome = m_startedReads.take(key);
    if (!outcome)
        outcome = startReadJob(key);
    const Status status = waitFor(outcome, timeoutMs);
    if (status == Ok && value)
        *value = outcome->value;
    return status;
}

PasswordStore::Status SecretServiceStore::write(const QString& key, const QString& value, int timeoutMs)
{
    if (!usable())
        return Failed;
    // A read started earlier would report what was there before this write.
    m_startedReads.remove(key);
    return waitFor(startWriteJob(key, value), timeoutMs);
}

std::shared_ptr<SecretServiceStore::Outcome> SecretServiceStore::startReadJob(const QString& key)
{
    auto outcome = std::make_shared<Outcome>();
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    prepare(job, key);
    outcome->job = job;
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, job]() {
        outcome->finished = true;
        outcome->status = readStatus(job->error());
        if (outcome->status == Ok)
            outcome->value = job->textData();
    });
    job->start();
    return outcome;
}

std::shared_ptr<SecretServiceStore::Outcome> SecretServiceStore::startWriteJob(const QString& key,
                                                                              const QString& value)
{
    auto outcome = std::make_shared<Outcome>();
    QKeychain::Job* job = nullptr;
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_service);
    } else {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(value);
        job = write;
    }
    prepare(job, key);
    outcome->job = job;
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, job]() {
        outcome->finished = true;
        outcome->status = writeStatus(job->error());
    });
    job->start();
    return outcome;
}

PasswordStore::Status SecretServiceStore::waitFor(const std::shared_ptr<Outcome>& outcome, int timeoutMs)
{
    if (!outcome->finished && outcome->job) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        bound.setTimerType(Qt::PreciseTimer);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Connected after the outcome's handler, so the outcome is filled when this quits.
        QObject::connect(outcome->job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        bound.start(qMax(0, timeoutMs));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (outcome->finished)
        return outcome->status;
    if (!outcome->job)
        return Failed; // gone without a word: nothing to wait for
    m_stalled = true;
    m_startedReads.clear();
    return TimedOut;
}

// The jobs need the application's event loop to run at all.
bool SecretServiceStore::usable() const
{
    return !m_stalled && QCoreApplication::instance() != nullptr;
}
