#pragma once
// Where a new text or image object goes on the page, from the click that placed it, in
// page-widget coordinates. A text's frame leaves 11 pixels beside its widest line with a
// "Q" appended and below its line height; an image's frame is 12 pixels larger than the
// image each way, starting 5 pixels above and left of the click.

#include <QPoint>
#include <QRect>
#include <QSize>

QRect textObjectRect(const QPoint& click, double lineHeight, double textWidth);
QRect imageObjectRect(const QPoint& click, const QSize& image);
