#include "platform/console.h"

#include <cstddef>

namespace {

#if defined(_WIN32) || defined(WAVSLICE_CP932)
// Whether `bytes` are well-formed UTF-8 holding a character past ASCII, as a pipe from a
// program that writes UTF-8 (PowerShell 7) brings them whatever the code page. Some strings
// of code page 932 are well-formed UTF-8 too ("ﾂｱ", C2 B1, is "±"), but few: in the short
// answers read here, bytes that form UTF-8 are far likelier meant as UTF-8. ASCII reads the
// same either way.
bool utf8BeyondAscii(const std::string& bytes) {
    bool beyond = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        beyond = true;
        // The second byte's range rules out overlong forms, surrogates and past U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return beyond;
}
#endif

// A line from a file or a pipe, in the build's character set; false at the end of input
// (in text mode on Windows, Ctrl+Z ends it too).
bool streamReadLine(std::string* line) {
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

}  // namespace

#ifdef _WIN32

#include <io.h>
#include <windows.h>

#include "platform/utf16.h"

namespace {

#ifdef WAVSLICE_CP932
constexpr UINT kStreamCodePage = 932;
#else
constexpr UINT kStreamCodePage = CP_UTF8;
#endif

// The console behind `stream`, or null for a file, a pipe or a device.
HANDLE consoleOf(std::FILE* stream) {
    // The C runtime gives out a descriptor's handle as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0 ? h : nullptr;
}

// `length` bytes in the build's character set, as UTF-16.
std::wstring wideFromStream(const char* text, std::size_t length) {
    const int count = static_cast<int>(length);
    std::wstring wide(length, L'\0');
    const int units = MultiByteToWideChar(kStreamCodePage, 0, text, count, wide.data(), count);
    wide.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
    return wide;
}

void writeConsole(HANDLE console, const std::wstring& text) {
    for (std::size_t done = 0; done < text.size();) {
        DWORD written = 0;
        if (WriteConsoleW(console, text.data() + done, static_cast<DWORD>(text.size() - done),
                          &written, nullptr) == 0 ||
            written == 0) {
            return;
        }
        done += written;
    }
}

// `text` in code page 932, one character at a time, so that each one without a form
// becomes one '?'.
std::string inCodePage932(const std::string& text) {
    const std::u16string wide = utf16FromUtf8(text.c_str());
    std::string out;
    for (std::size_t i = 0; i < wide.size();) {
        const int units =
            isHighSurrogate(wide[i]) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1]) ? 2 : 1;
        wchar_t one[2] = {static_cast<wchar_t>(wide[i]),
                          static_cast<wchar_t>(units == 2 ? wide[i + 1] : 0)};
        i += static_cast<std::size_t>(units);
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int length = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, one, units, bytes,
                                               sizeof bytes, "?", &usedDefault);
        // Only a form that reads back as the same character counts: no best fit slips by.
        wchar_t back[2] = {0, 0};
        const bool exact =
            length > 0 && usedDefault == FALSE &&
            MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, length, back, 2) == units &&
            back[0] == one[0] && back[1] == one[1];
        if (exact) {
            out.append(bytes, static_cast<std::size_t>(length));
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace

void consoleWrite(std::FILE* stream, const std::string& text) {
    if (const HANDLE console = consoleOf(stream)) {
        writeConsole(console, wideFromUtf8(text.c_str()));
        return;
    }
    const std::string bytes = kStreamCodePage == CP_UTF8 ? text : inCodePage932(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

std::string consoleTextFromStream(const std::string& bytes) {
    if (kStreamCodePage == CP_UTF8 || utf8BeyondAscii(bytes)) {
        return bytes;
    }
    return utf8FromWide(wideFromStream(bytes.data(), bytes.size()));
}

bool consoleIs(std::FILE* stream) {
    return consoleOf(stream) != nullptr;
}

bool consoleOwnedAlone() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void consoleSetTitle(const std::string& title) {
    SetConsoleTitleW(wideFromUtf8(title.c_str()).c_str());
}

namespace {

// A line typed on the console, read as UTF-16 so that full-width digits arrive whole.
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

}  // namespace

bool consoleReadLine(std::string* line) {
    if (const HANDLE console = consoleOf(stdin)) {
        return readConsoleLine(console, line);
    }
    return streamReadLine(line);
}

void consoleWaitForKey(void (*prompt)()) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(in);
    // cppcheck-suppress unreachableCode ; cppcheck's windows library says the flush never returns
    prompt();
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (ReadConsoleInputW(in, &record, 1, &read) == 0 || read == 0) {
            return;
        }
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != FALSE) {
            return;
        }
    }
}

#else

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#ifdef WAVSLICE_CP932
#include <iconv.h>
#endif

void consoleWrite(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::string consoleTextFromStream(const std::string& bytes) {
#ifdef WAVSLICE_CP932
    if (utf8BeyondAscii(bytes)) {
        return bytes;
    }
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::string();
    }
    std::string in = bytes;
    std::string out(bytes.size() * 3 + 4, '\0');
    char* from = in.data();
    std::size_t left = in.size();
    char* to = out.data();
    std::size_t room = out.size();
    // What does not convert ends the text; no form of a length holds it anyway.
    iconv(cd, &from, &left, &to, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
#else
    return bytes;
#endif
}

bool consoleIs(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

bool consoleReadLine(std::string* line) {
    return streamReadLine(line);
}

void consoleWaitForKey(void (*prompt)()) {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        prompt();
        return;
    }
    // One key, as it is typed, and not shown.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    prompt();
    char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool consoleOwnedAlone() {
    return false;
}

void consoleSetTitle(const std::string&) {}

#endif
