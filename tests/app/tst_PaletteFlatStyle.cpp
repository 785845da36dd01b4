// The style's factory entry, its colours, metrics, sizes, rectangles and widget set-up.

#include "KnownPalette.h"
#include "PaletteFlatStyle.h"
#include "PaletteFlatStylePlugin.h"

#include <QAbstractButton>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QtPlugin>
#include <QtTest>

#include <memory>

// Checks a Qt style from the outside: that the style factory can create it, which colours it
// derives from a palette, and how it answers size, spacing and rectangle queries. QtTest runs the
// private slots in declaration order, and a slot ending in _data fills the table for the test of
// the same name. The set-up slot installs one instance as the application style and keeps a
// separate Fusion instance as the yardstick for answers that should be inherited. Tables name
// widgets by kind, and each row builds its own set of widgets to look the kind up in. The
// application palette is shared by the tests, so the one that changes it puts the known palette
// back.
Q_IMPORT_PLUGIN(PaletteFlatStylePlugin)

using ColorMember = QColor PaletteFlatStyle::Colors::*;
// Lets a pointer to a Colors member travel as a test column, so a single test body can check the
// whole colour table. The macro specialises a Qt template and has to stand outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(ColorMember)

namespace {

// With Button and Base equal, a blend of the two gives back that same colour whatever its weights:
// 0.5 x 60 + 0.5 x 60 + 0.5 truncates to 60. A test can therefore expect the plain input colour
// without knowing the factor of each blend.
QPalette paletteWithButtonAsBase(const QColor& color)
{
    QPalette palette = knownPalette();
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Base, color);
    return palette;
}

// The widgets whose kind the rules ask about.
enum WidgetKind {
    // Stands for a null widget pointer, the case where a style is queried without a widget.
    NoWidget,
    MainWindowNorthTabBar,
    MainWindowSouthTabBar,
    LooseTabBar,
    MainWindowTabWidget,
    MainWindowWestTabWidget,
    LooseTabWidget,
    ToolBox,
    MainWindow,
    ToolBoxButton,
    ToolBoxPage,
};

// A fresh set of widgets for one table row, so that what a style does to them cannot leak into the
// next row. The raw pointers need no delete: those widgets are direct or indirect children of the
// window and go with it. The two loose members have no parent, which is what sets them apart from
// their main-window counterparts.
struct Widgets
{
    Widgets()
    {
        northTabBar = new QTabBar(&window);
        southTabBar = new QTabBar(&window);
        // The north bar keeps QTabBar's default shape, so only this one needs setting.
        southTabBar->setShape(QTabBar::RoundedSouth);
        tabWidget = new QTabWidget(&window);
        westTabWidget = new QTabWidget(&window);
        westTabWidget->setTabPosition(QTabWidget::West);
        toolBox = new QToolBox(&window);
        page = new QWidget;
        // addItem() takes over the page and creates the button that opens it. With a single page
        // there is a single tool-box button, which is what the findChild() lookup in widget()
        // relies on.
        toolBox->addItem(page, "Page");
        // The tool box stays inside the window, now as its central widget, and the window keeps
        // ownership.
        window.setCentralWidget(toolBox);
    }

    // Turns the kind stored in a table row into the live widget. The returned pointer is valid
    // only as long as this Widgets object, so callers keep the object in a local variable for the
    // whole test body.
    QWidget* widget(WidgetKind kind)
    {
        switch (kind) {
        case NoWidget: return nullptr;
        case MainWindowNorthTabBar: return northTabBar;
        case MainWindowSouthTabBar: return southTabBar;
        case LooseTabBar: return &looseTabBar;
        case MainWindowTabWidget: return tabWidget;
        case MainWindowWestTabWidget: return westTabWidget;
        case LooseTabWidget: return &looseTabWidget;
        case ToolBox: return toolBox;
        case MainWindow: return &window;
        case ToolBoxButton: return toolBox->findChild<QAbstractButton*>();
        case ToolBoxPage: return page;
        }
        // Reached only for a number that is no listed kind, which is possible because the tables
        // store kinds as int and cast them back.
        return nullptr;
    }

