// What the drop window shows, apart from how Windows draws it: the takes listed, what each
// will give at the length typed, the run's state and each take's result. Plain functions,
// tested on every system; app/drop_window.cpp draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/drop.h"
#include "app/length.h"

enum class TakeState {
    Waiting,  // listed, not cut yet
    Cutting,
    Cut,
    NotCut,   // refused, or its cut failed: the outcome says why
    Stopped,  // its cut stopped by Cancel: the pieces before the one in hand are whole
};

struct WindowTake {
    std::string path;   // absolute
    std::string shown;  // its name, under its dropped folder's where it came in one
    bool emptyFolder = false;
    DropLook look;
    TakeState state = TakeState::Waiting;
    DropOutcome outcome;
    // Counted in a run's summary already: a take refused before any cut counts in the next.
    bool summed = false;
};

enum class WindowState {
    Empty,  // nothing listed
    Ready,  // takes waiting
    Cutting,
    Stopping,  // Cancel pressed, the piece in hand being removed
    Done,      // nothing waiting: every take cut, refused or stopped
};

struct WindowList {
    std::vector<WindowTake> takes;
    WindowState state = WindowState::Empty;
};

// Adds the takes of what was dropped (files, and the WAV files directly in folders; a folder
// without one as a line of its own), each read for the list; a path listed already keeps its
// row, read anew to wait for the next run where its turn is over. Returns how many rows were
// added or read anew. Not during a cut.
int windowAdd(WindowList* list, const std::vector<std::string>& paths);

// The take's "内容" column: its format and length in plain words, or why it cannot be cut,
// and, once its cut failed, why and what to do.
std::string windowAbout(const WindowTake& take);

// The take's "切り分け" column: how many pieces it gives at the length (`answer` and
// `seconds` as the length box reads), that it waits its turn while `cutting`, then its
// progress or its result.
std::string windowPieces(const WindowTake& take, LengthAnswer answer, std::int32_t seconds,
                         bool cutting, int percent);

// The line under the length box: what the length gives, or why it is not one; empty where
// no take waits.
std::string windowLengthHint(const WindowList& list, LengthAnswer answer, std::int32_t seconds);

// Whether Start may cut: takes waiting, a length, and no cut running.
bool windowCanStart(const WindowList& list, LengthAnswer answer);

// The jobs of a run: the waiting takes, in list order, and their indexes in the list.
std::vector<DropJob> windowJobs(const WindowList& list, std::vector<int>* indexes);

// The bytes of a take's pieces: its data of whole seconds, for the time left.
std::uint64_t windowTakeBytes(const WindowTake& take);

// The run's bytes: each waiting take's pieces.
std::uint64_t windowRunBytes(const WindowList& list);

// The states a run goes through.
void windowStarted(WindowList* list);
void windowTakeBegun(WindowList* list, int index);
void windowTakeOver(WindowList* list, int index, const DropOutcome& outcome);
void windowStopping(WindowList* list);
// The run is over; takes still waiting stay for the next. Returns the status line that says
// so: how many of the takes it cut, counting those refused before it that no summary counted.
std::string windowFinished(WindowList* list, bool stopped);
