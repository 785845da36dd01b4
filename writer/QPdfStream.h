#pragma once
// The PDF 1.4 writer: one instance writes one file in a single pass. Every object goes
// to the file the moment it is complete and the writer never goes back; numbers that
// are needed earlier (page tree, outline root, form, each page) are taken ahead and
// their offsets recorded when the object is finally written.
//
// Saving never destroys the user's file: bytes go to a QSaveFile (a temporary file in
// the same folder) that replaces the target only when close() has written everything.
// Open, write and compression errors are recorded; close() returns whether the file was
// written, and a document without pages is refused before anything is replaced.
//
// Encryption: every string of an object goes through writeObjectString() and every
// stream body through writeStreamBytes(), both with the number of the object that holds
// it; those two are the only places that call the security handler. The handler lives
// from begin() until the Encrypt dictionary is written at the tail, so nothing after it
// (cross-reference table, trailer) is encrypted. A password that cannot be encoded as
// the file format needs is refused like any other failure: close() returns false.
//
// Links, fields and bookmarks: their actions are written just before them, numbered ahead
// so that the actions of one trigger form one /Next chain. A GoTo names its target page by
// index and measures its top against that page's height, which the caller hands over
// before begin(), as the writer never goes back.
//
// Fonts: every text run's face is embedded as one TrueType subset per face family and
// font index, created at the run that first uses it; the subsets are written after the
// last page, in the order of their first use, so that a document always saves to the
// same bytes (but for its ID and date).

#include "FieldProperties.h"
#include "FreeTypeFace.h"
#include "OutlineEntry.h"
#include "PdfDeflater.h"
#include "PdfEncrypt.h"
#include "PdfFontKey.h"
#include "PdfPageBuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QBrush;
class QColor;
class QImage;
class QPainterPath;
class QFontSubset;
class QPen;
class QPointF;
class QRectF;
class QTransform;

class PdfOutlineTree;

class QPdfStream
{
public:
    explicit QPdfStream(const QString& fileName);
    ~QPdfStream();

    QPdfStream(const QPdfStream&) = delete;
    QPdfStream& operator=(const QPdfStream&) = delete;

    // Set-up, before begin().
    void setTitle(const QString& text);
    void setAuthor(const QString& text);
    void setSubject(const QString& text);
    void setKeywords(const QString& text);
    void setCreator(const QString& text);
    void setProducer(const QString& text);
    // Dots per inch of the document's page coordinates (72 opened/new, 96 printer).
    void setResolution(int dotsPerInch);
    // The document came from the printer: text sizes + 1, annotation rectangles / 1.33333.
    void setPrinterFlag(bool fromPrinter);
    bool printerFlag() const { return m_printerFlag; }
    // The document's permission word; permissionValue() is the /P it gives: bits 8-31
    // inverted and the bits 0xC0 set, which the file format requires.
    void setPermissions(int bits);
    int permissionValue() const;
    // Protects the file with these passwords (RC4, revision 3, 128-bit keys); with both
    // empty the file is written unencrypted.
    void setEncryption(const QString& userPassword, const QString& ownerPassword);
    // Colour images as JPEG (when Qt has a JPEG writer) or always Flate.
    void setJpegEnabled(bool enabled);
    // Every page's height in the document's pixels, in page order: GoTo actions name only
    // these pages and measure their top against them.
    void setPageHeights(const QVector<float>& heights);
    // Whether the file format can carry the password exactly (revision 3 hashes Latin-1).
    static bool passwordEncodable(const QString& password);
    // For tests: the creation date and the 16 bytes of the document ID.
    void setClock(std::function<QDateTime()> clock);
    void setIdSource(std::function<QByteArray()> idSource);

    // Writes the head: information dictionary, catalog, shared graphic state.
    void begin();

    // Page rectangle x, y, width, height and crop box x1, y1, x2, y2, in the document's
    // pixels; flushes the previous page.
    void newPage(const float pageRect[4], const float cropBox[4]);
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source);
    void setFillColor(const QColor& color);
    void drawPath(const QBrush& brush, const QPen& pen, const QPainterPath& path);
    // One text run as the model keeps it: glyph i of the face with its origin at origin +
    // positions[i] (page pixels, y down), showing text[i]; a, b, c, d scale, turn, shear
    // and mirror the glyphs as the page paints them, (x, y) -> (a x + c y, -b x - d y)
    // from each origin. Nothing is written without a face, for glyph lists shorter than the
    // text, or for a matrix that flattens the glyphs.
    void drawTextRun(const QPointF& origin, const QVector<int>& glyphIds,
                     const QVector<QPointF>& positions, int size, FT_Face face, int fontIndex,
                     const QString& text, float a, float b, float c, float d);
    // The link or form field of the current page, at its rectangle in the document's
    // pixels (y down), with its actions; fields also join the document's form.
    void writeAnnotation(FieldProperties properties);
    // The outline root the catalog refers to, without bookmarks.
    void writeOutlines();
    // The outline root and one item per entry (pre-order; links are list indices). The
    // entries get their object numbers and are marked written.
    void writeOutlines(QVector<OutlineEntry>& entries);
    // Writes every action of the list whose type it can write whole and returns the /A
    // and /AA entries that refer to them, for the caller's own dictionary ("\n" alone for
    // none, empty when no action is written). The written actions keep the object
    // numbers they were given; the others get -1 and are in no /Next chain.
    QByteArray writeActions(pdf_action_list& actions);

    // Writes the tail and replaces the target file; false when anything failed, in which
    // case the old file is untouched.
    bool close();

    QStringList errors() const { return m_errors; }
    // Something went wrong already (the target cannot be written, a write failed, an
    // image was refused): close() will not write the file, so the caller may stop early.
    bool failed() const { return !m_errors.isEmpty(); }
    int pageCount() const { return int(m_pageObjects.size()); }
    // Taken in begin(); used by the security handler and the trailer's /ID.
    QByteArray documentId() const { return m_documentId; }

    // Building blocks for the writers of fonts, annotations, actions and outlines.
    // Formats like printf into at most 9,999 bytes; only for integer and %s formats.
    void xprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void writeRaw(const QByteArray& bytes);
    // Records the current offset for the object (negative: a new number) and, with
    // writeHeader, writes "n 0 obj\n"; returns the number.
    int addXrefEntry(int object, bool writeHeader = true);
    int takeObjectNumber() { return m_nextObject++; }
    // A text string (FE FF, UTF-16) and a byte string (Latin-1) of the given object.
    void printString(const QString& text, int object);
    void printByteString(const QString& text, int object);
    // Compresses and writes a stream body; returns the byte count for its /Length.
    int writeCompressed(const QByteArray& data, int object);
    PdfPageBuffer& currentPage() { return *m_page; }

