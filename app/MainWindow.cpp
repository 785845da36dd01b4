// Building and tearing down the window, and its window-level slots. The settings live in
// MainWindowSettings.cpp, the open and the loader hand-back in MainWindowOpen.cpp.

#include "MainWindow.h"

#include "ColorComboBox.h"
#include "Document.h"
#include "ProgramGlobals.h"
#include "QPDFParser.h"
#include "QtFontComboBox.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QIcon>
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

// The size of the blank page of a start, of a failed open and of New, at 72 dpi.
constexpr int kBlankPageWidth = 450;
constexpr int kBlankPageHeight = 600;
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
    createPagesDock();
    connectVisibilitySlots();
    disableControlsWithoutSlot();

    loadSettings();
    if (!printerMode || !startFromPrintJob()) {
        fromPrinter = false;
        newBlankDocument();
    }
    updating = false;
}

// The loader goes first, then the importer: nothing may still reach the document when it
// is deleted. The bars and docks report their hiding while the base widget takes a shown
// window down, when nothing of this class is left to receive it.
MainWindow::~MainWindow()
{
    disconnectVisibilitySlots();
    pdfThread.cancelAndJoin();
    parser.reset();
    saveSettings();
    delete fontCombo;
    delete colorCombo;
    delete pagesDock;
    delete document;
    delete scrollArea;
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

// "Pages" shares the left dock area with the bookmarks, as a tab in front of them.
void MainWindow::createPagesDock()
{
    pagesDock = new QDockWidget(QStringLiteral("Pages"), this);
    pagesDock->setObjectName(QStringLiteral("pagesDock"));
    addDockWidget(Qt::LeftDockWidgetArea, pagesDock);
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    tabifyDockWidget(ui->dw_tree, pagesDock);
    pagesDock->raise();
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

// The font step, the choosers and the bookmark buttons get their slots with the commands.
void MainWindow::disableControlsWithoutSlot()
{
    actionFontPlus->setEnabled(false);
    actionFontMinus->setEnabled(false);
    fontCombo->setEnabled(false);
    colorCombo->setEnabled(false);
    ui->pb_add_bookmark->setEnabled(false);
    ui->pb_delete_bookmark->setEnabled(false);
}

void MainWindow::newBlankDocument()
{
    document->setResolution(kBlankPageResolution);
    modified = false;
    document->addPage(true, kBlankPageWidth, kBlankPageHeight);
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    closeRequested = true;
    if (loaderIdle) {
        event->accept();
        return;
    }
    // Closed when the loader reports back (isExit, updateDoc).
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
