/*
 * Turns drawing calls into PDF objects and sends them to the file in one forward pass. Finished
 * objects go through writeBytes(), which advances m_offset and fills m_output, while the current
 * page's operators gather in m_page until the next page starts or the tail is written. Object
 * numbers come from one counter, and m_offsets remembers where each object began, so the
 * cross-reference table can be built last. The calls go in this order: setters, begin(), newPage()
 * before any drawing on that page, then close(). Failures do not stop the calls; they collect in
 * m_errors, and a single entry makes close() discard the output.
 */
#include "QPdfStream.h"

#include "PdfImageEncoder.h"
#include "PdfNumberForms.h"
#include "PdfPasswordBytes.h"
#include "PdfStringForms.h"
#include "PdfWriterLimits.h"
#include "QFontSubset.h"
#include "Rounding.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// begin() pads or cuts whatever the ID source returns to this many bytes.
constexpr int documentIdSize = 16;
// Used both for encoding the passwords and for creating the handler; the two must agree, or the
// key would be derived from differently prepared bytes.
constexpr int encryptionRevision = 3;
constexpr int encryptionKeyBits = 128;

// bounded(256) excludes its limit, so each byte takes a value from 0 to 255.
QByteArray randomDocumentId()
{
    QByteArray id(documentIdSize, '\0');
    for (char& c : id)
        c = char(QRandomGenerator::system()->bounded(256));
    return id;
}

// Maps 0..255 to 0..1, the range of /ca and /CA: 255 gives 1 and 51 gives 0.2.
QByteArray alphaText(int alpha)
{
    return pdfFixed(alpha / 255.0);
}

QByteArray colorComponents(const QColor& color)
{
    return pdfReal(color.redF()) + pdfReal(color.greenF()) + pdfReal(color.blueF());
}

}

// The page buffer exists from the start, so m_page can be dereferenced before any newPage();
// writePage() tells this placeholder from a real page by m_pageObjects being empty.
QPdfStream::QPdfStream(const QString& fileName)
    : m_file(fileName)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_idSource(randomDocumentId)
    , m_page(std::make_unique<PdfPageBuffer>())
{
    // Unbuffered, because m_output already gathers the bytes into large blocks. A failed open is
    // recorded, not thrown, and the writer can still be called as usual.
    m_fileOpen = m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_output.reserve(PdfWriterLimits::OutputBufferBytes);
    if (!m_fileOpen)
        recordError(QStringLiteral("QPdfStream::QPdfStream: cannot write \"%1\": %2")
                        .arg(fileName, m_file.errorString()));
}

// A writer destroyed without close() gives up its temporary file, so the target keeps its old
// content.
QPdfStream::~QPdfStream()
{
    if (m_fileOpen && !m_closed)
        m_file.cancelWriting();
}

// ---- set-up

void QPdfStream::setTitle(const QString& text) { m_title = text; }
void QPdfStream::setAuthor(const QString& text) { m_author = text; }
void QPdfStream::setSubject(const QString& text) { m_subject = text; }
void QPdfStream::setKeywords(const QString& text) { m_keywords = text; }
void QPdfStream::setCreator(const QString& text) { m_creator = text; }
void QPdfStream::setProducer(const QString& text) { m_producer = text; }
// Zero and negative values fall back to 72, because pageScale() divides by the resolution.
void QPdfStream::setResolution(int dotsPerInch) { m_resolution = dotsPerInch > 0 ? dotsPerInch : 72; }
void QPdfStream::setPrinterFlag(bool fromPrinter) { m_printerFlag = fromPrinter; }
void QPdfStream::setPermissions(int bits) { m_permissions = bits; }
void QPdfStream::setJpegEnabled(bool enabled) { m_jpeg = enabled; }
void QPdfStream::setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
void QPdfStream::setIdSource(std::function<QByteArray()> idSource) { m_idSource = std::move(idSource); }

// The XOR flips bits 8 to 31 and keeps the low byte, then 0xC0 is forced on. For example 0x004
// becomes 0xFFFFFFC4, which is -60 as a signed number, and 0x104 becomes 0xFFFFFEC4, which is
// -316.
int QPdfStream::permissionValue() const
{
    return int((unsigned(m_permissions) ^ 0xFFFFFF00u) | 0xC0u);
}

