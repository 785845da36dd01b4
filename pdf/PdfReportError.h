#pragma once
// The reading core never shows or logs a problem itself: every diagnostic goes to one
// sink, which discards it by default. Callers decide from their own results, never from
// the text. Tests install a recorder to check which messages were sent.

#include <QString>

class PdfErrorSink
{
public:
    virtual ~PdfErrorSink() = default;
    virtual void Report(int code, const QString& message) = 0;
};

// Sends one diagnostic to the installed sink (none installed: discarded).
void PdfReportError(int code, const QString& message);
void PdfReportError(int code, const char* message);

// Installs a sink for the whole process and returns the previous one (null = discard).
// The sink is borrowed, not owned.
PdfErrorSink* PdfSetErrorSink(PdfErrorSink* sink);
