// Opening a file, setting up its pages and the loop over the pages after the first.

#include "QPDFParser.h"

#include "CancelToken.h"
#include "DocumentBuilder.h"
#include "DocumentGateway.h"
#include "ImportLimits.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfPageTable.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfStream.h"
#include "ThumbnailSink.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The reader returns /Rotate as written: -90 is 270, 450 is 90, and a value that is no
// multiple of 90 turns nothing.
int normalizedRotation(int rotation)
{
    const int turned = ((rotation % 360) + 360) % 360;
    return turned % 90 == 0 ? turned : 0;
}

bool isUsableBox(const std::optional<QVector<double>>& box)
{
    return box && box->size() == 4
        && std::all_of(box->cbegin(), box->cend(), [](double v) { return std::isfinite(v); });
}

} // namespace

QPDFParser::QPDFParser(QObject* parent)
    : QObject(parent)
    , m_token(std::make_shared<CancelToken>())
{
    // Runs on the GUI thread, where this object lives, however Exit was emitted.
    connect(this, &QPDFParser::Exit, this, [this] { clearImportMarks(); });
}

QPDFParser::~QPDFParser()
{
    RequestStop();
    {
        std::unique_lock<std::mutex> lock(m_runMutex);
        m_runEnded.wait(lock, [this] { return !m_running; });
    }
    // Borrowed resources point into the cache and the reader: they go first.
    releasePageResources();
}

void QPDFParser::SetDocument(DocumentBuilder* document)
{
    m_document = document;
    m_gateway = document ? std::make_unique<DocumentGateway>(document, m_token) : nullptr;
    if (auto* object = dynamic_cast<QObject*>(document))
        connect(object, &QObject::destroyed, this, [this] { forgetDocument(); });
}

void QPDFParser::SetThumbnailsList(ThumbnailSink* thumbnails)
{
    m_thumbnails = thumbnails;
}

DocumentBuilder* QPDFParser::builder() const
{
    return m_gateway.get();
}

void QPDFParser::forgetDocument()
{
    // A cancelled token makes the gateway skip every call still on its way.
    m_token->cancel();
    m_stopRequested = true;
    m_document = nullptr;
}

void QPDFParser::RequestStop()
{
    m_token->cancel();
    m_stopRequested = true;
}

bool QPDFParser::IsStopRequested() const
{
    return m_stopRequested.load() || m_token->isCancelled();
}

// --- opening

int QPDFParser::Open(const QString& fileName, const QString& password)
{
    releasePageResources();
    m_resourceCache.clear();
    m_reader.reset();
    return openWith(std::make_unique<PdfParser>(fileName, password), fileName);
}

int QPDFParser::OpenData(const QByteArray& bytes, const QString& password)
{
    releasePageResources();
    m_resourceCache.clear();
    m_reader.reset();
    return openWith(std::make_unique<PdfParser>(bytes, password), QString());
}

int QPDFParser::openWith(std::unique_ptr<PdfParser> reader, const QString& fileName)
{
    // Font records belong to the file they were read from.
    m_fontCache.clear();
    m_turnedImages = QPDFImage::TurnedBudget();
    m_reader = std::move(reader);
    m_colorSpaces.Reset(m_reader.get());
    if (!m_reader->IsLoaded()) {
        if (m_reader->IsEncrypted() && !m_reader->IsUnsupported()) {
            PdfReportError(0, "QPDFParser : ERROR password : ");
            return 1;
        }
        PdfReportError(0, QStringLiteral("QPDFParser : ERROR parse file , fileName : ")
                              + QString::fromLocal8Bit(fileName.toLocal8Bit()));
        return -1;
    }
    m_reader->ReadInfo(m_info);
    ReadNamedDestinations();

    const int count = m_reader->GetPageCount();
    for (int i = 0; i < count; ++i) {
        m_currentPage = i;
        m_pageRotation = normalizedRotation(m_reader->GetPageRotate(i));
        SetupPage(true);
        if (i == 0) {
            loadPageResources(0);
            startPageState();
            ProcessPageContents(0);
            ReadPageAnnotations();
            if (m_thumbnails)
                m_thumbnails->addItem(true);
            releasePageResources();
        } else {
            if (m_thumbnails)
                m_thumbnails->addItem(false);
            if (DocumentBuilder* b = builder())
                b->setPageImporting(i, true);
        }
    }
    m_pagesCreated = count;
    ReadOutlines();
    m_lastPageImported = 0;
    return 0;
}