// Stores the request; the handler is created in begin(), so a call after that leaves the file as
// it was going to be.
void QPdfStream::setEncryption(const QString& userPassword, const QString& ownerPassword)
{
    m_encrypt = true;
    m_userPassword = userPassword;
    m_ownerPassword = ownerPassword;
}

// ---- low-level output

void QPdfStream::recordError(const QString& message)
{
    // Messages accumulate, and failed() and close() look just at whether the list is empty, so
    // record here nothing that should still let the file be saved.
    m_errors += message;
}

// The offset moves on even when the bytes are dropped, so it counts what the file should contain,
// including bytes still waiting in m_output. Cross-reference offsets depend on that and must not
// be taken from the file's own position.
void QPdfStream::writeBytes(const char* data, int length)
{
    m_offset += length;
    if (!m_fileOpen || m_writeFailed)
        return;
    m_output.append(data, length);
    if (m_output.size() >= PdfWriterLimits::OutputBufferBytes)
        flushOutput();
}

void QPdfStream::flushOutput()
{
    if (m_output.isEmpty() || !m_fileOpen || m_writeFailed)
        return;
    // A short write is tried again: only the write that fails outright carries the reason.
    const char* data = m_output.constData();
    qint64 left = m_output.size();
    while (left > 0) {
        const qint64 written = m_file.write(data, left);
        // Zero counts as a failure too, otherwise a device that accepts nothing would keep this
        // loop running forever.
        if (written <= 0) {
            m_writeFailed = true;
            recordError(QStringLiteral("QPdfStream: cannot write \"%1\": %2")
                            .arg(m_file.fileName(), m_file.errorString()));
            break;
        }
        data += written;
        left -= written;
    }
    // Also reached after a failure: the unwritten rest is dropped, and m_writeFailed keeps
    // writeBytes() from gathering more.
    m_output.clear();
}

void QPdfStream::writeRaw(const QByteArray& bytes)
{
    writeBytes(bytes.constData(), bytes.size());
}

// The text is built in a fixed stack buffer. Floating-point formats would take their decimal sign
// from the C locale, so real numbers go through the pdfReal() family instead.
void QPdfStream::xprintf(const char* format, ...)
{
    char buffer[PdfWriterLimits::FormatBufferSize];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, which can exceed the buffer. The
    // cap keeps writeBytes() from reading past the end; the excess text is lost.
    if (length > 0)
        writeBytes(buffer, qMin(length, PdfWriterLimits::FormatBufferSize - 1));
}

int QPdfStream::addXrefEntry(int object, bool writeHeader)
{
    if (object < 0)
        object = takeObjectNumber();
    // Numbers are taken ahead and written out of order, so the table grows to whichever number
    // arrives; the slots skipped stay 0, which means not written yet.
    if (size_t(object) >= m_offsets.size())
        m_offsets.resize(size_t(object) + 1, 0);
    // Recorded before the header is written, because the table entry must point at the first digit
    // of "n 0 obj".
    m_offsets[size_t(object)] = m_offset;
    if (writeHeader)
        xprintf("%d 0 obj\n", object);
    return object;
}

// The one place where strings of objects are written: encrypted with the object's key
// (as hexadecimal, so nothing needs escaping) while the security handler exists, else as
// a literal string.
void QPdfStream::writeObjectString(const QByteArray& bytes, int object)
{
    if (!m_encryptor) {
        writeRaw(PdfStringForms::literalString(bytes));
        return;
    }
    // Encryption happens in place, so it works on a copy. The 0 is the generation number and
    // matches the "n 0 obj" header of addXrefEntry().
    QByteArray encrypted = bytes;
    m_encryptor->EncryptBytes(object, 0, encrypted);
    writeRaw(PdfStringForms::hexString(encrypted));
}

// The one place where stream bodies are written (compressed or JPEG data alike).
int QPdfStream::writeStreamBytes(QByteArray bytes, int object)
{
    // bytes is a by-value parameter, so encrypting it leaves the caller's data, such as
    // m_compressed, as it was.
    if (m_encryptor)
        m_encryptor->EncryptBytes(object, 0, bytes);
    writeRaw(bytes);
    // The size is taken after encryption, since /Length must count the bytes that are really in
    // the file.
    return bytes.size();
}

