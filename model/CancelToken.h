#pragma once
// The stop request of one import run, shared by everyone who may end it (the importer's
// stop, the loader thread's destructor) and by everyone who waits on its behalf. Once
// cancelled it stays cancelled. Waiters sleep on the token itself, so a cancel wakes
// every one of them at once; state they wait on is changed through update().

#include <condition_variable>
#include <functional>
#include <mutex>

class CancelToken
{
public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    void cancel();
    bool isCancelled() const;

    // Runs change(cancelled) under the token's lock, then wakes the waiters; returns what
    // change returned.
    bool update(const std::function<bool(bool cancelled)>& change);
    // Sleeps until done() holds or the token is cancelled; true when done() held. done()
    // runs under the token's lock, and so does abandon() when the wait gives up.
    bool waitFor(const std::function<bool()>& done, const std::function<void()>& abandon);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_cancelled = false;
};
