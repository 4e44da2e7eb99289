// One run of the tool over one input: what `wavslice FILE SECONDS` does once its arguments
// are read.
#pragma once

#include <cstdint>

// Reads and reports the header of `inputPath`, then cuts it into pieces of `pieceSeconds` in
// the current directory. Returns 0, or -1 after the failure's message.
[[nodiscard]] int cutFile(const char* inputPath, std::int32_t pieceSeconds);
