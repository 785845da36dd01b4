#pragma once
// The page thumbnails panel: one square cell per page, in as many columns as fit the
// width, each with a small picture of its page and the page number under it.
//
// Item i stands for page i of the document; whoever adds or removes pages keeps the two
// lists in step (the importer and the print-job reader through ThumbnailSink, the main
// window's page commands directly). A page is rendered at most once into its item's
// fixed-size picture, while painting and only once the item is ready (its content is
// imported), or at once by renderItem after an edit. Painting scales the stored picture
// into the cell, so neither a new cell size nor a new width renders anything again.
//
// The count is the item list's size: no operation can make the two disagree.

#include "ThumbnailSink.h"

#include <QWidget>

#include <memory>
#include <vector>

class Document;
class ThumbnailItem;

class QThumbnailsList : public QWidget, public ThumbnailSink
{
    Q_OBJECT

public:
    static constexpr int kStartCellSize = 200;
    static constexpr int kLargestCellSize = 350;
    static constexpr int kSmallestCellSize = 60;
    // Of every cell from the widget's left and top edge.
    static constexpr int kCellMargin = 2;

    explicit QThumbnailsList(QWidget* parent = nullptr);
    ~QThumbnailsList() override;

    // Borrowed: renders the previews and follows a click.
    void setDocument(Document* document);

    // Appends an item; ready false leaves it unrendered until invalidated. The current
    // index moves on by one. Lays out, does not repaint.
    void addItem(bool ready) override;
    // index -1 (any negative) removes the current item, otherwise the item at index; an
    // index outside the list changes nothing. The current index keeps to the page before a
    // removed current one, the first when it was the first.
    void removeItem(int index);
    // Every item gone; the widget takes its parent's size. The cell size stays.
    void clear();
    // Out of range changes nothing; emits nothing.
    void setCurrentIndex(int index);
    // Marks the item ready; a rendered item keeps its picture.
    void invalidateItem(int index);
    void invalidateAll();
    // Renders a ready item's page again at once.
    void renderItem(int index);
    // One third larger (smaller), up to 350 (down to 60); false once the bound is reached.
    bool enlarge();
    bool reduce();
    void relayout();

    int count() const { return int(m_items.size()); }
    int currentIndex() const { return m_currentIndex; }
    int cellSize() const { return m_cellSize; }
    // Null out of range.
    const ThumbnailItem* item(int index) const;
    // The rectangle a cell's picture is drawn into.
    QRect pictureRect(int index) const;

signals:
    void currentIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool contains(int index) const;
    int columnCount() const;
    void placeItem(int index, int columns);
    void growToRows(int columns);
    QRect cellRect(const ThumbnailItem& item) const;
    void paintItem(QPainter& painter, int index);
    int hitItem(const QPoint& pos) const;

    int m_currentIndex = -1;
    int m_cellSize = kStartCellSize;
    Document* m_document = nullptr; // borrowed
    std::vector<std::unique_ptr<ThumbnailItem>> m_items;
};