    QMainWindow window;
    QTabBar looseTabBar;
    QTabWidget looseTabWidget;
    QTabBar* northTabBar;
    QTabBar* southTabBar;
    QTabWidget* tabWidget;
    QTabWidget* westTabWidget;
    QToolBox* toolBox;
    QWidget* page;
};

// Marks an expected value as "whatever Fusion answers".
constexpr int kFusion = std::numeric_limits<int>::min();

} // namespace

class tst_PaletteFlatStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void factoryListsTheKey();
    void factoryCreates_data();
    void factoryCreates();

    void colorTable_data();
    void colorTable();
    void colorsFollowLaterPalettes();

    void pixelMetrics_data();
    void pixelMetrics();
    void layoutSpacing_data();
    void layoutSpacing();
    void toolBoxLayout();
    void contentsSizes_data();
    void contentsSizes();
    void elementRects_data();
    void elementRects();

    void polishAttributes_data();
    void polishAttributes();
    void polishSetsUpToolBoxes();

private:
    PaletteFlatStyle* m_style = nullptr; // owned by the application
    // Never installed as the application style, so it stays owned here. Its answers are free of
    // this style's overrides.
    std::unique_ptr<QStyle> m_fusion;
};

void tst_PaletteFlatStyle::initTestCase()
{
    // With the known palette already in place, the polishing that setStyle() triggers fills the
    // style's colours from it.
    QApplication::setPalette(knownPalette());
    m_style = new PaletteFlatStyle;
    // The application takes ownership of the style here; m_style remains a plain observer and must
    // not be deleted.
    QApplication::setStyle(m_style);
    m_fusion.reset(QStyleFactory::create("Fusion"));
}

void tst_PaletteFlatStyle::factoryListsTheKey()
{
    QVERIFY(QStyleFactory::keys().contains("PaletteFlatStyle"));
}

// The flag says whether the key must produce this style. Letter case is ignored, but the whole key
// has to match: a prefix or a longer name is refused.
void tst_PaletteFlatStyle::factoryCreates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ours");
    QTest::newRow("as listed") << "PaletteFlatStyle" << true;
    QTest::newRow("lower case") << "paletteflatstyle" << true;
    QTest::newRow("upper case") << "PALETTEFLATSTYLE" << true;
    QTest::newRow("mixed case") << "pALETTEfLATsTYLE" << true;
    // Here the factory does return a style, just not this one, while the plugin must return null.
    // This is why the test judges the factory's result by its type.
    QTest::newRow("another style's key") << "Fusion" << false;
    QTest::newRow("a prefix") << "PaletteFlat" << false;
    QTest::newRow("longer") << "PaletteFlatStyle2" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_PaletteFlatStyle::factoryCreates()
{
    QFETCH(QString, key);
    QFETCH(bool, ours);
    // Both create() calls hand over a new object without a parent, so the smart pointers are its
    // owners.
    const std::unique_ptr<QStyle> fromFactory(QStyleFactory::create(key));
    QCOMPARE(qobject_cast<PaletteFlatStyle*>(fromFactory.get()) != nullptr, ours);

    // Asking the plugin directly tests its own key matching, without the factory in between.
    PaletteFlatStylePlugin plugin;
    const std::unique_ptr<QStyle> fromPlugin(plugin.create(key));
    QCOMPARE(fromPlugin != nullptr, ours);
    QCOMPARE(qobject_cast<PaletteFlatStyle*>(fromPlugin.get()) != nullptr, ours);
}

