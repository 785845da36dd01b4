// Building and tearing down the window, and its window-level slots. The settings live in
// MainWindowSettings.cpp, the open and the loader hand-back in MainWindowOpen.cpp, the
// commands in MainWindowCommands.cpp.

#include "MainWindow.h"

#include "ColorComboBox.h"
#include "Document.h"
#include "ProgramGlobals.h"
#include "QBookmarksTree.h"
#include "QPDFParser.h"
#include "QThumbnailsList.h"
#include "QtFontComboBox.h"
#include "ScrollArea.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QScrollArea>

// The icons live in the app library, which is static: the linker keeps them only when
// something names their initialiser. Q_INIT_RESOURCE cannot sit in a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// The document widget's size before it has a page.
constexpr int kDocumentWidth = 600;
constexpr int kDocumentHeight = 800;

// The blank page is measured at 72 dpi.
constexpr int kBlankPageResolution = 72;

// Actions the form itself connects (toggled to a bar's setVisible): they need no slot.
const char* const kFormToggles[] = {
    "actionStatusbar",
    "actionMain_Tool_Bar",
    "actionTools_Tool_Bar",
    "actionFonts_Tool_Bar",
};

QIcon iconPair(const QString& monochrome, const QString& coloured)
{
    QIcon icon;
    icon.addFile(monochrome, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(coloured, QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

bool isFormToggle(const QString& name)
{
    for (const char* toggle : kFormToggles) {
        if (name == QLatin1String(toggle))
            return true;
    }
    return false;
}

bool hasTriggeredSlot(const QMetaObject* meta, const QString& actionName)
{
    const QByteArray slot = "on_" + actionName.toLatin1() + "_triggered";
    return meta->indexOfSlot(slot + "()") >= 0 || meta->indexOfSlot(slot + "(bool)") >= 0;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui_MainWindow>())
{
    initResources();
    messageBox.setObjectName(QStringLiteral("messageBox"));
    messageBox.setWindowTitle(productName);
    saveChangesBox.setObjectName(QStringLiteral("saveChangesBox"));
    saveChangesBox.setWindowTitle(productName);
    ui->setupUi(this);
    setWindowTitle(productName);
    disableActionsWithoutSlot();

    document = new Document(nullptr, kDocumentWidth, kDocumentHeight);
    document->setFieldPropertiesEditor(&fieldPropertiesEditor);
    connect(&pdfThread, &PdfThread::endRead, this, &MainWindow::updateDoc);

    scrollArea = new QScrollArea;
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setBackgroundRole(QPalette::Dark);
    scrollArea->setWidget(document);
    setCentralWidget(scrollArea);
    scrollArea->setAlignment(Qt::AlignCenter);

    createFontToolBar();
    createBookmarksTree();
    createPagesDock();
    connectVisibilitySlots();
    connectCommandSlots();
    connectDialogCommands();

    loadSettings();
    if (!printerMode || !startFromPrintJob()) {
        fromPrinter = false;
        newBlankDocument();
    }
    updating = false;
}

// The loader goes first, then the importer: nothing may still reach the document when it
// is deleted. The bars and docks report their hiding while the base widget takes a shown
// window down, when nothing of this class is left to receive it; the document and the
// panels report while they go, after the choosers their slots use are gone.
MainWindow::~MainWindow()
{
    disconnectVisibilitySlots();
    disconnectCommandSlots();
    pdfThread.cancelAndJoin();
    parser.reset();
    saveSettings();
    delete fontCombo;
    delete colorCombo;
    delete bookmarksTree;
    delete thumbnails;
    delete thumbnailsArea;
    delete pagesDock;
    delete document;
    delete scrollArea;
    delete thumbnailsMenu;
    ui.reset();
}

void MainWindow::createFontToolBar()
{
    fontCombo = new QtFontComboBox(ui->toolBar_font);
    ui->toolBar_font->addWidget(fontCombo);

    actionFontPlus = new QAction(iconPair(QStringLiteral(":/newPrefix/mono/f+.png"),
                                          QStringLiteral(":/newPrefix/f+.png")),
                                 tr("&Font+"), this);
    actionFontPlus->setObjectName(QStringLiteral("actionFontPlus"));
    ui->toolBar_font->addAction(actionFontPlus);
    actionFontMinus = new QAction(iconPair(QStringLiteral(":/newPrefix/mono/f-.png"),
                                           QStringLiteral(":/newPrefix/f-.png")),
                                  tr("&Font-"), this);
    actionFontMinus->setObjectName(QStringLiteral("actionFontMinus"));
    ui->toolBar_font->addAction(actionFontMinus);

    colorCombo = new ColorComboBox(ui->toolBar_font);
    ui->toolBar_font->addWidget(colorCombo);
    colorCombo->setStandardColors();
    colorCombo->setColorDialogEnabled(true);
}

// Below the dock's add and delete buttons.
void MainWindow::createBookmarksTree()
{
    bookmarksTree = new QBookmarksTree(this);
    bookmarksTree->setObjectName(QStringLiteral("bookmarksTree"));
    ui->gridLayout_3->addWidget(bookmarksTree, 1, 0, 1, 1);
}

// "Pages" shares the left dock area with the bookmarks, as a tab in front of them.
void MainWindow::createPagesDock()
{
    pagesDock = new QDockWidget(QStringLiteral("Pages"), this);
    pagesDock->setObjectName(QStringLiteral("pagesDock"));
    addDockWidget(Qt::LeftDockWidgetArea, pagesDock);
    createThumbnails();
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    tabifyDockWidget(ui->dw_tree, pagesDock);
    pagesDock->raise();
}

// The thumbnails render through the document and follow clicks into it; their context
// menu holds the size steps and Delete Page.
void MainWindow::createThumbnails()
{
    thumbnails = new QThumbnailsList(this);
    thumbnails->setObjectName(QStringLiteral("thumbnails"));
    thumbnails->setDocument(document);
    thumbnailsArea = new ScrollArea(this);
    thumbnailsArea->setObjectName(QStringLiteral("thumbnailsArea"));
    thumbnailsArea->setWidget(thumbnails);
    // The thumbnails take the viewport's width, and grow downward: a vertical bar that
    // came and went with their height would push them under a horizontal one.
    thumbnailsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pagesDock->setWidget(thumbnailsArea);

    thumbnails->setContextMenuPolicy(Qt::CustomContextMenu);
    thumbnailsMenu = new QMenu;
    thumbnailsMenu->setObjectName(QStringLiteral("thumbnailsMenu"));
    thumbnailsMenu->addAction(ui->actionEnlarge_Size);
    thumbnailsMenu->addAction(ui->actionReduce_Size);
    thumbnailsMenu->addAction(ui->actionDelete_Page);
}

void MainWindow::connectVisibilitySlots()
{
    connect(pagesDock, &QDockWidget::visibilityChanged, this, &MainWindow::dw_visibilityChanged);
    connect(ui->dw_tree, &QDockWidget::visibilityChanged, this,
            &MainWindow::dw_tree_visibilityChanged);
    connect(ui->mainToolBar, &QToolBar::visibilityChanged, this,
            &MainWindow::main_visibilityChanged);
    connect(ui->toolBar_font, &QToolBar::visibilityChanged, this,
            &MainWindow::fonts_visibilityChanged);
    connect(ui->toolBar, &QToolBar::visibilityChanged, this, &MainWindow::tools_visibilityChanged);
}

void MainWindow::connectCommandSlots()
{
    connect(document, &Document::currentShapeChanged, this, &MainWindow::currentShapeChanged);
    connect(document, &Document::needReloadDoc, this, &MainWindow::needReloadDoc);
    connect(fontCombo, &QtFontComboBox::activatedFont, this, &MainWindow::textFamily);
    connect(actionFontPlus, &QAction::triggered, this, &MainWindow::b_button_cliked);
    connect(actionFontMinus, &QAction::triggered, this, &MainWindow::i_button_cliked);
    // The chosen entry's text; the slot reads the colour from the chooser.
    connect(colorCombo, &QComboBox::textActivated, this, &MainWindow::textColor);
    connect(bookmarksTree, &QBookmarksTree::act_delete_bookmark, this,
            &MainWindow::pb_delete_bookmark);
    connect(bookmarksTree, &QBookmarksTree::act_item_cliked, this,
            &MainWindow::act_bookmark_item_cliked);
    connect(thumbnailsArea, &ScrollArea::setWidth, this, &MainWindow::scrollArea_trl_resizeEvent);
    connect(ui->pb_delete_bookmark, &QPushButton::clicked, this, &MainWindow::pb_delete_bookmark);
    connect(thumbnails, &QWidget::customContextMenuRequested, this,
            &MainWindow::showContextMenuForTrl);
}

void MainWindow::disconnectCommandSlots()
{
    for (QObject* sender : std::initializer_list<QObject*>{ document, fontCombo, colorCombo,
                                                           bookmarksTree, thumbnailsArea,
                                                           thumbnails })
        disconnect(sender, nullptr, this, nullptr);
}

void MainWindow::disconnectVisibilitySlots()
{
    for (QObject* sender : std::initializer_list<QObject*>{ pagesDock, ui->dw_tree, ui->mainToolBar,
                                                           ui->toolBar_font, ui->toolBar })
        disconnect(sender, nullptr, this, nullptr);
}

// An action the name-based connection found no slot for would look usable and do nothing.
void MainWindow::disableActionsWithoutSlot()
{
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = action->objectName();
        if (!name.startsWith(QLatin1String("action")) || isFormToggle(name))
            continue;
        if (!hasTriggeredSlot(metaObject(), name))
            action->setEnabled(false);
    }
}

void MainWindow::newBlankDocument()
{
    document->setResolution(kBlankPageResolution);
    modified = false;
    document->addPage(true, kBlankPageWidth, kBlankPageHeight);
    thumbnails->addItem(true);
    thumbnails->setCurrentIndex(document->currentPageIndex());
    document->actualSize();
    update();
}

void MainWindow::refreshFontCombo()
{
    for (const FontEntry& font : document->fonts())
        fontCombo->addFont(font.name);
}

void MainWindow::centreDocument()
{
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// --- window events

// Unsaved changes are asked about first, while the loader still runs: Cancel keeps
// everything going. Once answered, the close is carried out when the loader reports back
// (isExit, updateDoc) without asking again.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closeRequested && modified) {
        switch (askToSaveChanges()) {
        case QMessageBox::Save:
            if (saveDocument([this] { closeRequested = true; }) == SaveOutcome::Written)
                break;
            // Not saved, or recorded with the close to follow it.
            event->ignore();
            return;
        case QMessageBox::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    closeRequested = true;
    if (!loaderBusy()) {
        event->accept();
        return;
    }
    // A recorded save is to write every page: the loader is left to finish then.
    if (pendingCommands.isEmpty())
        pdfThread.stopProcess();
    event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    centreDocument();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// --- window slots

void MainWindow::on_actionExit_triggered()
{
    close();
}

void MainWindow::on_actionBookmarks_triggered(bool checked)
{
    ui->dw_tree->setVisible(checked);
}

void MainWindow::on_actionPages_triggered(bool checked)
{
    pagesDock->setVisible(checked);
}

// A dock tabbed behind another is not visible but still shown: the check mark follows
// whether it is hidden, not the signal's argument.
void MainWindow::dw_tree_visibilityChanged(bool)
{
    ui->actionBookmarks->setChecked(!ui->dw_tree->isHidden());
}

void MainWindow::dw_visibilityChanged(bool)
{
    ui->actionPages->setChecked(!pagesDock->isHidden());
}

void MainWindow::main_visibilityChanged(bool visible)
{
    ui->actionMain_Tool_Bar->setChecked(visible);
}

void MainWindow::fonts_visibilityChanged(bool visible)
{
    ui->actionFonts_Tool_Bar->setChecked(visible);
}

void MainWindow::tools_visibilityChanged(bool visible)
{
    ui->actionTools_Tool_Bar->setChecked(visible);
}