void QPDFParser::SetupPage(bool addToDocument)
{
    if (!m_reader)
        return;
    const std::optional<QVector<double>> media = m_reader->GetPageMediaBox(m_currentPage);
    const std::optional<QVector<double>> crop = m_reader->GetPageCropBox(m_currentPage);
    // The upper-right corner is the size: the page keeps PDF's origin, and the content its
    // own coordinates. Destinations look up their target pages' heights by the same rule.
    const QSizeF size = PdfPageTable::SizeFromMediaBox(media);
    m_pageWidth = size.width();
    m_pageHeight = size.height();
    m_pageBaseMatrix = { { 1, 0, 0, -1, 0, float(m_pageHeight) } };
    const QVector<double> box = isUsableBox(crop) ? *crop
        : isUsableBox(media)                        ? *media
        : QVector<double> { 0, 0, double(ImportLimits::kDefaultPageWidth),
                            double(ImportLimits::kDefaultPageHeight) };
    for (int i = 0; i < 4; ++i)
        m_cropBox[size_t(i)] = float(box[i]);

    DocumentBuilder* b = builder();
    if (addToDocument && b) {
        const bool turned = m_pageRotation == 90 || m_pageRotation == 270;
        const int width = int(m_pageWidth);
        const int height = int(m_pageHeight);
        // setCropBox acts on the page just added: the two calls go back to back.
        b->addPage(false, turned ? height : width, turned ? width : height);
        b->setCropBox(m_cropBox[0], m_cropBox[1], m_cropBox[2], m_cropBox[3], m_pageRotation);
    }
    m_rotationMatrix = m_pageRotation == 90 ? PdfMatrix { { 0, -1, 1, 0, 0, 0 } } : kIdentityMatrix;
}

// --- a page's content

void QPDFParser::ProcessPageContents(int page)
{
    m_content.clear();
    if (!m_reader)
        return;
    QVector<PdfObject*> streams;
    m_reader->GetPageContents(page, streams);
    for (PdfObject* object : qAsConst(streams)) {
        PdfObjectHolder holder(object);
        appendContentStream(object);
    }
    RunContentStream();
}

void QPDFParser::appendContentStream(PdfObject* object)
{
    if (!object || object->Kind() != PdfObject::KindStream)
        return;
    auto* stream = static_cast<PdfStream*>(object);
    // Bytes still encoded (the filter chain stopped before its last filter) would be read
    // as operators: such a stream adds nothing. One decoded in part adds what came out.
    if (stream->GetDecodeState() == PdfDecodeState::Stopped) {
        PdfReportError(0, QStringLiteral("QPDFParser::ProcessPageContents: page %1: a content "
                                         "stream could not be decoded and is left out.").arg(m_currentPage));
        return;
    }
    const PdfDataSource* data = stream->Data();
    if (!data || data->Length() <= 0)
        return;
    if (qint64(m_content.size()) + data->Length() > ImportLimits::kMaxContentBytes) {
        PdfReportError(0, QStringLiteral("QPDFParser::ProcessPageContents: page %1: content "
                                         "too large, a stream is left out.").arg(m_currentPage));
        return;
    }
    m_content.append(data->Bytes(), int(data->Length()));
}

