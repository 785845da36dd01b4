// libFuzzer entry point over the print-job import (reader and document together).

#include "PrintJobFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrintJobFuzzOneInput(data, size);
    return 0;
}
