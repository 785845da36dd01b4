/*
 * Mixes the style's colours from the application palette, marks the widgets it restyles and
 * answers Qt's questions about sizes, spacing and rectangles. A palette polish or an application
 * palette change runs updateColors(), which fills m_colors, and the drawing code reads the colours
 * from there. Polishing a widget sets the attributes and the control type that painting and
 * layoutSpacing() later depend on. Metrics, sizes and rectangles without a rule here pass on to
 * Fusion.
 */
#include "PaletteFlatStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolBox>

namespace {

bool isNorthOrSouth(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth;
}

// The widget must not be null. window() is the top-level widget around it, so a tab bar in a
// dialog or in a dock floating on its own does not count.
bool inMainWindow(const QWidget* widget)
{
    return qobject_cast<const QMainWindow*>(widget->window()) != nullptr;
}

} // namespace

PaletteFlatStyle::PaletteFlatStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
    , m_windowsStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    // Filters on the application see every event; only its palette changes matter here.
    QCoreApplication* app = QCoreApplication::instance();
    // Qt's event filters work between objects of the same thread, and there may be no application
    // object yet. Without the filter the colours are refreshed by the palette polish alone.
    if (app && app->thread() == QThread::currentThread())
        app->installEventFilter(this);
}

PaletteFlatStyle::~PaletteFlatStyle() = default;

QColor PaletteFlatStyle::paletteColor(QPalette::ColorRole role)
{
    return QApplication::palette().color(role);
}

QColor PaletteFlatStyle::blendColors(QPalette::ColorRole a, QPalette::ColorRole b, qreal factor)
{
    const QColor first = paletteColor(a);
    const QColor second = paletteColor(b);
    const auto mix = [factor](int x, int y) {
        // The cast cuts the fraction off, so the added 0.5 does the rounding: factor 0.2 with
        // channels 100 and 202 gives 181.6, which becomes 182.
        return int(factor * x + (1.0 - factor) * y + 0.5);
    };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()));
}

// Rebuilds m_colors from the application palette as it stands now. It asks for no repaint, so it
// suits moments when Qt is about to repaint anyway, as after a palette change.
void PaletteFlatStyle::updateColors()
{
    const QColor button = paletteColor(QPalette::Button);
    const QColor light = paletteColor(QPalette::Light);
    // The share of Highlight sets the states apart: 0.15 for checked, 0.3 for hovered, 0.45 for
    // pressed. Keep that order, or a pressed button would look weaker than a hovered one.
    const QColor hot = blendColors(QPalette::Highlight, QPalette::Base, 0.3);
    const QColor checked = blendColors(QPalette::Highlight, QPalette::Base, 0.15);
    const QColor pressed = blendColors(QPalette::Highlight, QPalette::Base, 0.45);

    Colors& c = m_colors;
    c.windowShadeStart = button;
    c.windowShadeEnd = blendColors(QPalette::Button, QPalette::Base, 0.205);
    c.menuFrame = blendColors(QPalette::Text, QPalette::Dark, 0.2);
    c.menuFill = blendColors(QPalette::Button, QPalette::Base, 0.143);
    c.menuBarPressedStart = blendColors(QPalette::Button, QPalette::Base, 0.2);
    c.menuBarPressedEnd = blendColors(QPalette::Button, QPalette::Base, 0.5);
    c.barShadeStart = blendColors(QPalette::Button, QPalette::Base, 0.2);
    c.barShadeMiddle = blendColors(QPalette::Button, QPalette::Base, 0.5);
    c.barShadeEnd = button;
    c.gripDark = blendColors(QPalette::Dark, QPalette::Base, 0.75);
    c.gripLight = light;
    c.separatorDark = blendColors(QPalette::Dark, QPalette::Base, 0.7);
    c.separatorLight = light;
    c.hotFrame = paletteColor(QPalette::Highlight);
    // The stops of a state share one colour, so a gradient built from them shows flat. Giving them
    // different colours here is enough to shade the buttons.
    c.hotFillStart = c.hotFillMiddle = c.hotFillEnd = hot;
    c.checkedFillStart = c.checkedFillMiddle = c.checkedFillEnd = checked;
    c.pressedFillStart = c.pressedFillMiddle = c.pressedFillEnd = pressed;
    c.edgeDark = paletteColor(QPalette::Dark);
    c.edgeSoft = blendColors(QPalette::Dark, QPalette::Base, 0.8);
}

void PaletteFlatStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    // The mix reads the application palette and not the argument, so what the base style changed
    // in the argument does not reach m_colors.
    updateColors();
}

bool PaletteFlatStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets can receive this event type too. Testing the receiver keeps one palette change from
    // mixing the colours again for each widget told of it.
    if (event->type() == QEvent::ApplicationPaletteChange
        && watched == QCoreApplication::instance())
        updateColors();
    // The event is not consumed: the base class's answer lets it travel on to its receiver.
    return QProxyStyle::eventFilter(watched, event);
}