void QPDFParser::loadPageResources(int page)
{
    releasePageResources();
    PdfDictionary* dictionary = m_reader->GetPage(page);
    if (!dictionary)
        return;
    // The page's own /Resources goes through the cache; inherited ones come from the
    // reader, which keeps the page tree's ancestors parsed.
    PdfObject* own = dictionary->GetKey(QStringLiteral("Resources"));
    m_pageResources.reset(own ? m_resourceCache.resolve(*m_reader, own)
                              : m_reader->GetPageResources(page));
    if (m_pageResources.kind() != PdfObject::KindDictionary) {
        m_pageResources.reset();
        return;
    }
    auto* resources = m_pageResources.as<PdfDictionary>();
    auto entry = [&](const char* key) {
        return m_resourceCache.resolve(*m_reader, resources->GetKey(QLatin1String(key)));
    };
    m_fontResources.reset(entry("Font"));
    m_imageResources.reset(entry("XObject"));
    m_graphicsStateResources.reset(entry("ExtGState"));
}

void QPDFParser::releasePageResources()
{
    // Entries may live inside the page's resources, so they are released first.
    m_fontResources.reset();
    m_imageResources.reset();
    m_graphicsStateResources.reset();
    m_pageResources.reset();
}

void QPDFParser::startPageState()
{
    m_currentPath = QPainterPath();
    // The font itself is the graphics state's, which the interpreter resets per page.
    m_currentFontName.clear();
    m_pageObjects = 0;
}

bool QPDFParser::AdmitPageObject()
{
    if (m_pageObjects >= ImportLimits::kMaxObjectsPerPage
        || m_documentObjects >= ImportLimits::kMaxObjectsPerDocument) {
        if (!m_contentStopped)
            PdfReportError(0, QStringLiteral("QPDFParser: page %1: too many objects, the rest of "
                                             "the page is left out.").arg(m_currentPage));
        m_contentStopped = true;
        return false;
    }
    ++m_pageObjects;
    ++m_documentObjects;
    return true;
}

// --- the pages after the first

void QPDFParser::BeginRun()
{
    std::lock_guard<std::mutex> lock(m_runMutex);
    m_running = true;
}

void QPDFParser::AbandonRun()
{
    QMetaObject::invokeMethod(this, [this] { clearImportMarks(); }, Qt::QueuedConnection);
    EndRun();
}

void QPDFParser::EndRun()
{
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_running = false;
    }
    m_runEnded.notify_all();
}

void QPDFParser::LoadRemainingPages()
{
    BeginRun();
    // Ends the run on every way out, after the last signal.
    struct RunEnd
    {
        QPDFParser* parser;
        ~RunEnd() { parser->EndRun(); }
    } runEnd { this };
    releasePageResources();
    const int pages = m_reader ? m_reader->GetPageCount() : 0;
    const int count = m_pageLimit >= 0 ? std::min(pages, m_pageLimit) : pages;
    DocumentBuilder* b = builder();
    // The page handed over last: it is reported once its calls have run, while the next
    // page is read.
    int handedOver = -1;
    auto report = [&](bool complete) {
        if (handedOver >= 0 && complete)
            emit updatePage(handedOver);
        handedOver = -1;
    };
    for (int i = m_lastPageImported + 1; i < count; ++i) {
        if (IsStopRequested())
            break;
        m_currentPage = i;
        loadPageResources(i);
        startPageState();
        m_pageRotation = normalizedRotation(m_reader->GetPageRotate(i));
        SetupPage(false);
        ProcessPageContents(i);
        ReadPageAnnotations();
        releasePageResources();
        m_lastPageImported = i;
        // A page finished after the stop is not handed over, and gets no updatePage.
        if (IsStopRequested())
            break;
        if (b)
            b->setPageImporting(i, false);
        const bool previousComplete = m_gateway ? m_gateway->handOver() : true;
        report(previousComplete);
        handedOver = i;
    }
    // A hand-over given up on the way (the run was stopped) leaves its page incomplete.
    report(m_gateway ? m_gateway->confirm() : true);
    emit Exit();
}

void QPDFParser::clearImportMarks()
{
    if (!m_document)
        return;
    for (int i = 1; i < m_pagesCreated; ++i)
        m_document->setPageImporting(i, false);
}
