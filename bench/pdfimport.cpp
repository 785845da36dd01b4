// Imports a PDF file the way the program does: QPDFParser::Open on the GUI thread (the
// first page), then PdfThread for the rest, into a real Document (offscreen) behind
// recording panels, and prints one line:
//   open=R pages=N updates=N text=N images=N paths=N fields=N links=N bookmarks=N
//   first_page_ms=N total_ms=N
// first_page_ms is Open alone; total_ms runs from Open to the loader's endRead.
// --render DIR --dpi N writes DIR/page-N.png (pages counted from 1, all of them or
// those of --pages A-B) through DocPage::renderForExport at N/72; --format ppm writes
// page-N.ppm instead (Qt's PNG encoder costs about 20 ms a page, PPM almost nothing, as
// for pdftoppm's and mutool's default output). --pages A-B also keeps the loader from
// importing any page after B.
// --text prints, before that line, one tab-separated line per text run as it reaches the
// document: "run", the page (from 1), the size its glyphs are drawn at (font size x
// sqrt|ad - bc| of its matrix), its text in UTF-8 (tab, line feed and backslash as \t,
// \n, \\) and the glyph origins as space-separated x,y (page units, y downward).
// --outline then prints one line per bookmark in tree order,
//   depth<TAB>page<TAB>left<TAB>top<TAB>title
// (depth 0 at top level; page, left and top of its first GoTo action, the top measured
// down from the page top; -1 0 0 without one), to compare with `mutool show FILE outline`.
// --save OUT saves the imported document through Document::save, with the file's
// document information and the outline the importer filled in, and prints a line
// save_ms=N (the save alone).
// Exit: 0 opened, 1 when Open gave 1 (password), 3 when it gave -1, 4 when the save
// failed (its messages on standard error), 2 usage.
//
// Usage: pdfimport [--password PW] [--pages A-B] [--render DIR --dpi N [--format png|ppm]]
//                  [--text] [--outline] [--save OUT] FILE

#include "DocPage.h"
#include "Document.h"
#include "PdfTextRun.h"
#include "PdfThread.h"
#include "ProgramDirectory.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"
#include "SaveSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Options
{
    QString password;
    QString file;
    QString renderDir;
    QString saveFile;
    int dpi = 72;
    QByteArray format = "png";
    int firstPage = 1;
    int lastPage = -1;
    bool text = false;
    bool outline = false;
};

int usage()
{
    std::fprintf(stderr, "usage: pdfimport [--password PW] [--pages A-B] [--render DIR --dpi N "
                         "[--format png|ppm]] [--text] [--outline] [--save OUT] FILE\n");
    return 2;
}

bool parseOptions(const QStringList& args, Options& options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--password" && hasValue) {
            options.password = args[++i];
        } else if (a == "--text") {
            options.text = true;
        } else if (a == "--render" && hasValue) {
            options.renderDir = args[++i];
        } else if (a == "--save" && hasValue) {
            options.saveFile = args[++i];
        } else if (a == "--dpi" && hasValue) {
            bool ok = false;
            options.dpi = args[++i].toInt(&ok);
            if (!ok || options.dpi <= 0)
                return false;
        } else if (a == "--format" && hasValue) {
            options.format = args[++i].toLatin1();
            if (options.format != "png" && options.format != "ppm")
                return false;
        } else if (a == "--pages" && hasValue) {
            const QStringList range = args[++i].split('-');
            bool ok1 = false;
            bool ok2 = false;
            if (range.size() != 2)
                return false;
            options.firstPage = range[0].toInt(&ok1);
            options.lastPage = range[1].toInt(&ok2);
            if (!ok1 || !ok2 || options.firstPage < 1 || options.lastPage < options.firstPage)
                return false;
        } else if (a == "--outline") {
            options.outline = true;
        } else if (a.startsWith("--") || !options.file.isEmpty()) {
            return false;
        } else {
            options.file = a;
        }
    }
    return !options.file.isEmpty();
}