void tst_PaletteFlatStyle::colorTable_data()
{
    QTest::addColumn<ColorMember>("member");
    QTest::addColumn<QColor>("expected");
    using C = PaletteFlatStyle::Colors;
    // Worked by hand from knownPalette(): f x A + (1 - f) x B + 0.5, truncated.
    QTest::newRow("windowShadeStart") << &C::windowShadeStart << QColor(0, 255, 90);
    QTest::newRow("windowShadeEnd") << &C::windowShadeEnd << QColor(203, 52, 34);
    QTest::newRow("menuFrame") << &C::menuFrame << QColor(90, 100, 110);
    QTest::newRow("menuFill") << &C::menuFill << QColor(219, 36, 30);
    QTest::newRow("menuBarPressedStart") << &C::menuBarPressedStart << QColor(204, 51, 34);
    // 0.5 x 0 + 0.5 x 255 + 0.5 = 128. Without the added 0.5, truncation would leave 127.
    QTest::newRow("menuBarPressedEnd 0 and 255 at half") << &C::menuBarPressedEnd << QColor(128, 128, 55);
    QTest::newRow("barShadeStart") << &C::barShadeStart << QColor(204, 51, 34);
    QTest::newRow("barShadeMiddle 0 and 255 at half") << &C::barShadeMiddle << QColor(128, 128, 55);
    QTest::newRow("barShadeEnd") << &C::barShadeEnd << QColor(0, 255, 90);
    // In a row marked "half up" some channel's exact blend ends in .5 and must go to the higher
    // integer, so 102.5 becomes 103. Rounding halves to even would give 102 and fail.
    QTest::newRow("gripDark half up") << &C::gripDark << QColor(146, 90, 103);
    QTest::newRow("gripLight") << &C::gripLight << QColor(250, 240, 230);
    QTest::newRow("separatorDark half up") << &C::separatorDark << QColor(154, 84, 97);
    QTest::newRow("separatorLight") << &C::separatorLight << QColor(250, 240, 230);
    QTest::newRow("hotFrame") << &C::hotFrame << QColor(40, 80, 200);
    // The start, middle and end of each fill share one expected value, so the hot, checked and
    // pressed fills are each a flat colour even though the table keeps three stops.
    QTest::newRow("hotFillStart half up") << &C::hotFillStart << QColor(191, 24, 74);
    QTest::newRow("hotFillMiddle") << &C::hotFillMiddle << QColor(191, 24, 74);
    QTest::newRow("hotFillEnd") << &C::hotFillEnd << QColor(191, 24, 74);
    QTest::newRow("checkedFillStart") << &C::checkedFillStart << QColor(223, 12, 47);
    QTest::newRow("checkedFillMiddle") << &C::checkedFillMiddle << QColor(223, 12, 47);
    QTest::newRow("checkedFillEnd") << &C::checkedFillEnd << QColor(223, 12, 47);
    QTest::newRow("pressedFillStart") << &C::pressedFillStart << QColor(158, 36, 101);
    QTest::newRow("pressedFillMiddle") << &C::pressedFillMiddle << QColor(158, 36, 101);
    QTest::newRow("pressedFillEnd") << &C::pressedFillEnd << QColor(158, 36, 101);
    QTest::newRow("edgeDark") << &C::edgeDark << QColor(110, 120, 130);
    QTest::newRow("edgeSoft") << &C::edgeSoft << QColor(139, 96, 108);
}

void tst_PaletteFlatStyle::colorTable()
{
    QFETCH(ColorMember, member);
    QFETCH(QColor, expected);
    QCOMPARE(m_style->colors().*member, expected);
    QCOMPARE((m_style->colors().*member).alpha(), 255);

    // polish(QPalette&) alone, as Qt calls it, gives the same.
    PaletteFlatStyle fresh;
    // Colours are invalid until a palette has been polished, which shows that the check further
    // down sees the result of polish() and not a default. The inner parentheses are needed because
    // .* binds more loosely than the member call and the negation.
    QVERIFY(!(fresh.colors().*member).isValid());
    // polish() takes a non-const reference, so it works on a local copy of the application
    // palette.
    QPalette palette = QApplication::palette();
    fresh.polish(palette);
    QCOMPARE(fresh.colors().*member, expected);
}

