#pragma once
// One fuzz input of the importer: the bytes are opened as a PDF file in memory by
// QPDFParser into a real Document (the calling thread is its GUI thread), and every page
// after the first is imported with LoadRemainingPages on the same thread. Needs a
// QApplication. The decode cap is lowered as in the reading core's harness.

#include <cstddef>
#include <cstdint>

void ImportFuzzOneInput(const uint8_t* data, size_t size);
