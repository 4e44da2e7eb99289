// Stops on POSIX: signals caught without SA_RESTART, so that a copy or a read they interrupt
// ends early and the caller sees the note.
#include <signal.h>

#include "platform/stop.h"

namespace {

// The one global of the program: a signal handler can reach nothing else.
volatile sig_atomic_t noted = 0;

void note(int signal) {
    noted = signal == SIGINT ? static_cast<int>(Stop::Interrupt) : static_cast<int>(Stop::End);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void stopCatch() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

Stop stopRequested() {
    return static_cast<Stop>(noted);
}

void stopAsk() {
    noted = static_cast<int>(Stop::Interrupt);
}

void stopForget() {
    noted = 0;
}

void stopRelease() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}