void tst_PaletteFlatStyle::colorsFollowLaterPalettes()
{
    // Each change must show at once, not one change late.
    const QColor first(60, 110, 160);
    const QColor second(200, 30, 5);
    QApplication::setPalette(paletteWithButtonAsBase(first));
    // The reference is taken once and read after each palette change, so colors() has to expose
    // the style's live table. A copy would still hold the first colour in the second loop.
    const PaletteFlatStyle::Colors& c = m_style->colors();
    // The braces copy the colours when the loop starts, so the list is written out again after the
    // next palette change to pick up new values.
    for (const QColor& blend : {c.windowShadeEnd, c.menuFill, c.menuBarPressedStart,
                                c.menuBarPressedEnd, c.barShadeStart, c.barShadeMiddle})
        QCOMPARE(blend, first);
    QApplication::setPalette(paletteWithButtonAsBase(second));
    for (const QColor& blend : {c.windowShadeEnd, c.menuFill, c.menuBarPressedStart,
                                c.menuBarPressedEnd, c.barShadeStart, c.barShadeMiddle})
        QCOMPARE(blend, second);
    // Worked with the edgeDark value (110, 120, 130): 0.8 x 110 + 0.2 x 200 = 128, 0.8 x 120 + 0.2
    // x 30 = 102 and 0.8 x 130 + 0.2 x 5 = 105. Unlike the blends above, it does not collapse to
    // the input colour.
    QCOMPARE(c.edgeSoft, QColor(128, 102, 105)); // Dark against the new Base

    // Restores the palette the other tests assume, and the check after it shows that the colours
    // come back as well.
    QApplication::setPalette(knownPalette());
    QCOMPARE(c.barShadeMiddle, QColor(128, 128, 55));
}

