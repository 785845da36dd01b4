// The commands that run one of the window's dialogs and take its answer: the bookmark
// properties and the new bookmark, the document properties, the preferences and the
// About box; and the connections that bring these and the new-object requests of the
// page tools (MainWindowObjects.cpp) to the window.
//
// A bookmark dialog edits a copy; the bookmarks panel takes it only after OK, so Cancel
// leaves the panel as it was.

#include "MainWindow.h"

#include "AboutDialog.h"
#include "BookmarksDialogProp.h"
#include "DialogPreferences.h"
#include "Document.h"
#include "Prompter.h"
#include "QBookmarksTree.h"
#include "pdfprotect.h"
#include "ui_MainWindow.h"

#include <QPushButton>

void MainWindow::connectDialogCommands()
{
    connect(document, &Document::add_new_control, this, &MainWindow::new_control);
    connect(bookmarksTree, &QBookmarksTree::act_add_bookmark, this, &MainWindow::pb_add_bookmark);
    connect(bookmarksTree, &QBookmarksTree::act_properties_bookmark, this,
            &MainWindow::act_properties_bookmark);
    connect(ui->pb_add_bookmark, &QPushButton::clicked, this, &MainWindow::pb_add_bookmark);
}

void MainWindow::act_properties_bookmark(pdf_bookmarks pr)
{
    if (!BookmarksDialogProp::editBookmark(pr))
        return;
    bookmarksTree->updateSelected(pr);
    modified = true;
}

// Under the first selected bookmark, else at the end of the top level.
void MainWindow::pb_add_bookmark()
{
    pdf_bookmarks bookmark = defaultBookmark();
    if (!BookmarksDialogProp::editNewBookmark(bookmark))
        return;
    bookmarksTree->addBookmark(bookmark);
    modified = true;
}

// The dialog shows the stored passwords, so they are collected first.
void MainWindow::on_actionProperties_triggered()
{
    settlePasswords();
    pdfprotect dialog(this);
    protectDialog = &dialog;
    if (Prompter::current().exec(dialog) == QDialog::Accepted)
        modified = true;
    protectDialog = nullptr;
}

// The flags are stored at once; the document takes the two display flags at the next
// start, when the settings are read again.
void MainWindow::on_actionPreferences_triggered()
{
    DialogPreferences dialog;
    Prompter::current().exec(dialog);
    saveSettings();
}

void MainWindow::on_actionAbout_Orvella_triggered()
{
    AboutDialog dialog(this);
    Prompter::current().exec(dialog);
}
