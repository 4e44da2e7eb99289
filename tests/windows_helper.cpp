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
//
// The window commands find a visible top-level window of CLASS (of any process), and fail
// with status 1 where none shows. ID is a control's number, VK a virtual key by its number
// (13, 0x0D) or its name without VK_ (RETURN, ESCAPE, TAB, SPACE, BACK, DELETE, UP, DOWN,
// LEFT, RIGHT, HOME, END, F1 to F12).
//
//   wavslice_test_helper --window-wait CLASS SECONDS
//     Waits until a window of CLASS shows, SECONDS at the most; prints its handle.
//   wavslice_test_helper --window-rect CLASS
//     Prints where the window is on the screen, frame included, as X's geometry:
//     WIDTHxHEIGHT+LEFT+TOP.
//   wavslice_test_helper --window-texts CLASS
//     Prints in UTF-8, a line each, the window's controls in their order: ID, class, enabled
//     (0 or 1) and text, tab-separated; a progress bar adds its position, low and high; a
//     list view adds a line "ID:head" with its column headings and a line "ID:ROW" for each
//     item with the text of every column. In a text a backslash, a tab, a line feed and a
//     carriage return are written \\, \t, \n and \r.
//   wavslice_test_helper --window-type CLASS ID TEXT
//     Types TEXT into the control ID (for a combo box, into its edit) in place of what it
//     holds, a character at a time as the keyboard would, so that it tells its window of
//     each change; the control gets the focus.
//   wavslice_test_helper --window-key CLASS VK
//     Presses and releases VK on the control with the focus, through the window's message
//     loop as a key of the keyboard comes; returns before the window has handled it.
//   wavslice_test_helper --window-click CLASS ID
//     Clicks the button ID; returns once the window has handled the click, or after 10
//     seconds where the click opened something that waits, such as a dialog.
//   wavslice_test_helper --window-close CLASS
//     Asks the window to close, as its close box does; returns before it has.
//   wavslice_test_helper --at FILE WINDOW-COMMAND...
//     Waits until FILE exists (a piece's unfinished file, say), then does the window command:
//     it lands at once, where a test that looked for the file itself would come late.
#include <windows.h>
// After windows.h, which the rest need.
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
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

// The visible top-level window of class `cls`, or nullptr.
HWND shownWindow(const wchar_t* cls) {
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, cls, nullptr)) != nullptr) {
        if (IsWindowVisible(w) != 0) {
            return w;
        }
    }
    return nullptr;
}

// The same, or nullptr after saying that none shows.
HWND windowOf(const wchar_t* cls) {
    const HWND w = shownWindow(cls);
    if (w == nullptr) {
        std::fprintf(stderr, "no window of class %ls shows\n", cls);
    }
    return w;
}

// The control `id` of the window of class `cls`, or nullptr after saying why not.
HWND controlOf(const wchar_t* cls, const wchar_t* id) {
    const HWND w = windowOf(cls);
    if (w == nullptr) {
        return nullptr;
    }
    const HWND control = GetDlgItem(w, static_cast<int>(std::wcstol(id, nullptr, 0)));
    if (control == nullptr) {
        std::fprintf(stderr, "the window of class %ls has no control %ls\n", cls, id);
    }
    return control;
}

