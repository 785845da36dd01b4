#pragma once
// The scroll area of the "Pages" dock. It tells the window when it was resized, so the
// thumbnails can take the new width and lay their cells out again.

#include <QScrollArea>

class ScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollArea(QWidget* parent = nullptr);

signals:
    void setWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
