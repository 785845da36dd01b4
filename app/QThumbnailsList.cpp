#include "QThumbnailsList.h"

#include "Document.h"
#include "ThumbnailItem.h"
#include "Utilities.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace {

const QRect kStartGeometry(320, 500, 200, 240);
const QColor kBackground(255, 255, 255);
const QColor kCurrentFill(135, 205, 236, 255);
const QColor kPictureFrame(51, 51, 51);
constexpr double kFrameWidth = 0.5;

// Between the cell's corner and its picture, and what the picture gives up to it.
constexpr int kPictureInset = 10;
constexpr int kPictureShrink = 18;
// The page number sits in the cell's bottom strip.
constexpr int kNumberLeft = 6;
constexpr int kNumberHeight = 8;

} // namespace

QThumbnailsList::QThumbnailsList(QWidget* parent)
    : QWidget(parent)
{
    setGeometry(kStartGeometry);
}

QThumbnailsList::~QThumbnailsList() = default;

void QThumbnailsList::setDocument(Document* document)
{
    m_document = document;
}

bool QThumbnailsList::contains(int index) const
{
    return index >= 0 && index < count();
}

const ThumbnailItem* QThumbnailsList::item(int index) const
{
    return contains(index) ? m_items[size_t(index)].get() : nullptr;
}

// Only the new cell is placed: the others keep their places for the same width and cell
// size, and the importer adds thousands of items one by one.
void QThumbnailsList::addItem(bool ready)
{
    m_items.push_back(std::make_unique<ThumbnailItem>(ready));
    ++m_currentIndex;
    const int columns = columnCount();
    placeItem(count() - 1, columns);
    growToRows(columns);
}

void QThumbnailsList::removeItem(int index)
{
    const int target = index < 0 ? m_currentIndex : index;
    if (!contains(target))
        return;
    m_items.erase(m_items.begin() + target);
    if (target <= m_currentIndex)
        --m_currentIndex;
    if (!m_items.empty() && m_currentIndex < 0)
        m_currentIndex = 0;
    relayout();
    update();
}

void QThumbnailsList::clear()
{
    m_items.clear();
    m_currentIndex = -1;
    // Inside the scroll area the parent is its viewport: the empty panel fills it.
    if (QWidget* parent = parentWidget())
        setGeometry(QRect(QPoint(0, 0), parent->size()));
    update();
}

void QThumbnailsList::setCurrentIndex(int index)
{
    if (!contains(index))
        return;
    m_currentIndex = index;
    relayout();
    update();
}

void QThumbnailsList::invalidateItem(int index)
{
    if (contains(index))
        m_items[size_t(index)]->ready = true;
}

void QThumbnailsList::invalidateAll()
{
    for (const auto& item : m_items)
        item->ready = true;
    update();
}

void QThumbnailsList::renderItem(int index)
{
    if (!contains(index) || !m_items[size_t(index)]->ready || !m_document)
        return;
    ThumbnailItem& item = *m_items[size_t(index)];
    QImage image(ThumbnailItem::kImageSize, ThumbnailItem::kImageSize, QImage::Format_RGB32);
    // Not left uninitialised: a page the document lacks leaves the picture as it is.
    image.fill(kBackground);
    m_document->renderPage(image, true, index);
    item.image = image;
    item.rendered = true;
    update();
}

bool QThumbnailsList::enlarge()
{
    m_cellSize += m_cellSize / 3;
    const bool canGrow = m_cellSize < kLargestCellSize;
    if (!canGrow)
        m_cellSize = kLargestCellSize;
    relayout();
    update();
    return canGrow;
}

bool QThumbnailsList::reduce()
{
    m_cellSize -= m_cellSize / 3;
    const bool canShrink = m_cellSize > kSmallestCellSize;
    if (!canShrink)
        m_cellSize = kSmallestCellSize;
    relayout();
    update();
    return canShrink;
}

// Row by row, as many columns as fit; the widget grows to hold every row but never
// shrinks, so the scroll area keeps its position while pages go.
void QThumbnailsList::relayout()
{
    const int columns = columnCount();
    for (int i = 0; i < count(); ++i)
        placeItem(i, columns);
    growToRows(columns);
}

int QThumbnailsList::columnCount() const
{
    return std::max(width() / m_cellSize, 1);
}

