// What the style paints: pixel samples of each element it draws, set up through style
// options rather than a mouse, and the calls it must leave to Fusion.

#include "KnownPalette.h"
#include "PaletteFlatStyle.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// No rule paints this colour.
const QRgb kBackground = qRgb(1, 2, 3);

// The tables write this as an aggregate, {point, colour} or {point, colour, tolerance}. A
// tolerance left out is 0, so the pixel must then match exactly.
struct Sample
{
    QPoint at;
    QColor color;
    int tolerance = 0; // per channel, for points inside a gradient
};
using Samples = QVector<Sample>;

// Turns "nothing was painted here" into an ordinary sample. It holds because canvas() fills every
// pixel with the same colour before the style draws.
Sample untouched(int x, int y)
{
    return {QPoint(x, y), QColor(kBackground)};
}

using Draw = std::function<void(QPainter*)>;

QImage canvas(int width, int height)
{
    // RGB32 stores no alpha, so whatever is painted half transparent ends up blended with the
    // background and each pixel reads back as an opaque colour.
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Without the fill, untouched() samples and the image
    // comparison in leftToFusion() would depend on leftover memory.
    image.fill(kBackground);
    return image;
}

// What `draw` paints over the background colour.
QImage painted(int width, int height, const Draw& draw)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    draw(&painter);
    // Painting ends before the image is returned, so no painter is still active on it when it is
    // moved or copied out.
    painter.end();
    return image;
}

// Enabled, and across a horizontal bar or down a vertical one.
int barState(bool horizontal)
{
    // State_None is zero, so a vertical bar is told apart just by the missing State_Horizontal
    // bit. Leaving that bit out by mistake therefore means "vertical", not "unknown".
    return QStyle::State_Enabled | (horizontal ? QStyle::State_Horizontal : QStyle::State_None);
}

// Option must be the concrete option class of the element drawn. Its constructor sets the type and
// version that qstyleoption_cast checks, so a plain QStyleOption passed for a tab or a menu item
// would not be taken for one. Fields other than the three set here keep their constructor
// defaults.
template <typename Option>
Option styleOption(const QRect& rect, int state)
{
    Option option;
    option.rect = rect;
    option.state = QStyle::State(state);
    // Read when the option is built, which is after initTestCase() has installed the known
    // palette, so the option and the expected colours start from the same one.
    option.palette = QApplication::palette();
    return option;
}

// Empty when every sample matches, else one line per mismatch.
QString mismatches(const QImage& image, const Samples& samples)
{
    // Goes through all samples instead of stopping at the first bad one, so one run shows every
    // point that is off. The text starts with a line break for each mismatch, which puts them
    // below one another in the failure message.
    QString report;
    for (const Sample& s : samples) {
        // The point must lie on the canvas. Outside it, pixelColor() warns and returns an invalid
        // colour whose channels read as 0, which would then be compared as if it were black.
        const QColor got = image.pixelColor(s.at);
        const QColor& want = s.color;
        // Each channel is compared on its own. With a tolerance of 25, a wanted red of 200 accepts
        // 175 to 225, whatever green and blue do, but those two must be within 25 of their own
        // values as well.
        if (qAbs(got.red() - want.red()) <= s.tolerance && qAbs(got.green() - want.green()) <= s.tolerance
            && qAbs(got.blue() - want.blue()) <= s.tolerance)
            continue;
        // The two colour names go in with one arg() call that fills %3 and %4 together. The calls
        // must stay in this order, because arg() replaces the lowest numbered marker still left.
        report += QString("\n  at (%1, %2): %3, expected %4 (within %5)")
                      .arg(s.at.x())
                      .arg(s.at.y())
                      .arg(got.name(), want.name())
                      .arg(s.tolerance);
    }
    return report;
}

// The first and last columns in `area` holding pixels that differ from column `plain`
// in the same row: text and marks drawn over fills that only vary from row to row.
QPair<int, int> markedColumns(const QImage& image, const QRect& area, int plainColumn)
{
    // -1 means that nothing was found yet. If no pixel differs, both ends stay -1, and
    // menuItemText() compares with exactly that pair to prove an area blank.
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The reference is taken anew for each row, so a vertical gradient does not count as a
        // mark. The plain column may lie outside the area, but it must carry the same fill as the
        // area in every row and no mark of its own.
        const QRgb plain = image.pixel(plainColumn, y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == plain)
                continue;
            if (first < 0 || x < first)
                first = x;
            // The right end can simply grow from -1 with qMax. The left end needs the separate
            // test for a negative value, since a minimum taken from -1 would never move.
            last = qMax(last, x);
        }
    }
    return {first, last};
}

// Looks for an exact match, so blended edge pixels of text or a check mark do not count. At least
// one pixel has to be fully covered by the colour. Comparing whole QRgb values works because the
// canvas is opaque and rgb() gives an alpha of 255.
bool containsColor(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb())
                return true;
    return false;
}

// `active` is the part under the mouse or being pressed, while `subControls` lists the parts that
// exist at all. Both are plain ints and stand next to each other, so the compiler does not notice
// when they are swapped.
QStyleOptionToolButton toolButtonOption(int state, int active, int subControls, int features)
{
    // The size matters to toolBarButtons(), whose sample points are worked out for 28 x 26. A
    // caller that needs another place replaces the rectangle afterwards, as dropDownIndicator()
    // does.
    auto option = styleOption<QStyleOptionToolButton>(QRect(0, 0, 28, 26), state);
    option.subControls = QStyle::SubControls(subControls);
    option.activeSubControls = QStyle::SubControls(active);
    option.features = QStyleOptionToolButton::ToolButtonFeatures(features);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    return option;
}

// Collects what Qt warns about while it is alive.
class WarningRecorder
{
public:
    // Qt takes a plain function pointer as message handler, with no object to go with it, so the
    // list has to be static. For the same reason just one recorder may be alive at a time: a
    // second one would empty the list of the first.
    WarningRecorder()
    {
        // The list outlives each recorder, so it is emptied before the handler goes in. Otherwise
        // messages from an earlier row would be blamed on the current one.
        s_messages.clear();
        m_previous = qInstallMessageHandler(&record);
    }
    // Puts back the handler that was active before, so that messages reach the test's own output
    // again. It runs on every way out of the test function, including the early return of a failed
    // check.
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Debug and info messages are dropped, not passed on to the previous handler. Warnings and
        // anything more severe are kept.
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages << message;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList WarningRecorder::s_messages;

// Fails the test naming every sample that does not match.
#define VERIFY_SAMPLES(image, samples)                              \
    do {                                                            \
        const QString report = mismatches(image, samples);          \
        QVERIFY2(report.isEmpty(), qPrintable(report));             \
    } while (false)

} // namespace

// Needed for addColumn() and QFETCH(). Once Sample is a known meta type, QVector<Sample>, and so
// Samples, is one too and needs no declaration of its own. The macro has to stand at global scope,
// which is why it comes after the unnamed namespace has been closed.
Q_DECLARE_METATYPE(Sample)
Q_DECLARE_METATYPE(Draw)

class tst_PaletteFlatStyleDrawing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before any data function. The data functions read colors() and
    // capture the widgets, so all of these must exist by then.
    void initTestCase();

    void toolBarButtons_data();
    void toolBarButtons();
    void dropDownIndicator_data();
    void dropDownIndicator();
    void toolBarShade_data();
    void toolBarShade();
    void toolBarShadeEndsAfterItsButtons();
    void toolBarHandleDots_data();
    void toolBarHandleDots();
    void toolBarSeparator_data();
    void toolBarSeparator();

    void mainWindowTabs_data();
    void mainWindowTabs();

    void menuItems_data();
    void menuItems();
    void menuItemText_data();
    void menuItemText();
    void disabledCheckMark();
    void menuBarItems_data();
    void menuBarItems();
    void menuBarItemTextAsEnabled_data();
    void menuBarItemTextAsEnabled();
    void menuFrames_data();
    void menuFrames();
    void menuFrameOpensUnderItsBarItem();

    void backgrounds_data();
    void backgrounds();
    void dockTitleText_data();
    void dockTitleText();
    void toolBoxTabs_data();
    void toolBoxTabs();
    void dockTitleButtons_data();
    void dockTitleButtons();

    void everyElementDrawsWithoutWarnings_data();
    void everyElementDrawsWithoutWarnings();
    void leftToFusion_data();
    void leftToFusion();