// Up to three decimals, without trailing zeros.
QByteArray number(double v)
{
    QByteArray text = QByteArray::number(v, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

void printRun(const PdfTextRun& run, int page)
{
    const auto& m = run.matrix;
    const double size = run.fontSize * std::sqrt(std::fabs(double(m[0]) * m[3] - double(m[1]) * m[2]));
    QString text;
    QByteArray origins;
    for (const PdfTextGlyph& g : run.glyphs) {
        const QChar c = g.unicode ? QChar(g.unicode) : QChar(QChar::ReplacementCharacter);
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            text += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            text += QStringLiteral("\\n");
        else
            text += c;
        if (!origins.isEmpty())
            origins += ' ';
        origins += number(g.x) + ',' + number(g.y);
    }
    std::printf("run\t%d\t%s\t%s\t%s\n", page + 1, number(size).constData(), text.toUtf8().constData(),
                origins.constData());
}

bool render(Document& document, const Options& options)
{
    QDir().mkpath(options.renderDir);
    const int last = options.lastPage < 0 ? document.pageCount() : std::min(options.lastPage, document.pageCount());
    bool ok = true;
    for (int p = options.firstPage; p <= last; ++p) {
        QImage image;
        document.page(p - 1)->renderForExport(image, options.dpi / 72.0);
        const QString name = QDir(options.renderDir).filePath(QStringLiteral("page-%1.%2").arg(p)
                                                              .arg(QString::fromLatin1(options.format)));
        if (image.isNull() || !image.save(name, options.format.toUpper().constData())) {
            std::fprintf(stderr, "page %d not rendered\n", p);
            ok = false;
        }
    }
    return ok;
}

SaveSettings settingsFrom(const PdfInfo& info)
{
    SaveSettings settings;
    settings.title = info.Title();
    settings.author = info.Author();
    settings.subject = info.Subject();
    settings.keywords = info.Keywords();
    settings.creator = info.Creator();
    settings.producer = info.Producer();
    return settings;
}

const char* statusName(SaveResult::Status status)
{
    switch (status) {
    case SaveResult::Written: return "written";
    case SaveResult::NoPages: return "no pages";
    case SaveResult::PasswordNotEncodable: return "password not encodable";
    case SaveResult::WriteFailed: return "write failed";
    }
    return "unknown";
}

bool save(Document& document, const Options& options, const SaveSettings& settings)
{
    QElapsedTimer timer;
    timer.start();
    const SaveResult result = document.save(options.saveFile, false, settings);
    std::printf("save_ms=%lld\n", static_cast<long long>(timer.elapsed()));
    if (result.status == SaveResult::Written)
        return true;
    std::fprintf(stderr, "save: %s\n", statusName(result.status));
    for (const QString& error : result.errors)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

void printOutline(const RecordingBookmarkSink& bookmarks)
{
    for (const RecordingBookmarkSink::Entry& e : bookmarks.entries()) {
        const pdf_action_list& actions = e.bookmark.actions;
        const auto goTo = std::find_if(actions.cbegin(), actions.cend(),
                                       [](const pdf_action_t& a) { return a.type == QLatin1String("GoTo"); });
        const bool found = goTo != actions.cend();
        std::printf("%d\t%d\t%d\t%d\t%s\n", e.depth, found ? goTo->page : -1, found ? goTo->left : 0,
                    found ? goTo->top : 0, e.bookmark.title.toUtf8().constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parseOptions(app.arguments(), options))
        return usage();

    Document document(nullptr, 450, 600);
    RecordingDocumentBuilder builder(&document);
    builder.keepCalls = false;
    if (options.text)
        builder.onTextRun = printRun;
    RecordingThumbnailSink thumbnails;
    RecordingBookmarkSink bookmarks;
    int updates = 0;
    SaveSettings settings;
    PdfThread thread;
    {
        QPDFParser parser;
        parser.SetDocument(&builder);
        parser.bookmarksTree = &bookmarks;
        parser.programDirectory = programDirectory();
        parser.SetThumbnailsList(&thumbnails);
        if (options.lastPage > 0)
            parser.SetPageLimit(options.lastPage);
        QObject::connect(&parser, &QPDFParser::updatePage, [&] { ++updates; });

        QElapsedTimer total;
        total.start();
        const int result = parser.Open(options.file, options.password);
        const qint64 firstPageMs = total.elapsed();
        if (result == 0) {
            QEventLoop loop;
            QObject::connect(&thread, &PdfThread::endRead, &loop, &QEventLoop::quit);
            thread.startLoading(&parser);
            loop.exec();
        }
        const qint64 totalMs = total.elapsed();
        thread.wait();
        const RecordingDocumentBuilder::Counts& c = builder.counts;
        std::printf("open=%d pages=%d updates=%d text=%d images=%d paths=%d fields=%d links=%d bookmarks=%d "
                    "first_page_ms=%lld total_ms=%lld\n",
                    result, document.pageCount(), updates, c.textRuns, c.images, c.paths, c.fields, c.links,
                    int(bookmarks.calls.size()), static_cast<long long>(firstPageMs),
                    static_cast<long long>(totalMs));
        if (options.outline)
            printOutline(bookmarks);
        if (result == 1)
            return 1;
        if (result != 0)
            return 3;
        settings = settingsFrom(parser.GetInfo());
    }
    if (!options.renderDir.isEmpty() && !render(document, options))
        return 3;
    document.setBookmarksTree(&bookmarks);
    if (!options.saveFile.isEmpty() && !save(document, options, settings))
        return 4;
    return 0;
}