// Enumerators are stored as int, which needs no metatype registration, and are cast back in the
// test. Rows marked kFusion list the cases the style must leave alone.
void tst_PaletteFlatStyle::pixelMetrics_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("expected");
    QTest::newRow("dock separator") << int(QStyle::PM_DockWidgetSeparatorExtent) << int(NoWidget) << 4;
    QTest::newRow("dock title button margin") << int(QStyle::PM_DockWidgetTitleBarButtonMargin) << int(NoWidget) << 4;
    QTest::newRow("dock title margin") << int(QStyle::PM_DockWidgetTitleMargin) << int(NoWidget) << 3;
    QTest::newRow("tool bar item spacing") << int(QStyle::PM_ToolBarItemSpacing) << int(NoWidget) << 0;
    QTest::newRow("tool bar item margin") << int(QStyle::PM_ToolBarItemMargin) << int(NoWidget) << 0;
    QTest::newRow("tool bar icon") << int(QStyle::PM_ToolBarIconSize) << int(NoWidget) << 16;
    QTest::newRow("menu vertical margin") << int(QStyle::PM_MenuVMargin) << int(NoWidget) << 1;
    QTest::newRow("menu panel") << int(QStyle::PM_MenuPanelWidth) << int(NoWidget) << 1;
    QTest::newRow("menu bar vertical margin") << int(QStyle::PM_MenuBarVMargin) << int(NoWidget) << 2;
    QTest::newRow("menu bar horizontal margin") << int(QStyle::PM_MenuBarHMargin) << int(NoWidget) << 2;

    QTest::newRow("overlap, main-window tab bar") << int(QStyle::PM_TabBarBaseOverlap) << int(MainWindowSouthTabBar) << 0;
    QTest::newRow("overlap, main-window tab widget") << int(QStyle::PM_TabBarBaseOverlap) << int(MainWindowTabWidget) << 0;
    // Being inside a main window is not enough: a tab widget with its tabs on the west side keeps
    // Fusion's overlap.
    QTest::newRow("overlap, west tab widget") << int(QStyle::PM_TabBarBaseOverlap) << int(MainWindowWestTabWidget) << kFusion;
    QTest::newRow("overlap, loose tab bar") << int(QStyle::PM_TabBarBaseOverlap) << int(LooseTabBar) << kFusion;
    QTest::newRow("overlap, loose tab widget") << int(QStyle::PM_TabBarBaseOverlap) << int(LooseTabWidget) << kFusion;
    QTest::newRow("overlap, no widget") << int(QStyle::PM_TabBarBaseOverlap) << int(NoWidget) << kFusion;

    // The shift is mirrored between the two positions, 2 for north and -2 for south.
    QTest::newRow("tab shift, north") << int(QStyle::PM_TabBarTabShiftVertical) << int(MainWindowNorthTabBar) << 2;
    QTest::newRow("tab shift, south") << int(QStyle::PM_TabBarTabShiftVertical) << int(MainWindowSouthTabBar) << -2;
    QTest::newRow("tab shift, loose tab bar") << int(QStyle::PM_TabBarTabShiftVertical) << int(LooseTabBar) << kFusion;
    QTest::newRow("tab shift, no widget") << int(QStyle::PM_TabBarTabShiftVertical) << int(NoWidget) << kFusion;

    // A negative value here tells Qt's layouts to ask layoutSpacing() for each pair of neighbours,
    // which is how a tool box gets different gaps above and below its open page.
    QTest::newRow("vertical spacing, tool box") << int(QStyle::PM_LayoutVerticalSpacing) << int(ToolBox) << -1;
    QTest::newRow("vertical spacing, main window") << int(QStyle::PM_LayoutVerticalSpacing) << int(MainWindow) << kFusion;
    QTest::newRow("vertical spacing, no widget") << int(QStyle::PM_LayoutVerticalSpacing) << int(NoWidget) << kFusion;
    QTest::newRow("other metric") << int(QStyle::PM_ScrollBarExtent) << int(NoWidget) << kFusion;
}

void tst_PaletteFlatStyle::pixelMetrics()
{
    QFETCH(int, metric);
    QFETCH(int, widget);
    QFETCH(int, expected);
    Widgets widgets;
    QWidget* w = widgets.widget(WidgetKind(widget));
    const auto pm = QStyle::PixelMetric(metric);
    // The placeholder is resolved only now, because Fusion has to be asked about the same widget.
    // It is the lowest int, so it cannot be mistaken for the real negative answers -1 and -2.
    if (expected == kFusion)
        expected = m_fusion->pixelMetric(pm, nullptr, w);
    QCOMPARE(m_style->pixelMetric(pm, nullptr, w), expected);
}

// Inside a tool box the order of the pair matters: 0 from a button to its page, 3 from a page to
// the next button, and 2 for other pairs. Buttons are recognised by the PushButton control type,
// pages by DefaultType.
void tst_PaletteFlatStyle::layoutSpacing_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("expected");
    const int button = QSizePolicy::PushButton;
    const int plain = QSizePolicy::DefaultType;
    const int label = QSizePolicy::Label;
    QTest::newRow("tool box: button onto its page") << button << plain << int(ToolBox) << 0;
    QTest::newRow("tool box: page onto the next button") << plain << button << int(ToolBox) << 3;
    QTest::newRow("tool box: two buttons") << button << button << int(ToolBox) << 2;
    QTest::newRow("tool box: two pages") << plain << plain << int(ToolBox) << 2;
    QTest::newRow("tool box: other controls") << label << button << int(ToolBox) << 2;
    // The same pair that gives 0 in a tool box gives 6 elsewhere, so the widget argument decides.
    QTest::newRow("other widget") << button << plain << int(MainWindow) << 6;
    QTest::newRow("no widget") << plain << button << int(NoWidget) << 6;
}

