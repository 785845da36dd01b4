// PaletteFlatStyle: the primitive elements.

#include "PaletteFlatStyle.h"

#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOption>
#include <QToolBar>
#include <QToolBox>

namespace {

// The menu drops down from this bar's item, so its outline must open under the item.
const QMenuBar* droppedFromBar(const QWidget* widget)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu)
        return nullptr;
    // A menu whose parent is not a bar, such as a submenu, keeps a closed outline, as does one
    // whose item is not active.
    const auto* bar = qobject_cast<const QMenuBar*>(menu->parentWidget());
    if (!bar || bar->activeAction() != menu->menuAction())
        return nullptr;
    // A menu that had to open upwards has no join with the bar.
    const int barItemBottom =
        bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()).y();
    // bottomLeft() lies on the item's last pixel row: an item at 100 and 20 pixels high ends at
    // 119, so a menu directly below, at 120, passes.
    return menu->mapToGlobal(QPoint(0, 0)).y() > barItemBottom ? bar : nullptr;
}

// Across the rectangle from its left edge to its right one.
QLinearGradient leftToRight(const QRect& rect)
{
    // QRect::right() is left + width - 1, so adding 1 reaches the true edge: x = 100 for left 0
    // and width 100.
    return QLinearGradient(rect.topLeft(), QPointF(rect.right() + 1, rect.top()));
}

} // namespace

// Routes elements to the helpers below. A helper that returns false has painted nothing, and the
// element goes on to QProxyStyle; a return without drawing suppresses the base style's look. A
// null option or painter goes straight to the base.
void PaletteFlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    // Outside the enumeration, so not a case of the switch below.
    if (element == PE_WindowShade && option && painter) {
        QLinearGradient gradient = leftToRight(option->rect);
        gradient.setColorAt(0, m_colors.windowShadeStart);
        // Past the last stop the colour stays: 1000 pixels wide, the blend ends at 600 and the
        // rest is plain.
        gradient.setColorAt(0.6, m_colors.windowShadeEnd);
        painter->fillRect(option->rect, gradient);
        return;
    }
    if (option && painter) {
        switch (element) {
        case PE_Widget:
            if (drawWidgetShade(option, painter, widget))
                return;
            break;
        case PE_FrameMenu:
            drawMenuFrame(option, painter, widget);
            return;
        case PE_FrameTabWidget:
            if (isMainWindowTabWidget(widget)) {
                painter->fillRect(option->rect, option->palette.brush(QPalette::Window));
                return;
            }
            break;
        case PE_FrameTabBarBase:
            if (isMainWindowTabBar(widget))
                return;
            break;
        case PE_PanelButtonTool:
            if (drawDockTitleButton(option, painter, widget))
                return;
            break;
        case PE_PanelMenuBar:
        case PE_IndicatorDockWidgetResizeHandle:
            return;
        case PE_IndicatorButtonDropDown:
            if (drawDropDownIndicator(option, painter, widget))
                return;
            break;
        case PE_IndicatorToolBarHandle:
            drawToolBarHandle(option, painter);
            return;
        case PE_IndicatorToolBarSeparator:
            drawToolBarSeparator(option, painter);
            return;
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Returns true once the background is painted, for a main window, a tool box or a tool box page;
// false leaves the widget to the base style.
bool PaletteFlatStyle::drawWidgetShade(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const QRect& rect = option->rect;
    if (const auto* window = qobject_cast<const QMainWindow*>(widget)) {
        // The status bar keeps the plain window colour under a light line; a hidden one
        // leaves no band.
        const auto* statusBar =
            window->findChild<const QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        // The option is const, so a copy is shortened. With the bottom at 599 and a status bar 20
        // pixels high, the shade ends at 579 and the light line lies at 580.
        QStyleOption shade(*option);
        if (statusBar && !statusBar->isHidden())
            shade.rect.setBottom(rect.bottom() - statusBar->height());
        // Re-enters drawPrimitive, whose PE_WindowShade branch returns before the switch, so
        // PE_Widget is not reached again.
        drawPrimitive(PE_WindowShade, &shade, painter, widget);
        if (shade.rect != rect) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Light));
            const int y = shade.rect.bottom() + 1;
            painter->drawLine(rect.left(), y, rect.right(), y);
            painter->restore();
        }
        return true;
    }
    QColor start;
    QColor end;
    if (qobject_cast<const QToolBox*>(widget)) {
        start = m_colors.windowShadeStart;
        end = m_colors.windowShadeEnd;
    } else if (isToolBoxPage(widget)) {
        start = m_colors.barShadeMiddle;
        end = m_colors.barShadeStart;
    } else {
        return false;
    }
    QLinearGradient gradient = leftToRight(rect);
    // The first 40 percent keep the start colour and only the rest blends, whereas the window's
    // shade blends from its left edge.
    gradient.setColorAt(0.4, start);
    gradient.setColorAt(1, end);
    painter->fillRect(rect, gradient);
    return true;
}