void QPdfStream::printString(const QString& text, int object)
{
    writeObjectString(PdfStringForms::textStringBytes(text), object);
}

void QPdfStream::printByteString(const QString& text, int object)
{
    writeObjectString(PdfStringForms::byteStringBytes(text), object);
}

// Compression comes before encryption, the order in which a reader undoes them. When it fails
// nothing is written and 0 is returned; the surrounding object is still completed, but the
// recorded error stops the file from being saved.
int QPdfStream::writeCompressed(const QByteArray& data, int object)
{
    if (!m_deflater.deflate(data, PdfWriterLimits::MaxImageBufferBytes, &m_compressed)) {
        recordError(QStringLiteral("QPdfStream::writeCompressed: Error in compress()"));
        return 0;
    }
    return writeStreamBytes(m_compressed, object);
}

// ---- head

void QPdfStream::begin()
{
    // A second call does nothing, so the head and its object numbers exist once.
    if (m_begun)
        return;
    m_begun = true;
    // Must come before setupEncryption(), which feeds the ID into the key; the trailer later
    // writes the same bytes.
    m_documentId = m_idSource().leftJustified(documentIdSize, '\0', true);
    // One non-empty password is enough to encrypt; the other one is then passed on empty.
    if (m_encrypt && !(m_userPassword.isEmpty() && m_ownerPassword.isEmpty()))
        setupEncryption();
    writeHeader();
}

// Uses the same encoding and revision as setupEncryption(), so a caller can ask beforehand whether
// begin() will accept the password.
bool QPdfStream::passwordEncodable(const QString& password)
{
    return PdfEncodePassword(password, encryptionRevision).exact;
}

// Revision 3 hashes one Latin-1 byte per character; a password with other characters
// would give a file that no reader opens with what the user types, so it is refused.
void QPdfStream::setupEncryption()
{
    const PdfPasswordBytes user = PdfEncodePassword(m_userPassword, encryptionRevision);
    const PdfPasswordBytes owner = PdfEncodePassword(m_ownerPassword, encryptionRevision);
    if (!user.exact || !owner.exact) {
        // The handler stays null here and the head is still written unencrypted, but the recorded
        // error makes close() discard it.
        recordError(QStringLiteral("QPdfStream::begin: a password has characters outside Latin-1"));
        return;
    }
    m_encryptor = std::make_unique<PdfEncrypt>(encryptionRevision, encryptionKeyBits);
    m_encryptor->GenerateEncryptionKey(user.bytes, owner.bytes, permissionValue(), m_documentId);
}

// If no number was taken before begin(), the head uses 1 for the information dictionary, 2 for the
// catalog, 3 to 5 for the page root, outline root and form, and 6 and 7 for the shared objects.
// The nine bytes of the version line come first, so no object can start at offset 0.
void QPdfStream::writeHeader()
{
    writeRaw("%PDF-1.4\n");
    writeInfo();
    writeCatalog();
    writeSharedObjects();
}

void QPdfStream::writeInfo()
{
    m_infoObject = addXrefEntry(-1);
    // The first prefix also opens the dictionary, so the Title entry has to stay first. Empty
    // values are written as well.
    const std::pair<const char*, const QString*> entries[] = {
        { "<<\n/Title ", &m_title },       { "\n/Author ", &m_author },
        { "\n/Subject ", &m_subject },     { "\n/Keywords ", &m_keywords },
        { "\n/Creator ", &m_creator },     { "\n/Producer ", &m_producer },
    };
    for (const auto& entry : entries) {
        writeRaw(entry.first);
        printString(*entry.second, m_infoObject);
    }
    // A clock may return any time zone; the conversion makes the written digits UTC, so 3:04:05 on
    // 2 January 2024 gives D:20240102030405.
    const QDateTime now = m_clock().toUTC();
    writeRaw("\n/CreationDate ");
    // QDateTime::toString follows the system locale, whose digits may not be ASCII.
    printByteString(QLocale::c().toString(now, QStringLiteral("'D:'yyyyMMddHHmmss")), m_infoObject);
    writeRaw("\n>>\nendobj\n");
}