void tst_PaletteFlatStyle::layoutSpacing()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, widget);
    QFETCH(int, expected);
    Widgets widgets;
    // The expected gap is the same in both directions.
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal})
        QCOMPARE(m_style->layoutSpacing(QSizePolicy::ControlType(first), QSizePolicy::ControlType(second),
                                        orientation, nullptr, widgets.widget(WidgetKind(widget))),
                 expected);
}

void tst_PaletteFlatStyle::toolBoxLayout()
{
    // Under the application style a tool box lays out with a margin of 2, its open page
    // right under its button and the next button 3 pixels below the page.
    QToolBox toolBox;
    toolBox.addItem(new QWidget, "First");
    toolBox.addItem(new QWidget, "Second");
    toolBox.resize(200, 300);
    // Showing the tool box gets it polished and laid out under the application style; the geometry
    // below means nothing before that.
    toolBox.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolBox));

    QList<QAbstractButton*> buttons = toolBox.findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 2);
    // The order of findChildren() is not the visual order, so the buttons are sorted from top to
    // bottom before they are indexed.
    std::sort(buttons.begin(), buttons.end(),
              [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    // The tool box wraps each page in a scroll area: the page's parent is the viewport, and the
    // viewport's parent is the scroll area whose geometry counts. The cast on the next line
    // confirms this nesting.
    const QWidget* openPage = toolBox.currentWidget()->parentWidget()->parentWidget();
    QVERIFY(qobject_cast<const QScrollArea*>(openPage));
    QCOMPARE(buttons[0]->geometry().topLeft(), QPoint(2, 2));
    QCOMPARE(buttons[0]->width(), toolBox.width() - 4);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it, and the page must start there with no gap.
    QCOMPARE(openPage->y(), buttons[0]->geometry().bottom() + 1);
    QCOMPARE(buttons[1]->y(), openPage->geometry().bottom() + 1 + 3);
    // At a height of 300 the last row is 299, and a margin of 2 puts the button's last row at 297.
    QCOMPARE(buttons[1]->geometry().bottom(), toolBox.height() - 1 - 2);
}

void tst_PaletteFlatStyle::contentsSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("itemType"); // -1: a plain option, not a menu item's
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<QSize>("expected");
    const int menuItem = QStyle::CT_MenuItem;
    const int normal = QStyleOptionMenuItem::Normal;
    // A menu item adds 48 to the width of its contents, 40 + 48 = 88, and has a fixed height of
    // 22, as the row with contents 30 high shows. A shortcut after the tab adds 12 more, giving
    // 100.
    QTest::newRow("menu item") << menuItem << normal << "Open" << QSize(40, 16) << QSize(88, 22);
    QTest::newRow("menu item with a shortcut") << menuItem << normal << "Open\tCtrl+O" << QSize(40, 16) << QSize(100, 22);
    QTest::newRow("tall menu item") << menuItem << normal << "Open" << QSize(40, 30) << QSize(88, 22);
    QTest::newRow("sub-menu item") << menuItem << int(QStyleOptionMenuItem::SubMenu) << "Recent" << QSize(50, 16) << QSize(98, 22);
    QTest::newRow("separator") << menuItem << int(QStyleOptionMenuItem::Separator) << "" << QSize(40, 16) << QSize(10, 3);
    // The default QSize is invalid and serves as the marker for Fusion's answer. A plain option
    // carries no menu item data for the style to read.
    QTest::newRow("menu item, plain option") << menuItem << -1 << "" << QSize(40, 16) << QSize();
    // The padding is 16 in width and 6 in height: 30 + 16 = 46 and 14 + 6 = 20.
    QTest::newRow("menu bar item") << int(QStyle::CT_MenuBarItem) << normal << "File" << QSize(30, 14) << QSize(46, 20);
    QTest::newRow("menu bar") << int(QStyle::CT_MenuBar) << normal << "" << QSize(300, 24) << QSize(300, 23);
}

