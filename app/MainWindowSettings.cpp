// The window's side of the settings: its own values in and out of the store, the display
// flags handed to the document, and the passwords collected when they are needed.

#include "MainWindow.h"

#include "Document.h"
#include "ProgramDirectory.h"
#include "ProgramGlobals.h"

void MainWindow::loadSettings()
{
    programDir = programDirectory();
    const SettingsStore::WindowValues values = settingsStore.load();
    image_file_name = values.image_file_name;
    image_format = values.image_format;
    savepath = values.savepath;
    openpath = values.openpath;
    openimagepath = values.openimagepath;
    document->setHoverSelect(selected_item_hover_mouse);
    document->setAntialiasing(antialiasing_text_images);
}

void MainWindow::saveSettings()
{
    SettingsStore::WindowValues values;
    values.image_file_name = image_file_name;
    values.image_format = image_format;
    values.savepath = savepath;
    values.openpath = openpath;
    values.openimagepath = openimagepath;
    settingsStore.save(values, fromPrinter, AppLimits::kPasswordWaitMs);
}

void MainWindow::settlePasswords(int timeoutMs)
{
    settingsStore.settlePasswords(timeoutMs);
}
