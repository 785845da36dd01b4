#pragma once
// The program's one window: the form (menus, toolbars, the bookmarks dock), the document
// in a scroll area, the thumbnails in the "Pages" dock, the bookmarks tree, the font and
// colour choosers of the "Fonts" toolbar, the settings, and the loader thread that imports
// the pages after the first.
//
// The commands are thin: each forwards to the document, then brings the thumbnails (item i
// is page i, kept in step by every command that adds or removes a page) and the Undo
// action in line with the current page. `modified` follows every command that changed the
// document, so a later question about unsaved changes sees them all.
//
// At start the window either builds the virtual printer's job (printer mode, three
// arguments naming a job) or shows one blank page.
//
// The loader hand-back: an open hands the file to a new importer and starts the loader;
// the importer's updatePage and Exit and the thread's endRead come back queued on the GUI
// thread. While the loader runs a close or an open only stops it (closeRequested,
// openRequested) and is carried out when it reports back. Work that reads the whole
// document (a save, an export) is recorded instead (whenLoaderIdle) and carried out by
// updateDoc once the loader has finished, before a pending close or open; the loader is
// not stopped under it. New, Open and a close ask about unsaved changes before any of
// this, and a request the hand-back repeats asks nothing again.
//
// `updating` is the window's busy flag: set while the window is built, while an open runs
// and while the toolbar's font and colour are applied; the document's reports
// (needReloadDoc, currentShapeChanged) are not acted on meanwhile.
//
// Each action reaches its slot by name (on_<action>_triggered), declared once: Qt connects
// every overload it finds, so a second form would run the command twice. An action whose
// slot is not there yet is disabled, and so are the choosers and buttons whose slots are
// still to come.