void tst_PaletteFlatStyle::contentsSizes()
{
    QFETCH(int, type);
    QFETCH(int, itemType);
    QFETCH(QString, text);
    QFETCH(QSize, contents);
    QFETCH(QSize, expected);
    QStyleOptionMenuItem item;
    QStyleOption plain;
    // Points at one of the two locals above, both of which outlive the call.
    const QStyleOption* option = &plain;
    if (itemType >= 0) {
        item.menuItemType = QStyleOptionMenuItem::MenuItemType(itemType);
        item.text = text;
        option = &item;
    }
    const auto ct = QStyle::ContentsType(type);
    if (!expected.isValid())
        expected = m_fusion->sizeFromContents(ct, option, contents, nullptr);
    QCOMPARE(m_style->sizeFromContents(ct, option, contents, nullptr), expected);
}

void tst_PaletteFlatStyle::elementRects_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("windowsElement"); // -1: Fusion's rectangle under this style's metrics
    QTest::addColumn<QPoint>("shift");
    const int north = QTabBar::RoundedNorth;
    const int south = QTabBar::RoundedSouth;
    const int contents = QStyle::SE_TabWidgetTabContents;
    const int pane = QStyle::SE_TabWidgetTabPane;
    // The contents are expected to cover the whole pane rectangle that the Windows style computes,
    // so no frame width is taken off around the page.
    QTest::newRow("contents fill the pane, north") << contents << int(MainWindowTabWidget) << north << pane << QPoint();
    QTest::newRow("contents fill the pane, south") << contents << int(MainWindowTabWidget) << south << pane << QPoint();
    QTest::newRow("tab bar of a main-window tab widget") << int(QStyle::SE_TabWidgetTabBar) << int(MainWindowTabWidget) << north
                                                         << int(QStyle::SE_TabWidgetTabBar) << QPoint();
    QTest::newRow("contents, loose tab widget") << contents << int(LooseTabWidget) << north << -1 << QPoint();
    // The option still says north in this row; it is the widget passed in that has its tabs on the
    // west.
    QTest::newRow("contents, west tab widget") << contents << int(MainWindowWestTabWidget) << north << -1 << QPoint();
    QTest::newRow("contents, no widget") << contents << int(NoWidget) << north << -1 << QPoint();
    // The dock title buttons sit 2 pixels to the left of where the base style puts them.
    QTest::newRow("dock close button") << int(QStyle::SE_DockWidgetCloseButton) << int(NoWidget) << north << -1 << QPoint(-2, 0);
    QTest::newRow("dock float button") << int(QStyle::SE_DockWidgetFloatButton) << int(NoWidget) << north << -1 << QPoint(-2, 0);
}

void tst_PaletteFlatStyle::elementRects()
{
    QFETCH(int, element);
    QFETCH(int, widget);
    QFETCH(int, shape);
    QFETCH(int, windowsElement);
    QFETCH(QPoint, shift);
    Widgets widgets;
    QWidget* w = widgets.widget(WidgetKind(widget));

    QStyleOptionTabWidgetFrame tabFrame;
    tabFrame.rect = QRect(0, 0, 300, 200);
    tabFrame.tabBarSize = QSize(120, 25);
    tabFrame.shape = QTabBar::Shape(shape);
    tabFrame.lineWidth = 1;
    QStyleOptionDockWidget dock;
    dock.rect = QRect(0, 0, 200, 20);
    dock.closable = dock.floatable = true;
    const bool dockElement = element == QStyle::SE_DockWidgetCloseButton
        || element == QStyle::SE_DockWidgetFloatButton;
    // The two option types are siblings, so one branch is cast to the common base to give the
    // conditional expression a type.
    const QStyleOption* option = dockElement ? static_cast<const QStyleOption*>(&dock) : &tabFrame;

    const auto se = QStyle::SubElement(element);
    QRect expected;
    if (windowsElement >= 0) {
        const std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
        expected = windows->subElementRect(QStyle::SubElement(windowsElement), option, w);
    } else {
        // The base style is asked here, not m_fusion, because a base style looks up its metrics
        // through the proxy on top of it. m_fusion would compute the rectangle from its own
        // metrics.
        expected = m_style->baseStyle()->subElementRect(se, option, w).translated(shift);
    }
    // Two invalid rectangles could compare equal and prove nothing, so the expected one must be
    // real.
    QVERIFY(expected.isValid());
    QCOMPARE(m_style->subElementRect(se, option, w), expected);
}

