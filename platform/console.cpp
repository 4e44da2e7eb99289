#include "platform/console.h"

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
    if (kStreamCodePage == CP_UTF8) {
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

#else

void consoleWrite(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

#endif
