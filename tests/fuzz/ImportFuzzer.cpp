// libFuzzer entry point over the importer (reader, interpreter and document together).

#include "ImportFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImportFuzzOneInput(data, size);
    return 0;
}