void QPdfStream::writeCatalog()
{
    m_catalogObject = addXrefEntry(-1);
    // These three objects are written at the tail, once their content is known. Each number taken
    // here must get its object, or allObjectsWritten() refuses the file.
    m_pageRootObject = takeObjectNumber();
    m_outlineRootObject = takeObjectNumber();
    m_acroFormObject = takeObjectNumber();
    xprintf("<<\n/Type /Catalog\n/Pages %d 0 R\n/Outlines %d 0 R\n/AcroForm %d 0 R\n>>\nendobj\n",
            m_pageRootObject, m_outlineRootObject, m_acroFormObject);
}

// Both numbers are handed to every page's resource dictionary in writePage(), so these objects are
// written once for the whole document. The graphic state is fully opaque.
void QPdfStream::writeSharedObjects()
{
    m_sharedStateObject = addXrefEntry(-1);
    writeRaw("<<\n/Type /ExtGState\n/SA true\n/SM 0.02\n/ca 1.0\n/CA 1.0\n/AIS false\n"
             "/SMask /None>>\nendobj\n");
    m_patternSpaceObject = addXrefEntry(-1);
    writeRaw("[/Pattern /DeviceRGB]\nendobj\n");
}

// ---- pages

void QPdfStream::newPage(const float pageRect[4], const float cropBox[4])
{
    for (int i = 0; i < 4; ++i) {
        m_pageRect[i] = pageRect[i];
        m_cropBox[i] = cropBox[i];
    }
    // The numbers may come from a file: they are limited to the int range, as every box
    // of the page object is written as ints.
    if (m_resolution != 72) {
        // At 96 dots per inch a page of 816 x 1056 pixels becomes 612 x 792 points. pageMatrix()
        // later relies on the height being in points already.
        m_pageRect[2] = float(roundHalfUp(double(m_pageRect[2]) * pageScale()));
        m_pageRect[3] = float(roundHalfUp(double(m_pageRect[3]) * pageScale()));
        for (float& value : m_cropBox)
            value = float(roundHalfUp(double(value) * pageScale()));
    }
    startPage();
}

void QPdfStream::startPage()
{
    // A page too small to show takes the size of the page after it.
    if (m_page->width < 1 || m_page->height < 1) {
        m_page->width = truncateToInt(m_pageRect[2]);
        m_page->height = truncateToInt(m_pageRect[3]);
    }
    // Has to run before the buffer is replaced and the new number is appended, because writePage()
    // reads *m_page and m_pageObjects.back(). For the first page it returns at once.
    writePage();
    m_page = std::make_unique<PdfPageBuffer>();
    m_page->width = truncateToInt(m_pageRect[2]);
    m_page->height = truncateToInt(m_pageRect[3]);
    m_page->cropX1 = truncateToInt(m_cropBox[0]);
    m_page->cropY1 = truncateToInt(m_cropBox[1]);
    m_page->cropX2 = truncateToInt(m_cropBox[2]);
    m_page->cropY2 = truncateToInt(m_cropBox[3]);
    m_pageObjects.push_back(takeObjectNumber());
    // The page matrix stands outside the two saved states, so it holds for the whole content;
    // writePage() balances them with "Q Q".
    m_page->content.writeText("/GSa gs /CSp cs /CSp CS\n")
        .writeBytes(pdfGenerateMatrix(pageMatrix())).writeText("q q\n");
}

double QPdfStream::pageScale() const
{
    return 72.0 / m_resolution;
}

// Maps (x, y) to (s x, height - s y), turning the document's downward y into PDF's upward one. At
// 96 dots per inch on a page 792 points high, pixel (96, 96) lands on (72, 720).
QTransform QPdfStream::pageMatrix() const
{
    const double s = pageScale();
    return QTransform(s, 0, 0, -s, 0, m_pageRect[3]);
}

