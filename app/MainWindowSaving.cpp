// Saving, Save As, New, and the question about unsaved changes that New, Open and closing
// the window ask first.
//
// A save reads every page, so it never runs while the loader still imports: asked for
// then, it is recorded (a Save As with the name chosen at once, a Save to whatever name
// the document has when it runs) and carried out by updateDoc once the loader has
// finished, with the wait cursor meanwhile. The GUI thread never waits for the loader,
// which waits on the GUI thread for each of its calls. What was to follow the save
// (the rest of New, an open, the close) follows it only when the file was written.
//
// A failed save is told to the user and changes nothing else: the document stays
// modified, the title and file name stay, no file is handed to the viewer, and the
// command that asked for the save goes no further.

#include "MainWindow.h"

#include "Document.h"
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "QBookmarksTree.h"
#include "QThumbnailsList.h"
#include "SaveResult.h"
#include "SaveSettings.h"
#include "SizeForm.h"
#include "Utilities.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A file name this short is no name: the save asks for one.
constexpr int kLongestNoName = 3;
constexpr int kNewDocumentResolution = 72;

const QLatin1String kPdfSuffix(".pdf");
// What an earlier run may have left beside a saved file.
const QLatin1String kTemporarySuffix(".pdf_tmp");

// Shows the wait cursor on the window for its lifetime, then what was there before.
class WaitCursor
{
public:
    explicit WaitCursor(QWidget* window)
        : m_window(window)
        , m_hadCursor(window->testAttribute(Qt::WA_SetCursor))
        , m_previous(window->cursor())
    {
        window->setCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_hadCursor)
            m_window->setCursor(m_previous);
        else
            m_window->unsetCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* m_window;
    bool m_hadCursor;
    QCursor m_previous;
};

} // namespace

bool MainWindow::isPdfName(const QString& name)
{
    return name.endsWith(kPdfSuffix, Qt::CaseInsensitive);
}

// --- the commands

void MainWindow::on_actionSave_triggered()
{
    saveDocument();
}

void MainWindow::on_actionSave_As_triggered()
{
    saveDocumentAs();
}

void MainWindow::on_actionNew_triggered()
{
    // A recorded save is to write every page the loader brings: New, which stops the
    // loader, waits behind it.
    if (!pendingCommands.isEmpty()) {
        whenLoaderIdle([this] { on_actionNew_triggered(); });
        return;
    }
    if (modified) {
        switch (askToSaveChanges()) {
        case QMessageBox::Save:
            if (saveDocument([this] { askSizeAndCreateDocument(); }) != SaveOutcome::Written)
                return; // not saved, or recorded with the rest of New to follow it
            break;
        case QMessageBox::No:
            break;
        default:
            return;
        }
    }
    askSizeAndCreateDocument();
}

// --- the question

