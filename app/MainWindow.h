#pragma once
// The program's one window: the form (menus, toolbars, the bookmarks dock), the document
// in a scroll area, the "Pages" dock, the font and colour choosers of the "Fonts" toolbar,
// the settings, and the loader thread that imports the pages after the first.
//
// At start the window either builds the virtual printer's job (printer mode, three
// arguments naming a job) or shows one blank page.
//
// The loader hand-back: an open hands the file to a new importer and starts the loader;
// the importer's updatePage and Exit and the thread's endRead come back queued on the GUI
// thread. While the loader runs a close only stops it (closeRequested) and is carried out
// when it reports back. `updating` is the window's busy flag: set while the window is
// built and while an open runs.
//
// Each action reaches its slot by name (on_<action>_triggered), declared once: Qt connects
// every overload it finds, so a second form would run the command twice. An action whose
// slot is not there yet is disabled, and so are the choosers and buttons whose slots are
// still to come.

#include "AppLimits.h"
#include "FormDialogPropEditor.h"
#include "PdfThread.h"
#include "SettingsStore.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QString>

#include <memory>

class ColorComboBox;
class Document;
class QAction;
class QDockWidget;
class QPDFParser;
class QScrollArea;
class QtFontComboBox;
class Ui_MainWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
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

    // The document has changes not saved yet.
    bool isModified() const { return modified; }
    // The file the document was opened from; empty for a new or printed document.
    QString currentFileName() const { return fileName; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_actionExit_triggered();
    void on_actionBookmarks_triggered(bool checked);
    void on_actionPages_triggered(bool checked);
    void dw_tree_visibilityChanged(bool visible);
    void dw_visibilityChanged(bool visible);
    void main_visibilityChanged(bool visible);
    void fonts_visibilityChanged(bool visible);
    void tools_visibilityChanged(bool visible);
    void updateDoc();
    void updatePage(int index);
    void isExit();

private:
    void createFontToolBar();
    void createPagesDock();
    void connectVisibilitySlots();
    void disconnectVisibilitySlots();
    void disableActionsWithoutSlot();
    void disableControlsWithoutSlot();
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

    bool fromPrinter = false;
    bool loaderIdle = true;
    bool closeRequested = false;
    bool openRequested = false;
    std::unique_ptr<QPDFParser> parser;
    std::unique_ptr<Ui_MainWindow> ui;
    QScrollArea* scrollArea = nullptr;
    QMessageBox messageBox;
    ColorComboBox* colorCombo = nullptr;
    QtFontComboBox* fontCombo = nullptr;
    QAction* actionFontPlus = nullptr;
    QAction* actionFontMinus = nullptr;
    QMessageBox saveChangesBox;
    QDockWidget* pagesDock = nullptr;
    Document* document = nullptr;
    bool updating = true;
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
