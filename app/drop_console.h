// The drop program's console face: a plain line for each take and each piece, and while a
// piece is written, one line redrawn in place where the output is a console or a terminal.
#pragma once

#include <chrono>
#include <cstdint>

#include "split/cut_face.h"

struct DropConsole {
    // Progress is drawn only on a console or a terminal: never into a pipe or a file.
    bool progress = false;
    // The whole run's bytes (its takes' sizes) and those of the takes already behind it, for
    // the time left.
    std::uint64_t runBytes = 0;
    std::uint64_t runDone = 0;
    std::chrono::steady_clock::time_point started{};
    // The take in hand: the bytes its pieces hold, its rate, and where the piece in hand
    // begins.
    std::uint64_t takeBytes = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint64_t pieceFirst = 0;
    // The progress line on the screen: its columns (0 where there is none), when it was drawn.
    int shown = 0;
    std::chrono::steady_clock::time_point drawn{};
};

// The face over `console`, which it keeps and reads.
CutFace dropConsoleFace(DropConsole* console);

// Takes the progress line off the screen, where one is drawn.
void dropConsoleClear(DropConsole* console);
