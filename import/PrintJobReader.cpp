#include "PrintJobReader.h"

PrintJobReader::PrintJobReader() = default;
PrintJobReader::~PrintJobReader() = default;

void PrintJobReader::setDocument(Document* document) { m_document = document; }
void PrintJobReader::setThumbnailsList(ThumbnailSink* thumbnails) { m_thumbnails = thumbnails; }
void PrintJobReader::setProgressSink(ProgressSink* progress) { m_progress = progress; }
void PrintJobReader::setJobFile(const QString& path) { m_jobFile = path; }
void PrintJobReader::setImagePrefix(const QString& prefix) { m_bandPrefix = prefix; }

void PrintJobReader::showProgress(int limit) { m_pageLimit = limit; }
void PrintJobReader::run() {}

bool PrintJobReader::isPrintJob(const QString&) { return false; }
