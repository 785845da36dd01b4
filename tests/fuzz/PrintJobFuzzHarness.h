#pragma once
// One fuzz input of the print-job import: the bytes become the job file of a spool folder
// kept for the process, beside two small band bitmaps written anew for every input, and
// PrintJobReader imports them into a real Document (the calling thread is its GUI thread)
// with a page limit of 20. Needs a QApplication. Whatever the reader leaves is removed.

#include <cstddef>
#include <cstdint>

void PrintJobFuzzOneInput(const uint8_t* data, size_t size);
