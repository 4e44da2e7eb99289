// UTF-16 to UTF-8 and back, for the names Windows hands over and takes as UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A lone surrogate, which a Windows file name may hold, travels as a three-byte sequence of
// its own both ways, so every name the file system holds survives the round trip.
std::string utf8FromUtf16(const std::u16string& text);

// Bytes that are no UTF-8 sequence become U+FFFD each.
std::u16string utf16FromUtf8(const char* text);

// The same for all of `text`, zero bytes included.
std::u16string utf16FromUtf8(const std::string& text);

#ifdef _WIN32
// The same, as Windows' wide strings take it.
inline std::wstring wideFromUtf8(const char* text) {
    const std::u16string wide = utf16FromUtf8(text);
    return std::wstring(wide.begin(), wide.end());
}

inline std::string utf8FromWide(const std::wstring& text) {
    return utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

// The arguments of wmain, each in UTF-8.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);
#endif
