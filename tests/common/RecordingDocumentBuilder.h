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

    bool keepCalls = true;
    QStringList calls;
    QVector<FormShape> formShapes;
    Counts counts;
    QSet<int> importing;

    int addPage(bool makeCurrent, int width, int height) override;
    void setCropBox(float x1, float y1, float x2, float y2, int rotation) override;
    int loadFontData(const char* bytes, int size, const char* fontName,
                     const char* resourceName) override;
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