private:
    // Follows m_style, which is null until initTestCase() has run. The result is a reference into
    // the style, valid as long as the style is.
    const PaletteFlatStyle::Colors& colors() const { return m_style->colors(); }

    PaletteFlatStyle* m_style = nullptr; // owned by the application
    // Owns the tool bars, tabs, dock, tool box and page behind the raw pointers below, either
    // directly or through their parents. Those pointers are never deleted here and are valid just
    // as long as this window is.
    std::unique_ptr<QMainWindow> m_window;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_verticalToolBar = nullptr;
    // Buttons that the tool bars made for their actions. They serve as the widget argument for
    // drawing "in a tool bar"; the option, not the button, says what state to draw.
    QWidget* m_toolBarButton = nullptr;
    QWidget* m_verticalButton = nullptr;
    QTabBar* m_northTabs = nullptr;
    QTabBar* m_southTabs = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QDockWidget* m_dock = nullptr;
    QToolBox* m_toolBox = nullptr;
    QWidget* m_page = nullptr;
    // These three have no parent, so they are in neither a tool bar nor a main window.
    // leftToFusion() draws with them to show that the widget's surroundings decide who paints.
    std::unique_ptr<QToolButton> m_looseButton;
    std::unique_ptr<QTabBar> m_looseTabBar;
    std::unique_ptr<QTabWidget> m_looseTabWidget;
};

void tst_PaletteFlatStyleDrawing::initTestCase()
{
    // The palette comes first, so that the style is both created and installed with the known
    // colours in place.
    QApplication::setPalette(knownPalette());
    m_style = new PaletteFlatStyle;
    QApplication::setStyle(m_style);

    m_window = std::make_unique<QMainWindow>();
    m_toolBar = m_window->addToolBar("Tools");
    // The action itself is no widget. The tool bar creates a button for it, and widgetForAction()
    // returns that button, which has the tool bar as its parent.
    m_toolBarButton = m_toolBar->widgetForAction(m_toolBar->addAction("Open"));
    m_verticalToolBar = new QToolBar("Side");
    // Adding the bar to the left area is what turns it vertical. The check below confirms it,
    // since the rows for a vertical bar would otherwise quietly test a horizontal one. If it
    // fails, Qt Test runs none of the test functions.
    m_window->addToolBar(Qt::LeftToolBarArea, m_verticalToolBar);
    m_verticalButton = m_verticalToolBar->widgetForAction(m_verticalToolBar->addAction("Cut"));
    QCOMPARE(m_verticalToolBar->orientation(), Qt::Vertical);
    m_northTabs = new QTabBar(m_window.get());
    m_southTabs = new QTabBar(m_window.get());
    // The bar gets the same shape as the options drawn for it, so widget and option agree in the
    // south rows whichever of them the style asks.
    m_southTabs->setShape(QTabBar::RoundedSouth);
    m_tabWidget = new QTabWidget(m_window.get());
    m_dock = new QDockWidget("Pages", m_window.get());
    m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_toolBox = new QToolBox;
    m_page = new QWidget;
    // Makes the page a descendant of the tool box. Its place there, not its class, is what sets it
    // apart, as it is a plain QWidget.
    m_toolBox->addItem(m_page, "Page");
    m_window->setCentralWidget(m_toolBox);
    m_looseButton = std::make_unique<QToolButton>();
    m_looseTabBar = std::make_unique<QTabBar>();
    m_looseTabWidget = std::make_unique<QTabWidget>();
}

void tst_PaletteFlatStyleDrawing::toolBarButtons_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("menuPart");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    const int hover = QStyle::State_MouseOver;
    const int button = QStyle::SC_ToolButton;
    const int menu = QStyle::SC_ToolButtonMenu;
    // The button part is x 0..15 when there is a menu part (16..27).
    const auto panel = [](const QColor& fill, const QColor& frame) {
        return Samples{{QPoint(6, 13), fill}, {QPoint(0, 13), frame}, {QPoint(6, 0), frame},
                       {QPoint(6, 25), frame}};
    };
    const Samples none{untouched(6, 13), untouched(0, 13), untouched(6, 0)};
    QTest::newRow("idle") << false << on << 0 << false << none;
    QTest::newRow("hovered") << false << (on | hover) << button << false << panel(c.hotFillMiddle, c.hotFrame);
    // The same mouse state as the row above but without State_Enabled, and nothing may be painted:
    // a disabled button does not react to the mouse.
    QTest::newRow("hovered while disabled") << false << hover << button << false << none;
    QTest::newRow("pressed") << false << (on | QStyle::State_Sunken) << button << false
                             << panel(c.pressedFillMiddle, c.hotFrame);
    QTest::newRow("checked") << false << (on | QStyle::State_On) << 0 << false
                             << panel(c.checkedFillMiddle, c.hotFrame);
    // Unlike hovering, being checked is still shown on a disabled button, with the same fill and
    // frame. The int() is needed because a row value must have exactly the column's type, and a
    // lone State_On is an enum.
    QTest::newRow("checked while disabled") << false << int(QStyle::State_On) << 0 << false
                                            << panel(c.checkedFillMiddle, c.hotFrame);
    // Hovering over a checked button gives the pressed fill, neither the checked nor the hovered
    // one.
    QTest::newRow("checked and hovered") << false << (on | QStyle::State_On | hover) << button << false
                                         << panel(c.pressedFillMiddle, c.hotFrame);
    // State_Sunken applies to the whole button, so the active part has to tell which half is held
    // down. Here it is the menu part: that half gets the pressed fill and the button half the
    // hovered one. The extra sample at (20, 3) lies in the menu part, above its middle.
    QTest::newRow("sunken, menu part pressed: button part hovered")
        << false << (on | QStyle::State_Sunken) << menu << true
        << (panel(c.hotFillMiddle, c.hotFrame) << Sample{QPoint(20, 3), c.pressedFillMiddle});
    // The opposite case is not symmetrical. With the button part held down, both halves take the
    // pressed fill.
    QTest::newRow("button part pressed: menu part shown pressed")
        << false << (on | QStyle::State_Sunken) << button << true
        << (panel(c.pressedFillMiddle, c.hotFrame) << Sample{QPoint(20, 3), c.pressedFillMiddle});
    QTest::newRow("hovered, vertical bar") << true << (on | hover) << button << false
                                           << panel(c.hotFillMiddle, c.hotFrame);
    QTest::newRow("pressed, vertical bar") << true << (on | QStyle::State_Sunken) << button << false
                                           << panel(c.pressedFillMiddle, c.hotFrame);
}

