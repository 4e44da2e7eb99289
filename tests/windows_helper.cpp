// What the Wine tests need done by a Windows program of their own (tests/wine_test.cpp); built
// beside the programs by scripts/windows_build.sh, never installed.
//
//   wavslice_test_helper --stdout FILE PROGRAM [ARGUMENT...]
//   wavslice_test_helper --stderr FILE PROGRAM [ARGUMENT...]
//     Runs PROGRAM with that stream on FILE, opened as a log that others may write into too,
//     and exits with its status: no sharing rule keeps the program from opening FILE, as cmd's
//     redirection would, and a handle made by Windows says which file it is, as one that Wine
//     makes from a Linux descriptor does not.
//   wavslice_test_helper --identity FILE...
//     Prints the identity that each FILE opens with for reading (fileOpenRead), a line each:
//     its volume and its index. Status 1 if one cannot be opened.
//   wavslice_test_helper --ctrl-c-at FILE PROGRAM [ARGUMENT...]
//     Runs PROGRAM on a new console, shared with this process, with the streams of this one,
//     and as soon as FILE exists sends Ctrl+C to that console (GenerateConsoleCtrlEvent), as
//     a user's keys would; exits with the program's status. Says on standard error when FILE
//     never came, or the event could not be sent.
//   wavslice_test_helper --watch-console TEXT PROGRAM [ARGUMENT...]
//     Runs PROGRAM on this process's console with the streams of this one, and while it runs
//     reads the console's rows as the screen shows them; prints on standard error, in UTF-8,
//     each row holding TEXT the first time it shows, without its trailing spaces. Exits
//     with the program's status.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/utf16.h"

namespace {

// `arg` as the C runtime's split of a command line gives it back: quoted where it holds a
// space, a tab or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        q += c;
        backslashes = 0;
    }
    q.append(2 * backslashes, L'\\');
    return q + L'"';
}

// The command line that starts `argv[0]` with the rest of `argv`.
std::wstring commandLine(int argc, wchar_t** argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) {
        line += (i == 0 ? L"" : L" ") + quoted(argv[i]);
    }
    return line;
}

// A child's standard streams.
struct Streams {
    HANDLE input;
    HANDLE output;
    HANDLE error;
};

// This process's standard streams, as they are now.
Streams ownStreams() {
    return {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
            GetStdHandle(STD_ERROR_HANDLE)};
}

// Starts `argv[0]` with the rest of `argv` on `streams`, which it inherits; returns its
// process, or nullptr after saying why not.
HANDLE startChild(int argc, wchar_t** argv, const Streams& streams) {
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = streams.input;
    start.hStdOutput = streams.output;
    start.hStdError = streams.error;
    // Streams passed on as they are must be inheritable too.
    for (const HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError}) {
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    std::wstring line = commandLine(argc, argv);
    PROCESS_INFORMATION child{};
    if (CreateProcessW(argv[0], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &child) == 0) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", argv[0], GetLastError());
        return nullptr;
    }
    CloseHandle(child.hThread);
    return child.hProcess;
}

// Waits for `process` to end, and gives its exit status.
int exitStatus(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return static_cast<int>(status);
}

int runWithStream(DWORD which, const wchar_t* file, int argc, wchar_t** argv) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE stream =
        CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &inherited, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %ls (error %lu)\n", file, GetLastError());
        return 126;
    }
    Streams streams = ownStreams();
    (which == STD_OUTPUT_HANDLE ? streams.output : streams.error) = stream;
    const HANDLE child = startChild(argc, argv, streams);
    // The child holds the file now; this handle would only keep it open after the child.
    CloseHandle(stream);
    return child == nullptr ? 126 : exitStatus(child);
}

// This process only passes the event on.
BOOL WINAPI ignore(DWORD) {
    return TRUE;
}

