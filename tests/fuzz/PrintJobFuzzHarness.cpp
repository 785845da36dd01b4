/*
 * Runs the print-job reader over real files: the input is written as job.txt, two bands are made
 * under the prefix the reader is given, and after the import the files are deleted, so that the
 * next input does not meet them.
 */
#include "PrintJobFuzzHarness.h"

#include "Document.h"
#include "PrintJobBuilder.h"
#include "PrintJobReader.h"
#include "RecordingSinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFuzzPageLimit = 20;

QTemporaryDir& spool()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

void PrintJobFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString jobFile = spool().filePath("job.txt");
    const QString prefix = spool().filePath("job");
    QFile job(jobFile);
    if (!job.open(QIODevice::WriteOnly))
        return;
    job.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes the buffered bytes, so the reader finds the whole job on disk.
    job.close();
    PrintJobBuilder::writeBand(PrintJobBuilder::bandPath(prefix, 1), QSize(24, 8), Qt::yellow);
    PrintJobBuilder::writeBand(PrintJobBuilder::bandPath(prefix, 2), QSize(8, 24), Qt::cyan);

    Document document(nullptr, 100, 100);
    RecordingThumbnailSink thumbnails;
    RecordingProgressSink progress;
    PrintJobReader reader;
    reader.setDocument(&document);
    reader.setThumbnailsList(&thumbnails);
    reader.setProgressSink(&progress);
    reader.screenDpi = 96;
    reader.setJobFile(jobFile);
    reader.setImagePrefix(prefix);
    reader.showProgress(kFuzzPageLimit);
    reader.run();

    // Only the files go; the folder itself stays for the next call.
    QDir dir(spool().path());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}