private:
    // The /DA of the form and of its text and choice fields: the form's Helvetica at the
    // size the viewer fits, in black.
    static constexpr const char* formTextAppearance = "/Helv 0 Tf 0 g";

    void writeBytes(const char* data, int length);
    void flushOutput();
    void writeObjectString(const QByteArray& bytes, int object);
    int writeStreamBytes(QByteArray bytes, int object);
    void recordError(const QString& message);
    void setupEncryption();
    void writeEncryptDictionary();

    void writeHeader();
    void writeInfo();
    void writeCatalog();
    void writeSharedObjects();
    void writeTail();
    void writePageRoot();
    void writeAcroForm();
    bool allObjectsWritten();
    void writeXrefAndTrailer();

    void startPage();
    void writePage();
    // Points per page unit: 72 / resolution.
    double pageScale() const;
    QTransform pageMatrix() const;
    int addImage(const QImage& image, qint64 cacheKey);
    int writeImage(const QByteArray& samples, int width, int height, int depth, int mask,
                   int softMask, bool jpeg);
    void writeAlphaState(int fillAlpha, int strokeAlpha);
    void writeLineStyle(const QPen& pen);

    bool canWriteWhole(const pdf_action_t& action) const;
    void writeAction(const pdf_action_t& action);
    void writeGoToTarget(const pdf_action_t& action);
    void writeFieldNameArray(const CheckedVector<QString>& names, int object);
    void writeOutlineRoot(const PdfOutlineTree& tree, const QVector<OutlineEntry>& entries);
    void writeOutlineItem(QVector<OutlineEntry>& entries, const PdfOutlineTree& tree, int index);
    void writeLink(const FieldProperties& properties, const std::array<int, 4>& rect);
    void writeWidget(const FieldProperties& properties, const std::array<int, 4>& rect, int object);
    void writeWidgetAppearance(const FieldProperties& properties, int object);
    void writeChoiceOptions(const FieldProperties& properties, int object);
    void writeFieldName(const QString& name, int object);
    std::array<int, 4> annotationRect(const QRect& rect) const;

    QFontSubset& fontFor(FT_Face face, int fontIndex);
    void writeFonts();
    void embedFont(QFontSubset& subset);

    QSaveFile m_file;
    bool m_fileOpen = false;
    bool m_writeFailed = false;
    bool m_begun = false;
    bool m_closed = false;
    bool m_outlinesWritten = false;
    qint64 m_offset = 0;
    QByteArray m_output;   // bytes not yet handed to the file
    QStringList m_errors;

    int m_nextObject = 1;
    std::vector<qint64> m_offsets{ 0 };   // by object number; entry 0 is 0
    int m_infoObject = 0;
    int m_catalogObject = 0;
    int m_pageRootObject = 0;
    int m_outlineRootObject = 0;
    int m_acroFormObject = 0;
    int m_sharedStateObject = 0;
    int m_patternSpaceObject = 0;

    QString m_title, m_author, m_subject, m_keywords, m_creator, m_producer;
    int m_resolution = 72;
    bool m_printerFlag = false;
    int m_permissions = 0;
    bool m_encrypt = false;
    QString m_userPassword, m_ownerPassword;
    bool m_jpeg = true;
    int m_jpegQuality = 84;
    std::function<QDateTime()> m_clock;
    std::function<QByteArray()> m_idSource;
    QByteArray m_documentId;
    std::unique_ptr<PdfEncrypt> m_encryptor;
    PdfDeflater m_deflater;
    QByteArray m_compressed;   // the last stream's compressed bytes, reused
    int m_encryptObject = 0;

    float m_pageRect[4] = { 0, 0, 0, 0 };   // x, y, width, height in points
    float m_cropBox[4] = { 0, 0, 0, 0 };    // x1, y1, x2, y2 in points
    std::unique_ptr<PdfPageBuffer> m_page;
    std::vector<int> m_pageObjects;
    QHash<qint64, int> m_imageCache;        // QImage::cacheKey -> object
    std::vector<int> m_formFields;          // annotation objects of form fields
    QVector<float> m_pageHeights;           // in the document's pixels, for GoTo targets
    std::vector<std::unique_ptr<QFontSubset>> m_fonts;   // in the order of first use
    QHash<PdfFontKey, QFontSubset*> m_fontTable;          // into m_fonts
};