int ctrlCAt(const wchar_t* file, int argc, wchar_t** argv) {
    // A console, so that there is one to send the event on; the program keeps the streams it
    // was given, taken before the new console takes their place.
    const Streams streams = ownStreams();
    FreeConsole();
    if (AllocConsole() == 0) {
        std::fprintf(stderr, "no console (error %lu)\n", GetLastError());
        return 126;
    }
    SetConsoleCtrlHandler(ignore, TRUE);
    const HANDLE child = startChild(argc, argv, streams);
    if (child == nullptr) {
        return 126;
    }
    bool sent = false;
    while (WaitForSingleObject(child, 1) == WAIT_TIMEOUT && !sent) {
        if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) {
            continue;
        }
        sent = true;
        if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0) {
            std::fprintf(stderr, "no event sent (error %lu)\n", GetLastError());
        }
    }
    if (!sent) {
        std::fprintf(stderr, "%ls never came\n", file);
    }
    return exitStatus(child);
}

// The rows of the console's window, as they show now; none where it cannot be read.
std::vector<std::wstring> consoleRows(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console, &info) == 0) {
        return {};
    }
    const auto width = static_cast<DWORD>(info.dwSize.X);
    std::vector<std::wstring> rows;
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
        std::wstring row(width, L' ');
        DWORD read = 0;
        if (ReadConsoleOutputCharacterW(console, row.data(), width, COORD{0, y}, &read) == 0) {
            return {};
        }
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

int watchConsole(const std::wstring& text, int argc, wchar_t** argv) {
    // The screen buffer itself, whatever the streams are.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "no console (error %lu)\n", GetLastError());
        return 126;
    }
    const HANDLE child = startChild(argc, argv, ownStreams());
    if (child == nullptr) {
        CloseHandle(console);
        return 126;
    }
    // The rows as they are, each ended by "\n" alone.
    _setmode(_fileno(stderr), _O_BINARY);
    // Often enough to catch a line that stands for a quarter of a second.
    std::vector<std::wstring> seen;
    bool running = true;
    while (running) {
        running = WaitForSingleObject(child, 10) == WAIT_TIMEOUT;
        for (const std::wstring& row : consoleRows(console)) {
            if (row.find(text) == std::wstring::npos ||
                std::find(seen.begin(), seen.end(), row) != seen.end()) {
                continue;
            }
            seen.push_back(row);
            const std::string utf8 = utf8FromWide(row) + "\n";
            std::fwrite(utf8.data(), 1, utf8.size(), stderr);
            std::fflush(stderr);
        }
    }
    CloseHandle(console);
    return exitStatus(child);
}

int printIdentities(int argc, wchar_t** argv) {
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        FileId id;
        FileVersion version;
        const File f = fileOpenRead(utf8FromWide(argv[i]).c_str(), &id, &version);
        if (!f) {
            std::fprintf(stderr, "cannot open %ls\n", argv[i]);
            status = 1;
            continue;
        }
        std::printf("%llu %llu\n", static_cast<unsigned long long>(id.volume),
                    static_cast<unsigned long long>(id.index));
    }
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring what = argc > 1 ? argv[1] : L"";
    if (argc > 3 && (what == L"--stdout" || what == L"--stderr")) {
        return runWithStream(what == L"--stdout" ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, argv[2],
                             argc - 3, argv + 3);
    }
    if (argc > 2 && what == L"--identity") {
        return printIdentities(argc - 2, argv + 2);
    }
    if (argc > 3 && what == L"--ctrl-c-at") {
        return ctrlCAt(argv[2], argc - 3, argv + 3);
    }
    if (argc > 3 && what == L"--watch-console") {
        return watchConsole(argv[2], argc - 3, argv + 3);
    }
    std::fprintf(stderr,
                 "usage: wavslice_test_helper --stdout|--stderr FILE PROGRAM [ARGUMENT...]\n"
                 "       wavslice_test_helper --identity FILE...\n"
                 "       wavslice_test_helper --ctrl-c-at FILE PROGRAM [ARGUMENT...]\n"
                 "       wavslice_test_helper --watch-console TEXT PROGRAM [ARGUMENT...]\n");
    return 2;
}