void tst_PaletteFlatStyleDrawing::toolBarButtons()
{
    QFETCH(bool, vertical);
    QFETCH(int, state);
    QFETCH(int, active);
    QFETCH(bool, menuPart);
    QFETCH(Samples, samples);
    // The menu part is switched on in two places, as a sub-control and as the MenuButtonPopup
    // feature. They are set together so that the option describes a button that can exist.
    const int subControls = int(QStyle::SC_ToolButton) | (menuPart ? int(QStyle::SC_ToolButtonMenu) : 0);
    const int features = menuPart ? QStyleOptionToolButton::MenuButtonPopup : 0;
    const QStyleOptionToolButton option = toolButtonOption(state, active, subControls, features);
    const QImage image = painted(28, 26, [&](QPainter* painter) {
        // The option is the same for both kinds of bar. Just the widget passed along differs, so
        // that is where the style has to get the bar's direction from.
        m_style->drawComplexControl(QStyle::CC_ToolButton, &option, painter,
                                    vertical ? m_verticalButton : m_toolBarButton);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::dropDownIndicator_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("state");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    // Drawn at x 20..31: the frame starts one pixel further left.
    const auto framed = [](const QColor& fill, const QColor& frame) {
        // For a rectangle of x 20 to 31 the frame's left line is at 19 and its right line at 31,
        // with fill from 20 to 30. Points 18 and 32 prove that it ends there. The side samples use
        // row 2, well away from the arrow in the middle.
        return Samples{{QPoint(19, 2), frame}, {QPoint(31, 2), frame}, {QPoint(24, 0), frame},
                       {QPoint(24, 23), frame}, {QPoint(22, 2), fill}, {QPoint(30, 2), fill},
                       untouched(32, 2), untouched(18, 2)};
    };
    // An idle indicator has neither frame nor fill. The arrow is still there, which the test
    // function checks for every row.
    QTest::newRow("idle") << false << on << Samples{untouched(19, 2), untouched(22, 2)};
    QTest::newRow("hovered") << false << (on | QStyle::State_MouseOver) << framed(c.hotFillEnd, c.hotFrame);
    QTest::newRow("hovered while disabled") << false << int(QStyle::State_MouseOver)
                                            << Samples{untouched(19, 2), untouched(22, 2)};
    QTest::newRow("pressed") << false << (on | QStyle::State_Sunken) << framed(c.pressedFillEnd, c.hotFrame);
    QTest::newRow("pressed, vertical bar") << true << (on | QStyle::State_Sunken)
                                           << framed(c.pressedFillEnd, c.hotFrame);
    QTest::newRow("hovered, vertical bar") << true << (on | QStyle::State_MouseOver)
                                           << framed(c.hotFillEnd, c.hotFrame);
}

void tst_PaletteFlatStyleDrawing::dropDownIndicator()
{
    QFETCH(bool, vertical);
    QFETCH(int, state);
    QFETCH(Samples, samples);
    // No active part, sub-controls or features are set, so state, rectangle and widget are what
    // tell the rows apart.
    QStyleOptionToolButton option = toolButtonOption(state, 0, 0, 0);
    option.rect = QRect(20, 0, 12, 24);
    const QImage image = painted(40, 24, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PE_IndicatorButtonDropDown, &option, painter,
                               vertical ? m_verticalButton : m_toolBarButton);
    });
    VERIFY_SAMPLES(image, samples);
    // The arrow, in every state, inside the rectangle less 2 on every side.
    const QImage arrowArea = image.copy(QRect(22, 2, 8, 20));
    // The area's own corner pixel stands in for an area without an arrow. If any pixel differs
    // from it, something was drawn on the fill. This shows that a mark is present, not its shape
    // or colour.
    QImage plain = arrowArea;
    plain.fill(arrowArea.pixel(0, 0));
    QVERIFY(arrowArea != plain);
}

void tst_PaletteFlatStyleDrawing::toolBarShade_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    // 200 x 30 horizontal, 30 x 200 vertical; corners cut by two pixels.
    QTest::newRow("horizontal")
        << true
        << Samples{{QPoint(100, 15), c.barShadeMiddle}, {QPoint(100, 29), c.edgeDark},
                   {QPoint(2, 29), c.edgeDark}, {QPoint(197, 29), c.edgeDark},
                   {QPoint(199, 15), c.edgeSoft}, {QPoint(199, 2), c.edgeSoft},
                   {QPoint(198, 28), c.edgeSoft}, untouched(0, 0), untouched(1, 0), untouched(0, 1),
                   untouched(1, 29), untouched(199, 1), untouched(199, 28)};
    // The two edge colours trade places: the dark line runs along the right side, x 29, and the
    // soft one along the bottom, y 199. In a horizontal bar the dark line is the bottom one.
    QTest::newRow("vertical")
        << false
        << Samples{{QPoint(15, 100), c.barShadeMiddle}, {QPoint(15, 199), c.edgeSoft},
                   {QPoint(29, 100), c.edgeDark}, {QPoint(28, 198), c.edgeSoft},
                   untouched(0, 0), untouched(29, 0), untouched(0, 199), untouched(29, 199)};
}

void tst_PaletteFlatStyleDrawing::toolBarShade()
{
    QFETCH(bool, horizontal);
    QFETCH(Samples, samples);
    // The canvas takes its size from this rectangle, so the last sampled column and row, 199 and
    // 29, are the last ones of the image too.
    const QRect rect = horizontal ? QRect(0, 0, 200, 30) : QRect(0, 0, 30, 200);
    const auto option = styleOption<QStyleOptionToolBar>(rect, barState(horizontal));
    // Without a widget the whole rectangle is the bar.
    const QImage image = painted(option.rect.width(), option.rect.height(), [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_ToolBar, &option, painter, nullptr);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::toolBarShadeEndsAfterItsButtons()
{
    QToolBar toolBar;
    toolBar.addAction("One");
    toolBar.addAction("Two");
    toolBar.resize(400, 30);
    // The bar has to be shown and exposed before it is measured, because its layout places the
    // buttons then and childrenRect() leaves out hidden children.
    toolBar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolBar));
    const QRect children = toolBar.childrenRect();
    // Asks for clearly more room than the buttons take. If they filled the bar, the shade would
    // stop at the bar's own end and the test could not tell the two cases apart.
    QVERIFY(children.right() + 10 < toolBar.width());

    const auto option = styleOption<QStyleOptionToolBar>(toolBar.rect(), barState(true));
    const QImage image = painted(toolBar.width(), toolBar.height(), [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_ToolBar, &option, painter, &toolBar);
    });
    // The shade's last column is two past the last button. If the buttons end at x 80, column 82
    // carries the soft edge and 83 is untouched.
    const int end = children.right() + 2;
    const int middle = toolBar.height() / 2;
    // The dark bottom line is sampled three columns before the end, because the cut corner
    // shortens it by two.
    const Samples samples{{QPoint(end, middle), colors().edgeSoft}, untouched(end + 1, middle),
                          {QPoint(end - 3, toolBar.height() - 1), colors().edgeDark}};
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::toolBarHandleDots_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("length");
    QTest::addColumn<QVector<int>>("offsets");
    // Dots are 5 pixels apart. A length of 24 still holds three and 25 holds a fourth, so these
    // two rows pin down where the count changes. Even a handle 4 long gets one dot, right at its
    // corner.
    QTest::newRow("20 high") << true << 20 << QVector<int>{4, 9, 14};
    QTest::newRow("25 high") << true << 25 << QVector<int>{5, 10, 15, 20};
    QTest::newRow("24 high") << true << 24 << QVector<int>{4, 9, 14};
    QTest::newRow("4 high") << true << 4 << QVector<int>{0};
    QTest::newRow("20 wide, vertical bar") << false << 20 << QVector<int>{4, 9, 14};
    QTest::newRow("25 wide, vertical bar") << false << 25 << QVector<int>{5, 10, 15, 20};
}

void tst_PaletteFlatStyleDrawing::toolBarHandleDots()
{
    QFETCH(bool, horizontal);
    QFETCH(int, length);
    QFETCH(QVector<int>, offsets);
    // Placed away from the origin: the dots count from the rectangle's corner.
    const QPoint origin(5, 7);
    // The length always runs along the handle, which is downwards in a horizontal bar and sideways
    // in a vertical one. The other side is fixed at 10. The longest case ends at y 31, so the scan
    // below stays on the 40 x 40 canvas.
    const QRect rect(origin, horizontal ? QSize(10, length) : QSize(length, 10));
    const auto option = styleOption<QStyleOption>(rect, barState(horizontal));
    const QImage image = painted(40, 40, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, painter, nullptr);
    });

    // Along the handle, then across it.
    const auto pixel = [&](int along, int across) {
        // Swaps the axes for a vertical bar, so the rest of the test is written once for both
        // directions.
        return horizontal ? image.pixelColor(origin + QPoint(across, along))
                          : image.pixelColor(origin + QPoint(along, across));
    };
    const QColor dark = colors().gripDark;
    const QColor light = colors().gripLight;
    QVector<int> found;
    // Notes where a run of dark pixels begins, so a dot two pixels long counts once: dark at 4 and
    // 5 gives just 4. The test for 0 keeps the look-back from leaving the handle. The scan goes
    // two pixels past the length to catch a dot painted beyond the end.
    for (int along = 0; along < length + 2; ++along)
        if (pixel(along, 3) == dark && (along == 0 || pixel(along - 1, 3) != dark))
            found << along;
    // Compares count and places together, so the loop below can rely on dots being where the table
    // says.
    QCOMPARE(found, offsets);
    for (int offset : offsets) {
        // A 2 x 2 dark square with the light one a pixel further in both directions.
        QCOMPARE(pixel(offset, 4), dark);
        // The dark and the light square both cover this pixel, and dark must win. If the light one
        // were painted last, it would show here.
        QCOMPARE(pixel(offset + 1, 4), dark);
        QCOMPARE(pixel(offset + 1, 5), light);
        QCOMPARE(pixel(offset + 2, 4), light);
        QCOMPARE(pixel(offset + 2, 5), light);
        // This corner belongs to neither square, so the background must still show. It separates
        // two shifted squares from one larger block.
        QCOMPARE(pixel(offset, 5), QColor(kBackground));
    }
}