#include "AppLimits.h"
#include "FormDialogPropEditor.h"
#include "PdfThread.h"
#include "SettingsStore.h"
#include "Shape.h"
#include "pdf_bookmarks.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class ColorComboBox;
class Document;
class QAction;
class QBookmarksTree;
class QDockWidget;
class QMenu;
class QPDFParser;
class QScrollArea;
class QThumbnailsList;
class QtFontComboBox;
class SaveResult;
class SaveSettings;
class ScrollArea;
class Shape;
class TextDialog;
class Ui_MainWindow;
class UpdateClient;
class pdfprotect;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The size of the blank page of a start, of a failed open, of New and of Add Page.
    static constexpr int kBlankPageWidth = 450;
    static constexpr int kBlankPageHeight = 600;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Collects the two passwords the settings started reading, waiting timeoutMs at most
    // (only the first call waits), into pdf_user_pw and pdf_owner_pw. Whatever reads or
    // writes those globals calls it first.
    void settlePasswords(int timeoutMs = AppLimits::kPasswordWaitMs);

    // Opens the PDF file as the document: its pages are created and the first imported at
    // once, the rest by the loader thread. True when it opened; otherwise "ERROR Load
    // File!" is shown and a blank page replaces the document, the title and file name
    // kept. A loader still running is stopped and joined first.
    bool openFile(const QString& path);

    // The document has changes no save has written.
    bool isModified() const { return modified; }

    // How long an update check waits for the whole reply (AppLimits::kUpdateTimeoutMs).
    void setUpdateTimeout(int timeoutMs);
    // A name Open takes and Save As keeps as it is: one ending in ".pdf", in any case.
    static bool isPdfName(const QString& name);
    // The file the document was opened from; empty for a new or printed document.
    QString currentFileName() const { return fileName; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionLock_Fields_triggered(bool checked);
    void on_actionHighlight_Fields_triggered(bool checked);
    void on_actionSignature_Field_triggered();
    void on_actionAdd_Image_triggered();
    void on_actionDelete_triggered();
    void on_actionAdd_Text_triggered();
    void on_actionAdd_Check_box_triggered();
    void on_actionAdd_Radio_triggered();
    void on_actionAdd_Form_field_triggered();
    void on_actionAddButton_triggered();
    void on_actionActual_Size_triggered();
    void on_actionAdd_Combo_box_triggered();
    void on_actionAdd_List_box_triggered();
    void on_actionUndo_triggered();
    void on_actionExit_triggered();
    void on_actionSend_to_Back_triggered();
    void on_actionBring_To_Front_triggered();
    void on_actionFirst_Page_triggered();
    void on_actionPrevious_Page_triggered();
    void on_actionNext_Page_triggered();
    void on_actionLast_Page_triggered();
    void on_actionGoto_Page_triggered();
    void on_actionInsert_Page_triggered();
    void on_actionDelete_Page_triggered(bool checked);
    void on_actionBookmarks_triggered(bool checked);
    void on_actionPages_triggered(bool checked);
    void dw_tree_visibilityChanged(bool visible);
    void dw_visibilityChanged(bool visible);
    void main_visibilityChanged(bool visible);
    void fonts_visibilityChanged(bool visible);
    void tools_visibilityChanged(bool visible);
    void on_actionZoom_In_triggered(bool checked);
    void on_actionZoom_Out_triggered(bool checked);
    void on_actionReduce_Size_triggered(bool checked);
    void on_actionEnlarge_Size_triggered(bool checked);
    void textFamily(const QString& family);
    void textSize(const QString& size);
    void textColor(const QString& colourName);
    void b_button_cliked(bool checked);
    void i_button_cliked(bool checked);
    void pb_delete_bookmark();
    void act_bookmark_item_cliked(int pageNo);
    void showContextMenuForTrl(const QPoint& pos);
    void scrollArea_trl_resizeEvent();
    void currentShapeChanged(const Shape& shape, int index);
    void needReloadDoc(int index);
    void setCurrentShape();
    void updateDoc();
    void updatePage(int index);
    void isExit();
    void on_actionSave_As_Image_triggered();
    void on_actionProperties_triggered();
    void on_actionPreferences_triggered();
    void on_actionAbout_Orvella_triggered();
    void on_actionHelp_triggered();
    void on_actionOrvella_on_the_Web_triggered();
    void on_actionCheck_for_Update_triggered();
    void pb_add_bookmark();
    void act_properties_bookmark(pdf_bookmarks pr);
    void new_control(const Shape::Type& type, const QPoint& pos);
    void httpdone(bool error);

private:
    // Pages first to last (from 1) as prefix_<index from 0>.<format>, zoomed by scale.
    struct ImageExport
    {
        QString prefix;
        QString format;
        int first = 1;
        int last = 1;
        double scale = 1.0;
    };

    void createFontToolBar();
    void createPagesDock();
    void createBookmarksTree();
    void createThumbnails();
    void connectVisibilitySlots();
    void connectCommandSlots();
    void disconnectVisibilitySlots();
    void disconnectCommandSlots();
    void disableActionsWithoutSlot();
    void loadSettings();
    void saveSettings();
    // Builds the document from the virtual printer's job; false (nothing built, nothing
    // deleted) when the third argument names no print job.
    bool startFromPrintJob();
    void newBlankDocument();
    void refreshFontCombo();
    void centreDocument();
    void failOpen();
    void takeDocumentInfo();
    void clearPanels();
    void showAllPreviews();
    void showPagesFrom(int currentIndex);
    void applyUndoRule();
    int currentUndoDepth() const;
    // Runs an edit of the current page; the document is modified when its history moved.
    void editCurrentPage(const std::function<void()>& edit);
    int fontIndexForFamily(const QString& family);
    void connectDialogCommands();
    void insertTextShape(const QPoint& pos);
    void insertImageShape(const QPoint& pos);
    void showMessage(QMessageBox& box, const QString& text);
    void exportImages(const ImageExport& job);

    // --- opening (MainWindowOpen.cpp)
    bool openWithPasswords(const QString& path);
    void carryOutPendingRequest();

    // --- saving, New and the question before them (MainWindowSaving.cpp)
    enum class SaveOutcome {
        Written,
        Recorded, // to be written once the loader has finished
        NotSaved  // cancelled or failed
    };
    // Save, through Save As without a file name. afterRecordedSave runs once a recorded
    // save has been written; a save written at once says so instead.
    SaveOutcome saveDocument(const std::function<void()>& afterRecordedSave = {});
    SaveOutcome saveDocumentAs(const std::function<void()>& afterRecordedSave = {});
    SaveOutcome writeWhenLoaded(const QString& target, bool newName,
                                const std::function<void()>& afterRecordedSave);
    // Writes the document; a new name becomes the file name. False, after telling the
    // user, when the file was not written.
    bool writeDocument(const QString& target, bool newName);
    SaveSettings currentSaveSettings() const;
    QString saveAsStart() const;
    void reportSaveFailure(const QString& target, const SaveResult& result);
    void showMessage(const QString& text);
    // QMessageBox::Save, No or Cancel.
    int askToSaveChanges();
    bool confirmOverwrite(const QString& path);
    void askSizeAndCreateDocument();
    // The loader runs, or work waits for it to finish.
    bool loaderBusy() const;
    // Runs the command now, or records it for updateDoc while the loader is busy.
    void whenLoaderIdle(const std::function<void()>& command);
    void runPendingCommands();

    bool fromPrinter = false;
    bool loaderIdle = true;
    bool closeRequested = false;
    bool openRequested = false;
    // Work that reads the whole document, recorded while the loader ran, in order.
    QList<std::function<void()>> pendingCommands;
    std::unique_ptr<QPDFParser> parser;
    std::unique_ptr<Ui_MainWindow> ui;
    QScrollArea* scrollArea = nullptr;
    bool textDialogCreated = false;
    TextDialog* textDialog = nullptr; // a child, made on first use and kept
    QMessageBox messageBox;
    // The latest update check's client, a child until it has answered.
    UpdateClient* updateClient = nullptr;
    int updateTimeoutMs = AppLimits::kUpdateTimeoutMs;
    ColorComboBox* colorCombo = nullptr;
    QtFontComboBox* fontCombo = nullptr;
    QAction* actionFontPlus = nullptr;
    QAction* actionFontMinus = nullptr;
    QMenu* thumbnailsMenu = nullptr; // owned, no parent
    QMessageBox saveChangesBox;
    QThumbnailsList* thumbnails = nullptr;
    QDockWidget* pagesDock = nullptr;
    Document* document = nullptr;
    QBookmarksTree* bookmarksTree = nullptr;
    ScrollArea* thumbnailsArea = nullptr;
    bool updating = true;
    pdfprotect* protectDialog = nullptr; // the properties dialog while it runs
    QString fileName;
    // A printed document's name, the base name of its bitmaps: where Save As starts.
    QString printJobName;
    bool modified = false;
    QString image_file_name;
    QString image_format;
    QString savepath;
    QString openpath;
    QString openimagepath;
    QString programDir;
    // Runs started and endRead reports seen: a run stopped for a new open still reports
    // its end after the new run has begun, and that report must not end the new one.
    int loaderRunsStarted = 0;
    int loaderRunsEnded = 0;
    SettingsStore settingsStore;
    FormDialogPropEditor fieldPropertiesEditor; // lent to the document
    PdfThread pdfThread;
};
