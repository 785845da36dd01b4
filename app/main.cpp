// orvella: the desktop PDF editor. Printer mode takes three arguments (bitmap prefix, page
// count, job file); any other arguments are ignored.

#include "MainWindow.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QtPlugin>

// Offered to the style factory (-style PaletteFlatStyle), though start-up installs its own.
Q_IMPORT_PLUGIN(PaletteFlatStylePlugin)

int main(int argc, char* argv[])
{
    ProgramStart::setIdentity();
    QApplication application(argc, argv);
    ProgramStart::configure();
    ProgramStart::takeArguments(argc, argv);

    MainWindow window;
    window.showMaximized();
    return application.exec();
}
