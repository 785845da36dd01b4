#include "DocumentGateway.h"

#include "CancelToken.h"
#include "ModelLimits.h"
#include "PdfTextRun.h"
#include "Shape.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

// One posted call and what its caller waits for. Guarded by the token's lock.
struct GatewayCallState
{
    bool finished = false;  // ran, or was skipped
    bool abandoned = false; // the caller stopped waiting
    int result = 0;
};

namespace {

using CallState = GatewayCallState;

const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

// Carries one call to the GUI thread. An event deleted without being delivered (its
// receiver went first) finishes the call as not run, so its caller wakes.
class CallEvent : public QEvent
{
public:
    CallEvent(std::function<int()> call, std::shared_ptr<CallState> state,
              std::shared_ptr<CancelToken> token, std::shared_ptr<std::atomic<int>> queued)
        : QEvent(kCallEvent)
        , m_call(std::move(call))
        , m_state(std::move(state))
        , m_token(std::move(token))
        , m_queued(std::move(queued))
    {
    }

    ~CallEvent() override { finish(false, 0); }

    void deliver()
    {
        const bool skip = m_token->update(
            [this](bool cancelled) { return m_state->abandoned || cancelled; });
        if (skip) {
            finish(false, 0);
            return;
        }
        const int result = m_call();
        finish(true, result);
    }

private:
    void finish(bool ran, int result)
    {
        if (m_done)
            return;
        m_done = true;
        --*m_queued;
        m_token->update([&](bool) {
            m_state->finished = true;
            if (ran)
                m_state->result = result;
            return true;
        });
    }

    std::function<int()> m_call;
    std::shared_ptr<CallState> m_state;
    std::shared_ptr<CancelToken> m_token;
    std::shared_ptr<std::atomic<int>> m_queued;
    bool m_done = false;
};

class CallReceiver : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kCallEvent)
            return QObject::event(e);
        static_cast<CallEvent*>(e)->deliver();
        return true;
    }
};

} // namespace

DocumentGateway::DocumentGateway(DocumentBuilder* target, std::shared_ptr<CancelToken> token)
    : m_target(target)
    , m_token(std::move(token))
    , m_receiver(std::make_unique<CallReceiver>())
    , m_queuedCount(std::make_shared<std::atomic<int>>(0))
{
}

// Deleting the receiver drops its undelivered calls, which wakes their callers.
DocumentGateway::~DocumentGateway() = default;

bool DocumentGateway::onGuiThread() const
{
    return QThread::currentThread() == m_receiver->thread();
}

std::shared_ptr<CallState> DocumentGateway::postBatch(bool evenEmpty)
{
    if (m_batch.empty() && !evenEmpty)
        return nullptr;
    auto calls = std::make_shared<std::vector<std::function<void()>>>(std::move(m_batch));
    m_batch.clear();
    auto state = std::make_shared<CallState>();
    ++*m_queuedCount;
    // Runs on the GUI thread, which alone cancels: a cancel during the batch (one of its
    // calls may cause it) is seen at its end.
    const std::shared_ptr<CancelToken> token = m_token;
    QCoreApplication::postEvent(m_receiver.get(), new CallEvent([calls, token] {
        for (const auto& call : *calls)
            call();
        return token->isCancelled() ? 0 : 1;
    }, state, m_token, m_queuedCount));
    return state;
}

bool DocumentGateway::ranClean(const std::shared_ptr<CallState>& state)
{
    const bool finished = m_token->waitFor([&] { return state->finished; },
                                           [&] { state->abandoned = true; });
    return finished && state->result == 1;
}