void QPdfStream::writePage()
{
    if (m_pageObjects.empty())
        return;
    PdfPageBuffer& page = *m_page;
    page.content.writeText("Q Q\n");
    // All four numbers are taken first, because the page object names its parts before they are
    // written.
    const int content = takeObjectNumber();
    const int length = takeObjectNumber();
    const int resources = takeObjectNumber();
    const int annotations = takeObjectNumber();

    addXrefEntry(m_pageObjects.back());
    xprintf("<<\n/Type /Page\n/Parent %d 0 R\n/Contents %d 0 R\n/Resources %d 0 R\n"
            "/Annots %d 0 R\n/MediaBox [0 0 %d %d]\n",
            m_pageRootObject, content, resources, annotations, page.width, page.height);
    if (page.hasCropBox())
        xprintf("/CropBox [%d %d %d %d]\n", page.cropX1, page.cropY1, page.cropX2, page.cropY2);
    writeRaw(">>\nendobj\n");

    addXrefEntry(resources);
    writeRaw(page.resourcesDictionary(m_patternSpaceObject, m_sharedStateObject));
    writeRaw("endobj\n");

    addXrefEntry(annotations);
    writeRaw(page.annotationArray() + "\nendobj\n");

    addXrefEntry(content);
    xprintf("<<\n/Length %d 0 R\n/Filter /FlateDecode\n>>\nstream\n", length);
    // The compressed and possibly encrypted size is known only after the body is out, so /Length
    // refers to a separate object that follows the stream.
    const int count = writeCompressed(page.content.data(), content);
    writeRaw("endstream\nendobj\n");

    addXrefEntry(length);
    xprintf("%d\nendobj\n", count);
}

// ---- drawing

void QPdfStream::drawImage(const QRectF& target, const QImage& image, const QRectF& source)
{
    // The negated comparisons also reject NaN, which "<= 0" would let through; the source size is
    // a divisor below.
    if (image.isNull() || !(source.width() > 0) || !(source.height() > 0)
        || !(target.width() > 0) || !(target.height() > 0))
        return;
    const QRect rounded(qRound(source.x()), qRound(source.y()), qRound(source.width()),
                        qRound(source.height()));
    // An image used whole keeps its cache key, so drawing it again reuses the embedded object. A
    // cut-out is a new image with a new key and is embedded each time it is drawn.
    const QImage used = rounded == image.rect() ? image : image.copy(rounded);
    const int object = addImage(used, used.cacheKey());
    if (object < 0)
        return;
    PdfPageBuffer& page = *m_page;
    // The matrix scales source pixels to page units: a source 100 wide on a target 200 wide gives
    // 2. The opaque state is set inside q/Q, so the page's own transparency, and the alpha values
    // kept for it, still hold afterwards.
    page.content.writeText("q\n/GSa gs\n")
        .writeBytes(pdfGenerateMatrix(QTransform(target.width() / source.width(), 0, 0,
                                                 target.height() / source.height(),
                                                 target.x(), target.y())));
    page.streamImage(used.width(), used.height(), object);
    page.content.writeText("Q\n");
}

int QPdfStream::addImage(const QImage& image, qint64 cacheKey)
{
    if (image.isNull())
        return -1;
    // 0 can stand for "not cached", because object numbers start at 1.
    const int cached = m_imageCache.value(cacheKey, 0);
    if (cached != 0)
        return cached;
    const PdfEncodedImage encoded = PdfImageEncoder::encode(image, m_jpeg, m_jpegQuality);
    // An image that cannot be encoded is not just left out: the recorded error makes close()
    // refuse the whole file.
    if (encoded.samples.isEmpty()) {
        recordError(QStringLiteral("QPdfStream::drawImage: an image of %1 x %2 pixels is too large")
                        .arg(image.width()).arg(image.height()));
        return -1;
    }
    int object;
    if (encoded.stencil) {
        object = writeImage(encoded.samples, encoded.width, encoded.height, 1, 0, 0, false);
    } else {
        // The masks are written first as complete objects, so the image can name their numbers. A
        // soft mask takes precedence; the one-bit mask is used when there is none.
        int mask = 0;
        int softMask = 0;
        if (!encoded.softMask.isEmpty())
            softMask = writeImage(encoded.softMask, encoded.width, encoded.height, 8, 0, 0, false);
        else if (!encoded.mask.isEmpty())
            mask = writeImage(encoded.mask, encoded.width, encoded.height, 1, 0, 0, false);
        object = writeImage(encoded.samples, encoded.width, encoded.height, 32, mask, softMask,
                            encoded.jpeg);
    }
    m_imageCache.insert(cacheKey, object);
    return object;
}

