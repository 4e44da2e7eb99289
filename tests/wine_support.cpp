#include "wine_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

namespace {

// cmd makes the redirection, as for a Windows user: a handle that lets no one else write.
// (A handle shared with writers meets the program's own check of the standard streams
// instead: withSharedStream.) The arguments go to cmd as they are; none of the runs needs
// quotes.
ToolRun inCmd(const std::string& cwd, const std::vector<std::string>& args,
              const std::string& redirection, const std::function<void()>& inChild) {
    // Copied to a path without spaces, which cmd takes without quotes.
    TempDir bin;
    std::filesystem::copy_file(environment("WAVSLICE_WINDOWS_EXE"), bin / "wavslice.exe");
    std::string line = windowsPath(bin / "wavslice.exe");
    for (const std::string& arg : args) {
        line += " " + arg;
    }
    line += " " + redirection;
    return runProgram(cwd, {environment("WAVSLICE_WINE"), "cmd", "/c", line}, false, inChild);
}

// The helper opens the stream's file with every kind of sharing, so no sharing rule keeps the
// program from opening it as a piece; and, unlike a handle that Wine makes from a Linux
// descriptor, its handle says which file it is.
ToolRun withSharedStream(const std::string& cwd, const std::vector<std::string>& args,
                         const std::string& redirection, const std::function<void()>& inChild) {
    const bool err = redirection.rfind("2> ", 0) == 0;
    if (!err && redirection.rfind("> ", 0) != 0) {
        ADD_FAILURE() << "the helper sends no stream as '" << redirection << "' does";
        return {-1000, "", ""};
    }
    const std::string file = redirection.substr(redirection.find(' ') + 1);
    const std::vector<std::string> helper{
        environment("WAVSLICE_WINE"), environment("WAVSLICE_WINDOWS_HELPER"),
        err ? "--stderr" : "--stdout", file, windowsPath(environment("WAVSLICE_WINDOWS_EXE"))};
    return runProgram(cwd, commandOf(helper, args), false, inChild);
}

}  // namespace

Host windowsHost() {
    return {windowsPath, crlf, inCmd};
}

Host windowsSharedStreamHost() {
    return {windowsPath, crlf, withSharedStream};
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