void QThumbnailsList::placeItem(int index, int columns)
{
    ThumbnailItem& item = *m_items[size_t(index)];
    item.x = (index % columns) * m_cellSize + kCellMargin;
    item.y = (index / columns) * m_cellSize + kCellMargin;
}

void QThumbnailsList::growToRows(int columns)
{
    const int rows = (count() + columns - 1) / columns;
    const int usedHeight = rows * m_cellSize;
    if (height() <= usedHeight)
        resize(width(), usedHeight + 1);
}

QRect QThumbnailsList::cellRect(const ThumbnailItem& item) const
{
    return QRect(item.x, item.y, m_cellSize, m_cellSize);
}

// The picture keeps its proportions inside the cell: a portrait one is centred across,
// a landscape one sits at the top.
QRect QThumbnailsList::pictureRect(int index) const
{
    const ThumbnailItem* item = this->item(index);
    if (!item)
        return QRect();
    const int imageWidth = item->image.width();
    const int imageHeight = item->image.height();
    int drawnWidth = m_cellSize;
    int drawnHeight = m_cellSize;
    int offset = 0;
    if (imageWidth > imageHeight) {
        double scale = double(imageWidth) / m_cellSize;
        if (scale == 0)
            scale = 1;
        drawnHeight = int(imageHeight / scale);
    } else {
        double scale = double(imageHeight) / m_cellSize;
        if (scale == 0)
            scale = 1;
        drawnWidth = int(imageWidth / scale);
        offset = (m_cellSize - drawnWidth) / 2;
    }
    return QRect(item->x + offset + kPictureInset, item->y + kPictureInset,
                 drawnWidth - kPictureShrink, drawnHeight - kPictureShrink);
}

void QThumbnailsList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), kBackground);
    for (int i = 0; i < count(); ++i) {
        if (event->region().intersects(cellRect(*m_items[size_t(i)])))
            paintItem(painter, i);
    }
}

void QThumbnailsList::paintItem(QPainter& painter, int index)
{
    ThumbnailItem& item = *m_items[size_t(index)];
    if (!item.rendered && item.ready && m_document) {
        m_document->renderPage(item.image, true, index);
        item.rendered = true;
    }
    const bool current = index == m_currentIndex;
    const QRect currentRect(QPoint(item.x + kCellMargin, item.y + kCellMargin),
                            QPoint(item.x + m_cellSize, item.y + m_cellSize));
    if (current)
        painter.fillRect(currentRect, kCurrentFill);

    const QRect picture = pictureRect(index);
    painter.drawImage(picture, item.image);
    painter.setPen(QPen(kPictureFrame, kFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(picture);

    const QRect number(QPoint(item.x + kNumberLeft, item.y + m_cellSize - kNumberHeight),
                       QPoint(item.x + m_cellSize, item.y + m_cellSize));
    painter.setFont(font());
    painter.drawText(number, Qt::AlignCenter, intToString(index + 1));

    if (current) {
        painter.setPen(QPen(QColor(Qt::darkBlue), kFrameWidth));
        painter.drawRect(currentRect);
    }
}

// Strictly inside the square a margin further in than the cell: the borders between two
// cells answer no click.
int QThumbnailsList::hitItem(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i) {
        const ThumbnailItem& item = *m_items[size_t(i)];
        if (item.x + kCellMargin < pos.x() && pos.x() < item.x + m_cellSize + kCellMargin
            && item.y + kCellMargin < pos.y() && pos.y() < item.y + m_cellSize + kCellMargin)
            return i;
    }
    return -1;
}

// A click beside every cell still sends the document to the current page.
void QThumbnailsList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = hitItem(event->pos());
    if (hit >= 0) {
        m_currentIndex = hit;
        update();
    }
    if (m_document)
        m_document->gotoPage(m_currentIndex);
    emit currentIndexChanged(m_currentIndex);
}

// Releases, double clicks, moves and resizes are the panel's own business: nothing, and
// not handed on either.
void QThumbnailsList::mouseReleaseEvent(QMouseEvent*)
{
}

void QThumbnailsList::mouseDoubleClickEvent(QMouseEvent*)
{
}

void QThumbnailsList::mouseMoveEvent(QMouseEvent*)
{
}

void QThumbnailsList::resizeEvent(QResizeEvent*)
{
}

void QThumbnailsList::keyPressEvent(QKeyEvent*)
{
    emit currentIndexChanged(m_currentIndex);
}