// depth selects the kind of image: 1 is a stencil or one-bit mask, 8 a gray image as used for soft
// masks, and 32 an RGB image, which is still written with 8 bits per component. A mask number of 0
// means none.
int QPdfStream::writeImage(const QByteArray& samples, int width, int height, int depth,
                           int mask, int softMask, bool jpeg)
{
    const int object = addXrefEntry(-1);
    xprintf("<<\n/Type /XObject\n/Subtype /Image\n/Width %d\n/Height %d\n", width, height);
    // With /Decode [1 0] a set bit is painted and a clear bit is left out, the reverse of PDF's
    // default for image masks.
    if (depth == 1)
        writeRaw("/ImageMask true\n/Decode [1 0]\n");
    else
        xprintf("/BitsPerComponent 8\n/ColorSpace %s\n", depth == 32 ? "/DeviceRGB" : "/DeviceGray");
    if (mask > 0)
        xprintf("/Mask %d 0 R\n", mask);
    if (softMask > 0)
        xprintf("/SMask %d 0 R\n", softMask);
    const int length = takeObjectNumber();
    xprintf("/Length %d 0 R\n", length);
    int count;
    // JPEG samples are already compressed, so they skip the deflater but still pass through the
    // encryption step.
    if (jpeg) {
        writeRaw("/Filter /DCTDecode\n>>\nstream\n");
        count = writeStreamBytes(samples, object);
    } else {
        writeRaw("/Filter /FlateDecode\n>>\nstream\n");
        count = writeCompressed(samples, object);
    }
    writeRaw("endstream\nendobj\n");
    addXrefEntry(length);
    xprintf("%d\nendobj\n", count);
    return object;
}

void QPdfStream::setFillColor(const QColor& color)
{
    m_page->content.writeText("/CSp cs ").writeBytes(colorComponents(color))
        .writeText("scn\n/GSa gs\n");
    // /GSa makes both alphas opaque, so the remembered values must follow; otherwise drawPath()
    // would compare against a state no longer in force. The colour's own alpha is not used here.
    m_page->fillAlpha = 255;
    m_page->strokeAlpha = 255;
}

// The state object can go to the file in the middle of a page because the page's content is still
// held in memory. The resource entry and the /GState name both use the object number, so they stay
// matched.
void QPdfStream::writeAlphaState(int fillAlpha, int strokeAlpha)
{
    const int object = addXrefEntry(-1);
    writeRaw("<< /Type /ExtGState /ca " + alphaText(fillAlpha) + " /CA " + alphaText(strokeAlpha)
             + " >>\nendobj\n");
    m_page->addGraphicState(object);
    m_page->content.writeText("/GState").writeInt(object).writeText(" gs\n");
    m_page->fillAlpha = fillAlpha;
    m_page->strokeAlpha = strokeAlpha;
}

// The pen's cap, join, miter limit and dash, each written when it differs from what the
// page's content has in force, so that every path strokes with its own style whatever
// came before it. Qt counts dash lengths in pen widths (a cosmetic pen of width 0 in
// pixels, here user units), PDF in user units. A dash with lengths no reader accepts is
// drawn solid.
//
// Miter limits: Qt's SVG miter join bevels a corner exactly where PDF's miter join with
// the same limit does. Qt's own miter join measures its limit L from the end of the
// outer edge instead, cot(angle / 2) <= 2 L, and clips a longer miter; PDF keeps the
// same corners whole with the limit sqrt(1 + 4 L^2) and bevels the clipped ones.
void QPdfStream::writeLineStyle(const QPen& pen)
{
    PdfPageBuffer& page = *m_page;
    PdfByteStream& content = page.content;
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    const int join = pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (cap != page.lineCap) {
        content.writeInt(cap).writeText("J\n");
        page.lineCap = cap;
    }
    if (join != page.lineJoin) {
        content.writeInt(join).writeText("j\n");
        page.lineJoin = join;
    }
    // A limit that is not finite becomes 2, Qt's default. For Qt's own miter join a limit of 2
    // then gives sqrt(17), about 4.12, while the SVG miter join keeps 2.
    const double qtLimit = std::isfinite(pen.miterLimit()) ? std::max(pen.miterLimit(), 0.0) : 2.0;
    // Below 1 every corner is bevelled, as at 1, and PDF refuses less.
    const double limit = std::max(pen.joinStyle() == Qt::MiterJoin ? std::sqrt(1 + 4 * qtLimit * qtLimit)
                                                                    : qtLimit, 1.0);
    // The limit matters just for mitred corners. For other joins the remembered value is left
    // alone, so it still describes what the content last set.
    if (join == 0 && limit != page.miterLimit) {
        content.writeReal(limit).writeText("M\n");
        page.miterLimit = limit;
    }
    // Width 0 counts as one unit here, since multiplying by it would turn every dash length into
    // 0.
    const double unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    QVector<double> dashes;
    double phase = 0;
    if (pen.style() != Qt::SolidLine) {
        bool valid = true;
        bool anyLength = false;
        // A pattern of 4 and 2 with a pen 3 wide becomes [12 6] in user units.
        for (qreal length : pen.dashPattern()) {
            valid = valid && std::isfinite(length) && length >= 0;
            anyLength = anyLength || length > 0;
            dashes.append(length * unit);
        }
        phase = pen.dashOffset() * unit;
        if (!valid || !anyLength || !std::isfinite(phase)) {
            dashes.clear();
            phase = 0;
        }
    }
    // A solid pen has an empty array and phase 0. After a dashed path this differs from the page's
    // state, so "[] 0 d" is written and the dash ends.
    if (dashes != page.dashArray || phase != page.dashPhase) {
        content.writeChar('[');
        for (double length : dashes)
            content.writeReal(length);
        content.writeText("] ").writeReal(phase).writeText("d\n");
        page.dashArray = dashes;
        page.dashPhase = phase;
    }
}

