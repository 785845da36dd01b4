#pragma once
// The importer of one PDF file: it creates every page of the file in the document with
// its size and crop box, imports the first page's content at once, and later, on the
// loader thread (PdfThread), the remaining pages, reporting each one done with
// updatePage(int) and the end of the run with Exit().
//
// The document is reached only through a DocumentGateway (calls from the loader thread
// run on the GUI thread, in order), with a cancel token per run: stopping a run cancels
// its token first, so no call of the loader waits on a GUI thread that is busy stopping
// it. Only the GUI thread cancels. The pages the loader has still to fill are marked
// importing (they refuse editing); each is cleared before its updatePage, and once Exit
// reaches the GUI thread none is marked, so pages a stopped run never reached stay empty
// and editable.
//
// The importer renders nothing: it interprets each page's content streams (see
// QPDFParserContent.cpp) and hands text runs, paths, images and form fields to the
// document's factories. The class spreads over one source file per aspect: opening and
// pages here, the interpreter, text, graphics (colours, paths, images), destinations,
// actions, outlines, and annotations with form fields.
//
// Problems inside a page are reported to PdfReportError and cost that page's rest, never
// the opening of the file.

#include "PdfDestination.h"
#include "PdfColorSpaceReader.h"
#include "PdfFontCache.h"
#include "PdfGraphicsState.h"
#include "PdfInfo.h"
#include "PdfMatrix.h"
#include "PdfObjectCache.h"
#include "PdfObjectHolder.h"
#include "PdfPageTable.h"
#include "PdfPageRotation.h"
#include "PdfResourceCache.h"
#include "PdfTextRun.h"
#include "QPDFImage.h"
#include "pdf_action_t.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class BookmarkSink;
class CancelToken;
class DocumentBuilder;
class DocumentGateway;
class FieldProperties;
class PdfArray;
class PdfContentLexer;
class PdfDictionary;
class PdfFieldChain;
class PdfFontResource;
class PdfParser;
class ThumbnailSink;
class QTreeWidgetItem;
class pdf_bookmarks;

class QPDFParser : public QObject
{
    Q_OBJECT

public:
    explicit QPDFParser(QObject* parent = nullptr);
    // Waits for a loader run still inside LoadRemainingPages (after cancelling it).
    ~QPDFParser() override;

    // Both borrowed; a document that is a QObject is forgotten when it is destroyed.
    void SetDocument(DocumentBuilder* document);
    void SetThumbnailsList(ThumbnailSink* thumbnails);

    // Receives the file's outline; borrowed, may stay null.
    BookmarkSink* bookmarksTree = nullptr;
    // The directory of the data files (fonts/, cmaps/), ending in a path separator.
    QString programDirectory;

    // 0: the file was opened and its pages created, the first one imported; 1: the file
    // is encrypted and the password was refused (another call may try another); -1: any
    // other failure, also an encryption the reader cannot handle.
    int Open(const QString& fileName, const QString& password);
    // The same over a file's bytes in memory: the seam for the fuzzer and tests.
    int OpenData(const QByteArray& bytes, const QString& password);
    PdfInfo GetInfo() const { return m_info; }
    // Imports the pages after the last one imported, on the calling thread.
    void LoadRemainingPages();
    // The loader imports no page from this index on (-1, the default: every page). For
    // tools that look at the first pages of a long file.
    void SetPageLimit(int pages) { m_pageLimit = pages; }
    void SetupPage(bool addToDocument);
    void ProcessPageContents(int page);

    // --- the run (PdfThread calls these on the GUI thread)
    // The token every call of this import into the document waits on; cancelled, the
    // import stops.
    const std::shared_ptr<CancelToken>& RunToken() const { return m_token; }
    // Cancels the run's token and sets the stop flag polled by LoadRemainingPages. GUI
    // thread only, as the gateway's skip check needs.
    void RequestStop();
    bool IsStopRequested() const;
    int LastPageImported() const { return m_lastPageImported; }
    // A loader run is on its way (GUI thread, before the thread starts): the destructor
    // waits for it. LoadRemainingPages ends it, or AbandonRun when the run imports nothing
    // (the marks of the pages it never reached are then cleared on the GUI thread, as
    // after Exit).
    void BeginRun();
    void AbandonRun();

