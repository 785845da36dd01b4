/*
 * Runs the loading of pages on its own thread and stops it through the cancel token and the
 * mutex-guarded m_stop. startLoading ends an earlier run before it replaces the parser and token.
 */
#include "PdfThread.h"

#include "CancelToken.h"
#include "QPDFParser.h"

PdfThread::PdfThread(QObject* parent)
    : QThread(parent)
{
}

PdfThread::~PdfThread()
{
    cancelAndJoin();
}

void PdfThread::cancelAndJoin()
{
    // Cancelling comes before wait(), which could otherwise block on a run that is itself waiting.
    if (m_token)
        m_token->cancel();
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
    }
    wait();
}

void PdfThread::startLoading(QPDFParser* parser)
{
    // start() does nothing on a running thread, and run() reads m_runParser without a lock.
    if (isRunning())
        cancelAndJoin();
    m_parser = parser;
    m_runParser = parser;
    m_token = parser ? parser->RunToken() : nullptr;
    if (parser)
        parser->BeginRun();
    {
        QMutexLocker lock(&m_mutex);
        m_stop = false;
    }
    start(QThread::InheritPriority);
}

bool PdfThread::IsStopped() const
{
    QMutexLocker lock(&m_mutex);
    return m_stop;
}

void PdfThread::stopProcess()
{
    if (m_parser)
        m_parser->RequestStop();
    else if (m_token)
        m_token->cancel();
    QMutexLocker lock(&m_mutex);
    m_stop = true;
}

void PdfThread::run()
{
    // The importer waits in its destructor until the run is over: it is alive here.
    if (m_runParser) {
        if (IsStopped())
            m_runParser->AbandonRun();
        else
            m_runParser->LoadRemainingPages();
    }
    emit endRead();
    QMutexLocker lock(&m_mutex);
    m_stop = true;
}