// Prepares a widget according to its kind. The kinds are found by type and by place in the widget
// tree, so a widget must already sit under its parents when it is polished for the later tests to
// match.
void PaletteFlatStyle::polish(QWidget* widget)
{
    if (qobject_cast<QMainWindow*>(widget)) {
        // With this attribute Qt asks the style to paint the widget's background; otherwise a
        // plain widget's background would not pass through the style.
        widget->setAttribute(Qt::WA_StyledBackground);
    } else if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
        toolBox->setAttribute(Qt::WA_StyledBackground);
        if (toolBox->layout())
            toolBox->layout()->setContentsMargins(2, 2, 2, 2);
    } else if (isToolBoxButton(widget)) {
        // Hover makes Qt repaint the button when the mouse enters or leaves, which
        // drawToolBoxTab() needs to show its hovered fill.
        widget->setAttribute(Qt::WA_Hover);
        QSizePolicy policy = widget->sizePolicy();
        // The control type is how layoutSpacing() tells a tool-box button from a page, which keeps
        // the default type. Without it the gaps would come out alike.
        policy.setControlType(QSizePolicy::PushButton);
        widget->setSizePolicy(policy);
    } else if (isToolBoxPage(widget)) {
        widget->setAttribute(Qt::WA_StyledBackground);
    } else if (isMainWindowTabBar(widget)) {
        // Needed for the hovered fill of unselected tabs in drawMainWindowTab().
        widget->setAttribute(Qt::WA_Hover);
    }
    QProxyStyle::polish(widget);
}

