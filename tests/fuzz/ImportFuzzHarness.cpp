/*
 * Feeds one buffer to a parser wired to a new document and new recording sinks, all of them
 * locals, so each input starts with fresh ones.
 */
#include "ImportFuzzHarness.h"

#include "Document.h"
#include "PdfLimits.h"
#include "ProgramDirectory.h"
#include "QPDFParser.h"
#include "RecordingSinks.h"

#include <QByteArray>

namespace {
constexpr qint64 kFuzzMaxDecodedBytes = qint64(8) << 20;
}

void ImportFuzzOneInput(const uint8_t* data, size_t size)
{
    PdfLimits::SetMaxDecodedBytesForTesting(kFuzzMaxDecodedBytes);
    Document document(nullptr, 100, 100);
    RecordingThumbnailSink thumbnails;
    RecordingBookmarkSink bookmarks;
    QPDFParser parser;
    parser.SetDocument(&document);
    parser.SetThumbnailsList(&thumbnails);
    parser.bookmarksTree = &bookmarks;
    parser.programDirectory = programDirectory();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A result of 0 means the file opened; after any other the remaining pages are not requested.
    if (parser.OpenData(bytes, QString()) == 0)
        parser.LoadRemainingPages();
}
