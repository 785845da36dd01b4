#pragma once
// The page being written: its content stream grows in memory while the page's objects
// are drawn, and the numbers of the objects it uses are collected for its resources.
// Images, graphic states and annotations are already in the file when the page is
// flushed; only this buffer waits for the next page.

#include "PdfByteStream.h"

#include <QByteArray>
#include <QVector>

#include <vector>

class QPainterPath;

class PdfPageBuffer
{
public:
    PdfByteStream content;
    std::vector<int> images;          // each once
    std::vector<int> graphicStates;   // in drawing order
    std::vector<int> fonts;           // each once
    std::vector<int> annotations;     // each once
    int fillAlpha = 255;              // of the graphic state in force in the content
    int strokeAlpha = 255;
    // The line style in force in the content: PDF's defaults until a path sets its own.
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10.0;
    QVector<double> dashArray;        // in user units; empty: solid
    double dashPhase = 0.0;
    int width = -1;                   // MediaBox size in points
    int height = -1;
    int cropX1 = 0;
    int cropY1 = 0;
    int cropX2 = -1;
    int cropY2 = -1;

    // "W 0 0 -H 0 H cm /Im<n>  Do": the unit square of image space, upright under the
    // page matrix.
    void streamImage(int imageWidth, int imageHeight, int imageObject);

    // The path's elements as m / l / c operators; a subpath that ends where it started
    // is closed with h, every other one stays open.
    void streamPath(const QPainterPath& path);

    void addImage(int object);
    void addGraphicState(int object);
    void addFont(int object);
    void addAnnotation(int object);

    bool hasCropBox() const;
    // The resource dictionary's body, from "<<" to the closing ">>".
    QByteArray resourcesDictionary(int patternColorSpace, int sharedGraphicState) const;
    // "[ n 0 R ... ]".
    QByteArray annotationArray() const;
};
