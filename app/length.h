// The drop program's question, "how long": the length a user types, read as whole seconds,
// and why an answer was not taken. Nothing here depends on where the line came from.
#pragma once

#include <cstdint>
#include <string>

enum class LengthAnswer {
    Accepted,
    Empty,       // nothing but white space
    NotALength,  // anything that does not read as one of the forms
    Zero,
    TooLong,          // past 2147483647 seconds
    NotWholeSeconds,  // a fraction of a second left: "1.5秒", "1.5"
};

// Reads a piece length typed as one line of UTF-8: seconds ("600"), hours, minutes and seconds
// in Japanese ("1時間30分", "10分間", "1時間半", "10分半", "90秒") or in short ASCII units
// ("1h30m", "10min", "90s", "90sec", in either case), each number with decimals if need be
// ("1.5時間"), or as a clock ("10:00", "1:30:00"), in ASCII or full-width characters, with
// white space (the ideographic space too) around and between them. The length is whole
// seconds, summed exactly. Sets `*seconds` when accepted.
LengthAnswer dropReadLength(const std::string& line, std::int32_t* seconds);

// Prints why `answer` was not taken.
void dropExplainAnswer(LengthAnswer answer);
