#pragma once
// The one way the importer reaches the document, from either thread. On the thread that
// made the gateway (the GUI thread, which owns the document) a call goes straight to the
// target; from any other thread (the loader) it is posted to the GUI thread, so calls run
// one at a time in the order made and their results come back as if made directly.
//
// A call with a result (addPage, loadFontData) makes the caller sleep until it has run.
// Calls without one are collected and handed over together: a sleep per call would cost a
// thread round trip for each of a page's thousands of objects. They go ahead of the next
// call with a result, once kMaxBatchedCalls are waiting (the caller then sleeps until
// they ran), or at handOver(), which the importer calls when a page is done: it posts
// the page's batch and sleeps only until the previous page's batch has run, so the
// loader reads the next page while the GUI thread fills this one, and no more than two
// pages of calls are ever held. handOver() and confirm() tell whether that batch ran to
// its end before any cancel: only then is its page complete.
//
// The sleep also ends when the run's cancel token is cancelled: the GUI thread may be
// about to close the window and must never wait for a loader that waits for it. A call
// given up that way is skipped when the GUI thread reaches it, and a call that never
// reaches it (the gateway went first) is given up too; either way the caller gets the
// failure value (-1 or nothing). Arguments are copied before posting, so a caller that
// gave up may free its own.
//
// Made and destroyed on the GUI thread; the target must outlive it.

#include "DocumentBuilder.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CancelToken;
struct GatewayCallState;

class DocumentGateway : public DocumentBuilder
{
public:
    DocumentGateway(DocumentBuilder* target, std::shared_ptr<CancelToken> token);
    ~DocumentGateway() override;
    DocumentGateway(const DocumentGateway&) = delete;
    DocumentGateway& operator=(const DocumentGateway&) = delete;

    const std::shared_ptr<CancelToken>& cancelToken() const { return m_token; }
    // Calls posted and not yet run or skipped.
    int queuedCalls() const { return m_queuedCount->load(); }
    // Posts the collected calls as one batch, then sleeps until the batch handed over
    // before it has run or was given up; true when that one ran to its end with the token
    // not cancelled (or there was none). On the GUI thread every call has run already: true.
    bool handOver();
    // Sleeps until the last batch handed over has run or was given up; true when it ran
    // to its end with the token not cancelled. False when none is on its way.
    bool confirm();
    // Hands over the collected calls and sleeps until they have run or were given up.
    void flush();

    int addPage(bool makeCurrent, int width, int height) override;
    void setCropBox(float x1, float y1, float x2, float y2, int rotation) override;
    int loadFontData(const char* bytes, int size, const char* fontName,
                     const char* resourceName) override;
    int loadFontData(const QByteArray& bytes, const char* fontName, const char* resourceName) override;
    void addTextRun(const PdfTextRun& run, int page) override;
    void addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen,
                 int page) override;
    void addImage(QRect rect, const QImage& image, int page) override;
    void addFormShape(const Shape& shape, int page) override;
    void setPageImporting(int index, bool importing) override;

private:
    // The call's result, or failure when it did not run.
    int carry(const std::function<int()>& call, int failure);
    // Runs a call without a result now (GUI thread) or adds it to the batch.
    void collect(std::function<void()> call);
    // Posts the collected calls as one event (an empty batch only when asked to); the
    // state finishes once the batch ran or was given up, its result 1 when it ran clean.
    std::shared_ptr<GatewayCallState> postBatch(bool evenEmpty = false);
    // True when the call behind state finished with result 1; sleeps until it finished or
    // the token was cancelled.
    bool ranClean(const std::shared_ptr<GatewayCallState>& state);
    bool onGuiThread() const;

    DocumentBuilder* m_target; // borrowed
    std::shared_ptr<CancelToken> m_token;
    std::unique_ptr<QObject> m_receiver;
    std::shared_ptr<std::atomic<int>> m_queuedCount;
    std::vector<std::function<void()>> m_batch; // the calling (loader) thread's only
    std::shared_ptr<GatewayCallState> m_inFlight; // the batch of the last handOver
};