void tst_PaletteFlatStyleDrawing::toolBarSeparator_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    // Drawn at x 10..17 (across a horizontal bar) and y 0..29; lines at 13 and 14.
    QTest::newRow("horizontal bar")
        << true
        << Samples{{QPoint(13, 2), c.separatorDark}, {QPoint(13, 27), c.separatorDark},
                   {QPoint(14, 15), c.separatorLight}, untouched(13, 1), untouched(13, 28),
                   untouched(12, 15), untouched(15, 15)};
    // The same picture with x and y exchanged. In both rows the dark line runs from 2 to 27 of 0
    // to 29, so it stops two pixels short of each end, and the light line follows it one pixel
    // further on.
    QTest::newRow("vertical bar")
        << false
        << Samples{{QPoint(2, 13), c.separatorDark}, {QPoint(27, 13), c.separatorDark},
                   {QPoint(15, 14), c.separatorLight}, untouched(1, 13), untouched(28, 13),
                   untouched(15, 12), untouched(15, 15)};
}

void tst_PaletteFlatStyleDrawing::toolBarSeparator()
{
    QFETCH(bool, horizontal);
    QFETCH(Samples, samples);
    const QRect rect = horizontal ? QRect(10, 0, 8, 30) : QRect(0, 10, 30, 8);
    // The state describes the bar, not the line: in a horizontal bar the separator itself stands
    // upright.
    const auto option = styleOption<QStyleOption>(rect, barState(horizontal));
    const QImage image = painted(30, 30, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, painter, nullptr);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::mainWindowTabs_data()
{
    QTest::addColumn<bool>("south");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("position");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Position and selection act together in these rows. A selected middle tab spreads over its
    // neighbours: its rectangle is x 40 to 89, but the frame is at 38 and 90.
    const int selected = QStyle::State_Enabled | QStyle::State_Selected;
    const int idle = QStyle::State_Enabled;
    const int middle = QStyleOptionTab::Middle;
    // The tab is x 40..89, y 3..26; the pane lies below a north bar, above a south one.
    QTest::newRow("north, selected")
        << false << selected << middle
        << Samples{{QPoint(38, 12), c.edgeDark}, untouched(37, 12), {QPoint(90, 12), c.edgeDark},
                   untouched(91, 12), {QPoint(60, 3), c.edgeDark}, untouched(60, 2),
                   {QPoint(60, 27), c.edgeDark}, {QPoint(60, 5), c.hotFillStart, 25},
                   {QPoint(60, 25), window, 25}};
    // The first tab has no neighbour on its left to overlap, so its frame stays at the rectangle's
    // own edge, 40. On the right it still reaches 90.
    QTest::newRow("north, selected first tab")
        << false << selected << int(QStyleOptionTab::Beginning)
        << Samples{{QPoint(40, 12), c.edgeDark}, untouched(39, 12), {QPoint(90, 12), c.edgeDark}};
    // For the last tab the right line moves in to 88, one pixel inside the rectangle, instead of
    // one outside. The left side overlaps as usual.
    QTest::newRow("north, selected last tab")
        << false << selected << int(QStyleOptionTab::End)
        << Samples{{QPoint(38, 12), c.edgeDark}, {QPoint(88, 12), c.edgeDark}, untouched(89, 12)};
    // An idle tab keeps within its rectangle and starts one row lower, at y 4, so a selected tab
    // at y 3 stands out. Row 27 is the pane's side and stays untouched. The wide tolerance is for
    // fills sampled near the ends of a gradient rather than on its stops.
    QTest::newRow("north, idle")
        << false << idle << middle
        << Samples{untouched(60, 3), {QPoint(60, 4), c.edgeSoft}, {QPoint(40, 12), c.edgeSoft},
                   {QPoint(89, 12), c.edgeSoft}, untouched(39, 12), untouched(90, 12),
                   {QPoint(60, 6), c.barShadeMiddle, 25}, {QPoint(60, 26), c.barShadeEnd, 25},
                   untouched(60, 27)};
    QTest::newRow("north, idle last tab")
        << false << idle << int(QStyleOptionTab::End)
        << Samples{{QPoint(88, 12), c.edgeSoft}, untouched(89, 12)};
    QTest::newRow("north, hovered")
        << false << (idle | QStyle::State_MouseOver) << middle
        << Samples{{QPoint(60, 4), c.edgeSoft}, {QPoint(60, 12), c.hotFillMiddle}};
    // Without State_Enabled the mouse changes nothing: the fill is the idle shade again, not the
    // hovered one.
    QTest::newRow("north, hovered while disabled")
        << false << int(QStyle::State_MouseOver) << middle
        << Samples{{QPoint(60, 4), c.edgeSoft}, {QPoint(60, 6), c.barShadeMiddle, 25}};
    // Mirrored top to bottom: the pane is above, so the tab reaches up to y 2, one row outside its
    // rectangle, and its outer edge is y 26. The gradient turns over too, running from the
    // highlight at the bottom to the window colour at the top.
    QTest::newRow("south, selected")
        << true << selected << middle
        << Samples{{QPoint(60, 2), c.edgeDark}, {QPoint(60, 26), c.edgeDark}, untouched(60, 27),
                   {QPoint(38, 12), c.edgeDark}, {QPoint(60, 24), c.hotFillStart, 25},
                   {QPoint(60, 4), window, 25}};
    QTest::newRow("south, idle")
        << true << idle << middle
        << Samples{{QPoint(60, 25), c.edgeSoft}, untouched(60, 26), untouched(60, 2),
                   {QPoint(60, 3), c.barShadeEnd, 25}, {QPoint(60, 23), c.barShadeMiddle, 25},
                   {QPoint(40, 12), c.edgeSoft}};
}

void tst_PaletteFlatStyleDrawing::mainWindowTabs()
{
    QFETCH(bool, south);
    QFETCH(int, state);
    QFETCH(int, position);
    QFETCH(Samples, samples);
    // The canvas is larger than the tab on all sides, which is what makes painting outside the
    // rectangle visible to the samples.
    auto option = styleOption<QStyleOptionTab>(QRect(40, 3, 50, 24), state);
    option.position = QStyleOptionTab::TabPosition(position);
    option.shape = south ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
    const QImage image = painted(140, 30, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_TabBarTabShape, &option, painter, south ? m_southTabs : m_northTabs);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::menuItems_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    const int selected = on | QStyle::State_Selected;
    const int normal = QStyleOptionMenuItem::Normal;
    // Items are 160 x 22 at the origin; the icon column is x 0..24.
    const Samples column{{QPoint(0, 10), c.barShadeStart, 10}, {QPoint(24, 10), c.barShadeEnd, 10},
                         {QPoint(25, 2), c.menuFill}, {QPoint(159, 2), c.menuFill}};
    QTest::newRow("idle") << on << normal << false << column;
    // The highlight runs from x 1 to 157 of 0 to 159. Beyond it, at 0 and 158, a selected item
    // paints nothing at all, not even the usual column or fill.
    QTest::newRow("selected")
        << selected << normal << false
        << Samples{{QPoint(1, 10), c.hotFrame}, {QPoint(157, 10), c.hotFrame}, {QPoint(5, 0), c.hotFrame},
                   {QPoint(5, 21), c.hotFrame}, {QPoint(5, 3), c.hotFillStart}, untouched(0, 10),
                   untouched(158, 10)};
    // A disabled item that is selected must look just like an idle one, so both rows share the
    // same samples.
    QTest::newRow("selected while disabled") << int(QStyle::State_Selected) << normal << false << column;
    // The line lies in row 11, the middle of 22, and starts at x 32, where the text of other items
    // starts, not at the icon column. It runs through to the last column.
    QTest::newRow("separator")
        << on << int(QStyleOptionMenuItem::Separator) << false
        << (Samples(column) << Sample{QPoint(32, 11), c.separatorDark} << Sample{QPoint(159, 11), c.separatorDark}
                            << Sample{QPoint(31, 11), c.menuFill} << Sample{QPoint(40, 10), c.menuFill});
    // The box around a check mark is x 2 to 22 and y 1 to 20, inside the icon column. Its fill is
    // sampled at (4, 3), near a corner, where the mark does not reach.
    QTest::newRow("checked")
        << on << normal << true
        << Samples{{QPoint(2, 10), c.hotFrame}, {QPoint(22, 10), c.hotFrame}, {QPoint(10, 1), c.hotFrame},
                   {QPoint(10, 20), c.hotFrame}, {QPoint(4, 3), c.checkedFillStart}};
    QTest::newRow("checked and selected")
        << selected << normal << true
        << Samples{{QPoint(2, 10), c.hotFrame}, {QPoint(4, 3), c.pressedFillStart}};
    // A disabled item gets no box, so the column's shade must show at these points. The tolerance
    // is larger at x 4 than at x 2 because the shade runs from left to right and has moved further
    // from its start colour there.
    QTest::newRow("checked while disabled")
        << 0 << normal << true
        << Samples{{QPoint(2, 3), c.barShadeStart, 20}, {QPoint(4, 3), c.barShadeStart, 40}};
}

void tst_PaletteFlatStyleDrawing::menuItems()
{
    QFETCH(int, state);
    QFETCH(int, itemType);
    QFETCH(bool, checked);
    QFETCH(Samples, samples);
    auto option = styleOption<QStyleOptionMenuItem>(QRect(0, 0, 160, 22), state);
    option.menuItemType = QStyleOptionMenuItem::MenuItemType(itemType);
    // Set in every row, so the `checked` column alone decides whether a row shows a checked item.
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = checked;
    const QImage image = painted(160, 22, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_MenuItem, &option, painter, nullptr);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::menuItemText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("rightmostAtLeast");
    QTest::addColumn<int>("rightmostAtMost");
    QTest::addColumn<QRect>("blank");
    const int normal = QStyleOptionMenuItem::Normal;
    // Text from x 32 to x 183 (right - 16) on a 200-wide item.
    QTest::newRow("plain text stays left") << "Quit" << normal << 33 << 100 << QRect(100, 0, 100, 22);
    // The tab character splits the text into label and shortcut. The shortcut is set against the
    // right end, and the blank stretch of x 80 to 129 proves that the two are not simply drawn one
    // after the other.
    QTest::newRow("shortcut set right") << "Quit\tCtrl+Q" << normal << 175 << 183 << QRect(80, 0, 50, 22);
    // The arrow belongs in the 16 pixels to the right of the text area, so the rightmost mark is
    // expected at 190 to 196, past the text's limit of 183, with nothing from 100 to 184.
    QTest::newRow("sub-menu arrow in the last column")
        << "Recent" << int(QStyleOptionMenuItem::SubMenu) << 190 << 196 << QRect(100, 0, 85, 22);
}

void tst_PaletteFlatStyleDrawing::menuItemText()
{
    QFETCH(QString, text);
    QFETCH(int, itemType);
    QFETCH(int, rightmostAtLeast);
    QFETCH(int, rightmostAtMost);
    QFETCH(QRect, blank);
    auto option = styleOption<QStyleOptionMenuItem>(QRect(0, 0, 200, 22), QStyle::State_Enabled);
    option.menuItemType = QStyleOptionMenuItem::MenuItemType(itemType);
    option.text = text;
    const QImage image = painted(200, 22, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_MenuItem, &option, painter, nullptr);
    });
    // Column 199 holds nothing but the item's fill.
    const QPair<int, int> marked = markedColumns(image, QRect(25, 0, 174, 22), 199);
    QVERIFY2(marked.first >= 32, qPrintable(QString::number(marked.first)));
    // The text starts at 32, but the first letter may leave a pixel or two empty before its own
    // ink, hence the small range.
    QVERIFY2(marked.first <= 34, qPrintable(QString::number(marked.first)));
    QVERIFY2(marked.second >= rightmostAtLeast && marked.second <= rightmostAtMost,
             qPrintable(QString::number(marked.second)));
    QCOMPARE(markedColumns(image, blank, 199), qMakePair(-1, -1));
}

