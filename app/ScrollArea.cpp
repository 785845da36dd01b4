#include "ScrollArea.h"

ScrollArea::ScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void ScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    emit setWidth();
}