void PaletteFlatStyle::unpolish(QWidget* widget)
{
    // The tool box keeps its margin and its buttons their control type: both only
    // matter under this style, which is going.
    if (qobject_cast<QMainWindow*>(widget) || qobject_cast<QToolBox*>(widget)
        || isToolBoxPage(widget))
        widget->setAttribute(Qt::WA_StyledBackground, false);
    else if (isToolBoxButton(widget) || isMainWindowTabBar(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    // The base style comes last, as in polish(). A new kind of widget given an attribute there
    // needs it cleared above.
    QProxyStyle::unpolish(widget);
}

int PaletteFlatStyle::layoutSpacing(QSizePolicy::ControlType control1,
                                    QSizePolicy::ControlType control2, Qt::Orientation,
                                    const QStyleOption*, const QWidget* widget) const
{
    // The cast gives null for a null widget as well, so a call without one also gets 6.
    if (!qobject_cast<const QToolBox*>(widget))
        return 6;
    // A tool-box button sits on its open page; the next button stands a little apart.
    if (control1 == QSizePolicy::PushButton && control2 == QSizePolicy::DefaultType)
        return 0;
    if (control1 == QSizePolicy::DefaultType && control2 == QSizePolicy::PushButton)
        return 3;
    // Two neighbouring buttons end here. A run of button, open page, button, button is thus spaced
    // 0, 3 and 2.
    return 2;
}

// Cases that return replace Fusion's value for good; those that break do so when their widget
// condition fails, and Fusion then answers.
int PaletteFlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuButtonIndicator:
        return 12;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // No shift means the icon and text of a tool-bar button stay in place while it is pressed.
        if (parentToolBar(widget))
            return 0;
        break;
    case PM_DockWidgetSeparatorExtent:
    case PM_DockWidgetTitleBarButtonMargin:
        return 4;
    case PM_TabBarBaseOverlap:
        if (isMainWindowTabWidget(widget) || isMainWindowTabBar(widget))
            return 0;
        break;
    case PM_MenuHMargin:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
    case PM_ToolBarFrameWidth:
        return 2;
    case PM_TabBarTabShiftVertical:
        if (isMainWindowTabBar(widget))
            return static_cast<const QTabBar*>(widget)->shape() == QTabBar::RoundedSouth ? -2 : 2;
        break;
    case PM_ToolBarIconSize:
        return 16;
    case PM_DockWidgetTitleMargin:
        return 3;
    case PM_LayoutVerticalSpacing:
        // Negative: the tool box's layout then asks layoutSpacing() for each pair.
        if (qobject_cast<const QToolBox*>(widget))
            return -1;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect PaletteFlatStyle::subElementRect(SubElement element, const QStyleOption* option,
                                       const QWidget* widget) const
{
    switch (element) {
    case SE_TabWidgetTabBar:
        if (isMainWindowTabWidget(widget))
            return windowsStyle()->subElementRect(SE_TabWidgetTabBar, option, widget);
        break;
    case SE_TabWidgetTabContents:
        // The contents fill the whole pane: the pane draws no frame here.
        if (isMainWindowTabWidget(widget))
            return windowsStyle()->subElementRect(SE_TabWidgetTabPane, option, widget);
        break;
    case SE_DockWidgetCloseButton:
    case SE_DockWidgetFloatButton:
        // Both buttons move by the same 2 pixels, so the gap between them stays.
        return QProxyStyle::subElementRect(element, option, widget).translated(-2, 0);
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QSize PaletteFlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& size, const QWidget* widget) const
{
    switch (type) {
    case CT_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(10, 3);
            // The icon column and the margins; a shortcut column needs 12 more.
            const int extra = item->text.contains(QLatin1Char('\t')) ? 60 : 48;
            // The 48 matches drawMenuItemText(), where text starts 32 pixels in and ends 16 short
            // of the right edge: a text 100 wide gives an item 148 wide, which leaves exactly 100
            // to draw in. The height is 22 whatever the font.
            return QSize(size.width() + extra, 22);
        }
        break;
    case CT_MenuBarItem:
        return QSize(size.width() + 16, size.height() + 6);
    case CT_MenuBar:
        return QSize(size.width(), size.height() - 1);
    case CT_Menu:
        return size;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

const QStyle* PaletteFlatStyle::windowsStyle() const
{
    // The factory returns null for a style it does not know; Fusion then stands in. Either style
    // keeps its owner, so callers must not delete it.
    return m_windowsStyle ? m_windowsStyle.get() : baseStyle();
}

bool PaletteFlatStyle::isMainWindowTabBar(const QWidget* widget)
{
    const auto* tabBar = qobject_cast<const QTabBar*>(widget);
    return tabBar && isNorthOrSouth(tabBar->shape()) && inMainWindow(tabBar);
}

bool PaletteFlatStyle::isMainWindowTabWidget(const QWidget* widget)
{
    // A null widget gives a null cast, and the && chain then stops before touching it.
    const auto* tabWidget = qobject_cast<const QTabWidget*>(widget);
    return tabWidget && tabWidget->tabShape() == QTabWidget::Rounded
        && (tabWidget->tabPosition() == QTabWidget::North
            || tabWidget->tabPosition() == QTabWidget::South)
        && inMainWindow(tabWidget);
}

bool PaletteFlatStyle::isToolBoxButton(const QWidget* widget)
{
    // The first cast fails for null, so parentWidget() is not reached without a widget.
    return qobject_cast<const QAbstractButton*>(widget)
        && qobject_cast<const QToolBox*>(widget->parentWidget());
}

bool PaletteFlatStyle::isToolBoxPage(const QWidget* widget)
{
    // A page sits in the viewport of the scroll area that the tool box wraps it in.
    const QWidget* viewport = widget ? widget->parentWidget() : nullptr;
    const QWidget* scrollArea = viewport ? viewport->parentWidget() : nullptr;
    // The first cast also rejects a null scroll area, so its parent is asked for only when the
    // whole chain of page, viewport and scroll area exists.
    return qobject_cast<const QScrollArea*>(scrollArea)
        && qobject_cast<const QToolBox*>(scrollArea->parentWidget());
}

const QToolBar* PaletteFlatStyle::parentToolBar(const QWidget* widget)
{
    // Looks at the direct parent alone: a button inside a container placed on the bar does not
    // count as a tool-bar button.
    return widget ? qobject_cast<const QToolBar*>(widget->parentWidget()) : nullptr;
}

QLinearGradient PaletteFlatStyle::toolBarGradient(const QRect& rect, bool horizontal) const
{
    // Across the bar's thickness: top to bottom in a horizontal bar.
    QLinearGradient gradient(rect.topLeft(),
                             horizontal ? QPointF(rect.left(), rect.bottom() + 1)
                                        : QPointF(rect.right() + 1, rect.top()));
    gradient.setColorAt(0, m_colors.barShadeStart);
    // The middle colour holds between these two stops: on a bar 30 pixels thick, from 12 to 18.
    // The + 1 above is there because QRect's bottom() and right() name the last pixel inside.
    gradient.setColorAt(0.4, m_colors.barShadeMiddle);
    gradient.setColorAt(0.6, m_colors.barShadeMiddle);
    gradient.setColorAt(1, m_colors.barShadeEnd);
    return gradient;
}

void PaletteFlatStyle::drawOutlined(QPainter* painter, const QRect& outline, const QColor& frame,
                                    const QBrush& fill)
{
    // A one-pixel pen around `outline` covers its right and bottom edges one further out,
    // so callers pass the rectangle less one on those sides to outline the pixels they mean.
    painter->save();
    // Smoothing would spread the one-pixel outline over two rows of pixels. For a 20 by 10 area
    // callers pass 19 by 9, and the pen fills the rest.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(frame);
    painter->setBrush(fill);
    painter->drawRect(outline);
    painter->restore();
}

int PaletteFlatStyle::mnemonicFlag(const QStyleOption* option, const QWidget* widget) const
{
    // Asked through proxy(), so a style wrapped around this one can still decide whether the
    // underlines show.
    return proxy()->styleHint(SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                    : Qt::TextHideMnemonic;
}
