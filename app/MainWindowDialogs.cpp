// The commands that run one of the window's dialogs and take its answer: the document
// properties, the preferences and the About box.

#include "MainWindow.h"

#include "AboutDialog.h"
#include "DialogPreferences.h"
#include "Prompter.h"
#include "pdfprotect.h"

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
