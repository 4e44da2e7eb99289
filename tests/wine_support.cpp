#include "wine_support.h"

#include <cstdlib>
#include <vector>

Bytes crlf(const Bytes& s) {
    Bytes r;
    for (const char c : s) {
        if (c == '\n') {
            r += '\r';
        }
        r += c;
    }
    return r;
}

std::string windowsPath(const std::string& linuxPath) {
    std::string p = "Z:" + linuxPath;
    for (char& c : p) {
        if (c == '/') {
            c = '\\';
        }
    }
    return p;
}

Host windowsHost() {
    return {windowsPath, crlf};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string screenOf(const std::string& text) {
    std::vector<std::string> rows{""};
    for (const char c : text) {
        if (c == '\n') {
            rows.emplace_back();
        } else {
            rows.back() += c;
        }
    }
    for (auto& row : rows) {
        row.erase(row.find_last_not_of(' ') + 1);
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    std::string shown;
    for (const auto& row : rows) {
        shown += row + "\n";
    }
    return shown;
}