int DocumentGateway::carry(const std::function<int()>& call, int failure)
{
    if (onGuiThread())
        return call();
    if (m_token->isCancelled()) {
        m_batch.clear();
        return failure;
    }
    // Posted events of one thread are delivered in the order posted: the batch runs first.
    postBatch();
    auto state = std::make_shared<CallState>();
    state->result = failure;
    ++*m_queuedCount;
    QCoreApplication::postEvent(m_receiver.get(),
                                new CallEvent(call, state, m_token, m_queuedCount));
    const bool finished = m_token->waitFor([&] { return state->finished; },
                                           [&] { state->abandoned = true; });
    // A finished call's result was written under the token's lock before the wake-up.
    return finished ? state->result : failure;
}

void DocumentGateway::collect(std::function<void()> call)
{
    if (onGuiThread()) {
        call();
        return;
    }
    if (m_token->isCancelled()) {
        m_batch.clear();
        return;
    }
    m_batch.push_back(std::move(call));
    if (m_batch.size() >= size_t(ModelLimits::kMaxBatchedCalls))
        flush();
}

void DocumentGateway::flush()
{
    if (onGuiThread() || m_batch.empty())
        return;
    // The batch goes first and this empty call after it: once the call is back, so is
    // the batch, run or given up.
    carry([] { return 0; }, 0);
}

bool DocumentGateway::handOver()
{
    if (onGuiThread())
        return true;
    std::shared_ptr<CallState> previous = std::move(m_inFlight);
    m_inFlight = nullptr;
    if (m_token->isCancelled())
        m_batch.clear();
    else
        m_inFlight = postBatch(true);
    return !previous || ranClean(previous);
}

bool DocumentGateway::confirm()
{
    if (onGuiThread())
        return true;
    std::shared_ptr<CallState> last = std::move(m_inFlight);
    m_inFlight = nullptr;
    return last && ranClean(last);
}

int DocumentGateway::addPage(bool makeCurrent, int width, int height)
{
    DocumentBuilder* target = m_target;
    return carry([=] { return target->addPage(makeCurrent, width, height); }, -1);
}

void DocumentGateway::setCropBox(float x1, float y1, float x2, float y2, int rotation)
{
    DocumentBuilder* target = m_target;
    collect([=] { target->setCropBox(x1, y1, x2, y2, rotation); });
}

int DocumentGateway::loadFontData(const char* bytes, int size, const char* fontName,
                                  const char* resourceName)
{
    DocumentBuilder* target = m_target;
    const QByteArray data = bytes && size > 0 ? QByteArray(bytes, size) : QByteArray();
    const QByteArray name(fontName ? fontName : "");
    const QByteArray resource(resourceName ? resourceName : "");
    return carry([=] {
        return target->loadFontData(data.isEmpty() ? nullptr : data.constData(), data.size(),
                                    name.constData(), resource.constData());
    }, -1);
}

int DocumentGateway::loadFontData(const QByteArray& bytes, const char* fontName,
                                  const char* resourceName)
{
    DocumentBuilder* target = m_target;
    // The bytes travel shared: neither thread writes them, so no copy is made.
    const QByteArray name(fontName ? fontName : "");
    const QByteArray resource(resourceName ? resourceName : "");
    return carry([=] { return target->loadFontData(bytes, name.constData(), resource.constData()); }, -1);
}

void DocumentGateway::addTextRun(const PdfTextRun& run, int page)
{
    DocumentBuilder* target = m_target;
    collect([target, run, page] { target->addTextRun(run, page); });
}

void DocumentGateway::addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen,
                              int page)
{
    DocumentBuilder* target = m_target;
    collect([=] { target->addPath(path, brush, pen, page); });
}

void DocumentGateway::addImage(QRect rect, const QImage& image, int page)
{
    DocumentBuilder* target = m_target;
    collect([=] { target->addImage(rect, image, page); });
}

void DocumentGateway::addFormShape(const Shape& shape, int page)
{
    DocumentBuilder* target = m_target;
    collect([=] { target->addFormShape(shape, page); });
}

void DocumentGateway::setPageImporting(int index, bool importing)
{
    DocumentBuilder* target = m_target;
    collect([=] { target->setPageImporting(index, importing); });
}
