// libFuzzer entry point over the reading core.

#include "PdfFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PdfFuzzOneInput(data, size);
    return 0;
}
