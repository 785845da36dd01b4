/*
 * Computes the frame rectangle of a new text or image object from the click and the content's
 * size.
 */
#include "NewObjectGeometry.h"

#include "Rounding.h"

namespace {

constexpr double kTextMargin = 11;
constexpr int kImageLead = 5;
constexpr int kImageTrail = 6;

} // namespace

QRect textObjectRect(const QPoint& click, double lineHeight, double textWidth)
{
    return QRect(click, QSize(truncateToInt(textWidth + kTextMargin),
                              truncateToInt(lineHeight + kTextMargin)));
}

QRect imageObjectRect(const QPoint& click, const QSize& image)
{
    // Both corners belong to the rectangle, so an image 100 wide gets 5 + 100 + 6 + 1 = 112
    // pixels.
    return QRect(QPoint(click.x() - kImageLead, click.y() - kImageLead),
                 QPoint(click.x() + image.width() + kImageTrail,
                        click.y() + image.height() + kImageTrail));
}
