// libFuzzer's start-up hook for the fuzz targets over Qt code: the offscreen platform and
// one QApplication for the whole process, as the program's own application object lives.
// Compiled into each such target (libFuzzer finds the hook by its weak reference, which a
// static library would not satisfy).

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}
