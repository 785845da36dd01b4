// The Open command, opening a file with its password prompts, and the loader's hand-back.
//
// Open asks about unsaved changes first. While the loader runs an open is only recorded
// (openRequested) and the loader asked to stop; isExit or updateDoc carry it out once it
// has, a pending close before it. Work recorded to wait for the whole import (a save)
// keeps the loader running and goes first.
//
// An open imports the first page at once and leaves the rest to the loader thread, which
// reports each page (updatePage), the end of the import (the importer's Exit) and the end
// of its run (the thread's endRead), all queued on the GUI thread. The importer's reports
// reach the window through the importer itself as context, so reports of an importer that
// a later open has deleted die with it. The thread outlives every open, so its endRead is
// matched to the runs it ends by count.

#include "MainWindow.h"

#include "DocPage.h"
#include "Document.h"
#include "PasswordOpenDialog.h"
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "QBookmarksTree.h"
#include "QPDFParser.h"
#include "QThumbnailsList.h"

namespace {

constexpr int kOpenedResolution = 72;
// Tries of the password prompt before the open fails.
constexpr int kPasswordTries = 3;

// QPDFParser::Open's results.
constexpr int kOpened = 0;
constexpr int kPasswordRefused = 1;

} // namespace

void MainWindow::on_actionOpen_triggered()
{
    // A repeat by the hand-back was asked about when it was first asked for.
    const bool repeated = openRequested;
    if (!repeated && modified) {
        switch (askToSaveChanges()) {
        case QMessageBox::Save:
            if (saveDocument([this] { openRequested = true; }) == SaveOutcome::Written)
                break;
            return; // not saved, or recorded with the open to follow it
        case QMessageBox::No:
            break;
        default:
            return;
        }
    }
    openRequested = true;
    if (loaderBusy()) {
        // A recorded save is to write every page: the loader is left to finish then.
        if (pendingCommands.isEmpty())
            pdfThread.stopProcess();
        return;
    }
    openRequested = false;
    updating = true;
    const QString name = Prompter::current().openFileName(this, tr("Open File"), openpath,
                                                          tr("PDF Files (*.pdf)"));
    if (name.isEmpty() || !isPdfName(name)) {
        updating = false;
        return;
    }
    openFile(name);
}

bool MainWindow::openFile(const QString& path)
{
    updating = true;
    // The importer and the pages go next: the loader must be finished with them. Its
    // token is cancelled first, so a loader waiting on the GUI thread wakes at once.
    if (pdfThread.isRunning())
        pdfThread.cancelAndJoin();

    fromPrinter = false;
    document->clear();
    clearPanels();
    document->setResolution(kOpenedResolution);
    setCursor(Qt::WaitCursor);
    loaderIdle = false;

    parser = std::make_unique<QPDFParser>();
    parser->SetDocument(document);
    parser->bookmarksTree = bookmarksTree;
    parser->programDirectory = programDir;
    parser->SetThumbnailsList(thumbnails);
    connect(parser.get(), &QPDFParser::updatePage, parser.get(),
            [this](int index) { updatePage(index); });
    connect(parser.get(), &QPDFParser::Exit, parser.get(), [this] { isExit(); });

    // This open counts as a run from here: the end of a run stopped for it may still be
    // on its way, and must not end this one while a password prompt waits.
    ++loaderRunsStarted;
    // A file without pages is no document to edit.
    if (!openWithPasswords(path) || document->pageCount() == 0) {
        --loaderRunsStarted;
        failOpen();
        return false;
    }

    takeDocumentInfo();
    thumbnails->setCurrentIndex(document->firstPage());
    refreshFontCombo();
    unsetCursor();
    document->actualSize();
    pdfThread.startLoading(parser.get());
    setWindowTitle(productName + QStringLiteral("- ") + path);
    fileName = path;
    openpath = path;
    modified = false;
    updating = false;
    return true;
}

// The file as it is, or with a password the user gives: up to kPasswordTries prompts,
// each answer tried at once; Cancel ends the tries.
bool MainWindow::openWithPasswords(const QString& path)
{
    const int result = parser->Open(path, QString());
    if (result != kPasswordRefused)
        return result == kOpened;
    for (int tries = 0; tries < kPasswordTries; ++tries) {
        PasswordOpenDialog dialog;
        dialog.setFileName(path);
        if (Prompter::current().exec(dialog) != QDialog::Accepted)
            return false;
        if (parser->Open(path, dialog.password()) == kOpened)
            return true;
    }
    return false;
}

void MainWindow::takeDocumentInfo()
{
    const PdfInfo info = parser->GetInfo();
    pdf_title = info.Title();
    pdf_author = info.Author();
    pdf_subject = info.Subject();
    pdf_keywords = info.Keywords();
    pdf_creator = info.Creator();
    pdf_producer = info.Producer();
}

// The panels mirror the document: emptied with it.
void MainWindow::clearPanels()
{
    thumbnails->clear();
    bookmarksTree->clear();
}

void MainWindow::failOpen()
{
    loaderIdle = true;
    messageBox.setText(tr("ERROR Load File!"));
    Prompter::current().exec(messageBox);
    parser.reset();
    // Whatever a failed import left, the blank page replaces it.
    document->clear();
    clearPanels();
    newBlankDocument();
    centreDocument();
    unsetCursor();
    update();
    updating = false;
}

// The page is complete: its preview may be rendered now.
void MainWindow::updatePage(int index)
{
    if (DocPage* page = document->page(index))
        page->setZoom(document->zoom(), false);
    thumbnails->invalidateItem(index);
}

// Recorded work waits for updateDoc: the loader's run is not over yet.
void MainWindow::isExit()
{
    loaderIdle = true;
    if (pendingCommands.isEmpty())
        carryOutPendingRequest();
    showAllPreviews();
}

void MainWindow::updateDoc()
{
    ++loaderRunsEnded;
    if (loaderRunsEnded < loaderRunsStarted)
        return; // a stopped run's late report: a newer run is on its way
    loaderIdle = true;
    runPendingCommands();
    if (pendingCommands.isEmpty())
        carryOutPendingRequest();
    showAllPreviews();
    refreshFontCombo();
}

// A close wins over an open.
void MainWindow::carryOutPendingRequest()
{
    if (closeRequested)
        close();
    else if (openRequested)
        on_actionOpen_triggered();
}

// Every page the loader reached is complete: each preview may be rendered.
void MainWindow::showAllPreviews()
{
    thumbnails->invalidateAll();
    thumbnails->setCurrentIndex(document->currentPageIndex());
}
