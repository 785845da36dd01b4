// pdfscan [--password PW] FILE...
// Opens each file with PdfParser, resolves every object the cross-reference data lists
// (in the file and in object streams), which runs every stream through the filter chain,
// reads every page's boxes, rotation, resources and contents (each object once: a content
// stream read for its page is not read again), and prints one line per file, saying for
// an encrypted file which password opened it. A refused file is a normal result: the
// exit status is 0 whatever the files hold,
// 2 for a usage error.
//
// pdfscan [--password PW] --stream N FILE
// Writes the decoded bytes of object N (whatever its generation) to standard output, to
// compare them with other readers'. Exit 1 when the file is not loaded or N is no stream;
// a stream that was decoded only in part is written as far as it was, with a note on
// standard error.

#include "PdfDataSource.h"
#include "PdfDecryptor.h"
#include "PdfObject.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "ToolArguments.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>

namespace {

struct ScanResult
{
    const char* status = "refused";
    bool encrypted = false;
    const char* password = "none";   // which password opened the file
    int pages = 0;
    qint64 objects = 0;
    qint64 streams = 0;
    qint64 bytes = 0;
};

ScanResult scan(const QString& path, const QString& password)
{
    ScanResult result;
    PdfParser parser(path, password);
    result.encrypted = parser.IsEncrypted();
    if (!parser.IsLoaded()) {
        result.status = parser.IsUnsupported() ? "unsupported" : "refused";
        return result;
    }
    result.status = "loaded";
    if (const PdfDecryptor* decryptor = parser.GetDecryptor()) {
        if (decryptor->GetPassword() == PdfDecryptor::PasswordUser)
            result.password = "user";
        else if (decryptor->GetPassword() == PdfDecryptor::PasswordOwner)
            result.password = "owner";
    }
    auto count = [&result](const PdfObject* object) {
        ++result.objects;
        if (object->Kind() == PdfObject::KindStream) {
            ++result.streams;
            if (const PdfDataSource* data = static_cast<const PdfStream*>(object)->Data())
                result.bytes += data->Length();
        }
    };

    // Pages first: their content streams are objects of the list too, so each one read
    // here is counted once and not decoded a second time in the object pass.
    QSet<int> read;
    result.pages = parser.GetPageCount();
    for (int i = 0; i < result.pages; ++i) {
        parser.GetPageRotate(i);
        parser.GetPageMediaBox(i);
        parser.GetPageCropBox(i);
        parser.GetPageArtBox(i);
        parser.GetPageTrimBox(i);
        parser.GetPageBleedBox(i);
        PdfObjectHolder resources(parser.GetPageResources(i));
        QVector<PdfObject*> contents;
        QVector<int> numbers;
        parser.GetPageContents(i, contents, numbers);
        for (int k = 0; k < contents.size(); ++k) {
            PdfObjectHolder stream(contents[k]);
            if (parser.GetXRefEntry(numbers[k]).HoldsObject() && !read.contains(numbers[k])) {
                read.insert(numbers[k]);
                count(stream.get());
            }
        }
    }

    for (int n = 0; n < parser.GetXRefSize(); ++n) {
        if (!parser.GetXRefEntry(n).HoldsObject() || read.contains(n))
            continue;
        PdfObjectHolder object(parser.GetObject(n));
        if (object)
            count(object.get());
    }
    return result;
}

int writeStream(const QString& path, const QString& password, int number)
{
    PdfParser parser(path, password);
    if (!parser.IsLoaded()) {
        std::fprintf(stderr, "pdfscan: %s: not loaded\n", path.toLocal8Bit().constData());
        return 1;
    }
    PdfObjectHolder object(parser.GetObject(number));
    if (object.kind() != PdfObject::KindStream || !object.as<PdfStream>()->Data()) {
        std::fprintf(stderr, "pdfscan: object %d is no stream\n", number);
        return 1;
    }
    auto* stream = object.as<PdfStream>();
    const PdfDataSource* data = stream->Data();
    const size_t length = size_t(data->Length());
    if (length > 0 && std::fwrite(data->Bytes(), 1, length, stdout) != length)
        return 1;
    std::fflush(stdout);
    if (stream->IsIncompletelyDecoded())
        std::fprintf(stderr, "pdfscan: object %d is incompletely decoded\n", number);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: pdfscan [--password PW] FILE...\n"
                         "       pdfscan [--password PW] --stream N FILE\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    ToolArguments arguments;
    if (!arguments.Parse(argc, argv, true))
        return usage();
    const QString& password = arguments.password;
    const QStringList& files = arguments.files;
    if (arguments.streamNumber >= 0)
        return files.size() == 1 ? writeStream(files.first(), password, arguments.streamNumber) : usage();

    for (const QString& file : files) {
        QElapsedTimer timer;
        timer.start();
        const ScanResult r = scan(file, password);
        const qint64 ms = timer.elapsed();
        std::printf("file=%s\tstatus=%s\tencrypted=%d\tpassword=%s\tpages=%d\tobjects=%lld\tstreams=%lld\tbytes=%lld\tms=%lld\n",
            file.toLocal8Bit().constData(), r.status, r.encrypted ? 1 : 0, r.password, r.pages, static_cast<long long>(r.objects),
            static_cast<long long>(r.streams), static_cast<long long>(r.bytes), static_cast<long long>(ms));
        std::fflush(stdout);
    }
    return 0;
}
