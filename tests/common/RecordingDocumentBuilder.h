#pragma once
// A DocumentBuilder double for the importer's tests and tools: it counts every call, keeps
// a line per call unless told not to ("addPage false 612 792", "setCropBox 0 0 612 792
// 90", "setPageImporting 3 1"), tracks the pages marked importing, and forwards each call
// to a real document when it is given one. Called on the GUI thread only (through the
// importer's gateway), so it takes no lock.

#include "DocumentBuilder.h"
#include "Shape.h"

#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

class RecordingDocumentBuilder : public DocumentBuilder
{
public:
    explicit RecordingDocumentBuilder(DocumentBuilder* target = nullptr) : m_target(target) {}

    struct Counts
    {
        int pages = 0;
        int fonts = 0;
        int textRuns = 0;
        int paths = 0;
        int images = 0;
        int fields = 0;
        int links = 0;
    };

    // A form field or link handed over, kept with the calls.
    struct FormShape
    {
        int page;
        Shape shape;
    };
    // What addPath and addImage were given, kept with the call lines.
    struct PathCall
    {
        QPainterPath path;
        QBrush brush;
        QPen pen;
        int page = -1;
    };
    struct ImageCall
    {
        QRect rect;
        QImage image;
        int page = -1;
    };

    bool keepCalls = true;
    QStringList calls;
    QVector<FormShape> formShapes;
    QVector<PathCall> paths;
    QVector<ImageCall> images;
    Counts counts;
    QSet<int> importing;
    // Sees every text run as it arrives (the run itself, not a copy kept here).
    std::function<void(const PdfTextRun& run, int page)> onTextRun;

    int addPage(bool makeCurrent, int width, int height) override;
    void setCropBox(float x1, float y1, float x2, float y2, int rotation) override;
    int loadFontData(const char* bytes, int size, const char* fontName,
                     const char* resourceName) override;
    int loadFontData(const QByteArray& bytes, const char* fontName, const char* resourceName) override;
    void addTextRun(const PdfTextRun& run, int page) override;
    void addPath(const QPainterPath& path, const QBrush& brush, const QPen& pen,
                 int page) override;
    void addImage(QRect rect, const QImage& image, int page) override;
    void addFormShape(const Shape& shape, int page) override;
    void setPageImporting(int index, bool importing) override;

private:
    void record(const QString& call);

    DocumentBuilder* m_target; // borrowed, may be null
};
