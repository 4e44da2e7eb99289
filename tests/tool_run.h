// Runs the built tool as a child process, and the pieces it leaves for simple inputs.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support.h"

struct ToolRun {
    int status;  // the exit status, or -1000 if the tool did not exit normally
    Bytes out;
    Bytes err;
};

// Runs the tool in `cwd` with `args`. With `merged`, both streams go to one file, `out`.
// The environment variable WAVSLICE_TOOL, when set, names the program to run instead.
// `inChild`, when given, runs in the child just before the tool starts (limits, signals).
ToolRun runTool(const std::string& cwd, const std::vector<std::string>& args, bool merged = false,
                const std::function<void()>& inChild = {});

// The tool of this build, whatever WAVSLICE_TOOL names.
ToolRun runBuiltTool(const std::string& cwd, const std::vector<std::string>& args);

// The words of a command that a build definition joins with '|' (a list's ';' would split the
// definition): a program under the emulator of a cross build.
std::vector<std::string> joinedWords(const std::string& joined);

// `program` (a path, perhaps with arguments of its own) followed by `args`.
std::vector<std::string> commandOf(std::vector<std::string> program,
                                   const std::vector<std::string>& args);

// The same for any program: `command` is the program's path and its arguments. A program
// that Wine ends with status 1 before it prints anything is started again, twice at most.
ToolRun runProgram(const std::string& cwd, const std::vector<std::string>& command,
                   bool merged = false, const std::function<void()>& inChild = {});

// For `inChild`: the tool's descriptor `fd` is `path`, opened with `flags` (and mode 0644).
std::function<void()> withDescriptor(int fd, const std::string& path, int flags);

// For `inChild`: standard input is a pipe already holding `bytes`, with no writer left.
std::function<void()> withInput(const Bytes& bytes);

// For `inChild`: a tool that waits where it must not is ended by SIGALRM after a minute
// (Wine's start included) and fails its test, rather than hang it.
void endIfItWaits();

// The Python that runs tests/screen.py, the terminal of the drop program's Linux tests (it
// needs pyte, which Debian's Python has from apt); empty, with the reason in `*why`, where
// those tests cannot run: a build that writes code page 932, or no such Python named.
std::string terminalPython(std::string* why);

using Files = std::map<std::string, Bytes>;  // by path; a name ending in '/' is a directory

// A piece holding `length` bytes of `data` from `start`.
Bytes piece(const Fmt& f, const Bytes& data, std::size_t start, std::size_t length);

// The three pieces, by name, of the take of kStereo16 `data` (takeData) cut at 10 seconds
// into pieces named after `base`.
Files piecesAtTen(const std::string& base, const Bytes& data);
// Compares each of `files` with the file of that name in `dir`.
void expectFiles(const std::string& dir, const Files& files);

// `s` with every `mark` replaced by `with`.
Bytes replaceAll(Bytes s, const std::string& mark, const std::string& with);

// One run of the tool in a fresh directory, and all that it must leave there.
struct ToolCase {
    const char* name;
    Files before;                   // what the run directory holds first
    std::vector<std::string> args;  // "<dir>" stands for the run directory
    Bytes out;                      // as printed; "<dir>" as in the arguments
    Bytes err;
    int status;
    Files written;                    // files the run creates or replaces
    std::string cwd{};                // where the tool runs, below the run directory
    bool merged = false;              // both streams on one file: `out`, with `err` empty
    std::function<void()> inChild{};  // as for runTool, run in the run directory
    // "> name", ">> name" or "2> name": the system's shell sends that stream to a file of the
    // run directory, which then holds what `out` or `err` says was printed there (after its
    // own bytes, for ">>"); the stream itself gets nothing.
    std::string redirection{};
};

WAVSLICE_PRINT_BY_NAME(ToolCase)

// What differs between the systems the tool runs on: how it is given the run directory, what
// reaches a file of the bytes it prints, and how its shell runs it with a stream redirected.
struct Host {
    std::string (*spelled)(const std::string& dir);
    Bytes (*arrived)(const Bytes& printed);
    // Runs the tool in `cwd` with `args` and `redirection` (as in ToolCase) through the shell.
    ToolRun (*inShell)(const std::string& cwd, const std::vector<std::string>& args,
                       const std::string& redirection, const std::function<void()>& inChild);
};
// Linux: paths and bytes as they are, and /bin/sh.
Host linuxHost();

// The system that this test program runs the tool on, for the runs that every system's
// program must make alike (shared_test.cpp): each test program defines it.
Host hostUnderTest();

// Runs `c` in a fresh directory on `host` and checks its streams and its status, and that
// the directory then holds exactly the files before and those written: the written ones byte
// for byte, every other one untouched (bytes and modification time).
void expectRun(const ToolCase& c, const Host& host);

// `own` after the runs that every system's program must make alike, on the take of `data`
// (takeData): refusals, a padded chunk, both streams on one file, and a stream sent to a
// piece.
std::vector<ToolCase> withSharedCases(std::vector<ToolCase> own, const Bytes& data);
