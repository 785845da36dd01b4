/*
 * Collects what one page needs until it is flushed. Drawing calls append operators to the content
 * stream, while the add methods record object numbers; the dictionary and the annotation array are
 * then spelled from those lists. Resource names are made from the object numbers, so the content
 * and the dictionary agree without a name table.
 */
#include "PdfPageBuffer.h"

#include <QPainterPath>

#include <algorithm>

namespace {

void addOnce(std::vector<int>& list, int object)
{
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

// "/<prefix><n> n 0 R\n" for every entry.
QByteArray namedReferences(const char* prefix, const std::vector<int>& objects)
{
    QByteArray text;
    for (int n : objects) {
        const QByteArray number = QByteArray::number(n);
        text += '/' + QByteArray(prefix) + number + ' ' + number + " 0 R\n";
    }
    return text;
}

}

void PdfPageBuffer::streamImage(int imageWidth, int imageHeight, int imageObject)
{
    // The matrix sends y = 0 to the image height and y = 1 to 0. No q or Q is written here, so the
    // cm stays in force for whatever follows unless the caller restores the state.
    content.writeInt(imageWidth).writeText("0 0 ").writeInt(-imageHeight).writeText("0 ")
        .writeInt(imageHeight).writeText("cm /Im").writeInt(imageObject).writeText(" Do\n");
    // The operator above names /Im with this number, which the page's resources must define.
    addImage(imageObject);
}

// Writes only path construction; the operator that fills, strokes or clips has to follow from the
// caller.
void PdfPageBuffer::streamPath(const QPainterPath& path)
{
    int start = -1;       // first element of the current subpath
    bool drawn = false;   // a line or curve since that move-to
    auto closeIfReturned = [&](int last) {
        // The comparison is exact, without a tolerance. The test of start comes first because an
        // empty path, or the first move-to, passes -1 as the last element.
        if (start >= 0 && drawn && path.elementAt(last).x == path.elementAt(start).x
            && path.elementAt(last).y == path.elementAt(start).y)
            content.writeText("h\n");
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfReturned(i - 1);
            start = i;
            drawn = false;
            content.writeReal(e.x).writeReal(e.y).writeText("m\n");
            break;
        case QPainterPath::LineToElement:
            content.writeReal(e.x).writeReal(e.y).writeText("l\n");
            drawn = true;
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                content.writeReal(e.x).writeReal(e.y).writeReal(c2.x).writeReal(c2.y)
                    .writeReal(end.x).writeReal(end.y).writeText("c\n");
                drawn = true;
                // A curve takes three elements, so two are skipped here and the loop steps over
                // the third.
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;   // consumed by its curve
        }
    }
    closeIfReturned(count - 1);
}

void PdfPageBuffer::addImage(int object)
{
    addOnce(images, object);
}

void PdfPageBuffer::addGraphicState(int object)
{
    // No search is made: a number added twice would put the same key into the dictionary twice.
    graphicStates.push_back(object);
}

void PdfPageBuffer::addFont(int object)
{
    addOnce(fonts, object);
}

// Every annotation is a new object, so none comes twice; a search per annotation would
// make a page of many links quadratic.
void PdfPageBuffer::addAnnotation(int object)
{
    annotations.push_back(object);
}

bool PdfPageBuffer::hasCropBox() const
{
    // The crop corners must be set along with the page size: left at -1 beside a real width they
    // count as a crop box.
    return cropX1 != 0 || cropY1 != 0 || cropX2 != width || cropY2 != height;
}

QByteArray PdfPageBuffer::resourcesDictionary(int patternColorSpace, int sharedGraphicState) const
{
    QByteArray text = "<<\n/ColorSpace <<\n/PCSp " + QByteArray::number(patternColorSpace)
        + " 0 R\n/CSp /DeviceRGB\n/CSpg /DeviceGray\n>>\n/ExtGState <<\n/GSa "
        + QByteArray::number(sharedGraphicState) + " 0 R\n";
    // State 12 becomes "/GState12 12 0 R", so the content has to select it by that name.
    text += namedReferences("GState", graphicStates);
    text += ">>\n/Pattern <<\n>>\n/Font <<\n";
    text += namedReferences("F", fonts);
    text += ">>\n/XObject <<\n";
    text += namedReferences("Im", images);
    text += ">>\n>>\n";
    return text;
}

QByteArray PdfPageBuffer::annotationArray() const
{
    QByteArray text = "[ ";
    for (int n : annotations)
        text += QByteArray::number(n) + " 0 R ";
    text += ']';
    return text;
}
