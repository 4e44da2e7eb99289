// What the drop program (wavslice-drop.exe) does beside the Windows calls: reading the
// seconds a user types, and cutting each dropped file in turn with its summary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SecondsAnswer {
    Accepted,
    Empty,       // nothing but white space
    NotDigits,   // anything but digits, signs and units included
    OutOfRange,  // digits, but 0 or past 2147483647
};

// Reads a piece length typed as one line of UTF-8: ASCII or full-width digits, with white
// space (ASCII, or the ideographic space U+3000) around them. Sets `*seconds` when accepted.
SecondsAnswer dropReadSeconds(const std::string& line, std::int32_t* seconds);

// Prints why `answer` was not taken.
void dropExplainAnswer(SecondsAnswer answer);

// Cuts one file; prints its own messages. Returns 0 or -1.
using CutOne = int (*)(const std::string& path, std::int32_t pieceSeconds);

// Cuts `path` as `wavslice PATH SECONDS` would in the folder of `path`, which becomes the
// current directory, so that the pieces go beside the input.
int dropCutInFolder(const std::string& path, std::int32_t pieceSeconds);

// Cuts each of `paths` with `cutOne`, announcing each with its number; a file that fails does
// not stop the next. Then prints how many were cut and names those that were not. Returns 0
// when every file was cut, -1 otherwise.
int dropCutEach(const std::vector<std::string>& paths, std::int32_t pieceSeconds, CutOne cutOne);
