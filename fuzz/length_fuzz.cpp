// Fuzz target: any line as the drop program's answer. What it takes is a length the tool
// can cut with, and white space around the line, ASCII or ideographic, changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::int32_t seconds = 0;
    const LengthAnswer answer = dropReadLength(line, &seconds);
    if (answer == LengthAnswer::Accepted && seconds < 1) {
        std::fprintf(stderr, "accepted %d seconds\n", static_cast<int>(seconds));
        std::abort();
    }
    std::int32_t again = 0;
    if (dropReadLength(" \xE3\x80\x80" + line + "\t", &again) != answer || again != seconds) {
        std::fprintf(stderr, "white space around the line changed its answer\n");
        std::abort();
    }
    return 0;
}
