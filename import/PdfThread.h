#pragma once
// The loader thread: imports the pages after the first with the importer it is started
// with, then emits endRead().
//
// Nothing on the GUI thread waits for a loader that waits for it: stopProcess, startLoading
// (over a run still finishing) and the destructor cancel the run's token first, so a
// loader waiting on a call into the document wakes at once and the rest of its page goes
// without the document; a page cut short gets no updatePage. The destructor is the
// cancel-and-join that must run before the importer and the document go.

#include <QMutex>
#include <QPointer>
#include <QThread>

#include <memory>

class CancelToken;
class QPDFParser;

class PdfThread : public QThread
{
    Q_OBJECT

public:
    explicit PdfThread(QObject* parent = nullptr);
    ~PdfThread() override;

    // Binds the importer (null: the run imports nothing) and starts a run.
    void startLoading(QPDFParser* parser);
    // Cancels the run's token and waits until the thread has ended: what must happen
    // before the importer and the document go (the destructor does it too).
    void cancelAndJoin();
    bool IsStopped() const;

signals:
    void endRead();

public slots:
    void stopProcess();

protected:
    void run() override;

private:
    bool m_stop = false;
    QPointer<QPDFParser> m_parser;  // read on the GUI thread
    QPDFParser* m_runParser = nullptr; // the run's, read by the run alone
    std::shared_ptr<CancelToken> m_token;
    mutable QMutex m_mutex; // guards m_stop
};
