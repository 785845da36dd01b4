#pragma once
// One fuzz input: the bytes are opened as a PDF file in memory, every object that the
// cross-reference data lists is resolved (streams through the filter chain), and every
// page's attributes, resources and contents are read. Shared by the libFuzzer target and
// the test that replays the kept inputs. The decode cap is lowered for fuzzing: a mutated
// image header or /Rows reaches it in one step, and at the full cap each such input would
// cost hundreds of megabytes and seconds under the sanitizers; the paths are the same.

#include <cstddef>
#include <cstdint>

void PdfFuzzOneInput(const uint8_t* data, size_t size);