// Writes `text` to standard output in UTF-8.
void printUtf8(const std::wstring& text) {
    const std::string utf8 = utf8FromWide(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

// `text` on one field of a line: its separators and line ends written as escapes.
std::wstring escaped(const std::wstring& text) {
    std::wstring e;
    for (const wchar_t c : text) {
        switch (c) {
            case L'\\':
                e += L"\\\\";
                break;
            case L'\t':
                e += L"\\t";
                break;
            case L'\n':
                e += L"\\n";
                break;
            case L'\r':
                e += L"\\r";
                break;
            default:
                e += c;
        }
    }
    return e;
}

// A message sent to a window of another process, with an answer in time however busy it is.
LRESULT sendTo(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(w, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring windowText(HWND w) {
    std::wstring text(static_cast<std::size_t>(sendTo(w, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        sendTo(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

bool isClass(HWND w, const wchar_t* cls) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return _wcsicmp(name, cls) == 0;
}

// Memory in the process of a window, for the messages whose answer goes through a pointer:
// a list view's item texts and headings. The record to send goes first, the text after it.
struct Remote {
    HANDLE process;
    char* base;
};

constexpr SIZE_T kRemoteSize = 8192;
constexpr int kRemoteChars = 2048;

Remote remoteFor(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) {
        return {nullptr, nullptr};
    }
    void* base =
        VirtualAllocEx(process, nullptr, kRemoteSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (base == nullptr) {
        CloseHandle(process);
        return {nullptr, nullptr};
    }
    return {process, static_cast<char*>(base)};
}

void freeRemote(const Remote& remote) {
    VirtualFreeEx(remote.process, remote.base, 0, MEM_RELEASE);
    CloseHandle(remote.process);
}

// Sends `message` to `w` with a copy of `record` in the other process, its member `text`
// pointing to room for the answer there, and reads back the text it points to then.
template <typename Record>
std::wstring remoteText(const Remote& remote, HWND w, UINT message, WPARAM wParam, Record record,
                        wchar_t* Record::*text) {
    char* const remoteText = remote.base + sizeof(Record);
    record.*text = reinterpret_cast<wchar_t*>(remoteText);
    std::wstring none;
    if (WriteProcessMemory(remote.process, remote.base, &record, sizeof(record), nullptr) == 0 ||
        WriteProcessMemory(remote.process, remoteText, none.c_str(), sizeof(wchar_t), nullptr) ==
            0) {
        return L"?";
    }
    sendTo(w, message, wParam, reinterpret_cast<LPARAM>(remote.base));
    // The control may point the record at a text of its own.
    Record answer{};
    std::wstring read(kRemoteChars, L'\0');
    if (ReadProcessMemory(remote.process, remote.base, &answer, sizeof(answer), nullptr) == 0 ||
        ReadProcessMemory(remote.process, answer.*text, read.data(),
                          (read.size() - 1) * sizeof(wchar_t), nullptr) == 0) {
        return L"?";
    }
    read.resize(std::wcslen(read.c_str()));
    return read;
}

// The lines of a list view: its headings, then each item's columns.
void printListItems(HWND list, int id) {
    const Remote remote = remoteFor(list);
    if (remote.process == nullptr) {
        std::fprintf(stderr, "cannot reach the memory of the list's process (error %lu)\n",
                     GetLastError());
        return;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the list hands its header over so
    const auto header = reinterpret_cast<HWND>(sendTo(list, LVM_GETHEADER, 0, 0));
    const int columns = header == nullptr
                            ? 1
                            : std::max(1, static_cast<int>(sendTo(header, HDM_GETITEMCOUNT, 0, 0)));
    if (header != nullptr) {
        std::wstring line = std::to_wstring(id) + L":head";
        for (int c = 0; c < columns; ++c) {
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.cchTextMax = kRemoteChars;
            line += L'\t' + escaped(remoteText(remote, header, HDM_GETITEMW, static_cast<WPARAM>(c),
                                               item, &HDITEMW::pszText));
        }
        printUtf8(line + L'\n');
    }
    const auto rows = static_cast<int>(sendTo(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        std::wstring line = std::to_wstring(id) + L':' + std::to_wstring(row);
        for (int c = 0; c < columns; ++c) {
            LVITEMW item{};
            item.iSubItem = c;
            item.cchTextMax = kRemoteChars;
            line += L'\t' + escaped(remoteText(remote, list, LVM_GETITEMTEXTW,
                                               static_cast<WPARAM>(row), item, &LVITEMW::pszText));
        }
        printUtf8(line + L'\n');
    }
    freeRemote(remote);
}

int waitForWindow(const wchar_t* cls, const wchar_t* seconds) {
    const ULONGLONG end = GetTickCount64() + 1000 * std::wcstoull(seconds, nullptr, 10);
    HWND w = nullptr;
    while ((w = shownWindow(cls)) == nullptr && GetTickCount64() < end) {
        Sleep(20);
    }
    if (w == nullptr) {
        std::fprintf(stderr, "no window of class %ls showed within %ls s\n", cls, seconds);
        return 1;
    }
    std::printf("%#llx\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)));
    return 0;
}

int printRect(const wchar_t* cls) {
    const HWND w = windowOf(cls);
    RECT r{};
    if (w == nullptr || GetWindowRect(w, &r) == 0) {
        return 1;
    }
    std::printf("%ldx%ld%+ld%+ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    return 0;
}

int printTexts(const wchar_t* cls) {
    const HWND w = windowOf(cls);
    if (w == nullptr) {
        return 1;
    }
    for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(c, name, 64);
        const int id = GetDlgCtrlID(c);
        std::wstring line = std::to_wstring(id) + L'\t' + name + L'\t' +
                            (IsWindowEnabled(c) != 0 ? L"1" : L"0") + L'\t' +
                            escaped(windowText(c));
        if (isClass(c, PROGRESS_CLASSW)) {
            line += L'\t' + std::to_wstring(sendTo(c, PBM_GETPOS, 0, 0)) + L'\t' +
                    std::to_wstring(sendTo(c, PBM_GETRANGE, TRUE, 0)) + L'\t' +
                    std::to_wstring(sendTo(c, PBM_GETRANGE, FALSE, 0));
        }
        printUtf8(line + L'\n');
        if (isClass(c, WC_LISTVIEWW)) {
            printListItems(c, id);
        }
    }
    return 0;
}

// Gives `control` the focus from this process: SetFocus works only on the windows of the
// thread's own input, which the window's thread shares with this one for that while.
void focus(HWND control) {
    const DWORD thread = GetWindowThreadProcessId(control, nullptr);
    if (AttachThreadInput(GetCurrentThreadId(), thread, TRUE) == 0) {
        return;
    }
    SetFocus(control);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
}

int typeText(const wchar_t* cls, const wchar_t* id, const std::wstring& text) {
    HWND control = controlOf(cls, id);
    if (control == nullptr) {
        return 1;
    }
    if (isClass(control, WC_COMBOBOXW)) {
        control = FindWindowExW(control, nullptr, WC_EDITW, nullptr);
        if (control == nullptr) {
            std::fprintf(stderr, "the combo box %ls has no edit\n", id);
            return 1;
        }
    }
    focus(control);
    // What it holds selected, so that the first character takes its place; a backspace
    // clears it where nothing is typed.
    sendTo(control, EM_SETSEL, 0, -1);
    if (text.empty()) {
        sendTo(control, WM_CHAR, VK_BACK, 1);
    }
    for (const wchar_t c : text) {
        sendTo(control, WM_CHAR, c, 1);
    }
    return 0;
}

// The virtual key that `name` gives: a number, or a name of the table.
int virtualKey(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        int key;
    } keys[] = {{L"RETURN", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"TAB", VK_TAB},
                {L"SPACE", VK_SPACE},   {L"BACK", VK_BACK},     {L"DELETE", VK_DELETE},
                {L"UP", VK_UP},         {L"DOWN", VK_DOWN},     {L"LEFT", VK_LEFT},
                {L"RIGHT", VK_RIGHT},   {L"HOME", VK_HOME},     {L"END", VK_END}};
    for (const auto& k : keys) {
        if (name == k.name) {
            return k.key;
        }
    }
    if (name.size() > 1 && name[0] == L'F') {
        const long f = std::wcstol(name.c_str() + 1, nullptr, 10);
        return f >= 1 && f <= 12 ? VK_F1 + static_cast<int>(f) - 1 : 0;
    }
    wchar_t* end = nullptr;
    const long key = std::wcstol(name.c_str(), &end, 0);
    return *end == L'\0' && key > 0 && key < 256 ? static_cast<int>(key) : 0;
}

int pressKey(const wchar_t* cls, const wchar_t* name) {
    const int key = virtualKey(name);
    if (key == 0) {
        std::fprintf(stderr, "no virtual key %ls\n", name);
        return 2;
    }
    const HWND w = windowOf(cls);
    if (w == nullptr) {
        return 1;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const HWND target = GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info) != 0 &&
                                info.hwndFocus != nullptr
                            ? info.hwndFocus
                            : w;
    // Into the queue, where the window's loop takes it as it takes the keyboard's: a dialog's
    // loop turns Enter and Esc into its buttons.
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
    PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(key), 1 | (scan << 16) | (LPARAM{3} << 30));
    return 0;
}

int clickButton(const wchar_t* cls, const wchar_t* id) {
    const HWND button = controlOf(cls, id);
    if (button == nullptr) {
        return 1;
    }
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result) == 0 &&
        GetLastError() == ERROR_TIMEOUT) {
        std::fprintf(stderr, "the click on %ls is not handled after 10 s\n", id);
    }
    return 0;
}

int closeWindow(const wchar_t* cls) {
    const HWND w = windowOf(cls);
    return w != nullptr && PostMessageW(w, WM_CLOSE, 0, 0) != 0 ? 0 : 1;
}

// Waits until `file` exists, two minutes at the most, checking each millisecond: what comes
// next then lands while the program is where the file says it is.
bool waitForFile(const wchar_t* file) {
    for (int tries = 0; tries < 120000; ++tries) {
        if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        Sleep(1);
    }
    std::fprintf(stderr, "%ls never came\n", file);
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // --at FILE, before a window command: the command waits for FILE.
    if (argc > 3 && std::wstring(argv[1]) == L"--at") {
        if (!waitForFile(argv[2])) {
            return 1;
        }
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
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
    // The window commands' output in UTF-8, each line ended by "\n" alone.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 4 && what == L"--window-wait") {
        return waitForWindow(argv[2], argv[3]);
    }
    if (argc == 3 && what == L"--window-rect") {
        return printRect(argv[2]);
    }
    if (argc == 3 && what == L"--window-texts") {
        return printTexts(argv[2]);
    }
    if (argc == 5 && what == L"--window-type") {
        return typeText(argv[2], argv[3], argv[4]);
    }
    if (argc == 4 && what == L"--window-key") {
        return pressKey(argv[2], argv[3]);
    }
    if (argc == 4 && what == L"--window-click") {
        return clickButton(argv[2], argv[3]);
    }
    if (argc == 3 && what == L"--window-close") {
        return closeWindow(argv[2]);
    }
    std::fprintf(stderr,
                 "usage: wavslice_test_helper --stdout|--stderr FILE PROGRAM [ARGUMENT...]\n"
                 "       wavslice_test_helper --identity FILE...\n"
                 "       wavslice_test_helper --ctrl-c-at FILE PROGRAM [ARGUMENT...]\n"
                 "       wavslice_test_helper --watch-console TEXT PROGRAM [ARGUMENT...]\n"
                 "       wavslice_test_helper --window-wait CLASS SECONDS\n"
                 "       wavslice_test_helper --window-rect|--window-texts|--window-close CLASS\n"
                 "       wavslice_test_helper --window-type CLASS ID TEXT\n"
                 "       wavslice_test_helper --window-key CLASS VK\n"
                 "       wavslice_test_helper --window-click CLASS ID\n"
                 "       wavslice_test_helper --at FILE WINDOW-COMMAND...\n");
    return 2;
}
