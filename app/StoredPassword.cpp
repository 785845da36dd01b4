#include "StoredPassword.h"

#include <limits>

void StoredPassword::startRead()
{
    if (!m_settled)
        PasswordStore::current().startRead(m_key);
}

QString StoredPassword::settle(QDeadlineTimer deadline)
{
    if (m_settled)
        return m_stored;
    m_settled = true;
    const int remainingMs = deadline.isForever()
        ? std::numeric_limits<int>::max()
        : int(qBound<qint64>(0, deadline.remainingTime(), std::numeric_limits<int>::max()));
    QString value;
    m_readStatus = PasswordStore::current().read(m_key, &value, remainingMs);
    m_stored = m_readStatus == PasswordStore::Ok ? value : QString();
    return m_stored;
}

bool StoredPassword::storeIfChanged(const QString& value, int timeoutMs)
{
    if (!m_settled)
        return false;
    const bool known = m_readStatus == PasswordStore::Ok || m_readStatus == PasswordStore::NotFound;
    if (!known || value == m_stored)
        return false;
    if (PasswordStore::current().write(m_key, value, timeoutMs) != PasswordStore::Ok)
        return false;
    m_stored = value;
    return true;
}