void tst_PaletteFlatStyleDrawing::disabledCheckMark()
{
    // However the option's group is set, the mark takes the disabled text colour.
    const QColor enabledText(200, 0, 0);
    const QColor disabledText(0, 0, 230);
    // The group is what a plain palette lookup uses. With Active set, a style that does not ask
    // for the Disabled colour by name would draw the mark in the enabled colour and fail the last
    // check.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
        auto option = styleOption<QStyleOptionMenuItem>(QRect(0, 0, 160, 22), QStyle::State_None);
        option.checkType = QStyleOptionMenuItem::NonExclusive;
        option.checked = true;
        option.palette.setColor(QPalette::Active, QPalette::Text, enabledText);
        option.palette.setColor(QPalette::Inactive, QPalette::Text, enabledText);
        option.palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
        option.palette.setCurrentColorGroup(group);
        const QImage image = painted(160, 22, [&](QPainter* painter) {
            m_style->drawControl(QStyle::CE_MenuItem, &option, painter, nullptr);
        });
        // The copy covers x 2 to 22 and y 1 to 21, the place of the check box. The option has no
        // text, so a pixel in the text colour there can come from the mark alone.
        QVERIFY(containsColor(image.copy(2, 1, 21, 21), disabledText));
        QVERIFY(!containsColor(image, enabledText));
    }
}

void tst_PaletteFlatStyleDrawing::menuBarItems_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    // The item is 40 x 20 on a 40 x 22 canvas.
    const Samples none{untouched(0, 10), untouched(20, 0), untouched(20, 20)};
    QTest::newRow("idle") << on << none;
    // The frame follows the item exactly, with its bottom line in row 19. Row 20 is still on the
    // canvas and must stay clear.
    QTest::newRow("selected")
        << (on | QStyle::State_Selected)
        << Samples{{QPoint(0, 10), c.hotFrame}, {QPoint(39, 10), c.hotFrame}, {QPoint(20, 0), c.hotFrame},
                   {QPoint(20, 19), c.hotFrame}, {QPoint(5, 10), c.hotFillStart}, untouched(20, 20)};
    // While its menu is open, the item's outline reaches row 20, one past the item, where a
    // selected one ends at 19. The fill is sampled in rows 2 and 18, a little inside the ends of
    // the gradient, so a tolerance of 12 is allowed.
    QTest::newRow("pressed reaches below the item")
        << (on | QStyle::State_Selected | QStyle::State_Sunken)
        << Samples{{QPoint(0, 10), c.menuFrame}, {QPoint(39, 10), c.menuFrame}, {QPoint(20, 0), c.menuFrame},
                   {QPoint(20, 20), c.menuFrame}, {QPoint(5, 2), c.menuBarPressedStart, 12},
                   {QPoint(5, 18), c.menuBarPressedEnd, 12}, untouched(20, 21)};
    QTest::newRow("selected while disabled") << int(QStyle::State_Selected) << none;
    // Selected and sunken together still paint nothing without State_Enabled.
    QTest::newRow("pressed while disabled") << int(QStyle::State_Selected | QStyle::State_Sunken) << none;
}

