// PaletteFlatStyle: the control elements and the tool-bar button.

#include "PaletteFlatStyle.h"

#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>

#include <array>

namespace {

// The rectangle less the pixels x + y < 2 at each corner.
QRegion cutCorners(const QRect& rect)
{
    // Three overlapping rectangles make the shape. In a rectangle starting at 0, row 0 begins at x
    // = 2, row 1 at x = 1 and row 2 at x = 0; the other corners mirror this.
    return QRegion(rect.adjusted(2, 0, -2, 0)) + QRegion(rect.adjusted(1, 1, -1, -1))
        + QRegion(rect.adjusted(0, 2, 0, -2));
}

QLinearGradient topToBottom(const QRect& rect, const QColor& start, const QColor& end)
{
    // bottom() is the last row inside, so the end point lies one further down and the gradient
    // spans the full height.
    QLinearGradient gradient(rect.topLeft(), QPointF(rect.left(), rect.bottom() + 1));
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

} // namespace

// Sends an element to its drawing method. A return means it is finished, even if nothing was
// painted; a break leaves it to Fusion. The methods that answer false must do so before they
// paint, or Fusion would draw over half a result.
void PaletteFlatStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    // The methods below use both pointers without testing them.
    if (option && painter) {
        switch (element) {
        case CE_MenuItem:
            drawMenuItem(option, painter, widget);
            return;
        case CE_MenuEmptyArea:
            painter->fillRect(option->rect, m_colors.menuFill);
            return;
        case CE_MenuBarEmptyArea:
            // Painting nothing keeps the background that is already there.
            return;
        case CE_MenuBarItem:
            drawMenuBarItem(option, painter, widget);
            return;
        case CE_TabBarTabShape:
            if (drawMainWindowTab(option, painter, widget))
                return;
            break;
        case CE_Splitter:
            // Splitters inside a main window stay invisible and show the window's background;
            // those elsewhere, or drawn without a widget, get Fusion's handle.
            if (widget && qobject_cast<const QMainWindow*>(widget->window()))
                return;
            break;
        case CE_DockWidgetTitle:
            if (drawDockTitle(option, painter))
                return;
            break;
        case CE_ToolBar:
            drawToolBar(option, painter, widget);
            return;
        case CE_ToolBoxTabShape:
            drawToolBoxTab(option, painter);
            return;
        default:
            break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Paints an item from back to front: background, check mark or icon, text, then the submenu arrow.
// The offsets here, in the two helpers and in sizeFromContents() belong together, so change them
// together.
void PaletteFlatStyle::drawMenuItem(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QRect& r = option->rect;
    const bool enabled = option->state & State_Enabled;
    const bool selected = option->state & State_Selected;
    // A disabled item under the mouse keeps the normal background, so it does not look as if it
    // could be chosen.
    if (selected && enabled) {
        drawOutlined(painter,
                     QRect(QPoint(r.left() + 1, r.top()), QPoint(r.right() - 3, r.bottom() - 1)),
                     m_colors.hotFrame, m_colors.hotFillStart);
    } else {
        // The icon column's gradient is laid in menu coordinates.
        QLinearGradient column(QPointF(0, 0), QPointF(25, 0));
        column.setColorAt(0, m_colors.barShadeStart);
        column.setColorAt(1, m_colors.barShadeEnd);
        // 25 pixels, left to left + 24, the same width as the gradient; the fill for the text part
        // starts right after it.
        painter->fillRect(QRect(r.topLeft(), QPoint(r.left() + 24, r.bottom())), column);
        painter->fillRect(QRect(QPoint(r.left() + 25, r.top()), r.bottomRight()),
                          m_colors.menuFill);
    }

    // Tested after the background, so an option of another type still gets its area filled. The
    // two helpers below rely on this test.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = r.top() + r.height() / 2;
        painter->save();
        painter->setPen(m_colors.separatorDark);
        // The line starts 32 pixels in, level with the item texts, and so leaves the icon column
        // clear.
        painter->drawLine(r.left() + 32, y, r.right(), y);
        painter->restore();
        return;
    }
    // The outline drawn around this frame covers left + 2 to left + 22, which keeps it within the
    // 25 pixels of the icon column.
    const QRect checkFrame(QPoint(r.left() + 2, r.top() + 1),
                           QPoint(r.left() + 21, r.bottom() - 2));
    drawMenuItemCheck(option, checkFrame, painter, widget);
    drawMenuItemText(option, painter, widget);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow(*option);
        // Nine pixels wide and ending 4 short of the edge, the arrow lies in the 16 pixels that
        // the text leaves free on the right.
        arrow.rect =
            QRect(QPoint(r.right() - 12, r.top() + 4), QPoint(r.right() - 4, r.bottom() - 4));
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void PaletteFlatStyle::drawMenuItemCheck(const QStyleOption* option, const QRect& frame,
                                         QPainter* painter, const QWidget* widget) const
{
    // A plain cast: the caller must have checked the option's type, as drawMenuItem() does before
    // calling.
    const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
    const bool enabled = option->state & State_Enabled;
    const bool selected = option->state & State_Selected;
    // An item with an icon shows no check mark, so this frame is the main sign that it is checked.
    // A disabled item goes without it.
    if (item->checked && enabled)
        drawOutlined(painter, frame, m_colors.hotFrame,
                     selected ? m_colors.pressedFillStart : m_colors.checkedFillStart);
    if (!item->icon.isNull()) {
        const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        QIcon::Mode mode = selected ? QIcon::Active : QIcon::Normal;
        // Set last, so that disabled wins over selected.
        if (!enabled)
            mode = QIcon::Disabled;
        const QPixmap pixmap =
            item->icon.pixmap(QSize(extent, extent), mode, item->checked ? QIcon::On : QIcon::Off);
        // The pixmap may be smaller than asked for or denser than the screen's units: 32 by 32
        // with a ratio of 2 takes up 16 by 16. Centring its real size works for both.
        QRect target(QPoint(), pixmap.size() / pixmap.devicePixelRatio());
        target.moveCenter(frame.center());
        painter->drawPixmap(target.topLeft(), pixmap);
    } else if (item->checked) {
        // A copy, because the option is const and the mark needs its own rectangle and perhaps
        // other colours.
        QStyleOptionMenuItem mark(*item);
        mark.rect = frame;
        if (!enabled) {
            const QBrush disabledText = item->palette.brush(QPalette::Disabled, QPalette::Text);
            // The disabled text colour goes into the three groups, so the mark comes out greyed
            // whichever group the drawing reads.
            for (const QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                mark.palette.setBrush(group, QPalette::Text, disabledText);
        }
        proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
    }
}

void PaletteFlatStyle::drawMenuItemText(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    // The same precondition as in drawMenuItemCheck(): the option is known to be a menu item.
    const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
    const QRect& r = option->rect;
    const QRect textRect(QPoint(r.left() + 32, r.top() + 1),
                         QPoint(r.right() - 16, r.bottom() - 1));
    const int flags =
        Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | mnemonicFlag(option, widget);
    const bool enabled = option->state & State_Enabled;
    QString text = item->text;
    painter->save();
    painter->setFont(item->font);
    // Qt joins label and shortcut with a tab, as in "Open\tCtrl+O". Both parts go into the same
    // rectangle, one to each side; the 12 extra pixels from sizeFromContents() keep them apart.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        proxy()->drawItemText(painter, textRect, flags | Qt::AlignRight, option->palette, enabled,
                              text.mid(tab + 1), QPalette::Text);
        // The label is cut after the shortcut has been drawn, since the shortcut is read from the
        // full text.
        text.truncate(tab);
    }
    proxy()->drawItemText(painter, textRect, flags | Qt::AlignLeft, option->palette, enabled, text,
                          QPalette::Text);
    painter->restore();
}

void PaletteFlatStyle::drawMenuBarItem(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const QRect& r = option->rect;
    const bool enabled = option->state & State_Enabled;
    // Sunken is tested first because an item with its menu open can be selected as well. An item
    // in neither state gets no background of its own.
    if (enabled && (option->state & State_Sunken)) {
        // One pixel lower than the item: the outline runs over the top edge of the menu
        // that dropped down from it.
        const QRect outline(r.topLeft(), QPoint(r.right() - 1, r.bottom()));
        drawOutlined(
            painter, outline, m_colors.menuFrame,
            topToBottom(outline, m_colors.menuBarPressedStart, m_colors.menuBarPressedEnd));
    } else if (enabled && (option->state & State_Selected)) {
        const QRect outline = r.adjusted(0, 0, -1, -1);
        drawOutlined(painter, outline, m_colors.hotFrame,
                     topToBottom(outline, m_colors.hotFillStart, m_colors.hotFillEnd));
    }

    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    // An icon takes the place of the text, so an item with both shows just the icon.
    if (!item->icon.isNull()) {
        const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        proxy()->drawItemPixmap(painter, r, Qt::AlignCenter,
                                item->icon.pixmap(QSize(extent, extent), QIcon::Normal));
        return;
    }
    // Always in the colours of an enabled item.
    QPalette palette = option->palette;
    // The copied palette is switched to its active colours, and the call below passes true for
    // enabled; both are needed to keep the text from being greyed.
    if (!enabled)
        palette.setCurrentColorGroup(QPalette::Active);
    proxy()->drawItemText(painter, r,
                          Qt::AlignCenter | Qt::TextSingleLine | mnemonicFlag(option, widget),
                          palette, true, item->text, QPalette::Text);
}

// Draws a tab's shape; its text and icon are not drawn here. The selected tab grows over its
// neighbours and the pane, while the others stay inside their rectangle and leave the side towards
// the pane open.
bool PaletteFlatStyle::drawMainWindowTab(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    // Refused before the painter is touched, so Fusion can draw the whole tab.
    if (!tab || !isMainWindowTabBar(widget)
        || (tab->shape != QTabBar::RoundedNorth && tab->shape != QTabBar::RoundedSouth))
        return false;
    // Edges named as on a north bar, where the outer edge is the top and the pane lies below.
    const bool south = tab->shape == QTabBar::RoundedSouth;
    // A single tab counts as both first and last.
    const bool first =
        tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
    const bool last =
        tab->position == QStyleOptionTab::End || tab->position == QStyleOptionTab::OnlyOneTab;
    QRect shape = option->rect;
    // Moves the pane-side edge outward: the bottom on a north bar, the top on a south bar.
    const auto towardsPane = [south](QRect& rect, int pixels) {
        if (south)
            rect.setTop(rect.top() - pixels);
        else
            rect.setBottom(rect.bottom() + pixels);
    };
    // Holds shape by reference, so it uses the rectangle as it is at the call: call it after the
    // last change to shape. The colours run from the outer edge to the pane.
    const auto gradient = [&shape, south](const QColor& outer, const QColor& inner) {
        const QPointF top = shape.topLeft();
        const QPointF bottom(shape.left(), shape.bottom() + 1);
        QLinearGradient g(south ? bottom : top, south ? top : bottom);
        g.setColorAt(0, outer);
        g.setColorAt(1, inner);
        return g;
    };

    painter->save();
    if (option->state & State_Selected) {
        // Over the neighbours' edges and the pane's border.
        if (!first)
            shape.setLeft(shape.left() - 2);
        // A middle tab from x = 100 to 159 is drawn from 98 to 160. The last tab gives up a pixel
        // on the right instead, and the first keeps its left edge, having no neighbour there.
        shape.setRight(shape.right() + (last ? -1 : 1));
        towardsPane(shape, 1);
        // Ending in the window colour makes the selected tab run into the page below it.
        drawOutlined(painter, shape.adjusted(0, 0, -1, -1), m_colors.edgeDark,
                     gradient(m_colors.hotFillStart, option->palette.color(QPalette::Window)));
    } else {
        // One pixel less at the outer edge makes the selected tab stand out above the others.
        if (south)
            shape.setBottom(shape.bottom() - 1);
        else
            shape.setTop(shape.top() + 1);
        if (last)
            shape.setRight(shape.right() - 1);
        const bool hot = (option->state & State_MouseOver) && (option->state & State_Enabled);
        const QLinearGradient fill = hot ? gradient(m_colors.hotFillStart, m_colors.hotFillEnd)
                                         : gradient(m_colors.barShadeMiddle, m_colors.barShadeEnd);
        // Open towards the pane: the outline's pane side falls outside the clip.
        painter->setClipRect(shape, Qt::IntersectClip);
        QRect outline = shape;
        // On a north bar the outline's bottom line now lies one row below the clip and disappears.
        // The copy is needed because the clip and the fill keep the smaller shape.
        towardsPane(outline, 1);
        drawOutlined(painter, outline.adjusted(0, 0, -1, -1), m_colors.edgeSoft, fill);
    }
    // Also lifts the clip, which would otherwise cut off whatever is painted next.
    painter->restore();
    return true;
}

bool PaletteFlatStyle::drawDockTitle(const QStyleOption* option, QPainter* painter) const
{
    const auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option);
    // A vertical title bar would need its text turned: Fusion's does that.
    if (!dock || dock->verticalTitleBar)
        return false;
    const QRect& r = option->rect;
    painter->fillRect(r, topToBottom(r, m_colors.barShadeStart, m_colors.barShadeEnd));
    // Room for the close and float buttons.
    int right = r.right() - (dock->closable ? 20 : 4);
    if (dock->floatable)
        right -= 16;
    const QRect textRect(QPoint(r.left() + 6, r.top()), QPoint(right, r.bottom()));
    // Shortened to the space left beside the buttons. The flag keeps the ampersand of a mnemonic
    // out of the measured width, matching how the text is drawn below.
    const QString title = option->fontMetrics.elidedText(dock->title, Qt::ElideRight,
                                                         textRect.width(), Qt::TextShowMnemonic);
    proxy()->drawItemText(
        painter, textRect,
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
        option->palette, option->state & State_Enabled, title, QPalette::WindowText);
    return true;
}

// Paints the bar's shade with two edge lines, at the bottom and on the right, and rounded corners.
// Without a tool bar widget, the option's whole rectangle is used.
void PaletteFlatStyle::drawToolBar(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const bool horizontal = option->state & State_Horizontal;
    QRect area = option->rect;
    if (const auto* toolBar = qobject_cast<const QToolBar*>(widget)) {
        // The bar's shade ends just after its last button, not at the end of the dock area.
        const QRect children = toolBar->childrenRect();
        // A bar without visible children has a null rectangle and keeps its full area. Otherwise,
        // with the last button ending at 240 in a bar ending at 799, the shade ends at 242; qMin
        // keeps it from passing the bar's own edge.
        if (!children.isNull()) {
            if (horizontal)
                area.setRight(qMin(area.right(), children.right() + 2));
            else
                area.setBottom(qMin(area.bottom(), children.bottom() + 2));
        }
    }
    // The darker line follows the bar's length: the bottom of a horizontal bar, the right side of
    // a vertical one.
    const QColor bottomEdge = horizontal ? m_colors.edgeDark : m_colors.edgeSoft;
    const QColor rightEdge = horizontal ? m_colors.edgeSoft : m_colors.edgeDark;
    painter->save();
    // Intersecting keeps the clip already set on the painter, and the corner pixels left out show
    // what lies behind the bar.
    painter->setClipRegion(cutCorners(area), Qt::IntersectClip);
    painter->fillRect(area, toolBarGradient(area, horizontal));
    painter->setPen(bottomEdge);
    painter->drawLine(area.left() + 2, area.bottom(), area.right() - 2, area.bottom());
    painter->setPen(rightEdge);
    painter->drawLine(area.right(), area.top() + 2, area.right(), area.bottom() - 2);
    painter->setPen(m_colors.edgeSoft);
    // Joins the two lines across the cut corner: one stops at right - 2 on the last row, the other
    // at bottom - 2 in the last column.
    painter->drawPoint(area.right() - 1, area.bottom() - 1);
    painter->restore();
}

// Draws the shape alone; Qt asks for the label as an element of its own, which drawControl()
// leaves to Fusion. Pressed wins over hovered, and a disabled button does not react to the mouse.
void PaletteFlatStyle::drawToolBoxTab(const QStyleOption* option, QPainter* painter) const
{
    const QRect outline = option->rect.adjusted(0, 0, -1, -1);
    if (option->state & State_Sunken)
        drawOutlined(painter, outline, m_colors.edgeDark,
                     topToBottom(outline, m_colors.pressedFillStart, m_colors.pressedFillEnd));
    else if ((option->state & State_MouseOver) && (option->state & State_Enabled))
        drawOutlined(painter, outline, m_colors.edgeDark,
                     topToBottom(outline, m_colors.hotFillStart, m_colors.hotFillEnd));
    else
        drawOutlined(painter, outline, m_colors.edgeSoft,
                     topToBottom(outline, m_colors.barShadeMiddle, m_colors.barShadeEnd));
}

void PaletteFlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    // drawToolBarButton() answers false before painting, so a button outside a tool bar reaches
    // Fusion untouched.
    if (control == CC_ToolButton && option && painter && drawToolBarButton(option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Paints a tool-bar button in three steps: the state's background, the label, then the menu part
// or the small arrow. An idle button gets no background, so the bar's shade shows through.
bool PaletteFlatStyle::drawToolBarButton(const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const QToolBar* toolBar = parentToolBar(widget);
    if (!button || !toolBar)
        return false;
    const bool horizontal = toolBar->orientation() == Qt::Horizontal;
    const QRect buttonRect = proxy()->subControlRect(CC_ToolButton, button, SC_ToolButton, widget);
    const bool sunken = button->state & State_Sunken;
    // A pressed menu part leaves the button part looking hovered.
    const bool pressed = sunken && (button->activeSubControls & SC_ToolButton);
    // True when the menu part alone is down. It counts as hovered below even after the mouse has
    // left the button, so the button part stays lit while the menu is open.
    const bool menuPressed = sunken && !pressed && (button->activeSubControls & SC_ToolButtonMenu);
    const bool hot =
        ((button->state & State_MouseOver) || menuPressed) && (button->state & State_Enabled);
    const bool checked = button->state & State_On;

    if (hot || pressed || checked) {
        const Colors& c = m_colors;
        using Stops = std::array<QColor, 3>;
        // Pressed comes first, and a checked button under the mouse shares its fill, so hovering
        // still changes something visible. A checked button without the mouse gets the weaker
        // checked fill, and what is left is plain hover.
        const Stops stops = pressed || (hot && checked)
            ? Stops{c.pressedFillStart, c.pressedFillMiddle, c.pressedFillEnd}
            : checked ? Stops{c.checkedFillStart, c.checkedFillMiddle, c.checkedFillEnd}
                      : Stops{c.hotFillStart, c.hotFillMiddle, c.hotFillEnd};
        const QRect outline = buttonRect.adjusted(0, 0, -1, -1);
        // Runs across the bar's thickness, in the same direction as toolBarGradient().
        QLinearGradient fill(outline.topLeft(),
                             horizontal ? QPointF(outline.left(), outline.bottom() + 1)
                                        : QPointF(outline.right() + 1, outline.top()));
        fill.setColorAt(0, stops[0]);
        fill.setColorAt(0.5, stops[1]);
        fill.setColorAt(1, stops[2]);
        drawOutlined(painter, outline, c.hotFrame, fill);
    }

    QStyleOptionToolButton label(*button);
    const int frameWidth = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
    // The label keeps inside the frame and within the button part, so it does not run under a
    // separate menu part.
    label.rect = buttonRect.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    // A button with a separate menu part gets the drop-down indicator there; one that merely has a
    // menu gets the corner arrow. The first test wins if both hold.
    if (button->subControls & SC_ToolButtonMenu) {
        // Qt sets State_Sunken when either part is down: both show the menu part pressed.
        QStyleOptionToolButton menu(*button);
        menu.rect = proxy()->subControlRect(CC_ToolButton, button, SC_ToolButtonMenu, widget);
        proxy()->drawPrimitive(PE_IndicatorButtonDropDown, &menu, painter, widget);
    } else if (button->features & QStyleOptionToolButton::HasMenu) {
        // A small arrow in the bottom-right corner, in the button's own coordinates.
        const int indicator = proxy()->pixelMetric(PM_MenuButtonIndicator, option, widget);
        const QRect& r = button->rect;
        QStyleOption arrow(*button);
        // With the indicator of 12 from pixelMetric() the arrow is 7 by 7: in a button with right
        // edge 29 and height 24 it covers x 21 to 27 and y 16 to 22.
        arrow.rect = QRect(QPoint(r.right() + 4 - indicator, r.height() + 4 - indicator),
                           QPoint(r.right() - 2, r.height() - 2));
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    return true;
}
