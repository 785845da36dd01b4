// Shows each of the window's small dialogs as the program shows it and saves a picture of
// it into FOLDER, for a person to look at: password-dialog.png, size-form.png,
// load-dialog.png (5 of 10) and preferences.png. Run it on an X server (run-on-xvfb.sh),
// where the windows are drawn as the user sees them.
//
//     DialogsScreenshot FOLDER
//
// Exit 0 when every picture was saved and is not one plain colour; 1 otherwise, with the
// reason on standard error.

#include "DialogPreferences.h"
#include "LoadDialog.h"
#include "PasswordOpenDialog.h"
#include "ProgramStart.h"
#include "SizeForm.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <cstdio>

namespace {

bool fail(const QString& reason)
{
    std::fprintf(stderr, "DialogsScreenshot: %s\n", qPrintable(reason));
    return false;
}

bool isOnePlainColour(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 1)
                return false;
        }
    }
    return true;
}

bool shoot(QDialog& dialog, const QString& file)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return fail(file + QStringLiteral(": the dialog was not shown"));
    QTest::qWait(100);
    const QImage picture = dialog.grab().toImage();
    if (picture.isNull() || isOnePlainColour(picture))
        return fail(file + QStringLiteral(": the picture is empty or one colour"));
    if (!picture.save(file))
        return fail(file + QStringLiteral(": not written"));
    dialog.close();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    ProgramStart::setIdentity();
    QApplication app(argc, argv);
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
    return ok ? 0 : 1;
}
