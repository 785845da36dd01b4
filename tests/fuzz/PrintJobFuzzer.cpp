// libFuzzer entry point over the print-job import (reader and document together).

#include "PrintJobFuzzHarness.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole process, as the program's own application object does.
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrintJobFuzzOneInput(data, size);
    return 0;
}
