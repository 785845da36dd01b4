// Imports a print job the way printer mode does: PrintJobReader into a real Document at
// 96 dpi (offscreen), with sinks that do nothing, and prints one line:
//   recognised=0|1 pages=N width=W height=H images=N texts=N undo=N ms=N
// width and height are page 0's; images, texts and undo records are counted over all
// pages; ms is the reader's run. The import deletes the job and its bands, as the program
// does. --render DIR writes DIR/page-N.png (N from 0) by renderToImage at zoom 1.
// --decode-only decodes each band the job names once, deletes nothing and prints the
// same line (images = bands decoded, ms = the decoding): the floor of the import's time.
// It holds the decoded bands to the end, as the document does, so its memory is touched
// fresh as the import's is; --discard drops each band at once instead (the allocator then
// hands the same memory back for the next one).
//
// printjobimport --make-job DIR PAGES writes a 300-dpi A4 job of PAGES pages to
// DIR/job.txt with its bands DIR/job_N.bmp: four bands and 150 text records a page.
//
// Exit 0 whatever the job holds, 2 on a usage error.
//
// Usage: printjobimport [--limit N] [--render DIR] [--decode-only [--discard]] PREFIX JOBFILE
//        printjobimport --make-job DIR PAGES

#include "DocPage.h"
#include "Document.h"
#include "PrintJobBuilder.h"
#include "PrintJobReader.h"
#include "ProgressSink.h"
#include "ThumbnailSink.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <cstdio>

namespace {

struct Options
{
    int limit = 10000;
    QString renderDir;
    bool decodeOnly = false;
    bool discard = false;
    QString prefix;
    QString jobFile;
};

class NoThumbnails : public ThumbnailSink
{
public:
    void addItem(bool) override {}
};

class NoProgress : public ProgressSink
{
public:
    void begin(int) override {}
    void setProgress(int) override {}
    void end() override {}
};

int usage()
{
    std::fprintf(stderr,
                 "usage: printjobimport [--limit N] [--render DIR] [--decode-only [--discard]] PREFIX JOBFILE\n"
                 "       printjobimport --make-job DIR PAGES\n");
    return 2;
}

bool parseOptions(const QStringList& args, Options& options)
{
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--limit" && hasValue) {
            bool ok = false;
            options.limit = args[++i].toInt(&ok);
            if (!ok)
                return false;
        } else if (a == "--render" && hasValue) {
            options.renderDir = args[++i];
        } else if (a == "--decode-only") {
            options.decodeOnly = true;
        } else if (a == "--discard") {
            options.discard = true;
        } else if (a.startsWith("--")) {
            return false;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2 || (options.discard && !options.decodeOnly))
        return false;
    options.prefix = positional[0];
    options.jobFile = positional[1];
    return true;
}

// One page of the made job: A4 at 300 dpi in four bands of 877 rows, and 50 lines of
// three text records each, every other line bold.
void makePage(PrintJobBuilder& job, int page)
{
    static const QColor kBands[] = { QColor(250, 250, 235), QColor(235, 245, 250),
                                     QColor(245, 235, 250), QColor(240, 250, 240) };
    job.startPage(300, 2480, 3508);
    for (int b = 0; b < 4; ++b)
        job.band(b * 877, 2480, 877, kBands[(page + b) % 4]);
    const QByteArray text = "Page " + QByteArray::number(page + 1) + ": the quick brown fox";
    for (int row = 0; row < 50; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = 150 + column * 760;
            const int top = 150 + row * 64;
            QByteArray glyphs;
            for (int g = 0; g < text.size(); ++g)
                glyphs += (g ? " " : "") + QByteArray::number(left + g * 24);
            PrintJobBuilder::TextRecord record;
            if (column == 0)
                record.style = row % 2 ? "fsBold" : "";
            record.name = "DejaVu Sans";
            record.rect = QByteArray::number(left) + ' ' + QByteArray::number(top) + ' '
                + QByteArray::number(left + 740) + ' ' + QByteArray::number(top + 50);
            record.glyphPositions = glyphs;
            record.size = "100";
            record.colour = QByteArray::number(row * 0x010203 % 0x808080);
            record.text = text;
            job.text(record);
        }
    }
}