void tst_PaletteFlatStyleDrawing::menuBarItems()
{
    QFETCH(int, state);
    QFETCH(Samples, samples);
    // The item has no text, so the samples see the panel alone. Text has its own test below.
    auto option = styleOption<QStyleOptionMenuItem>(QRect(0, 0, 40, 20), state);
    const QImage image = painted(40, 22, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_MenuBarItem, &option, painter, nullptr);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::menuBarItemTextAsEnabled_data()
{
    QTest::addColumn<bool>("enabled");
    // Both rows expect the same result: even a disabled item in the menu bar writes its text in
    // the enabled colour.
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void tst_PaletteFlatStyleDrawing::menuBarItemTextAsEnabled()
{
    QFETCH(bool, enabled);
    const QColor enabledText(200, 0, 0);
    const QColor disabledText(0, 0, 230);
    // As a menu bar sets it up: a disabled item's palette is in the Disabled group.
    const int state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    auto option = styleOption<QStyleOptionMenuItem>(QRect(0, 0, 60, 22), state);
    option.text = "File";
    option.palette.setColor(QPalette::Active, QPalette::Text, enabledText);
    option.palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    // Light is set as well because Qt can draw disabled text etched, with a second copy in that
    // colour. That copy would then be caught by the same check.
    option.palette.setColor(QPalette::Disabled, QPalette::Light, disabledText);
    option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    const QImage image = painted(60, 22, [&](QPainter* painter) {
        // Large bold letters have strokes wide enough to contain fully covered pixels. Thin,
        // smoothed text could consist of blended pixels alone, and containsColor() would miss it.
        painter->setFont(QFont(painter->font().family(), 14, QFont::Bold));
        m_style->drawControl(QStyle::CE_MenuBarItem, &option, painter, nullptr);
    });
    QVERIFY(containsColor(image, enabledText));
    QVERIFY(!containsColor(image, disabledText));
}

void tst_PaletteFlatStyleDrawing::menuFrames_data()
{
    QTest::addColumn<bool>("toolBar");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    // 100 x 50.
    const Samples outline{{QPoint(0, 0), c.menuFrame}, {QPoint(99, 0), c.menuFrame},
                          {QPoint(0, 49), c.menuFrame}, {QPoint(99, 49), c.menuFrame},
                          {QPoint(50, 49), c.menuFrame}};
    // Points just inside the corner and in the middle must be untouched: the frame is one pixel
    // wide, and the menu's inside is not this element's to paint.
    QTest::newRow("menu: outline only") << false << (Samples(outline) << untouched(50, 25) << untouched(1, 1));
    // The same element drawn for a tool bar does fill its inside. (50, 25) is halfway down the 50
    // rows, where the shade has its middle colour.
    QTest::newRow("floating tool bar: shaded inside")
        << true << (Samples(outline) << Sample{QPoint(50, 25), c.barShadeMiddle});
}

void tst_PaletteFlatStyleDrawing::menuFrames()
{
    QFETCH(bool, toolBar);
    QFETCH(Samples, samples);
    auto option = styleOption<QStyleOption>(QRect(0, 0, 100, 50), QStyle::State_Enabled);
    const QImage image = painted(100, 50, [&](QPainter* painter) {
        // The widget is the one difference between the rows. With no widget the frame is treated
        // as a menu's.
        m_style->drawPrimitive(QStyle::PE_FrameMenu, &option, painter, toolBar ? m_toolBar : nullptr);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::menuFrameOpensUnderItsBarItem()
{
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("&File");
    menu->addAction("Quit");
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opens the menu as picking the item in the bar would, which ties the popup to that item.
    // Drawing has to happen while it is open, since the frame depends on it.
    window.menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    const int itemWidth = window.menuBar()->actionGeometry(menu->menuAction()).width();
    // The samples at 0, 1, width - 2 and width - 1 must be different pixels with a real gap
    // between them, so a tiny item would prove nothing.
    QVERIFY(itemWidth > 10);

    QStyleOption option;
    option.initFrom(menu);
    // A fixed size replaces the menu's own, which varies with the font, so the sample points at
    // 199 remain valid.
    option.rect = QRect(0, 0, 200, 100);
    const QImage image = painted(200, 100, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PE_FrameMenu, &option, painter, menu);
    });
    const PaletteFlatStyle::Colors& c = colors();
    // The top line is open below the bar item. For an item 40 wide, x 1 to 38 shows the menu's
    // fill, so item and menu look joined, and the line goes on from x 39 to the right end.
    const Samples samples{{QPoint(0, 0), c.menuFrame}, {QPoint(1, 0), c.menuFill},
                          {QPoint(itemWidth - 2, 0), c.menuFill}, {QPoint(itemWidth - 1, 0), c.menuFrame},
                          {QPoint(199, 0), c.menuFrame}};
    // VERIFY_SAMPLES is not used here because it returns from the function on a mismatch. The menu
    // would then stay open, so the report is taken first, the menu closed, and the result checked
    // last.
    const QString report = mismatches(image, samples);
    menu->close();
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void tst_PaletteFlatStyleDrawing::backgrounds_data()
{
    QTest::addColumn<int>("widget"); // 0 window, 1 with a status bar, 2 with a hidden one,
                                     // 3 tool box, 4 page, 5 none
    QTest::addColumn<int>("element");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int widget = QStyle::PE_Widget;
    // The colour of the single line that separates the shade from the status bar below it.
    const QColor light = knownPalette().color(QPalette::Light);
    // 300 x 200; the window shade ends at 0.6 of the width, the tool box's starts at 0.4.
    QTest::newRow("main window") << 0 << widget
                                 << Samples{{QPoint(0, 100), c.windowShadeStart, 3},
                                            {QPoint(200, 199), c.windowShadeEnd}};
    // The status bar is 30 high, so in 200 rows it takes y 170 to 199. The shade stops at 169, the
    // light line is 170, and the rest is left untouched.
    QTest::newRow("main window over a status bar")
        << 1 << widget
        << Samples{{QPoint(200, 169), c.windowShadeEnd}, {QPoint(0, 170), light},
                   {QPoint(299, 170), light}, untouched(100, 171), untouched(100, 199)};
    QTest::newRow("main window over a hidden status bar")
        << 2 << widget << Samples{{QPoint(200, 199), c.windowShadeEnd}, {QPoint(200, 170), c.windowShadeEnd}};
    // Of 300 columns the tool box's shade starts at 120, so x 100 still has the exact start
    // colour. The window's shade ends at 180, which is why the rows above can expect the exact end
    // colour at x 200.
    QTest::newRow("tool box") << 3 << widget
                              << Samples{{QPoint(100, 10), c.windowShadeStart},
                                         {QPoint(299, 10), c.windowShadeEnd, 4}};
    // The page runs the other way from the rest of the tool box, from the middle bar shade on the
    // left to the start colour at the right edge.
    QTest::newRow("tool-box page") << 4 << widget
                                   << Samples{{QPoint(100, 10), c.barShadeMiddle},
                                              {QPoint(299, 10), c.barShadeStart, 4}};
    QTest::newRow("window shade without a widget")
        << 5 << int(PaletteFlatStyle::PE_WindowShade)
        << Samples{{QPoint(0, 100), c.windowShadeStart, 3}, {QPoint(200, 199), c.windowShadeEnd}};
}

void tst_PaletteFlatStyleDrawing::backgrounds()
{
    QFETCH(int, widget);
    QFETCH(int, element);
    QFETCH(Samples, samples);
    // The window is never shown, so isVisible() is false for its status bar in either case. Just
    // the explicit hide() below separates row 2 from row 1.
    QMainWindow window;
    QToolBox toolBox;
    QWidget* page = new QWidget;
    // Hands the page over to the tool box, which deletes it with itself.
    toolBox.addItem(page, "Page");
    if (widget == 1 || widget == 2)
        window.statusBar()->setFixedHeight(30);
    // statusBar() creates a bar when there is none, so it is called for rows 1 and 2 alone.
    // Calling it for row 0 would give that window a bar too.
    if (widget == 2)
        window.statusBar()->hide();
    // Indexed by the "widget" column, so the order here must match the numbers given there. The
    // first three entries are the same window, told apart by the status bar set up above.
    const QWidget* const widgets[] = {&window, &window, &window, &toolBox, page, nullptr};

    const auto option = styleOption<QStyleOption>(QRect(0, 0, 300, 200), QStyle::State_Enabled);
    const QImage image = painted(300, 200, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PrimitiveElement(element), &option, painter, widgets[widget]);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::dockTitleText_data()
{
    QTest::addColumn<bool>("closable");
    QTest::addColumn<bool>("floatable");
    QTest::addColumn<int>("rightEnd");
    // A 200-wide title: the text ends 4 pixels in, or 20 with a close button, and 16
    // further with a float button.
    QTest::newRow("neither button") << false << false << 195;
    QTest::newRow("close button") << true << false << 179;
    QTest::newRow("float button") << false << true << 179;
    QTest::newRow("both buttons") << true << true << 163;
}

void tst_PaletteFlatStyleDrawing::dockTitleText()
{
    QFETCH(bool, closable);
    QFETCH(bool, floatable);
    QFETCH(int, rightEnd);
    auto option = styleOption<QStyleOptionDockWidget>(QRect(0, 0, 200, 20), QStyle::State_Enabled);
    // Eighty characters are far too wide for the title, so the text is cut off with an ellipsis
    // and must end close to its limit. The check allows up to 12 pixels short of it, since whole
    // letters are dropped.
    option.title = QString("Bookmarks ").repeated(8);
    option.closable = closable;
    option.floatable = floatable;
    const QImage image = painted(200, 20, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_DockWidgetTitle, &option, painter, nullptr);
    });
    const PaletteFlatStyle::Colors& c = colors();
    // The extra parentheses are needed: the preprocessor does not group by braces, so the commas
    // in the list would split it into several macro arguments.
    VERIFY_SAMPLES(image, (Samples{{QPoint(199, 0), c.barShadeStart, 12}, {QPoint(199, 19), c.barShadeEnd, 12}}));
    // Column 199 holds nothing but the shade.
    const QPair<int, int> text = markedColumns(image, QRect(0, 0, 199, 20), 199);
    QVERIFY2(text.first >= 6 && text.first <= 8, qPrintable(QString::number(text.first)));
    // Elided at the right end, so a long title reaches close to it.
    QVERIFY2(text.second <= rightEnd && text.second >= rightEnd - 12, qPrintable(QString::number(text.second)));
}

void tst_PaletteFlatStyleDrawing::toolBoxTabs_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    // 100 x 24, outlined to the last column and row.
    const auto tab = [](const QColor& frame, const Sample& fill) {
        // Frame on all four sides, checked at the middle of each, plus one fill point that the row
        // chooses, because the exact middle colour is not what every state is sampled for.
        return Samples{{QPoint(0, 12), frame}, {QPoint(99, 12), frame}, {QPoint(50, 0), frame},
                       {QPoint(50, 23), frame}, fill};
    };
    // An idle tab's fill is read in row 2, near the top of its gradient, so it needs a tolerance.
    // The hovered and pressed fills are read at half height and must match exactly.
    QTest::newRow("idle") << on << tab(c.edgeSoft, {QPoint(50, 2), c.barShadeMiddle, 25});
    QTest::newRow("hovered") << (on | QStyle::State_MouseOver) << tab(c.edgeDark, {QPoint(50, 12), c.hotFillMiddle});
    QTest::newRow("hovered while disabled") << int(QStyle::State_MouseOver)
                                            << tab(c.edgeSoft, {QPoint(50, 2), c.barShadeMiddle, 25});
    QTest::newRow("pressed") << (on | QStyle::State_Sunken) << tab(c.edgeDark, {QPoint(50, 12), c.pressedFillMiddle});
}

void tst_PaletteFlatStyleDrawing::toolBoxTabs()
{
    QFETCH(int, state);
    QFETCH(Samples, samples);
    auto option = styleOption<QStyleOptionToolBox>(QRect(0, 0, 100, 24), state);
    const QImage image = painted(100, 24, [&](QPainter* painter) {
        m_style->drawControl(QStyle::CE_ToolBoxTabShape, &option, painter, m_toolBox);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::dockTitleButtons_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Samples>("samples");
    const PaletteFlatStyle::Colors& c = colors();
    const int on = QStyle::State_Enabled;
    const auto framed = [](const QColor& fill, const QColor& frame) {
        return Samples{{QPoint(0, 5), frame}, {QPoint(15, 5), frame}, {QPoint(5, 5), fill}};
    };
    QTest::newRow("idle") << on << Samples{untouched(0, 5), untouched(5, 5)};
    QTest::newRow("hovered") << (on | QStyle::State_MouseOver) << framed(c.hotFillMiddle, c.hotFrame);
    QTest::newRow("pressed") << (on | QStyle::State_Sunken) << framed(c.pressedFillMiddle, c.hotFrame);
}

void tst_PaletteFlatStyleDrawing::dockTitleButtons()
{
    QFETCH(int, state);
    QFETCH(Samples, samples);
    // The dock widget makes its title buttons itself, and any one of them will do. Their class is
    // private to Qt, so it can be recognised by name only. The check makes a change of that name
    // show up here rather than as a wrong pixel.
    const QAbstractButton* button = m_dock->findChild<QAbstractButton*>();
    QVERIFY(button && button->inherits("QDockWidgetTitleButton"));
    // Auto-raise is added to every state, so the idle row shows that such a button stays flat
    // until the mouse is on it.
    auto option = styleOption<QStyleOptionToolButton>(QRect(0, 0, 16, 16), QStyle::State(state) | QStyle::State_AutoRaise);
    const QImage image = painted(16, 16, [&](QPainter* painter) {
        m_style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, painter, button);
    });
    VERIFY_SAMPLES(image, samples);
}

void tst_PaletteFlatStyleDrawing::everyElementDrawsWithoutWarnings_data()
{
    QTest::addColumn<Draw>("draw");
    // A copy of the pointer for the closures below. They are stored in the table and run after
    // this function has returned, so they must hold their captures by value.
    const QStyle* style = m_style;
    const QRect rect(0, 0, 60, 30);
    // Fills in the common fields and returns the address of the caller's own option, so the call
    // can stand inside the draw call. The option lives in the closure that draws, which outlasts
    // that call.
    const auto option = [rect](QStyleOption& o, int state = QStyle::State_Enabled) {
        o.rect = rect;
        o.state = QStyle::State(state);
        o.palette = QApplication::palette();
        return &o;
    };
    const auto primitive = [style, option](QStyle::PrimitiveElement element, const QWidget* widget) {
        return Draw([=](QPainter* p) {
            QStyleOptionToolButton o;
            style->drawPrimitive(element, option(o, QStyle::State_Enabled | QStyle::State_MouseOver), p, widget);
        });
    };
    const auto menuItem = [style, option](QStyle::ControlElement element, const QWidget* widget) {
        return Draw([=](QPainter* p) {
            QStyleOptionMenuItem o;
            // Text with a mnemonic and a shortcut, a sub-menu arrow, a check and an icon all at
            // once, so a single call goes through as many drawing steps as possible.
            o.text = "&Open\tCtrl+O";
            o.menuItemType = QStyleOptionMenuItem::SubMenu;
            o.checked = true;
            o.icon = style->standardIcon(QStyle::SP_DirOpenIcon);
            style->drawControl(element, option(o, QStyle::State_Enabled | QStyle::State_Selected), p, widget);
        });
    };

    // Each element with the widget it is drawn for, and again without one.
    const auto rows = [&](const char* name, const std::function<Draw(const QWidget*)>& make,
                          const QWidget* widget) {
        QTest::newRow(qPrintable(QString("%1, with a widget").arg(name))) << make(widget);
        // Qt allows a null widget in every style call. This row shows that no element relies on
        // having one.
        QTest::newRow(qPrintable(QString("%1, without a widget").arg(name))) << make(nullptr);
    };
    const auto prim = [&](QStyle::PrimitiveElement e) {
        // Copies the `primitive` helper and the element into the returned function. rows() calls
        // that function at once, and the Draw it makes again holds copies of its own.
        return [=](const QWidget* w) { return primitive(e, w); };
    };
    rows("main-window background", prim(QStyle::PE_Widget), m_window.get());
    rows("tool-box background", prim(QStyle::PE_Widget), m_toolBox);
    rows("tool-box page background", prim(QStyle::PE_Widget), m_page);
    rows("window shade", prim(PaletteFlatStyle::PE_WindowShade), m_window.get());
    rows("menu frame", prim(QStyle::PE_FrameMenu), m_toolBar);
    rows("tab widget frame", prim(QStyle::PE_FrameTabWidget), m_tabWidget);
    rows("tab bar base", prim(QStyle::PE_FrameTabBarBase), m_southTabs);
    rows("dock title button", prim(QStyle::PE_PanelButtonTool), m_dock->findChild<QAbstractButton*>());
    rows("menu bar panel", prim(QStyle::PE_PanelMenuBar), m_window.get());
    rows("dock resize handle", prim(QStyle::PE_IndicatorDockWidgetResizeHandle), m_window.get());
    rows("drop-down indicator", prim(QStyle::PE_IndicatorButtonDropDown), m_toolBarButton);
    rows("tool-bar handle", prim(QStyle::PE_IndicatorToolBarHandle), m_toolBar);
    rows("tool-bar separator", prim(QStyle::PE_IndicatorToolBarSeparator), m_toolBar);
    // Capturing by reference is enough here, because the lambda runs inside rows(), before this
    // function ends. The Draw that menuItem() returns captures by value.
    rows("menu item", [&](const QWidget* w) { return menuItem(QStyle::CE_MenuItem, w); }, m_window.get());
    rows("menu bar item", [&](const QWidget* w) { return menuItem(QStyle::CE_MenuBarItem, w); }, m_window.get());
    rows("menu empty area", [&](const QWidget* w) { return menuItem(QStyle::CE_MenuEmptyArea, w); }, m_window.get());
    rows("menu bar empty area", [&](const QWidget* w) { return menuItem(QStyle::CE_MenuBarEmptyArea, w); },
         m_window.get());
    rows("main-window tab", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            QStyleOptionTab o;
            o.shape = QTabBar::RoundedSouth;
            o.text = "Pages";
            style->drawControl(QStyle::CE_TabBarTabShape, option(o, QStyle::State_Enabled | QStyle::State_Selected), p, w);
        });
    }, m_southTabs);
    rows("splitter", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            QStyleOption o;
            style->drawControl(QStyle::CE_Splitter, option(o), p, w);
        });
    }, m_toolBox);
    rows("dock title", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            QStyleOptionDockWidget o;
            o.title = "Pages";
            o.closable = o.floatable = true;
            style->drawControl(QStyle::CE_DockWidgetTitle, option(o), p, w);
        });
    }, m_dock);
    rows("tool bar", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            QStyleOptionToolBar o;
            style->drawControl(QStyle::CE_ToolBar, option(o, QStyle::State_Enabled | QStyle::State_Horizontal), p, w);
        });
    }, m_toolBar);
    rows("tool-box tab", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            QStyleOptionToolBox o;
            o.text = "Page";
            style->drawControl(QStyle::CE_ToolBoxTabShape, option(o, QStyle::State_Enabled | QStyle::State_MouseOver), p, w);
        });
    }, m_toolBox);
    rows("tool-bar button with a menu part", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            // Held down, checked and with the menu part active, plus icon and text side by side:
            // the combination with the most parts to draw.
            QStyleOptionToolButton o = toolButtonOption(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On,
                                                        QStyle::SC_ToolButtonMenu,
                                                        QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu,
                                                        QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu);
            o.icon = style->standardIcon(QStyle::SP_DirOpenIcon);
            o.text = "Open";
            o.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
            style->drawComplexControl(QStyle::CC_ToolButton, &o, p, w);
        });
    }, m_toolBarButton);
    rows("tool-bar button with a menu only", [=](const QWidget* w) {
        return Draw([=](QPainter* p) {
            // HasMenu without MenuButtonPopup: the button has a menu but no separate part to open
            // it. It is drawn for the button in the vertical bar, so that direction is covered as
            // well.
            QStyleOptionToolButton o = toolButtonOption(QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ToolButton,
                                                        QStyle::SC_ToolButton, QStyleOptionToolButton::HasMenu);
            style->drawComplexControl(QStyle::CC_ToolButton, &o, p, w);
        });
    }, m_verticalButton);
}

