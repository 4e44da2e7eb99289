#include "platform/path.h"

#include <cstddef>
#include <cstring>

namespace {

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Width of the character that starts at `s`: 2 for a Shift-JIS lead byte followed by a trail
// byte (CP932 build only), 1 otherwise. A lead byte before anything else stands alone, so
// '/' and '.' after it still count and a piece name never holds a separator.
std::size_t charWidth(const char* s) {
    // On Windows paths arrive as UTF-8, whose multi-byte characters never hold these bytes.
#if defined(WAVSLICE_CP932) && !defined(_WIN32)
    const auto lead = static_cast<unsigned char>(s[0]);
    const auto trail = static_cast<unsigned char>(s[1]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    if (isLead && isTrail) {
        return 2;
    }
#else
    (void)s;
#endif
    return 1;
}

// Where the name of `path` starts: after its last '\\' or '/', or after a leading drive
// letter and colon.
const char* nameOf(const char* path) {
    const char* name = path;
    if (isDriveLetter(path[0]) && path[1] == ':') {
        name = path + 2;
    }
    for (const char* p = name; *p != '\0'; p += charWidth(p)) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

// Where the name of `path` starts by this system's separators.
const char* nameHere(const char* path) {
#ifdef _WIN32
    return nameOf(path);
#else
    const char* name = path;
    for (const char* p = path; *p != '\0'; p += charWidth(p)) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
#endif
}

// The name without the part from its last dot.
std::string withoutExtension(const char* name) {
    const char* dot = nullptr;
    for (const char* p = name; *p != '\0'; p += charWidth(p)) {
        if (*p == '.') {
            dot = p;
        }
    }
    const char* end = dot != nullptr ? dot : name + std::strlen(name);
    return std::string(name, end);
}

}  // namespace

std::string pathBaseName(const char* path) {
    return withoutExtension(nameOf(path));
}

std::string pathFolder(const char* path) {
    return std::string(path, nameOf(path));
}

std::string pathBaseNameHere(const char* path) {
    return withoutExtension(nameHere(path));
}

std::string pathFolderHere(const char* path) {
    return std::string(path, nameHere(path));
}

bool pathIsDeviceName(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& c : stem) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
        stem == "CONOUT$") {
        return true;
    }
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::u16string longPathForm(const std::u16string& full) {
    // Windows' MAX_PATH, the terminating zero included.
    constexpr std::size_t kMaxPath = 260;
    const auto startsWith = [&full](const std::u16string& prefix) {
        return full.compare(0, prefix.size(), prefix) == 0;
    };
    if (full.size() < kMaxPath || startsWith(u"\\\\?\\") || startsWith(u"\\\\.\\") ||
        startsWith(u"\\??\\")) {
        return full;
    }
    if (startsWith(u"\\\\")) {
        return u"\\\\?\\UNC\\" + full.substr(2);
    }
    return u"\\\\?\\" + full;
}

std::u16string pathToOpen(const std::u16string& given, const std::u16string& full) {
    std::u16string form = longPathForm(full);
    return form == full ? given : form;
}
