#include "PrintJobReader.h"

#include "DocPage.h"
#include "Document.h"
#include "ImportLimits.h"
#include "ModelLimits.h"
#include "PdfReportError.h"
#include "ProgressSink.h"
#include "Rounding.h"
#include "SystemFontCatalog.h"
#include "ThumbnailSink.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

// The job file is a list of lines, each recognised by the tag at its very start; the value
// follows the tag after one space. A first pass reads the header (device dpi and page size
// up to the first "[Height]"), the main pass walks every line in order: page breaks, band
// tops and bands, and the text records whose values stay in force until a line replaces
// them. Device pixels become page units by dividing by the scale, device dpi / screen dpi.

namespace {

const char kStartDoc[] = "[START   DOC]";
const char kStartPage[] = "[START  PAGE]";
const char kBmpFileName[] = "[BMPFILENAME]";
const char kImgFileName[] = "[IMGFILENAME]";
const char kDeviceDpi[] = "[FONT   PICX]";
const char kWidth[] = "[Width]";
const char kHeight[] = "[Height]";
const char kBandTop[] = "[Y]";
const char kFontStyle[] = "[FONT  STYLE]";
const char kFontName[] = "[FONT   NAME]";
const char kFontRect[] = "[FONT   RECT]";
const char kGlyphPos[] = "[GlyphPos ]";
const char kFontSize[] = "[FONT   SIZE]";
const char kFontColour[] = "[FONT  COLOR]";
const char kUnicodeText[] = "[UNICODETEXT]";

// Where each tag's value starts: after the tag and one space.
constexpr int kTagValue = 14;
constexpr int kWidthValue = 8;
constexpr int kHeightValue = 9;
constexpr int kBandTopValue = 4;
constexpr int kGlyphPosValue = 12;

constexpr int kDefaultDeviceDpi = 300;
constexpr int kDefaultScreenDpi = 96;

bool hasTag(const QByteArray& line, const char* tag)
{
    return line.startsWith(tag);
}

// A decimal number; surrounding white space (the line end too) is ignored, and what does
// not parse is 0.
int numberOf(const QByteArray& bytes)
{
    bool ok = false;
    const int value = bytes.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

int numberAt(const QByteArray& line, int from)
{
    return numberOf(line.mid(from));
}

// The bytes without exactly one trailing LF, CRLF or CR, up to the first NUL.
QByteArray withoutLineEnd(const QByteArray& bytes)
{
    int end = bytes.size();
    if (end > 0 && bytes.at(end - 1) == '\n')
        --end;
    if (end > 0 && bytes.at(end - 1) == '\r')
        --end;
    const int nul = bytes.left(end).indexOf('\0');
    return bytes.left(nul >= 0 ? nul : end);
}

int toPageUnits(double deviceValue, double scale)
{
    return roundHalfAwayFromZero(deviceValue / scale);
}

// Decides from the job's lines, in order, whether they make a print job: a "[START   DOC]"
// line, and a first "[Height]" line (the one the header pass reads) of positive value.
class JobRecognizer
{
public:
    // False once more lines cannot change the answer.
    bool take(const QByteArray& line)
    {
        if (hasTag(line, kStartDoc)) {
            m_startDoc = true;
        } else if (!m_heightSeen && hasTag(line, kHeight)) {
            m_heightSeen = true;
            m_height = numberAt(line, kHeightValue);
        }
        return !(m_heightSeen && (m_startDoc || m_height <= 0));
    }

    bool recognised() const { return m_startDoc && m_height > 0; }

private:
    bool m_startDoc = false;
    bool m_heightSeen = false;
    int m_height = 0;
};

// The next line of the file, its line end kept, at most kMaxPrintJobLineBytes of it: the
// rest of a longer line is read and dropped. False at the end of the file or of the bytes
// a job may have.
bool readBoundedLine(QFile& file, QByteArray& line)
{
    if (file.atEnd() || file.pos() >= ImportLimits::kMaxPrintJobBytes)
        return false;
    line = file.readLine(ImportLimits::kMaxPrintJobLineBytes);
    bool ended = line.isEmpty() || line.endsWith('\n');
    while (!ended && !file.atEnd() && file.pos() < ImportLimits::kMaxPrintJobBytes) {
        const QByteArray rest = file.readLine(ImportLimits::kMaxPrintJobLineBytes);
        ended = rest.isEmpty() || rest.endsWith('\n');
    }
    return !line.isEmpty();
}

// The lines of a job's bytes in order, line ends kept, each used up to
// kMaxPrintJobLineBytes. The lines borrow the bytes.
class JobLines
{
public:
    explicit JobLines(const QByteArray& bytes) : m_bytes(bytes) {}

    bool next(QByteArray& line)
    {
        const int size = m_bytes.size();
        if (m_pos >= size)
            return false;
        const char* start = m_bytes.constData() + m_pos;
        const void* newline = std::memchr(start, '\n', size_t(size - m_pos));
        const int end = newline ? int(static_cast<const char*>(newline) - m_bytes.constData()) + 1
                                : size;
        line = QByteArray::fromRawData(start, std::min(end - m_pos, ImportLimits::kMaxPrintJobLineBytes));
        m_pos = end;
        return true;
    }

private:
    const QByteArray& m_bytes;
    int m_pos = 0;
};

// Job files are plain files: a pipe or a device would block the read or never end.
bool isRegularFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

PrintJobReader::PrintJobReader() = default;
PrintJobReader::~PrintJobReader() = default;

void PrintJobReader::setDocument(Document* document)
{
    m_document = document;
}

void PrintJobReader::setThumbnailsList(ThumbnailSink* thumbnails)
{
    m_thumbnails = thumbnails;
}

void PrintJobReader::setProgressSink(ProgressSink* progress)
{
    m_progress = progress;
}

void PrintJobReader::setJobFile(const QString& path)
{
    m_jobFile = path;
}

void PrintJobReader::setImagePrefix(const QString& prefix)
{
    m_bandPrefix = prefix;
}

bool PrintJobReader::isPrintJob(const QString& path)
{
    if (!isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    JobRecognizer recognizer;
    QByteArray line;
    while (readBoundedLine(file, line) && recognizer.take(line)) {
    }
    return recognizer.recognised();
}

void PrintJobReader::showProgress(int limit)
{
    m_pageLimit = std::min(limit, ImportLimits::kMaxPrintJobPages);
    if (m_progress)
        m_progress->begin(m_pageLimit);
    processEvents();
}

void PrintJobReader::run()
{
    if (!m_document) {
        PdfReportError(0, "PrintJobReader::run: no document.");
    } else if (readLines()) {
        m_headerPending = true;
        importPages();
    } else {
        PdfReportError(0, QStringLiteral("PrintJobReader::run: '%1' is not a print job.")
                              .arg(m_jobFile));
    }
    if (m_progress)
        m_progress->end();
}

void PrintJobReader::processEvents() const
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// --- the job file

bool PrintJobReader::readLines()
{
    m_content.clear();
    if (!isRegularFile(m_jobFile))
        return false;
    QFile file(m_jobFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Sized by the file: read(n) would take n bytes of memory before it reads any.
    m_content = file.read(std::min(file.size(), ImportLimits::kMaxPrintJobBytes));
    file.close();
    JobRecognizer recognizer;
    JobLines lines(m_content);
    QByteArray line;
    while (lines.next(line) && recognizer.take(line)) {
    }
    if (!recognizer.recognised()) {
        m_content.clear();
        return false;
    }
    removeFile(m_jobFile);
    return true;
}

void PrintJobReader::readHeader()
{
    JobLines lines(m_content);
    QByteArray line;
    while (m_headerPending && lines.next(line)) {
        if (hasTag(line, kDeviceDpi))
            m_deviceDpi = numberAt(line, kTagValue);
        else if (hasTag(line, kWidth))
            m_pageWidth = numberAt(line, kWidthValue);
        else if (hasTag(line, kHeight))
            finishHeader(numberAt(line, kHeightValue));
    }
}

void PrintJobReader::finishHeader(int deviceHeight)
{
    if (m_deviceDpi <= 0)
        m_deviceDpi = kDefaultDeviceDpi;
    const int screen = screenDpi > 0 ? screenDpi : kDefaultScreenDpi;
    m_scale = double(m_deviceDpi) / screen;
    const auto pageExtent = [this](int device) {
        return std::clamp(toPageUnits(device, m_scale), 1, ImportLimits::kMaxPrintJobPageExtent);
    };
    m_pageWidth = pageExtent(m_pageWidth);
    m_pageHeight = pageExtent(deviceHeight);
    m_document->setPageSize(m_pageWidth, m_pageHeight);
    m_headerPending = false;
}

// --- pages

void PrintJobReader::importPages()
{
    readHeader();
    processEvents();
    m_pageNumber = 1;
    m_bandCounter = 1;
    m_textSeen = false;
    JobLines lines(m_content);
    QByteArray line;
    while (lines.next(line)) {
        if (hasTag(line, kStartDoc)) {
            startDocument();
        } else if (hasTag(line, kStartPage)) {
            // Marks the page's start; its "[BMPFILENAME]" breaks it.
        } else if (hasTag(line, kBmpFileName)) {
            // The first page's own "[BMPFILENAME]" comes before any other line.
            if (m_textSeen)
                pageBreak();
        } else if (hasTag(line, kBandTop)) {
            m_bandTop = numberAt(line, kBandTopValue);
        } else if (hasTag(line, kImgFileName)) {
            addNextBandImage();
        } else {
            parseTextRecord(line);
            m_textSeen = true;
        }
    }
    m_content.clear();
    m_document->firstPage();
    // Placing a band behind the text records an undo step; undoing it would put the band
    // over the text, so the imported pages start without history.
    for (int i = 0; i < m_document->pageCount(); ++i)
        m_document->page(i)->undoStack().clear();
}

// Only the first "[START   DOC]" starts the document; a later one is a page break, so the
// page limit bounds the document.
void PrintJobReader::startDocument()
{
    if (m_documentStarted) {
        pageBreak();
        return;
    }
    m_documentStarted = true;
    addPage();
}

void PrintJobReader::pageBreak()
{
    ++m_pageNumber;
    if (m_pageNumber <= m_pageLimit)
        addPage();
    if (m_progress)
        m_progress->setProgress(m_pageNumber);
    processEvents();
}

void PrintJobReader::addPage()
{
    m_document->addPage(false, m_pageWidth, m_pageHeight);
    m_pageObjects = 0;
    if (m_thumbnails)
        m_thumbnails->addItem(false);
}

// Past either bound the job's further objects of that page, or of the job, are dropped.
bool PrintJobReader::acceptObject()
{
    if (m_pageObjects >= ImportLimits::kMaxObjectsPerPage
        || m_jobObjects >= ImportLimits::kMaxObjectsPerDocument) {
        PdfReportError(0, "PrintJobReader::acceptObject: object limit reached.");
        return false;
    }
    ++m_pageObjects;
    ++m_jobObjects;
    return true;
}

// --- text records

void PrintJobReader::parseTextRecord(const QByteArray& line)
{
    if (hasTag(line, kFontStyle)) {
        m_bold = line.contains("fsBold");
        m_italic = line.contains("fsItalic");
        m_underlined = line.contains("fsUnderlined");
    } else if (hasTag(line, kFontName)) {
        m_fontName = QString::fromLatin1(withoutLineEnd(line.mid(kTagValue)));
    } else if (hasTag(line, kFontRect)) {
        parseTextRect(line.mid(kTagValue));
    } else if (hasTag(line, kGlyphPos)) {
        parseGlyphPositions(line.mid(kGlyphPosValue));
    } else if (hasTag(line, kFontSize)) {
        m_rawFontSize = numberAt(line, kTagValue);
    } else if (hasTag(line, kFontColour)) {
        const auto rgb = quint32(numberAt(line, kTagValue));
        m_textColour = QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    } else if (hasTag(line, kUnicodeText)) {
        const QString text = decodeUtf8(line).mid(kTagValue);
        computeFontSize();
        addText(text);
    }
}

// Four numbers at single spaces, the last running to the line end; missing ones are 0.
// The top is taken one device pixel lower than the file gives it.
void PrintJobReader::parseTextRect(const QByteArray& value)
{
    double corners[4] = { 0, 0, 0, 0 };
    int from = 0;
    for (int i = 0; i < 4 && from <= value.size(); ++i) {
        const int space = i < 3 ? value.indexOf(' ', from) : -1;
        const int end = space >= 0 ? space : value.size();
        corners[i] = numberOf(value.mid(from, end - from));
        if (space < 0)
            break;
        from = space + 1;
    }
    m_textRect = ModelLimits::boundedRect(toPageUnits(corners[0], m_scale),
                                          toPageUnits(corners[1] + 1, m_scale),
                                          toPageUnits(corners[2], m_scale),
                                          toPageUnits(corners[3], m_scale));
}

// Numbers at single spaces, up to the first empty piece (a doubled space, or the end).
void PrintJobReader::parseGlyphPositions(const QByteArray& value)
{
    m_glyphPositions.clear();
    const QList<QByteArray> pieces = (withoutLineEnd(value) + ' ').split(' ');
    for (const QByteArray& piece : pieces) {
        if (piece.trimmed().isEmpty())
            break;
        m_glyphPositions.append(QPointF(float(toPageUnits(numberOf(piece), m_scale)), 0));
    }
}

QString PrintJobReader::decodeUtf8(const QByteArray& line) const
{
    return QString::fromUtf8(withoutLineEnd(line));
}

void PrintJobReader::computeFontSize()
{
    m_faceName = m_fontName;
    if (m_bold)
        m_faceName += QStringLiteral(" Bold");
    if (m_italic)
        m_faceName += QStringLiteral(" Italic");
    // The printer's size in device units, per device dpi, to points at the screen dpi.
    static const struct
    {
        int dpi;
        double divisor;
    } kDivisors[] = { { 80, 9.5 }, { 100, 7.6 }, { 120, 6.3 }, { 150, 5.0 }, { 200, 3.8 },
                      { 240, 3.0 }, { 300, 2.0 }, { 400, 1.85 }, { 600, 1.2 } };
    double divisor = 2.5;
    for (const auto& d : kDivisors)
        if (d.dpi == m_deviceDpi)
            divisor = d.divisor;
    m_fontSize = roundHalfAwayFromZero(m_rawFontSize / 1.3 / divisor / m_scale);
}

void PrintJobReader::addText(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String(" ") || text == QLatin1String("  "))
        return;
    // Only installed TrueType faces: the writer embeds every font as a TrueType subset.
    const QString fontFile = findFontFile(m_faceName, false, false);
    if (fontFile.isEmpty()) {
        PdfReportError(0, QStringLiteral("PrintJobReader::addText: no font file for '%1'.")
                              .arg(m_faceName));
        return;
    }
    int index = m_document->findFont(m_faceName, fontFile);
    if (index < 0) {
        const QByteArray face = m_faceName.toUtf8();
        index = m_document->loadFontFile(face.constData(), face.constData(),
                                         fontFile.toUtf8().constData());
    }
    if (index >= 0 && acceptObject())
        m_document->addGlyphText(m_textRect, text, m_textColour, index, m_fontSize,
                                 m_glyphPositions);
}

// --- bands

void PrintJobReader::addNextBandImage()
{
    addBandImage(m_bandPrefix + QLatin1Char('_') + intToString(m_bandCounter) + QStringLiteral(".bmp"));
    ++m_bandCounter;
}

// The band's size comes from the file's header; the page decodes it once, when it places
// it. A band that cannot be read, or is above the image cap, adds nothing. Either way the
// file is deleted.
void PrintJobReader::addBandImage(const QString& path)
{
    const QSize size = imageFileSize(path);
    if (!size.isValid())
        PdfReportError(0, QStringLiteral("PrintJobReader::addBandImage: '%1' not read.").arg(path));
    else if (acceptObject())
        placeBand(path, size);
    removeFile(path);
}

void PrintJobReader::placeBand(const QString& path, const QSize& size)
{
    const qint64 width = toPageUnits(size.width(), m_scale);
    qint64 height = toPageUnits(size.height(), m_scale);
    qint64 top = toPageUnits(m_bandTop, m_scale);
    // Rounding leaves a one-pixel gap between bands that touch in device pixels.
    if (m_lastBandBottom > 0 && top == qint64(m_lastBandBottom) + 1) {
        top = m_lastBandBottom;
        ++height;
    }
    qint64 bottom = top + height;
    if (bottom + 1 == m_pageHeight)
        bottom = m_pageHeight;
    DocPage* page = m_document->currentPage();
    const int before = page ? page->shapes().size() : 0;
    m_document->addImageFile(ModelLimits::boundedRect(0, top, width - 1, bottom - 1), path);
    m_lastBandBottom = ModelLimits::boundedCoordinate(bottom);
    // Behind the page's text; only the band itself, never a shape that was current before.
    if (page && page->shapes().size() > before)
        m_document->sendToBack();
}