    // --- the content interpreter
    // Interprets the joined content bytes with a token buffer of its own.
    void RunContentStream();
    // 0 at the end of the data, -1 when it stopped on an error.
    int InterpretContent(char* buffer, int bufferSize);
    // Runs the handler of an operator keyword (nothing for one the table lacks); 0.
    int DispatchOperator(const char* keyword, int length);
    void ResetGraphicsState();
    // The bytes the interpreter runs over (ProcessPageContents sets them per page).
    void SetContentBytes(const QByteArray& bytes) { m_content = bytes; }
    const QByteArray& ContentBytes() const { return m_content; }

    // --- state the interpreter leaves, for inspection
    int GraphicsStateIndex() const { return m_stateIndex; }
    const PdfGraphicsState& CurrentGraphicsState() const { return m_states[size_t(m_stateIndex)]; }
    const PdfMatrix& TextMatrix() const { return m_textMatrix; }
    const PdfMatrix& TextLineMatrix() const { return m_textLineMatrix; }
    bool InTextObject() const { return m_inTextObject; }
    const QByteArray& NameOperand() const { return m_nameOperand; }
    const QByteArray& StringOperand() const { return m_stringOperand; }
    int NumberOperandCount() const { return m_numberCount; }
    float NumberOperand(int index) const;
    int CurrentPage() const { return m_currentPage; }
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }
    int PageRotation() const { return m_pageRotation; }
    const PdfRect& CropBox() const { return m_cropBox; }
    const PdfMatrix& PageBaseMatrix() const { return m_pageBaseMatrix; }
    const QPainterPath& CurrentPath() const { return m_currentPath; }
    // How page objects turn on the current page (its rotation and unturned size).
    PdfPageRotation PageTurn() const { return PdfPageRotation(m_pageRotation, m_pageWidth, m_pageHeight); }

    // --- destinations, actions and outlines (QPDFParserDestinations.cpp,
    // QPDFParserActions.cpp, QPDFParserOutlines.cpp)
    // The text of a text string (UTF-16BE after FE FF, else Latin-1 up to the first NUL);
    // empty for anything that is no string.
    static QString DecodeTextString(const PdfObject* object);
    // Fills the destination from an explicit destination array: page -1 unless item 0
    // names a page object (or, pageIndexAllowed, gives its index from 0); /XYZ's left,
    // top and zoom, 0 for every other fit type.
    void ReadDestination(const PdfObject* object, PdfDestination& destination,
                         bool pageIndexAllowed = false);
    // Rebuilds the named destinations; Open calls it before any page is set up.
    void ReadNamedDestinations();
    void ReadDestNames(const PdfArray& names);
    void ReadDestsDictionary(const PdfDictionary& dests);
    // Every named destination, each resolved now if it was not yet.
    QMap<QString, PdfDestination> NamedDestinations();
    // The outline into the bookmarks tree, each First/Next chain in order as children of
    // the item made for its parent (top level for the root's).
    void ReadOutlines();
    void ReadOutlineItems(const PdfDictionary& node, QTreeWidgetItem* nodeItem, int depth);
    void ReadOutlineItemTarget(pdf_bookmarks& bookmark, const PdfDictionary& item);
    // The destination, A and AA entries of an outline item, link or widget.
    void ReadActions(const PdfDictionary& dictionary, pdf_action_list& actions);
    // One action (value as written: a reference or a dictionary) and its Next chain.
    void ReadAction(PdfObject* action, pdf_action_list& actions, const QString& trigger);
    // The names of the fields a Hide, SubmitForm or ResetForm action targets: strings as
    // they are, field dictionaries by their names.
    void ReadFieldNameList(PdfObject* value, CheckedVector<QString>& names);

    // --- annotations and form fields (QPDFParserAnnotations.cpp)
    // The current page's links and form fields, each handed to the document as a shape.
    void ReadPageAnnotations();
    // false when the page takes no more objects.
    bool ReadAnnotation(const PdfDictionary& annotation);
    // A colour array entry: grey, RGB or CMYK, components clamped to 0-255; fully
    // transparent when absent or of another length.
    QColor ReadColorArray(const PdfDictionary& dictionary, const QString& key);

signals:
    void updatePage(int index);
    void Exit();

