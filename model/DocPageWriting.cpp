// Saving a page: its shapes go to the writer in paint order, always with their zoom-1
// geometry, so a save does not depend on the zoom the page is shown at. The writer's fill
// colour is set before a text only when it may differ from the text's: images and paths
// change the writer's colours, so after either the next text sets its colour again.

#include "DocPage.h"

#include "QPdfStream.h"
#include "Rounding.h"

#include <QRectF>

#include <optional>

namespace {

// The rectangle's right and bottom are inclusive; computed in double, as the numbers of
// a shape from a file may lie at the ends of the int range.
QRectF targetRect(const QRect& r)
{
    return QRectF(r.left(), r.top(), double(r.right()) - r.left() + 1.0,
                  double(r.bottom()) - r.top() + 1.0);
}

}

void DocPage::writePage(QPdfStream* writer)
{
    assertGuiThread();
    std::optional<QColor> fillColor;   // none at the start, after an image or a path
    for (Shape& shape : m_shapes) {
        switch (shape.type()) {
        case Shape::Image:
            writer->drawImage(targetRect(shape.baseRect()), shape.image(), QRectF(shape.image().rect()));
            fillColor.reset();
            break;
        case Shape::Text: {
            if (shape.text().isEmpty())
                break;
            if (fillColor != shape.color()) {
                writer->setFillColor(shape.color());
                fillColor = shape.color();
            }
            const Shape::Matrix& m = shape.matrix();
            writer->drawTextRun(shape.baseRect().topLeft(), shape.glyphIds(), shape.glyphPositions(),
                                truncateToInt(shape.fontSize()), shape.face(), shape.fontIndex(),
                                shape.text(), m[0], m[1], m[2], m[3]);
            break;
        }
        case Shape::Path:
            writer->drawPath(shape.brush(), shape.pen(), shape.basePath());
            fillColor.reset();
            break;
        default:
            if (shape.isField()) {
                shape.fieldProperties().rect = shape.baseRect();
                writer->writeAnnotation(shape.fieldProperties());
            }
            break;
        }
    }
}