// The outline must come before the gap under the bar item, because the gap is a line in the fill
// colour painted over the outline's top row. Swapped, the outline would close it again.
void PaletteFlatStyle::drawMenuFrame(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const QRect& rect = option->rect;
    if (const auto* toolBar = qobject_cast<const QToolBar*>(widget)) {
        // An expanded or floating tool bar.
        const QRect inside = rect.adjusted(1, 1, -1, -1);
        painter->fillRect(inside,
                          toolBarGradient(inside, toolBar->orientation() == Qt::Horizontal));
    }
    drawOutlined(painter, rect.adjusted(0, 0, -1, -1), m_colors.menuFrame, Qt::NoBrush);
    if (const QMenuBar* bar = droppedFromBar(widget)) {
        // The cast holds because droppedFromBar returns a bar only for a widget it has found to be
        // a QMenu.
        const int itemWidth =
            bar->actionGeometry(static_cast<const QMenu*>(widget)->menuAction()).width();
        painter->save();
        painter->setPen(m_colors.menuFill);
        // The outline keeps a pixel at both ends of the item's width: with rect.left() 0 and an
        // item 60 wide, the line runs from x = 1 to 58.
        painter->drawLine(rect.left() + 1, rect.top(), rect.left() + itemWidth - 2, rect.top());
        painter->restore();
    }
}

bool PaletteFlatStyle::drawDockTitleButton(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    // Matched by name because the class is private to Qt, with no public header to cast with.
    if (!widget || !widget->inherits("QDockWidgetTitleButton"))
        return false;
    const bool pressed = option->state & State_Sunken;
    // A button neither pressed nor hovered gets no frame, yet the result is still true, so the
    // base style adds no panel. Pressed wins over hover.
    if (pressed || (option->state & State_MouseOver))
        drawOutlined(painter, option->rect.adjusted(0, 0, -1, -1), m_colors.hotFrame,
                     pressed ? m_colors.pressedFillMiddle : m_colors.hotFillMiddle);
    return true;
}

bool PaletteFlatStyle::drawDropDownIndicator(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const QToolBar* toolBar = parentToolBar(widget);
    if (!toolBar)
        return false;
    const bool pressed = option->state & State_Sunken;
    // Hover counts only on an enabled button; with neither press nor hover just the arrow is
    // drawn.
    const bool hot = (option->state & State_MouseOver) && (option->state & State_Enabled);
    if (pressed || hot) {
        // One pixel to the left, over the button part's edge.
        const QRect frame = option->rect.adjusted(-1, 0, -1, -1);
        const QColor start = pressed ? m_colors.pressedFillStart : m_colors.hotFillStart;
        const QColor middle = pressed ? m_colors.pressedFillMiddle : m_colors.hotFillMiddle;
        const QColor end = pressed ? m_colors.pressedFillEnd : m_colors.hotFillEnd;
        if (toolBar->orientation() == Qt::Vertical) {
            drawOutlined(painter, frame, m_colors.hotFrame, end);
        } else {
            QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
            gradient.setColorAt(0, start);
            gradient.setColorAt(0.5, middle);
            gradient.setColorAt(1, end);
            drawOutlined(painter, frame, m_colors.hotFrame, gradient);
        }
    }
    // The arrow gets a copy with a smaller rectangle: 12 by 22 becomes 8 by 18. Going through
    // proxy() lets a style wrapped around this one draw it.
    QStyleOption arrow(*option);
    arrow.rect = option->rect.adjusted(2, 2, -2, -2);
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    return true;
}

void PaletteFlatStyle::drawToolBarHandle(const QStyleOption* option, QPainter* painter) const
{
    // Rows of dots, a light one under each dark one, a fifth of the handle apart from
    // its ends and five pixels from each other.
    const QRect& rect = option->rect;
    const bool horizontal = option->state & State_Horizontal;
    // Integer division: a handle 24 pixels high gives step 4 and dots at offsets 4, 9 and 14,
    // since 19 exceeds 16. Below five pixels the step is 0 and one pair is drawn at offset 0.
    const int step = (horizontal ? rect.height() : rect.width()) / 5;
    for (int offset = step; offset <= 4 * step; offset += 5) {
        if (horizontal) {
            // The dark square goes second because the two share one pixel, at left + 4 and offset
            // + 1, which has to end up dark.
            painter->fillRect(rect.left() + 4, rect.top() + offset + 1, 2, 2, m_colors.gripLight);
            painter->fillRect(rect.left() + 3, rect.top() + offset, 2, 2, m_colors.gripDark);
        } else {
            painter->fillRect(rect.left() + offset + 1, rect.top() + 4, 2, 2, m_colors.gripLight);
            painter->fillRect(rect.left() + offset, rect.top() + 3, 2, 2, m_colors.gripDark);
        }
    }
}

void PaletteFlatStyle::drawToolBarSeparator(const QStyleOption* option, QPainter* painter) const
{
    const QRect& r = option->rect;
    painter->save();
    if (option->state & State_Horizontal) {
        // A horizontal tool bar gets upright lines side by side: left 0 and right 7 put the dark
        // one at 3 and the light one at 4.
        const int dark = (r.left() + r.right() - 1) / 2;
        const int light = (r.left() + r.right() + 1) / 2;
        painter->setPen(m_colors.separatorDark);
        painter->drawLine(dark, r.top() + 2, dark, r.bottom() - 2);
        painter->setPen(m_colors.separatorLight);
        painter->drawLine(light, r.top() + 2, light, r.bottom() - 2);
    } else {
        // The same arithmetic on the other axis: top 10 and bottom 17 give 13 and 14.
        const int dark = (r.top() + r.bottom() - 1) / 2;
        const int light = (r.top() + r.bottom() + 1) / 2;
        painter->setPen(m_colors.separatorDark);
        painter->drawLine(r.left() + 2, dark, r.right() - 2, dark);
        painter->setPen(m_colors.separatorLight);
        painter->drawLine(r.left() + 2, light, r.right() - 2, light);
    }
    painter->restore();
}
