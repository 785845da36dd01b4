// Shows a main window under PaletteFlatStyle, taken from the style factory as a user's
// -style choice would be, with a menu bar, tool bars, tabbed docks, a tool box and a
// status bar, and saves two grabs of it for a person to look at: OUTPUT.png with a
// hovered tool button, OUTPUT-menu.png with the File menu dropped down.
//
//     PaletteFlatStyleShowcase OUTPUT.png
//
// Exit 0 when both were saved, 1 when the factory has no such style or a grab could not
// be saved.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtPlugin>
#include <QtTest>

#include <cstdio>

// A statically linked plugin stays unknown to QStyleFactory until it is imported; without this the
// create call in main would return null and the program would exit 1.
Q_IMPORT_PLUGIN(PaletteFlatStylePlugin)

namespace {

// Takes the icon from the style set at the time of the call, so main installs the style before it
// builds the window.
QIcon icon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

// The order matters to main, which finds this menu as the menu bar's first action and selects its
// entry at index 1, "Open...". The entries between them give the style a shortcut, a submenu, a
// disabled item, separators and a checked item to draw.
QMenu* addFileMenu(QMainWindow& window)
{
    QMenu* menu = window.menuBar()->addMenu("&File");
    menu->addAction(icon(QStyle::SP_FileIcon), "&New...");
    QAction* open = menu->addAction(icon(QStyle::SP_DialogOpenButton), "&Open...");
    open->setShortcut(QKeySequence("Ctrl+O"));
    QMenu* recent = menu->addMenu("Open &Recent");
    recent->addAction("report.pdf");
    menu->addAction("&Save")->setShortcut(QKeySequence("Ctrl+S"));
    QAction* exportAction = menu->addAction("&Export as Images...");
    exportAction->setEnabled(false);
    menu->addSeparator();
    QAction* thumbnails = menu->addAction("Show &Thumbnails");
    thumbnails->setCheckable(true);
    thumbnails->setChecked(true);
    menu->addSeparator();
    menu->addAction("&Quit")->setShortcut(QKeySequence("Ctrl+Q"));
    return menu;
}

// The "File" bar is created first and "Open" is its action at index 1, because main looks up the
// window's first tool bar and hovers that button.
void addToolBars(QMainWindow& window)
{
    QToolBar* file = window.addToolBar("File");
    file->addAction(icon(QStyle::SP_FileIcon), "New");
    file->addAction(icon(QStyle::SP_DialogOpenButton), "Open");
    file->addAction(icon(QStyle::SP_DialogSaveButton), "Save");
    file->addSeparator();
    auto* zoom = new QToolButton;
    zoom->setIcon(icon(QStyle::SP_FileDialogContentsView));
    zoom->setPopupMode(QToolButton::MenuButtonPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* zoomMenu = new QMenu(zoom);
    zoomMenu->addAction("100%");
    zoomMenu->addAction("200%");
    zoom->setMenu(zoomMenu);
    file->addWidget(zoom);
    QAction* hand = file->addAction(icon(QStyle::SP_ArrowUp), "Hand");
    hand->setCheckable(true);
    hand->setChecked(true);

    QToolBar* edit = window.addToolBar("Edit");
    edit->addAction(icon(QStyle::SP_ArrowBack), "Undo");
    edit->addAction(icon(QStyle::SP_TrashIcon), "Delete");

    auto* tools = new QToolBar("Tools");
    // In the left area the bar runs vertically, so the style also draws its handle, separator and
    // buttons in that orientation.
    window.addToolBar(Qt::LeftToolBarArea, tools);
    tools->addAction(icon(QStyle::SP_ArrowRight), "Select");
    tools->addAction(icon(QStyle::SP_FileDialogDetailedView), "Text");
    tools->addSeparator();
    tools->addAction(icon(QStyle::SP_DialogApplyButton), "Check box");
}

QWidget* toolBoxPage(const QStringList& buttons)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (const QString& text : buttons)
        layout->addWidget(new QPushButton(text));
    // The stretch takes up the spare height, which keeps the buttons together at the top of the
    // page.
    layout->addStretch();
    return page;
}

void addDocks(QMainWindow& window)
{
    auto* pages = new QDockWidget("Pages", &window);
    pages->setWidget(new QLabel("  Page 1\n  Page 2\n  Page 3"));
    auto* bookmarks = new QDockWidget("Bookmarks", &window);
    bookmarks->setWidget(new QLabel("  Introduction\n  Chapter 1"));
    window.addDockWidget(Qt::RightDockWidgetArea, pages);
    window.addDockWidget(Qt::RightDockWidgetArea, bookmarks);
    // Both docks must already be in the window to be stacked as tabs. Bookmarks is put on top of
    // Pages, so Pages is raised afterwards to be the tab in front.
    window.tabifyDockWidget(pages, bookmarks);
    pages->raise();

    auto* objects = new QDockWidget("Objects", &window);
    auto* toolBox = new QToolBox;
    toolBox->addItem(toolBoxPage({"Text block", "Image"}), "Content");
    toolBox->addItem(toolBoxPage({"Text field", "Check box", "Push button"}), "Form fields");
    toolBox->addItem(toolBoxPage({"Link"}), "Links");
    objects->setWidget(toolBox);
    window.addDockWidget(Qt::LeftDockWidgetArea, objects);
    // The sizes pair up with the docks by position: Objects gets 190 pixels of width and so does
    // Pages, whose tab group Bookmarks shares.
    window.resizeDocks({objects, pages}, {190, 190}, Qt::Horizontal);
}

// addFileMenu runs before the other menus are added, which makes File the first action of the menu
// bar. The window takes ownership of the widgets created here.
void buildWindow(QMainWindow& window)
{
    window.setWindowTitle("Orvella");
    addFileMenu(window);
    window.menuBar()->addMenu("&Edit")->addAction("&Undo");
    window.menuBar()->addMenu("&View")->addAction("Zoom &In");
    window.menuBar()->addMenu("&Tools")->setEnabled(false);
    window.menuBar()->addMenu("&Help")->addAction("&About");
    addToolBars(window);
    addDocks(window);

    auto* documents = new QTabWidget;
    auto* page = new QTextEdit("The current page.");
    documents->addTab(page, "report.pdf");
    documents->addTab(new QTextEdit, "letter.pdf");
    window.setCentralWidget(documents);

    window.statusBar()->showMessage("Ready");
    window.statusBar()->addPermanentWidget(new QLabel("Page 1 of 3"));
}

// Compares each pixel with the top left one and stops at the first that differs. An image without
// pixels never enters the loops and counts as plain.
bool isPlain(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

bool save(const QImage& image, const QString& path)
{
    // Checked before the folder is made, so a plain grab leaves nothing on disk.
    if (isPlain(image)) {
        std::fprintf(stderr, "the grab for %s is one plain colour\n", qPrintable(path));
        return false;
    }
    // QImage::save does not create missing folders. It picks the format from the path's suffix.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Constructed before the argument count is checked because Qt removes its own options from
    // argc and argv: with "-platform xcb out.png" argc drops from 4 to 2.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 1;
    }
    QStyle* style = QStyleFactory::create("PaletteFlatStyle");
    if (!style) {
        std::fprintf(stderr, "the style factory offers no PaletteFlatStyle\n");
        return 1;
    }
    // The application takes ownership of the style. Setting it before buildWindow lets the icons
    // and widgets pick it up from the start.
    QApplication::setStyle(style);

    QMainWindow window;
    buildWindow(window);
    window.resize(960, 640);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    // A hovered tool button: under a real X server the pointer can rest on it.
    QToolBar* fileBar = window.findChild<QToolBar*>();
    QWidget* openButton = fileBar->widgetForAction(fileBar->actions().at(1));
    QTest::mouseMove(openButton, openButton->rect().center());
    // Runs the event loop so that the hover reaches the button and is repainted before the grab.
    QTest::qWait(200);
    // Grabbed before the menu opens, so this picture shows the hover alone.
    const QImage plain = window.grab().toImage();

    // Then the File menu dropped down with an item selected, painted where it stands.
    QMenu* file = window.menuBar()->actions().first()->menu();
    window.menuBar()->setActiveAction(file->menuAction());
    // Polls every 50 ms until the menu is visible, for at most 100 rounds (5000 ms).
    for (int waited = 0; !file->isVisible() && waited < 5000; waited += 50)
        QTest::qWait(50);
    file->setActiveAction(file->actions().at(1));
    QTest::qWait(200);
    QImage withMenu = window.grab().toImage();
    QPainter painter(&withMenu);
    // The menu is a top-level window of its own, so grabbing the main window leaves it out. Its
    // corner is converted from screen to window coordinates: with the window at (100, 50) and the
    // menu at (104, 74), it is painted at (4, 24).
    painter.drawPixmap(window.mapFromGlobal(file->mapToGlobal(QPoint(0, 0))), file->grab());
    painter.end();

    const QString output = QString::fromLocal8Bit(argv[1]);
    const QFileInfo info(output);
    // completeBaseName drops just the last suffix: "shots/style.v2.png" gives
    // "shots/style.v2-menu.png", in the same folder.
    const QString menuOutput = info.dir().filePath(info.completeBaseName() + "-menu.png");
    // When the first save fails, the second is not attempted.
    return save(plain, output) && save(withMenu, menuOutput) ? 0 : 1;
}
