// Shows each of the window's small dialogs the way the program does (its style, a filled
// state) and saves a picture of each into FOLDER, for a person to look at: TextDialog,
// SaveDialog, both tabs of pdfprotect and AboutDialog. Run it on an X server
// (run-on-xvfb.sh), where the fonts and the style draw as on a desktop.
//
//     DialogScreenshots FOLDER
//
// Exit 0 when every picture was saved and none is one plain colour.

#include "AboutDialog.h"
#include "ProgramGlobals.h"
#include "PictureChecks.h"
#include "ProgramStart.h"
#include "SaveDialog.h"
#include "TextDialog.h"
#include "pdfprotect.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include <cstdio>

namespace {

bool save(QDialog& dialog, const QString& folder, const QString& name)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::qWait(200);
    const QImage picture = dialog.grab().toImage();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (picture.isNull() || isOnePlainColour(picture, 2) || !picture.save(file)) {
        std::fprintf(stderr, "DialogScreenshots: no picture of %s\n", qPrintable(name));
        return false;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(file), picture.width(), picture.height());
    dialog.hide();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    ProgramStart::setIdentity();
    QApplication application(argc, argv);
    ProgramStart::configure();
    if (argc != 2) {
        std::fprintf(stderr, "usage: DialogScreenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

    TextDialog text;
    text.reset();
    text.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("Dear reader,\nthe text of a new object."));
    ok &= save(text, folder, QStringLiteral("text-dialog"));

    SaveDialog exportDialog;
    exportDialog.setPageCount(12);
    exportDialog.setDefaults(QDir::home().filePath(QStringLiteral("page")), QStringLiteral("png"));
    exportDialog.setResolution(72);
    exportDialog.pageWidth(450);
    exportDialog.pageHeight(600);
    exportDialog.findChild<QComboBox*>("comboBox_dpi")->setCurrentText(QStringLiteral("300"));
    ok &= save(exportDialog, folder, QStringLiteral("export-dialog"));

    pdf_title = QStringLiteral("Annual report");
    pdf_author = QStringLiteral("Ann Author");
    pdf_keywords = QStringLiteral("report\nfinance");
    pdf_protect = true;
    pdf_user_pw = QStringLiteral("user");
    pdf_protect_print = true;
    pdf_protect_copy = true;
    pdfprotect protection;
    ok &= save(protection, folder, QStringLiteral("protection-info"));
    protection.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    ok &= save(protection, folder, QStringLiteral("protection-security"));

    AboutDialog about;
    ok &= save(about, folder, QStringLiteral("about"));
    return ok ? 0 : 1;
}
