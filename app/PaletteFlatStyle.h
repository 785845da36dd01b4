#pragma once
// A flat look for tool bars, menus, the menu bar, dock titles, tool boxes, the buttons of
// tool bars and the tab bars of main windows: plain outlines and gradients whose colours
// are all mixed from the application palette, so the look follows the user's colours.
// Everything else is Fusion's, reached through the proxy.
//
// A rule that asks about the widget never holds for a call without one (item delegates
// and printing draw that way); such calls go to Fusion.
//
// The colours come from QApplication::palette() when the palette is polished and again
// whenever the application palette changes: Qt polishes the base palette before the new
// application palette is in place, so the polish alone would always lag one change.

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

#include <memory>

class QLinearGradient;
class QToolBar;

class PaletteFlatStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Invalid until the palette is first polished.
    struct Colors
    {
        QColor windowShadeStart;
        QColor windowShadeEnd;
        QColor menuFrame;
        QColor menuFill;
        QColor menuBarPressedStart;
        QColor menuBarPressedEnd;
        QColor barShadeStart;
        QColor barShadeMiddle;
        QColor barShadeEnd;
        QColor gripDark;
        QColor gripLight;
        QColor separatorDark;
        QColor separatorLight;
        QColor hotFrame;
        QColor hotFillStart;
        QColor hotFillMiddle;
        QColor hotFillEnd;
        QColor checkedFillStart;
        QColor checkedFillMiddle;
        QColor checkedFillEnd;
        QColor pressedFillStart;
        QColor pressedFillMiddle;
        QColor pressedFillEnd;
        QColor edgeDark;
        QColor edgeSoft;
    };

    // The main-window background over the whole rectangle, for widgets that want to look
    // like the window behind them.
    static constexpr PrimitiveElement PE_WindowShade =
        static_cast<PrimitiveElement>(PE_CustomBase + 1);

    PaletteFlatStyle();
    ~PaletteFlatStyle() override;

    const Colors& colors() const { return m_colors; }

    // The colour of the role in the current group of the application palette.
    static QColor paletteColor(QPalette::ColorRole role);
    // factor x a + (1 - factor) x b per channel, rounded half up; opaque.
    static QColor blendColors(QPalette::ColorRole a, QPalette::ColorRole b, qreal factor);

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QPalette& palette) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateColors();

    // The widget conditions of the rules; each is false for a null widget.
    static bool isMainWindowTabBar(const QWidget* widget);
    static bool isMainWindowTabWidget(const QWidget* widget);
    static bool isToolBoxButton(const QWidget* widget);
    static bool isToolBoxPage(const QWidget* widget);
    // The tool bar the widget sits in, or null.
    static const QToolBar* parentToolBar(const QWidget* widget);

    QLinearGradient toolBarGradient(const QRect& rect, bool horizontal) const;
    static void drawOutlined(QPainter* painter, const QRect& outline, const QColor& frame,
                             const QBrush& fill);

    // Each answers whether it drew the element; false hands it to Fusion.
    bool drawWidgetShade(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;
    void drawMenuFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawDockTitleButton(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const;
    bool drawDropDownIndicator(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const;
    void drawToolBarHandle(const QStyleOption* option, QPainter* painter) const;
    void drawToolBarSeparator(const QStyleOption* option, QPainter* painter) const;

    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuItemCheck(const QStyleOption* option, const QRect& frame, QPainter* painter,
                           const QWidget* widget) const;
    void drawMenuItemText(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const;
    void drawMenuBarItem(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;
    bool drawMainWindowTab(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const;
    bool drawDockTitle(const QStyleOption* option, QPainter* painter) const;
    void drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawToolBoxTab(const QStyleOption* option, QPainter* painter) const;
    bool drawToolBarButton(const QStyleOptionComplex* option, QPainter* painter,
                           const QWidget* widget) const;
    int mnemonicFlag(const QStyleOption* option, const QWidget* widget) const;

    // The source of the two tab-widget rectangles that Fusion lays out differently.
    const QStyle* windowsStyle() const;

    Colors m_colors;
    std::unique_ptr<QStyle> m_windowsStyle;
};