int MainWindow::askToSaveChanges()
{
    saveChangesBox.setWindowTitle(productName);
    saveChangesBox.setText(tr("Do you want to save changes to PDF before closing?"));
    saveChangesBox.setStandardButtons(QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
    saveChangesBox.setDefaultButton(QMessageBox::Save);
    saveChangesBox.setEscapeButton(QMessageBox::Cancel);
    const int answer = Prompter::current().exec(saveChangesBox);
    // A box closed any other way keeps everything as it is.
    return answer == QMessageBox::Save || answer == QMessageBox::No ? answer : int(QMessageBox::Cancel);
}

bool MainWindow::confirmOverwrite(const QString& path)
{
    saveChangesBox.setWindowTitle(productName);
    saveChangesBox.setTextFormat(Qt::PlainText);
    saveChangesBox.setText(tr("The file \"%1\" already exists.\nDo you want to replace it?").arg(path));
    saveChangesBox.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    saveChangesBox.setDefaultButton(QMessageBox::No);
    saveChangesBox.setEscapeButton(QMessageBox::No);
    return Prompter::current().exec(saveChangesBox) == QMessageBox::Yes;
}

// --- saving

MainWindow::SaveOutcome MainWindow::saveDocument(const std::function<void()>& afterRecordedSave)
{
    if (fileName.size() <= kLongestNoName)
        return saveDocumentAs(afterRecordedSave);
    return writeWhenLoaded(fileName, false, afterRecordedSave);
}

MainWindow::SaveOutcome MainWindow::saveDocumentAs(const std::function<void()>& afterRecordedSave)
{
    QString name = Prompter::current().saveFileName(this, tr("Save As PDF"), saveAsStart(),
                                                    tr("PDF Files (*.pdf)"));
    if (name.size() <= kLongestNoName)
        return SaveOutcome::NotSaved;
    if (!isPdfName(name)) {
        name += kPdfSuffix;
        // The file dialog asked about the name without the suffix.
        if (QFileInfo::exists(name) && !confirmOverwrite(name))
            return SaveOutcome::NotSaved;
    }
    return writeWhenLoaded(name, true, afterRecordedSave);
}

// Where Save As starts: the folder of the last Save As; for a printed document, a file
// there named after the print job.
QString MainWindow::saveAsStart() const
{
    if (!fromPrinter || printJobName.isEmpty())
        return savepath;
    return QDir(savepath).filePath(printJobName + kPdfSuffix);
}

MainWindow::SaveOutcome MainWindow::writeWhenLoaded(const QString& target, bool newName,
                                                    const std::function<void()>& afterRecordedSave)
{
    if (!loaderBusy())
        return writeDocument(target, newName) ? SaveOutcome::Written : SaveOutcome::NotSaved;
    whenLoaderIdle([this, target, newName, afterRecordedSave] {
        // A Save goes to the document's name when it runs: a Save As recorded before it
        // has renamed the document, and the opened file is no longer the one to write.
        if (!writeDocument(newName ? target : fileName, newName)) {
            // Whatever was to follow the save waits for the user to decide again.
            closeRequested = false;
            openRequested = false;
            return;
        }
        if (afterRecordedSave)
            afterRecordedSave();
    });
    return SaveOutcome::Recorded;
}

SaveSettings MainWindow::currentSaveSettings() const
{
    SaveSettings settings;
    settings.title = pdf_title;
    settings.author = pdf_author;
    settings.subject = pdf_subject;
    settings.keywords = pdf_keywords;
    settings.creator = pdf_creator;
    settings.producer = pdf_producer;
    settings.protect = pdf_protect;
    settings.userPassword = pdf_user_pw;
    settings.ownerPassword = pdf_owner_pw;
    return settings;
}

bool MainWindow::writeDocument(const QString& target, bool newName)
{
    SaveResult result;
    {
        const WaitCursor wait(this);
        settlePasswords();
        document->setBookmarksTree(bookmarksTree);
        document->setPermissions(pdf_protect_print, pdf_protect_edit, pdf_protect_copy,
                                 pdf_protect_editnotes, pdf_protect_fillandsign,
                                 pdf_protect_accessible, pdf_protect_assemble, pdf_protect_highprint);
        result = document->save(target, fromPrinter, currentSaveSettings());
    }
    if (result.status != SaveResult::Written) {
        reportSaveFailure(target, result);
        return false;
    }
    if (newName) {
        fileName = target;
        savepath = QFileInfo(target).absolutePath() + QLatin1Char('/');
    }
    modified = false;
    setWindowTitle(productName + QStringLiteral("- ") + target);
    removeFile(target + kTemporarySuffix);
    if (result.protectionWithoutPassword) {
        showMessage(tr("The file \"%1\" was saved without protection: both passwords are empty.")
                        .arg(target));
    }
    if (open_pdf_after_saving)
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    return true;
}

void MainWindow::reportSaveFailure(const QString& target, const SaveResult& result)
{
    QString reason;
    switch (result.status) {
    case SaveResult::NoPages:
        reason = tr("The document has no pages.");
        break;
    case SaveResult::PasswordNotEncodable:
        reason = tr("A password holds a character that a PDF password cannot carry.");
        break;
    case SaveResult::WriteFailed:
    case SaveResult::Written:
        reason = result.errors.value(0);
        break;
    }
    showMessage(tr("The file \"%1\" could not be saved.").arg(target)
                + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
}

void MainWindow::showMessage(const QString& text)
{
    showMessage(messageBox, text);
}

// --- New

void MainWindow::askSizeAndCreateDocument()
{
    SizeForm form;
    if (Prompter::current().exec(form) != QDialog::Accepted)
        return;
    int width = 0;
    int height = 0;
    form.pageSize(width, height);

    // The loader must never add to pages New deletes.
    if (pdfThread.isRunning())
        pdfThread.cancelAndJoin();
    document->clear();
    clearPanels();
    fileName.clear();
    fromPrinter = false;
    document->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    document->adjustSize();
    document->setResolution(kNewDocumentResolution);
    document->addPage(true, width, height);
    thumbnails->addItem(true);
    document->actualSize();
    thumbnails->setCurrentIndex(document->currentPageIndex());
    modified = false;
    setWindowTitle(productName);
}

// --- commands that wait for the loader

bool MainWindow::loaderBusy() const
{
    return !loaderIdle || !pendingCommands.isEmpty();
}

void MainWindow::whenLoaderIdle(const std::function<void()>& command)
{
    if (!loaderBusy()) {
        command();
        return;
    }
    pendingCommands.append(command);
    setCursor(Qt::WaitCursor);
}

// One at a time, in the order asked for; a command that starts the loader again (an open)
// leaves the rest to that run's end.
void MainWindow::runPendingCommands()
{
    while (!pendingCommands.isEmpty() && loaderIdle) {
        const std::function<void()> command = pendingCommands.takeFirst();
        command();
    }
    if (pendingCommands.isEmpty())
        unsetCursor();
}
