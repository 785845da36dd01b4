#include "CancelToken.h"

void CancelToken::cancel()
{
    update([this](bool) { return m_cancelled = true; });
}

bool CancelToken::isCancelled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

bool CancelToken::update(const std::function<bool(bool cancelled)>& change)
{
    bool result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        result = change(m_cancelled);
    }
    m_changed.notify_all();
    return result;
}

bool CancelToken::waitFor(const std::function<bool()>& done, const std::function<void()>& abandon)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return done() || m_cancelled; });
    if (done())
        return true;
    abandon();
    return false;
}
