// Opening a file and the loader's hand-back.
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
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "QBookmarksTree.h"
#include "QPDFParser.h"
#include "QThumbnailsList.h"

namespace {

constexpr int kOpenedResolution = 72;

} // namespace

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

    // An encrypted file fails like any other until passwords are asked for.
    if (parser->Open(path, QString()) != 0) {
        failOpen();
        return false;
    }

    takeDocumentInfo();
    thumbnails->setCurrentIndex(document->firstPage());
    refreshFontCombo();
    unsetCursor();
    document->actualSize();
    ++loaderRunsStarted;
    pdfThread.startLoading(parser.get());
    setWindowTitle(productName + QStringLiteral("- ") + path);
    fileName = path;
    openpath = path;
    modified = false;
    updating = false;
    return true;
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

void MainWindow::isExit()
{
    loaderIdle = true;
    if (closeRequested)
        close();
    showAllPreviews();
}

void MainWindow::updateDoc()
{
    ++loaderRunsEnded;
    if (loaderRunsEnded < loaderRunsStarted)
        return; // a stopped run's late report: a newer run is on its way
    loaderIdle = true;
    if (closeRequested)
        close();
    showAllPreviews();
    refreshFontCombo();
}

// Every page the loader reached is complete: each preview may be rendered.
void MainWindow::showAllPreviews()
{
    thumbnails->invalidateAll();
    thumbnails->setCurrentIndex(document->currentPageIndex());
}
