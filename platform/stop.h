// A stop asked of the drop program while it cuts: Ctrl+C, the window or terminal closed, the
// session ending. Its handler only notes it; the cut sees the note between two steps of a
// copy and takes its normal way back. Each system has a file of its own behind this header:
// stop_posix.cpp, stop_windows.cpp.
#pragma once

enum class Stop {
    None,
    Interrupt,  // Ctrl+C or Ctrl+Break, typed by a user who is still there
    End,        // the terminal or the window gone, the session ending, a request to end
};

// From now on a stop is noted instead of ending the program at once: SIGINT, SIGTERM and
// SIGHUP on POSIX, every console control event on Windows. Blocking calls then end early.
void stopCatch();

// The stop noted so far; Stop::None in a program that never called stopCatch.
Stop stopRequested();

// A stop asked by the program itself, from another thread than the cut's (a window's Cancel
// button), as Ctrl+C would be.
void stopAsk();

// Forgets the stop noted, once the cut it stopped has tidied up, so that a next cut may run.
void stopForget();

// Everything a stop leaves is tidied and said: a stop from now on takes its default course,
// and a closing console window may end the program.
void stopRelease();
