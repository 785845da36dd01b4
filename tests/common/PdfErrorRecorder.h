#pragma once
// Installs itself as the reading core's message sink for its lifetime and keeps every
// message, so a test can check what the code under test reported.

#include "PdfReportError.h"

#include <QMutex>
#include <QStringList>

class PdfErrorRecorder : public PdfErrorSink
{
public:
    PdfErrorRecorder() : m_previous(PdfSetErrorSink(this)) {}
    ~PdfErrorRecorder() override { PdfSetErrorSink(m_previous); }

    void Report(int, const QString& message) override
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(message);
    }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    bool contains(const QString& message) const { return messages().contains(message); }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
    }

private:
    PdfErrorSink* m_previous;
    mutable QMutex m_mutex;
    QStringList m_messages;
};
