#pragma once
// The importer of a print job of the virtual printer: a line-based description file that
// lists the page breaks, the page's band bitmaps (files named prefix + "_" + n + ".bmp")
// and every run of text with its font, size, colour, rectangle and glyph positions. Each
// band becomes an image object behind everything else on its page, each run a text object
// in the installed TrueType font of its face, so the printed text stays editable.
//
// Used once, on the GUI thread: construct, bind the document and the sinks, set the
// screen dpi, the job file and the band prefix, showProgress with the page limit, run.
// Afterwards the document holds the job's pages with page 0 current and no undo records.
//
// Files are deleted only for a job isPrintJob recognises: the job file once it has been
// read, each band once it has been placed (or found unreadable). A path that names
// anything else is left alone, so a mistaken printer-mode start never costs the user a
// file.

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

class Document;
class QSize;
class ProgressSink;
class ThumbnailSink;

class PrintJobReader
{
public:
    PrintJobReader();
    ~PrintJobReader();
    PrintJobReader(const PrintJobReader&) = delete;
    PrintJobReader& operator=(const PrintJobReader&) = delete;

    // All three borrowed. Without a document run() builds nothing; a null sink's calls are
    // skipped.
    void setDocument(Document* document);
    void setThumbnailsList(ThumbnailSink* thumbnails);
    void setProgressSink(ProgressSink* progress);
    void setJobFile(const QString& path);
    void setImagePrefix(const QString& prefix);

    // The resolution of the document's page units; 0 or less is taken as 96.
    int screenDpi = 0;

    // The page limit (at most 10,000), and the progress begun with it as its maximum.
    void showProgress(int limit);
    // Reads the job, deletes it, builds its pages, ends the progress.
    void run();

    // A regular file with a "[START   DOC]" line and a first "[Height]" line of positive
    // value, tags at line start in any order. Reads bounded lines and keeps none.
    static bool isPrintJob(const QString& path);

private:
    // Reads the job file's lines; when they make a print job deletes the file and returns
    // true, otherwise keeps no line.
    bool readLines();
    void readHeader();
    void finishHeader(int deviceHeight);
    void importPages();
    void startDocument();
    void pageBreak();
    void addPage();
    bool acceptObject();
    void parseTextRecord(const QByteArray& line);
    void parseTextRect(const QByteArray& value);
    void parseGlyphPositions(const QByteArray& value);
    QString decodeUtf8(const QByteArray& line) const;
    void computeFontSize();
    void addText(const QString& text);
    void addNextBandImage();
    void addBandImage(const QString& path);
    void placeBand(const QString& path, const QSize& size);
    void processEvents() const;

    bool m_headerPending = false;
    QString m_jobFile;
    QString m_bandPrefix;
    int m_pageLimit = 0;
    int m_bandTop = 0;
    int m_bandCounter = 0;
    int m_pageNumber = 0;
    bool m_documentStarted = false;
    bool m_textSeen = false;
    int m_pageObjects = 0;
    qint64 m_jobObjects = 0;
    QRect m_textRect;
    QColor m_textColour;
    int m_rawFontSize = 0;
    int m_fontSize = 0;
    int m_deviceDpi = 300;
    int m_lastBandBottom = 0;
    QString m_fontName;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underlined = false; // read, without effect
    QVector<QPointF> m_glyphPositions;
    QString m_faceName;
    double m_scale = 1.0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    // The job file's bytes, its lines with their line ends.
    QByteArray m_content;
    Document* m_document = nullptr;       // borrowed
    ThumbnailSink* m_thumbnails = nullptr; // borrowed
    ProgressSink* m_progress = nullptr;    // borrowed
};
