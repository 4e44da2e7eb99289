// Stops on Windows: a console control handler, which Windows runs on a thread of its own.
// Once it returns from a closing window, a log-off or a shutdown, Windows ends the program
// within seconds, so it waits there until the cut has tidied up.
#include <windows.h>

#include "platform/stop.h"

namespace {

// The handler's note and the tidying's end: the handler runs on a thread that can reach
// nothing else.
volatile LONG noted = 0;
HANDLE tidied = nullptr;

// Windows ends the program 5 seconds after the event at the latest, whatever the handler does.
constexpr DWORD kLongestWait = 10000;

BOOL WINAPI note(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    InterlockedExchange(&noted, static_cast<LONG>(interrupt ? Stop::Interrupt : Stop::End));
    if (!interrupt && tidied != nullptr) {
        WaitForSingleObject(tidied, kLongestWait);
    }
    return TRUE;
}

}  // namespace

void stopCatch() {
    tidied = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(note, TRUE);
}

Stop stopRequested() {
    return static_cast<Stop>(InterlockedCompareExchange(&noted, 0, 0));
}

void stopAsk() {
    InterlockedExchange(&noted, static_cast<LONG>(Stop::Interrupt));
}

void stopForget() {
    InterlockedExchange(&noted, 0);
}

void stopRelease() {
    SetConsoleCtrlHandler(note, FALSE);
    if (tidied != nullptr) {
        SetEvent(tidied);
    }
}
