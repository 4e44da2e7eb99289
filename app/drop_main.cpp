// wavslice-drop: cuts the WAV files (and the folders of WAV files) dropped on its icon, or
// opened with it from a file manager, each into a new folder beside it. It is started with the
// paths and nothing else, so it asks for the length, and keeps its window open until a key is
// pressed where the window would close with it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/drop.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/stop.h"
#include "text/messages.h"

#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace {

// What a desktop entry passes first: its terminal closes with the program, as Explorer's
// window does, and nothing else tells the program so.
constexpr const char* kWaitOption = "--wait-for-key";
// For someone asking for help: each take's header as `wavslice` reports it.
constexpr const char* kDetailsOption = "--details";

// Asks until an answer is taken; false at the end of input.
bool askSeconds(bool console, std::int32_t* seconds) {
    for (;;) {
        msgDropAskSeconds();
        std::string line;
        if (!consoleReadLine(&line)) {
            msgDropNoAnswer();
            return false;
        }
        // A console echoes the answer and its line end; a file or a pipe does not.
        if (!console) {
            msgLineEnd();
        }
        const LengthAnswer answer = dropReadLength(line, seconds);
        if (answer == LengthAnswer::Accepted) {
            return true;
        }
        dropExplainAnswer(answer);
    }
}

// Keeps the window open until the user has read it.
void waitForKey() {
    consoleWaitForKey(msgDropPressAKey);
    msgLineEnd();
}

int run(std::vector<std::string> args) {
    if (fileKeepStandardStreams() != 0) {
        msgCannotOpen(kNullDevice);
        return -1;
    }
    const bool console = consoleIs(stdin);
    // The options come before the files, in any order.
    bool asked = false;
    bool details = false;
    while (args.size() > 1 && (args[1] == kWaitOption || args[1] == kDetailsOption)) {
        (args[1] == kWaitOption ? asked : details) = true;
        args.erase(args.begin() + 1);
    }
    // Started from a prompt or a shell, the window stays when the program ends: no key to
    // wait for.
    const bool wait = console && (asked || consoleOwnedAlone());
    consoleSetTitle(std::string("wavslice-drop ") + WAVSLICE_VERSION);

    if (args.size() < 2) {
        msgDropTitle(WAVSLICE_VERSION);
#ifdef _WIN32
        msgDropHowTo();
#else
        msgDropHowToLinux();
#endif
        if (wait) {
            waitForKey();
        }
        return -1;
    }
    // Absolute before any folder becomes the current one.
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < args.size(); ++i) {
        paths.push_back(fileAbsolutePath(args[i]));
    }
    const std::vector<DropItem> items = dropGather(paths);
    std::vector<DropJob> jobs = dropJobs(items);
    // Nothing is printed before this: the title would already be in the take.
    if (dropRefuseOutputIntoTakes(jobs) != 0) {
        return -1;
    }
    msgDropTitle(WAVSLICE_VERSION);
    dropList(items);
    // Held from before the question until each is cut, so that nothing replaces a dropped file
    // meanwhile, and no piece is one.
    DropHeld held = dropHold(&jobs);

    std::int32_t seconds = 0;
    if (!askSeconds(console, &seconds)) {
        // Ctrl+D or Ctrl+Z in a window that closes with the program: the reason stays until
        // it is read.
        if (wait) {
            waitForKey();
        }
        return -1;
    }
    // From here a stop leaves no piece that is not whole; before, nothing is written yet, and
    // it ends the program as usual.
    stopCatch();
    // Held, not named: the paths given relative to it stay good even where the system cannot
    // say its path (deeper than it goes).
    const HeldFolder start = fileHoldFolder(".");
    const int status = dropCutAll(jobs, seconds, held, start, dropCutTake, details);
    const Stop stop = stopRequested();
    stopRelease();
    std::fflush(stdout);
    // A window or terminal being closed waits for nothing; Ctrl+C typed in a window that
    // closes with the program leaves it to be read.
    if (wait && stop != Stop::End) {
        waitForKey();
    }
    return status;
}

}  // namespace

#ifdef _WIN32
// The files arrive in UTF-16, whatever their names; no shell ever reads them.
int wmain(int argc, wchar_t** argv) {
    return run(utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc));
}
#endif