void tst_PaletteFlatStyleDrawing::everyElementDrawsWithoutWarnings()
{
    QFETCH(Draw, draw);
    // Must exist before painting starts and live until the list has been read, so it is a named
    // local. As a bare temporary it would be gone again before the first draw call.
    const WarningRecorder recorder;
    // The picture is thrown away: what counts is whether Qt complains, for example about a misused
    // painter.
    painted(60, 30, draw);
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_PaletteFlatStyleDrawing::leftToFusion_data()
{
    QTest::addColumn<Draw>("ours");
    QTest::addColumn<Draw>("fusion");
    const QStyle* style = m_style;
    // The style that PaletteFlatStyle is built on. Drawing with it directly gives the reference
    // picture.
    const QStyle* fusion = m_style->baseStyle();
    const auto option = [](QStyleOption& o, int state) {
        o.rect = QRect(0, 0, 60, 30);
        o.state = QStyle::State(state);
        o.palette = QApplication::palette();
        return &o;
    };
    // Hovered and enabled is the state in which this style's own elements light up. If a call is
    // wrongly kept instead of passed on, the highlight makes the two pictures differ.
    const int hover = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
    const auto primitive = [&](const char* name, QStyle::PrimitiveElement element, const QWidget* widget) {
        // Takes the style as its parameter, so both columns come from the same code with the same
        // option and widget. A difference in the result can then come from the style alone.
        const auto make = [=](const QStyle* s) {
            return Draw([=](QPainter* p) {
                QStyleOptionToolButton o;
                s->drawPrimitive(element, option(o, hover), p, widget);
            });
        };
        QTest::newRow(name) << make(style) << make(fusion);
    };
    const auto tab = [&](const char* name, QTabBar::Shape shape, const QWidget* widget) {
        const auto make = [=](const QStyle* s) {
            return Draw([=](QPainter* p) {
                QStyleOptionTab o;
                // The shape is given separately from the widget, so a west tab can be drawn for a
                // bar that is itself a north one.
                o.shape = shape;
                s->drawControl(QStyle::CE_TabBarTabShape, option(o, QStyle::State_Enabled | QStyle::State_Selected), p, widget);
            });
        };
        QTest::newRow(name) << make(style) << make(fusion);
    };
    const auto toolButton = [&](const char* name, const QWidget* widget) {
        const auto make = [=](const QStyle* s) {
            return Draw([=](QPainter* p) {
                QStyleOptionToolButton o = toolButtonOption(hover, QStyle::SC_ToolButton,
                                                            QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu,
                                                            QStyleOptionToolButton::MenuButtonPopup);
                s->drawComplexControl(QStyle::CC_ToolButton, &o, p, widget);
            });
        };
        QTest::newRow(name) << make(style) << make(fusion);
    };
    primitive("background without a widget", QStyle::PE_Widget, nullptr);
    primitive("tab widget frame without a widget", QStyle::PE_FrameTabWidget, nullptr);
    primitive("tab widget frame outside a main window", QStyle::PE_FrameTabWidget, m_looseTabWidget.get());
    primitive("tab bar base without a widget", QStyle::PE_FrameTabBarBase, nullptr);
    primitive("tab bar base outside a main window", QStyle::PE_FrameTabBarBase, m_looseTabBar.get());
    primitive("tool button panel without a widget", QStyle::PE_PanelButtonTool, nullptr);
    // This element is taken over for dock title buttons. For a tool-bar button it goes to Fusion,
    // although the complete CC_ToolButton of that same widget is drawn by this style.
    primitive("tool button panel of another button", QStyle::PE_PanelButtonTool, m_toolBarButton);
    primitive("drop-down indicator without a widget", QStyle::PE_IndicatorButtonDropDown, nullptr);
    primitive("drop-down indicator outside a tool bar", QStyle::PE_IndicatorButtonDropDown, m_looseButton.get());
    tab("tab without a widget", QTabBar::RoundedNorth, nullptr);
    tab("tab outside a main window", QTabBar::RoundedNorth, m_looseTabBar.get());
    // Being in a main window is not enough: for a west shape the tab must come out as Fusion's,
    // unlike the north and south ones in mainWindowTabs().
    tab("west tab in a main window", QTabBar::RoundedWest, m_northTabs);
    toolButton("tool button without a widget", nullptr);
    toolButton("tool button outside a tool bar", m_looseButton.get());
    QTest::newRow("splitter without a widget")
        << Draw([=](QPainter* p) { QStyleOption o; style->drawControl(QStyle::CE_Splitter, option(o, hover), p, nullptr); })
        << Draw([=](QPainter* p) { QStyleOption o; fusion->drawControl(QStyle::CE_Splitter, option(o, hover), p, nullptr); });
    QTest::newRow("splitter outside a main window")
        << Draw([=](QPainter* p) {
               QStyleOption o;
               // m_looseButton is a member, so the closure copies `this` and looks the button up
               // when the row runs. That works because the test object outlives its rows.
               style->drawControl(QStyle::CE_Splitter, option(o, hover), p, m_looseButton.get());
           })
        << Draw([=](QPainter* p) {
               QStyleOption o;
               fusion->drawControl(QStyle::CE_Splitter, option(o, hover), p, m_looseButton.get());
           });
}

void tst_PaletteFlatStyleDrawing::leftToFusion()
{
    QFETCH(Draw, ours);
    QFETCH(Draw, fusion);
    // Compares every pixel without tolerance. Both canvases start out identical, so an element
    // that one style leaves blank and the other paints shows up as well.
    QCOMPARE(painted(60, 30, ours), painted(60, 30, fusion));
}

// Creates the QApplication before the test object and destroys it after, so the widgets held by
// the test's smart pointers are deleted while the application still exists.
QTEST_MAIN(tst_PaletteFlatStyleDrawing)
#include "tst_PaletteFlatStyleDrawing.moc"