void QPdfStream::drawPath(const QBrush& brush, const QPen& pen, const QPainterPath& path)
{
    if (path.isEmpty())
        return;   // painting operators without a path are an error for readers
    const int fillAlpha = brush.color().alpha();
    const int strokeAlpha = pen.color().alpha();
    // The state is written when either alpha differs, even if that pen or brush paints nothing,
    // and both values are then remembered together.
    if (fillAlpha != m_page->fillAlpha || strokeAlpha != m_page->strokeAlpha)
        writeAlphaState(fillAlpha, strokeAlpha);

    PdfByteStream& content = m_page->content;
    // Width 0 is Qt's cosmetic pen; in PDF it is the thinnest line the device can show.
    const bool stroke = pen.style() != Qt::NoPen;
    const bool fill = brush.style() != Qt::NoBrush;
    if (stroke) {
        content.writeBytes(colorComponents(pen.color())).writeText(" SCN\n")
            .writeReal(pen.widthF()).writeText("w\n");
        writeLineStyle(pen);
    }
    if (fill)
        content.writeBytes(colorComponents(brush.color())).writeText(" scn\n");
    // Colours, width, dash and graphic state must all be set before this line: between building a
    // path and painting it, PDF does not allow operators that change the state.
    m_page->streamPath(path);
    // Qt's odd-even rule selects the starred operators, its winding rule the plain ones. A path
    // with neither pen nor brush is ended with "n", which paints nothing.
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    if (stroke && fill)
        content.writeText(evenOdd ? "B*\n" : "B\n");
    else if (fill)
        content.writeText(evenOdd ? "f*\n" : "f\n");
    else if (stroke)
        content.writeText("S\n");
    else
        content.writeText("n\n");
}

// ---- tail

bool QPdfStream::close()
{
    // A repeated call returns false even when the first one succeeded, so callers must keep the
    // first result.
    if (m_closed)
        return false;
    m_closed = true;
    if (!m_fileOpen)
        return false;
    if (!m_begun)
        recordError(QStringLiteral("QPdfStream::close: begin() was not called"));
    else if (m_pageObjects.empty())
        recordError(QStringLiteral("QPdfStream::close: the document has no pages"));
    // With an error already recorded the tail is skipped, as the output will be discarded anyway.
    if (m_errors.isEmpty()) {
        writeOutlines();
        writeTail();
        flushOutput();
    }
    // Checked again because the tail and the last flush can record errors of their own. The target
    // is replaced by commit(), which is reached just when there are none.
    if (!m_errors.isEmpty()) {
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        recordError(QStringLiteral("QPdfStream::close: %1").arg(m_file.errorString()));
        return false;
    }
    return true;
}

// The order matters: the last page is still in memory and goes first, the Encrypt dictionary
// follows the last object that holds an encrypted string, and the table comes last, when every
// offset is known.
void QPdfStream::writeTail()
{
    writePage();
    writeFonts();
    writePageRoot();
    writeAcroForm();
    if (m_encryptor)
        writeEncryptDictionary();
    if (allObjectsWritten())
        writeXrefAndTrailer();
}