private:
    // --- opening and pages (QPDFParser.cpp)
    int openWith(std::unique_ptr<PdfParser> reader, const QString& fileName);
    void releasePageResources();
    void loadPageResources(int page);
    // Path, font, font index and font name start clean on every page.
    void startPageState();
    void appendContentStream(PdfObject* stream);
    // Counts one object handed to the document; false (reported once) past the bounds,
    // and the page's content then ends.
    bool AdmitPageObject();
    void clearImportMarks();
    void EndRun();
    void forgetDocument();
    DocumentBuilder* builder() const;

    // --- the interpreter (QPDFParserContent.cpp)
    void clearOperands();
    void pushNumber(float value);
    int ReadInlineImage(PdfContentLexer& lexer, char* buffer, int bufferSize);
    void pdf_run_q();
    void pdf_run_Q();
    void pdf_run_cm();
    void pdf_run_i();
    void pdf_run_ri();

    // --- text (QPDFParserText.cpp)
    void pdf_run_BT();
    void pdf_run_ET();
    void pdf_run_Tc();
    void pdf_run_Tw();
    void pdf_run_Tz();
    void pdf_run_TL();
    void pdf_run_Tr();
    void pdf_run_Ts();
    void pdf_run_Tf();
    void pdf_run_Tm();
    void pdf_run_Td();
    void pdf_run_TD();
    void pdf_run_Tstar();
    void pdf_run_Tj();
    void pdf_run_TJ();
    void pdf_run_quote();
    void pdf_run_doublequote();
    void ShowText();
    void FlushTextRun();
    void AdjustTextPosition(float amount);
    // Selects the font of a /Font entry (a reference or a direct dictionary) in the
    // current state, loading and registering it the first time; false when it cannot be
    // used (its text is then skipped) or the entry names no dictionary (nothing changes).
    bool SelectFont(PdfObject* entry, const QByteArray& resourceName);
    // The /Font entry of the ExtGState the gs operand names.
    void SelectGraphicsStateFont();
    void ComputeTextRunBounds();
    // Turns the run for a page rotated by 90, 180 or 270.
    void RotateTextRun();
    // Q and cm: the run ends when the font, colour, size or orientation it is drawn in
    // changed.
    void FlushTextRunOnStateChange();
    PdfFontResource* loadFont(PdfDictionary* dictionary, const PdfFontCacheKey& key,
                              const QByteArray& resourceName);
    void endTextRun();
    void moveTextLine(float tx, float ty);
    void openTextRun();
    // The linear part of Tf size x [Tz 0 0 1] x Tm x CTM over *size, its nearest whole
    // drawn size (at least 1).
    PdfMatrix glyphDrawMatrix(float* size) const;
    PdfGraphicsState& currentState();

    // --- colours, line parameters, paths and images (QPDFParserGraphics.cpp)
    void pdf_run_G();
    void pdf_run_g();
    void pdf_run_RG();
    void pdf_run_rg();
    void pdf_run_K();
    void pdf_run_k();
    void pdf_run_SC();
    void pdf_run_sc();
    void SetColorSpace(int stroke);
    void pdf_run_gs();
    void pdf_run_w();
    void pdf_run_J();
    void pdf_run_j();
    void pdf_run_M();
    void pdf_run_d();
    void pdf_run_n();
    void pdf_run_sh();
    void pdf_run_m();
    void pdf_run_l();
    void pdf_run_c();
    void pdf_run_v();
    void pdf_run_y();
    void pdf_run_re();
    void pdf_run_h();
    void pdf_run_W();
    void ClearPath();
    void PaintPaths(bool close, bool fill, bool stroke, bool evenOdd);
    void PaintPath(bool close, bool fill, bool stroke, bool evenOdd);
    void RotatePath(QPainterPath& path) const;
    // The bounding rectangle of the turned rectangle.
    QRectF RotateRect(const QRectF& rect) const;
    void pdf_run_Do();
    // The colour operators' table of names: the device spaces, their abbreviations and
    // Cal forms, and Lab; false (the colour unchanged) for any other name.
    static bool SetColorSpaceName(PdfColorState& color, const char* name);
    static void ApplyColorSpace(PdfColorState& color, const PdfColorSpace& space);
    static void ComputeColorRgb(PdfColorState& color);
    void ParseColorSpaceArray(PdfDictionary* colorSpaces, int stroke);
    PdfColorState& colorOf(int stroke);
    void setColorFromOperands(int stroke, const char* spaceName);
    void applyExtGStateDash(PdfObject* value);
    void setDash(const std::vector<double>& array, float phase);
    QPointF mapPoint(float x, float y) const;
    bool hasCurrentPoint() const;
    bool admitPathElements(int count);
    QPen strokePen() const;
    void setDashPattern(QPen& pen, const PdfGraphicsState& state, double scale) const;
    QRect placementRect() const;

    // --- reading the document's structure
    // Resolves a value an annotation, field, action or destination names: at most twice
    // per reference number for the run, however often it is named (see PdfObjectCache).
    PdfObjectHolder resolveStructure(PdfObject* value);
    PdfObjectHolder resolvedEntry(const PdfDictionary& dictionary, const QString& key);
    // The destination's top in the editor's downward y: 0 stays the page top; any other
    // value is measured from the top of the target page's unrotated height.
    int ConvertedTop(const PdfDestination& destination);
    pdf_action_t GoToAction(const PdfDestination& destination, int index);
    // A named destination as the tree gives it: one named by reference is resolved when
    // it is first looked up (a large file names tens of thousands, of which opening needs
    // a few), unless the reference names a page itself.
    struct NamedDestination
    {
        PdfDestination destination;
        int pendingNumber = -1; // the reference still to resolve, -1 once resolved
        int pendingGeneration = 0;
    };
    // The named destination of a string's text or a name's decoded text, or null.
    const PdfDestination* lookupNamedDestination(const PdfObject* name);
    NamedDestination readNamedValue(PdfObject* value);
    void resolveNamedValue(NamedDestination& entry);
    PdfDestination destinationOfValue(PdfObject* value);
    void readNameTree(PdfDictionary& root);
    void readOneAction(const PdfDictionary& action, pdf_action_list& actions, const QString& trigger);
    void readFieldTarget(PdfObject* value, CheckedVector<QString>& names);
    bool admitAction();
    void readAppearanceCharacteristics(const PdfDictionary& annotation, FieldProperties& properties);
    // A check box's or radio button's on-state: its normal appearance other than Off.
    QString onState(const PdfDictionary& widget);
    void readChoice(const PdfFieldChain& chain, FieldProperties& properties);

    // The run's state, shared with the destructor.
    std::shared_ptr<CancelToken> m_token;
    int m_lastPageImported = -1;
    int m_pageLimit = -1;
    std::atomic<bool> m_stopRequested { false };
    std::mutex m_runMutex;
    std::condition_variable m_runEnded;
    bool m_running = false;

    // Operand registers and the interpreter's state.
    QByteArray m_nameOperand;
    QByteArray m_stringOperand;
    std::array<float, 64> m_numbers {};
    int m_numberCount = 0;
    // The numbers of the last array operand outside a text object (d's dash array).
    std::vector<float> m_arrayNumbers;
    bool m_hasArrayOperand = false;
    bool m_inTextObject = false;
    bool m_contentStopped = false;
    std::array<PdfGraphicsState, 64> m_states;
    int m_stateIndex = 0;

    // Text state; the current font is the graphics state's.
    QByteArray m_currentFontName;
    PdfTextRun m_pendingRun;
    PdfFontResource* m_runFont = nullptr; // the pending run's, borrowed from the cache
    PdfFontCache m_fontCache;
    PdfMatrix m_textLineMatrix = kIdentityMatrix;
    PdfMatrix m_textMatrix = kIdentityMatrix;

    // The current page.
    int m_currentPage = 0;
    int m_pageRotation = 0;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    PdfRect m_cropBox { { 0, 0, 0, 0 } };
    PdfMatrix m_pageBaseMatrix = kIdentityMatrix;
    PdfMatrix m_rotationMatrix = kIdentityMatrix;
    QByteArray m_content;
    QPainterPath m_currentPath;
    bool m_pathTruncated = false;
    int m_pageObjects = 0;
    qint64 m_documentObjects = 0;
    QPDFImage::TurnedBudget m_turnedImages;

    // The page's resources: borrowed from the cache or the page, or temporary.
    PdfObjectHolder m_pageResources;
    PdfObjectHolder m_fontResources;
    PdfObjectHolder m_imageResources;
    PdfObjectHolder m_graphicsStateResources;

    // The file and what it holds.
    std::unique_ptr<PdfParser> m_reader;
    PdfResourceCache m_resourceCache;
    PdfColorSpaceReader m_colorSpaces;
    PdfInfo m_info;
    // By name; NamedDestinations() gives them in name order.
    QHash<QString, NamedDestination> m_namedDestinations;
    PdfObjectCache m_structureCache;
    PdfPageTable m_pageTable;
    int m_outlineItems = 0;
    QSet<int> m_outlineVisited; // outline items read, by reference number
    int m_nameTreeEntries = 0;
    qint64 m_documentActions = 0;
    qint64 m_documentOptions = 0;

    // Where the import goes.
    DocumentBuilder* m_document = nullptr; // borrowed
    ThumbnailSink* m_thumbnails = nullptr; // borrowed
    std::unique_ptr<DocumentGateway> m_gateway;
    int m_pagesCreated = 0;
};
