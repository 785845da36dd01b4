// Shows each of the window's small dialogs as the program shows it (its style, a filled
// state) and saves a picture of it into FOLDER, for a person to look at:
// password-dialog.png, size-form.png, load-dialog.png (5 of 10), preferences.png,
// text-dialog.png, export-dialog.png, protection-info.png, protection-security.png and
// about.png. Run it on an X server (run-on-xvfb.sh), where the windows are drawn as the
// user sees them.
//
//     DialogsScreenshot FOLDER
//
// Exit 0 when every picture was saved and is not one plain colour; 1 otherwise, with the
// reason on standard error.

#include "AboutDialog.h"
#include "DialogPreferences.h"
#include "LoadDialog.h"
#include "PasswordOpenDialog.h"
#include "PictureChecks.h"
#include "ProgramGlobals.h"
#include "ProgramStart.h"
#include "SaveDialog.h"
#include "SizeForm.h"
#include "TextDialog.h"
#include "pdfprotect.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include <cstdio>

namespace {

bool fail(const QString& reason)
{
    std::fprintf(stderr, "DialogsScreenshot: %s\n", qPrintable(reason));
    return false;
}

bool shoot(QDialog& dialog, const QString& file)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return fail(file + QStringLiteral(": the dialog was not shown"));
    QTest::qWait(100);
    const QImage picture = dialog.grab().toImage();
    if (picture.isNull() || isOnePlainColour(picture, 2))
        return fail(file + QStringLiteral(": the picture is empty or one colour"));
    if (!picture.save(file))
        return fail(file + QStringLiteral(": not written"));
    dialog.close();
    return true;
}

// The document's values the protection dialog shows.
void fillDocumentValues()
{
    pdf_title = QStringLiteral("Annual report");
    pdf_author = QStringLiteral("Ann Author");
    pdf_keywords = QStringLiteral("report\nfinance");
    pdf_protect = true;
    pdf_user_pw = QStringLiteral("user");
    pdf_protect_print = true;
    pdf_protect_copy = true;
}

} // namespace

int main(int argc, char* argv[])
{
    ProgramStart::setIdentity();
    QApplication app(argc, argv);
    ProgramStart::configure();
    if (argc != 2)
        return fail(QStringLiteral("usage: DialogsScreenshot FOLDER")) ? 0 : 1;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return fail(QStringLiteral("cannot make ") + folder.path()) ? 0 : 1;

    PasswordOpenDialog password;
    password.setFileName(QStringLiteral("/home/ann/Documents/Quarterly report <draft>.pdf"));
    SizeForm size;
    LoadDialog load(nullptr, 10);
    DialogPreferences preferences;

    bool ok = shoot(password, folder.filePath(QStringLiteral("password-dialog.png")));
    ok = shoot(size, folder.filePath(QStringLiteral("size-form.png"))) && ok;
    load.show();
    load.setProgress(5);
    ok = shoot(load, folder.filePath(QStringLiteral("load-dialog.png"))) && ok;
    ok = shoot(preferences, folder.filePath(QStringLiteral("preferences.png"))) && ok;

    TextDialog text;
    text.reset();
    text.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("Dear reader,\nthe text of a new object."));
    ok = shoot(text, folder.filePath(QStringLiteral("text-dialog.png"))) && ok;

    SaveDialog exportDialog;
    exportDialog.setPageCount(12);
    exportDialog.setDefaults(QDir::home().filePath(QStringLiteral("page")), QStringLiteral("png"));
    exportDialog.setResolution(72);
    exportDialog.pageWidth(450);
    exportDialog.pageHeight(600);
    exportDialog.findChild<QComboBox*>("comboBox_dpi")->setCurrentText(QStringLiteral("300"));
    ok = shoot(exportDialog, folder.filePath(QStringLiteral("export-dialog.png"))) && ok;

    fillDocumentValues();
    pdfprotect protection;
    ok = shoot(protection, folder.filePath(QStringLiteral("protection-info.png"))) && ok;
    protection.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    ok = shoot(protection, folder.filePath(QStringLiteral("protection-security.png"))) && ok;

    AboutDialog about;
    ok = shoot(about, folder.filePath(QStringLiteral("about.png"))) && ok;
    return ok ? 0 : 1;
}
