/*
 * Presents colours as combo box rows and turns the box's index signals into colour signals.
 * Insertions and searches work on the rows below colorCount(), which keeps the "More..." row out
 * of reach and last. Choosing that row runs the prompt, which ends on a newly added colour or back
 * on the last colour row that was current. That row is recorded at every change of the current
 * index, so the handlers depend on m_colorDialogEnabled matching the rows at that moment.
 */
#include "ColorComboBox.h"

#include "Prompter.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct StandardColor
{
    const char* name;
    Qt::GlobalColor color;
};

// The macro only marks the names for translation; setStandardColors() translates them with tr(),
// which looks them up in the same "ColorComboBox" context.
const StandardColor kStandardColors[] = {
    { QT_TRANSLATE_NOOP("ColorComboBox", "Black"), Qt::black },
    { QT_TRANSLATE_NOOP("ColorComboBox", "White"), Qt::white },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Red"), Qt::red },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark red"), Qt::darkRed },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Green"), Qt::green },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark green"), Qt::darkGreen },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Blue"), Qt::blue },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark blue"), Qt::darkBlue },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Cyan"), Qt::cyan },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark cyan"), Qt::darkCyan },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Magenta"), Qt::magenta },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark magenta"), Qt::darkMagenta },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Yellow"), Qt::yellow },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark yellow"), Qt::darkYellow },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Gray"), Qt::gray },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Dark gray"), Qt::darkGray },
    { QT_TRANSLATE_NOOP("ColorComboBox", "Light gray"), Qt::lightGray },
};

// Colours compare by their 8-bit ARGB value, so an entry matches however the colour was
// made (named, RGB, HSV).
bool sameColor(const QColor& a, const QColor& b)
{
    // An invalid QColor still reports opaque black from rgba(), so without the validity tests it
    // would match the "Black" entry.
    return a.isValid() && b.isValid() && a.rgba() == b.rgba();
}

// The checkerboard under a translucent swatch, so "Transparent" reads as see-through.
void paintCheckerboard(QPainter& painter, const QRect& rect)
{
    // A rect 15 pixels high gives cells of 15 / 4 = 3 pixels. The minimum of 2 keeps the loop step
    // above zero for very small icons.
    const int cell = qMax(2, rect.height() / 4);
    for (int y = rect.top(); y <= rect.bottom(); y += cell)
        for (int x = rect.left(); x <= rect.right(); x += cell)
            if (((x - rect.left()) / cell + (y - rect.top()) / cell) % 2 == 0)
                painter.fillRect(QRect(x, y, cell, cell) & rect, Qt::lightGray);
}

} // namespace

ColorComboBox::ColorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // The signals are named through QComboBox because this class declares highlighted and
    // activated itself, with a colour instead of an index.
    connect(this, &QComboBox::highlighted, this, &ColorComboBox::onIndexHighlighted);
    connect(this, &QComboBox::activated, this, &ColorComboBox::onIndexActivated);
    connect(this, &QComboBox::currentIndexChanged, this, &ColorComboBox::onCurrentIndexChanged);
}

void ColorComboBox::setStandardColors()
{
    // clear() removes "More..." too, so the flag must drop with it: colorCount() would otherwise
    // be one too low while the colours go in. The saved state is put back at the end.
    const bool colorDialog = m_colorDialogEnabled;
    clear();
    m_colorDialogEnabled = false;
    for (const StandardColor& standard : kStandardColors)
        insertColor(count(), QColor(standard.color), tr(standard.name));
    setColorDialogEnabled(colorDialog);
}

void ColorComboBox::setColorDialogEnabled(bool enabled)
{
    // Without this test a second call with true would add another "More...", and a second call
    // with false would remove a colour.
    if (enabled == m_colorDialogEnabled)
        return;
    // Set first: the current-index handler must know "More..." for what it is.
    m_colorDialogEnabled = enabled;
    if (enabled) {
        addItem(tr("More..."));
        // Only the user chooses "More..."; an otherwise empty box selects nothing.
        if (count() == 1)
            setCurrentIndex(-1);
    } else {
        removeItem(count() - 1);
    }
}

void ColorComboBox::insertColor(int index, const QColor& color, const QString& name)
{
    if (!color.isValid())
        return;
    // With 17 colours and "More..." count() is 18, so an index of 18 is cut to 17, directly before
    // "More...". A negative index becomes 0.
    const int at = qBound(0, index, colorCount());
    insertItem(at, swatch(color), name, color);
    // As in any combo box, the first entry becomes current, also behind "More...".
    if (colorCount() == 1 && currentIndex() != at)
        setCurrentIndex(at);
}

void ColorComboBox::setCurrentColor(const QColor& color)
{
    if (!color.isValid())
        return;
    int index = findColor(color);
    if (index < 0) {
        insertColor(0, color, color.name());
        index = 0;
    }
    setCurrentIndex(index);
}

QColor ColorComboBox::currentColor() const
{
    return color(currentIndex());
}

QColor ColorComboBox::color(int index) const
{
    return itemData(index).value<QColor>();
}

int ColorComboBox::colorCount() const
{
    return m_colorDialogEnabled ? count() - 1 : count();
}

void ColorComboBox::onIndexHighlighted(int index)
{
    if (!isColorDialogEntry(index) && color(index).isValid())
        emit highlighted(color(index));
}

void ColorComboBox::onIndexActivated(int index)
{
    if (isColorDialogEntry(index))
        askForUserColor();
    else if (color(index).isValid())
        emit activated(color(index));
}

void ColorComboBox::onCurrentIndexChanged(int index)
{
    // A persistent index follows its row when others are inserted above it and turns invalid when
    // the row is removed, which askForUserColor() checks.
    if (!isColorDialogEntry(index) && index >= 0)
        m_lastColorEntry = QPersistentModelIndex(model()->index(index, modelColumn(), rootModelIndex()));
}

// The prompt runs while "More..." is current; the entry it returns to is the one that was
// current before, wherever insertions have moved it since.
void ColorComboBox::askForUserColor()
{
    const QColor chosen = Prompter::current().color(Qt::white, this);
    if (!chosen.isValid()) {
        setCurrentIndex(m_lastColorEntry.isValid() ? m_lastColorEntry.row() : -1);
        return;
    }
    // Taken before the insertion: with 17 colours the new one lands in row 17 and "More..." moves
    // to 18. A colour the list already holds still gets its own entry.
    const int index = colorCount();
    insertColor(index, chosen, tr("User color %1").arg(++m_userColorCount));
    setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, so the user's choice is announced here.
    emit activated(chosen);
}

bool ColorComboBox::isColorDialogEntry(int index) const
{
    return m_colorDialogEnabled && index >= 0 && index == count() - 1;
}

int ColorComboBox::findColor(const QColor& color) const
{
    for (int i = 0; i < colorCount(); ++i)
        if (sameColor(this->color(i), color))
            return i;
    return -1;
}

QIcon ColorComboBox::swatch(const QColor& color) const
{
    QPixmap pixmap(iconSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // drawRect() with a one-pixel pen reaches one pixel beyond the rect on the right and bottom.
    // For a 16 by 16 icon the rect is 15 by 15, and the frame fills the icon exactly.
    const QRect rect = pixmap.rect().adjusted(0, 0, -1, -1);
    if (color.alpha() < 255)
        paintCheckerboard(painter, rect);
    painter.fillRect(rect, color);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect);
    return QIcon(pixmap);
}