// The page tree is flat: every page is a direct child of this root, in the order in which
// newPage() was called.
void QPdfStream::writePageRoot()
{
    addXrefEntry(m_pageRootObject);
    writeRaw("<<\n/Type /Pages\n/Kids \n[\n");
    for (int page : m_pageObjects)
        xprintf("%d 0 R\n", page);
    xprintf("]\n/Count %d\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n",
            int(m_pageObjects.size()));
}

// The form names the two fonts its fields' /DA use, so that a viewer can build every
// field's appearance; without a font in /DA poppler draws no value.
void QPdfStream::writeAcroForm()
{
    const int helvetica = addXrefEntry(-1);
    writeRaw("<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>\nendobj\n");
    const int zapfDingbats = addXrefEntry(-1);
    writeRaw("<</Type/Font/Subtype/Type1/BaseFont/ZapfDingbats>>\nendobj\n");
    addXrefEntry(m_acroFormObject);
    writeRaw("<</Fields [ ");
    for (int field : m_formFields)
        xprintf("  %d 0 R", field);
    writeRaw("] /NeedAppearances true/DA ");
    // Encrypted with the form's own object number, so the form must be written before
    // writeEncryptDictionary() drops the handler.
    printByteString(QLatin1String(formTextAppearance), m_acroFormObject);
    xprintf("/DR<</Font<</Helv %d 0 R/ZaDb %d 0 R>>>>>>\nendobj\n", helvetica, zapfDingbats);
}

// A number taken but never written would leave a hole in the table that readers
// reject; it can only come from a writer fault, so the file is refused.
bool QPdfStream::allObjectsWritten()
{
    // Numbers taken after the highest one written have no slot yet; the resize gives them a 0, so
    // the loop finds them too.
    m_offsets.resize(size_t(m_nextObject), 0);
    for (int i = 1; i < m_nextObject; ++i) {
        if (m_offsets[size_t(i)] == 0) {
            recordError(QStringLiteral("QPdfStream::close: object %1 was never written").arg(i));
            return false;
        }
    }
    return true;
}

void QPdfStream::writeEncryptDictionary()
{
    m_encryptObject = addXrefEntry(-1);
    xprintf("<</Filter/Standard /Length %d/R %d/V 2\n/P %d\n/O ", m_encryptor->keyLength() * 8,
            m_encryptor->revision(), m_encryptor->permissionValue());
    // Written as plain hexadecimal and not through writeObjectString(), because a reader needs
    // these values before it has a key.
    writeRaw(PdfStringForms::hexString(m_encryptor->ownerValue()) + " /U "
             + PdfStringForms::hexString(m_encryptor->userValue()) + "\n>>\nendobj\n");
    // From here on strings and streams would go out unencrypted, so no further object that holds
    // any may follow.
    m_encryptor.reset();
}

void QPdfStream::writeXrefAndTrailer()
{
    // Taken before "xref" is written, since startxref must point at that keyword.
    const qint64 xrefOffset = m_offset;
    const int size = m_nextObject;
    // Each entry must be exactly 20 bytes, which is why a blank stands before the line end. Entry
    // 0 is the head of the free list, with generation 65535.
    xprintf("xref\n0 %d\n%010d 65535 f \n", size, 0);
    for (int i = 1; i < size; ++i)
        xprintf("%010lld 00000 n \n", static_cast<long long>(m_offsets[size_t(i)]));
    xprintf("trailer\n<<\n/Size %d\n/Info %d 0 R\n/Root %d 0 R\n", size, m_infoObject,
            m_catalogObject);
    // The trailer carries an /ID just for encrypted files, where readers need its first string to
    // rebuild the key. Both strings are the same in a newly written file.
    if (m_encryptObject > 0) {
        const QByteArray id = PdfStringForms::hexString(m_documentId);
        xprintf("/Encrypt %d 0 R\n", m_encryptObject);
        writeRaw("/ID [ " + id + " " + id + " ]\n");
    }
    xprintf(">>\nstartxref\n%lld\n%%%%EOF\n", static_cast<long long>(xrefOffset));
}