int makeJob(const QString& dir, int pages)
{
    if (pages <= 0 || !QDir().mkpath(dir))
        return usage();
    PrintJobBuilder job("\r\n");
    job.startDocument();
    for (int p = 0; p < pages; ++p)
        makePage(job, p);
    const QString prefix = QDir(dir).filePath("job");
    if (!job.write(prefix + ".txt", prefix)) {
        std::fprintf(stderr, "printjobimport: cannot write the job in %s\n", qPrintable(dir));
        return 2;
    }
    std::printf("prefix=%s job=%s.txt bands=%d\n", qPrintable(prefix), qPrintable(prefix),
                job.bandCount());
    return 0;
}

int decodeOnly(const Options& options)
{
    const bool recognised = PrintJobReader::isPrintJob(options.jobFile);
    QFile file(options.jobFile);
    const int bands = file.open(QIODevice::ReadOnly) ? int(file.readAll().count("\n[IMGFILENAME]")) : 0;
    QElapsedTimer timer;
    timer.start();
    QVector<QImage> held;
    int decoded = 0;
    for (int n = 1; n <= bands; ++n) {
        QImageReader reader(PrintJobBuilder::bandPath(options.prefix, n));
        reader.setDecideFormatFromContent(true);
        const QImage band = reader.read();
        decoded += !band.isNull();
        if (!options.discard)
            held.append(band);
    }
    std::printf("recognised=%d pages=0 width=0 height=0 images=%d texts=0 undo=0 ms=%lld\n",
                recognised ? 1 : 0, decoded, qint64(timer.elapsed()));
    return 0;
}

int import(const Options& options)
{
    const bool recognised = PrintJobReader::isPrintJob(options.jobFile);
    Document doc(nullptr, 450, 600);
    doc.setResolution(96);
    NoThumbnails thumbnails;
    NoProgress progress;
    QElapsedTimer timer;
    timer.start();
    {
        PrintJobReader reader;
        reader.setDocument(&doc);
        reader.setThumbnailsList(&thumbnails);
        reader.setProgressSink(&progress);
        reader.screenDpi = 96;
        reader.setJobFile(options.jobFile);
        reader.setImagePrefix(options.prefix);
        reader.showProgress(options.limit);
        reader.run();
    }
    const qint64 ms = timer.elapsed();
    int images = 0;
    int texts = 0;
    int undo = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        for (const Shape& s : doc.page(i)->shapes()) {
            images += s.type() == Shape::Image;
            texts += s.type() == Shape::Text;
        }
        undo += doc.page(i)->undoStack().size();
    }
    const DocPage* first = doc.page(0);
    std::printf("recognised=%d pages=%d width=%d height=%d images=%d texts=%d undo=%d ms=%lld\n",
                recognised ? 1 : 0, doc.pageCount(), first ? first->pageWidth() : 0,
                first ? first->pageHeight() : 0, images, texts, undo, ms);
    if (!options.renderDir.isEmpty() && QDir().mkpath(options.renderDir)) {
        for (int i = 0; i < doc.pageCount(); ++i) {
            QImage image;
            doc.page(i)->renderToImage(image, false);
            image.save(QDir(options.renderDir).filePath(QStringLiteral("page-%1.png").arg(i)));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == "--make-job") {
        bool ok = false;
        const int pages = args.size() == 4 ? args[3].toInt(&ok) : 0;
        return ok ? makeJob(args[2], pages) : usage();
    }
    Options options;
    if (!parseOptions(args, options))
        return usage();
    return options.decodeOnly ? decodeOnly(options) : import(options);
}