void tst_PaletteFlatStyle::polishAttributes_data()
{
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("attribute");
    QTest::addColumn<bool>("set");
    const int styled = Qt::WA_StyledBackground;
    const int hover = Qt::WA_Hover;
    QTest::newRow("main window") << int(MainWindow) << styled << true;
    QTest::newRow("tool box") << int(ToolBox) << styled << true;
    QTest::newRow("tool-box page") << int(ToolBoxPage) << styled << true;
    QTest::newRow("tool-box button") << int(ToolBoxButton) << hover << true;
    QTest::newRow("main-window tab bar, north") << int(MainWindowNorthTabBar) << hover << true;
    QTest::newRow("main-window tab bar, south") << int(MainWindowSouthTabBar) << hover << true;
    // Tab bars and tab widgets outside a main window are not touched, so the attribute has to stay
    // off after polishing.
    QTest::newRow("loose tab bar") << int(LooseTabBar) << hover << false;
    QTest::newRow("loose tab widget") << int(LooseTabWidget) << styled << false;
}

void tst_PaletteFlatStyle::polishAttributes()
{
    QFETCH(int, widget);
    QFETCH(int, attribute);
    QFETCH(bool, set);
    Widgets widgets;
    QWidget* w = widgets.widget(WidgetKind(widget));
    QVERIFY(w);
    const auto attr = Qt::WidgetAttribute(attribute);
    PaletteFlatStyle style;
    // The widget may already have been polished by the application style. Clearing the attribute
    // first makes sure that the check after polish() measures this call alone.
    style.unpolish(w);
    QVERIFY(!w->testAttribute(attr));
    style.polish(w);
    QCOMPARE(w->testAttribute(attr), set);
    style.unpolish(w);
    QVERIFY(!w->testAttribute(attr));
}

void tst_PaletteFlatStyle::polishSetsUpToolBoxes()
{
    Widgets widgets;
    QWidget* button = widgets.widget(ToolBoxButton);
    // Margins and control type are moved away from the values polish() should set, so that finding
    // those values afterwards proves it set them.
    widgets.toolBox->layout()->setContentsMargins(0, 0, 0, 0);
    // This copy is also the reference for the later checks that the horizontal and vertical
    // policies survive.
    QSizePolicy policy = button->sizePolicy();
    policy.setControlType(QSizePolicy::DefaultType);
    button->setSizePolicy(policy);

    PaletteFlatStyle style;
    style.polish(widgets.toolBox);
    style.polish(button);
    QCOMPARE(widgets.toolBox->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(button->sizePolicy().controlType(), QSizePolicy::PushButton);
    // The rest of the size policy is the button's own.
    QCOMPARE(button->sizePolicy().horizontalPolicy(), policy.horizontalPolicy());
    QCOMPARE(button->sizePolicy().verticalPolicy(), policy.verticalPolicy());

    // Unlike the widget attributes, the margins and the control type are not rolled back: they
    // stay as polish() left them.
    style.unpolish(widgets.toolBox);
    style.unpolish(button);
    QCOMPARE(widgets.toolBox->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(button->sizePolicy().controlType(), QSizePolicy::PushButton);
}

// Creates the application before the test object, which the widgets, palettes and styles above
// depend on. The moc output is included after it because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(tst_PaletteFlatStyle)
#include "tst_PaletteFlatStyle.moc"
