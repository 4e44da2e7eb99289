// wavslice-drop: cuts the WAV files (and the folders of WAV files) dropped on its icon, each as
// `wavslice FILE SECONDS` cuts it, into a new folder beside it. Explorer starts it with the
// paths and nothing else, so it asks for the length, and keeps its window open until a key
// is pressed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/drop.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/utf16.h"
#include "text/messages.h"

namespace {

// A line typed on the console, read as UTF-16 so that full-width digits arrive whole; false at
// the end of input: Ctrl+Z at the start of the line, or a console that is gone.
bool readConsoleLine(HANDLE in, std::string* line) {
    std::wstring text;
    for (;;) {
        wchar_t buffer[256];
        DWORD read = 0;
        if (ReadConsoleW(in, buffer, 256, &read, nullptr) == 0 || read == 0) {
            if (text.empty()) {
                return false;
            }
            break;
        }
        text.append(buffer, read);
        const std::size_t end = text.find(L'\n');
        if (end != std::wstring::npos) {
            text.resize(end);
            break;
        }
    }
    if (!text.empty() && text.back() == L'\r') {
        text.pop_back();
    }
    if (!text.empty() && text.front() == L'\x1a') {
        return false;
    }
    *line = utf8FromWide(text);
    return true;
}

// A line from a file or a pipe, in the build's character set; false at the end of input
// (in text mode, as on the console, Ctrl+Z ends it too).
bool readStreamLine(std::string* line) {
    std::string bytes;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
        bytes += static_cast<char>(c);
    }
    if (c == EOF && bytes.empty()) {
        return false;
    }
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes.pop_back();
    }
    *line = consoleTextFromStream(bytes);
    return true;
}

// Asks until an answer is taken; false at the end of input.
bool askSeconds(HANDLE in, bool console, std::int32_t* seconds) {
    for (;;) {
        msgDropAskSeconds();
        std::string line;
        if (!(console ? readConsoleLine(in, &line) : readStreamLine(&line))) {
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
void waitForKey(HANDLE in) {
    // Keys typed before the question are not an answer to it.
    FlushConsoleInputBuffer(in);
    // cppcheck-suppress unreachableCode ; cppcheck's windows library says the flush never returns
    msgDropPressAKey();
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (ReadConsoleInputW(in, &record, 1, &read) == 0 || read == 0) {
            break;
        }
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != FALSE) {
            break;
        }
    }
    msgLineEnd();
}

int run(const std::vector<std::string>& args) {
    if (fileKeepStandardStreams() != 0) {
        msgCannotOpen(kNullDevice);
        return -1;
    }
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const bool console = consoleIs(stdin);
    // Started from a prompt, the window stays when the program ends: no key to wait for.
    const bool wait = console && consoleOwnedAlone();
    const std::string title = std::string("wavslice-drop ") + WAVSLICE_VERSION;
    consoleSetTitle(title);

    msgDropTitle(WAVSLICE_VERSION);
    if (args.size() < 2) {
        msgDropHowTo();
        if (wait) {
            waitForKey(in);
        }
        return -1;
    }
    // Absolute before any folder becomes the current one.
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < args.size(); ++i) {
        paths.push_back(utf8FromWide(fileFullPath(wideFromUtf8(args[i].c_str()))));
    }
    const std::vector<DropItem> items = dropGather(paths);
    dropList(items);
    std::vector<DropJob> jobs = dropJobs(items);
    // Held from before the question to the end, so that nothing replaces a dropped file
    // meanwhile, and no piece is one.
    const DropHeld held = dropHold(&jobs);

    std::int32_t seconds = 0;
    if (!askSeconds(in, console, &seconds)) {
        return -1;
    }
    const int status = dropCutAll(jobs, seconds, held.ids, fileCurrentFolder(), dropCutTake);
    if (wait) {
        waitForKey(in);
    }
    return status;
}

}  // namespace

// The files arrive in UTF-16, whatever their names; no shell ever reads them.
int wmain(int argc, wchar_t** argv) {
    return run(utf8Arguments(argc, argv));
}
