#include "tool_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "texts.h"

namespace {

// WAVSLICE_TOOL names a program to run in place of the built tool, such as a wrapper that
// runs the Windows build under Wine.
std::string toolPath() {
    const char* tool = std::getenv("WAVSLICE_TOOL");
    return tool != nullptr && *tool != '\0' ? tool : WAVSLICE_EXE;
}

}  // namespace

std::vector<std::string> joinedWords(const std::string& joined) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : joined) {
        if (c == '|') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

std::vector<std::string> commandOf(std::vector<std::string> program,
                                   const std::vector<std::string>& args) {
    program.insert(program.end(), args.begin(), args.end());
    return program;
}

ToolRun runTool(const std::string& cwd, const std::vector<std::string>& args, bool merged,
                const std::function<void()>& inChild) {
    return runProgram(cwd, commandOf({toolPath()}, args), merged, inChild);
}

ToolRun runBuiltTool(const std::string& cwd, const std::vector<std::string>& args) {
    return runProgram(cwd, commandOf({WAVSLICE_EXE}, args));
}

namespace {

ToolRun runOnce(const std::string& cwd, const std::vector<std::string>& command, bool merged,
                const std::function<void()>& inChild) {
    TempDir capture;
    const std::string outPath = capture / "out";
    const std::string errPath = merged ? outPath : capture / "err";
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const auto& a : command) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = merged ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(cwd.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        // The tool gets exactly the standard descriptors, whatever this process inherited:
        // no capture file must be left open for a piece to miss or to land on, and tests of
        // descriptor limits count from 3.
        if (close_range(3, ~0u, 0) != 0) {
            for (int fd = 3; fd < 1024; ++fd) {
                close(fd);
            }
        }
        if (inChild) {
            inChild();
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1000, readFile(outPath), ""};
    if (!merged) {
        r.err = readFile(errPath);
    }
    return r;
}

// Whether `command` starts a Windows program: through the Wine loader, or through the
// wrapper that stands for the tool when Wine runs it.
bool startsWine(const std::vector<std::string>& command) {
    const char* wine = std::getenv("WAVSLICE_WINE");
    if (wine == nullptr || *wine == '\0') {
        return false;
    }
    return command.front() == wine || command.front() == toolPath();
}

}  // namespace

ToolRun runProgram(const std::string& cwd, const std::vector<std::string>& command, bool merged,
                   const std::function<void()>& inChild) {
    ToolRun r = runOnce(cwd, command, merged, inChild);
    // Now and then Wine ends a process with status 1 before the program in it has begun:
    // nothing printed and nothing done. No program run here ends so, so such a run is
    // started again, twice at most, and the log says so.
    for (int again = 0;
         again < 2 && startsWine(command) && r.status == 1 && r.out.empty() && r.err.empty();
         ++again) {
        std::cerr << "Wine ended " << command.front()
                  << " with status 1 before it printed anything; starting it again\n";
        r = runOnce(cwd, command, merged, inChild);
    }
    return r;
}

std::function<void()> withDescriptor(int fd, const std::string& path, int flags) {
    return [fd, path, flags] {
        const int opened = open(path.c_str(), flags, 0644);
        if (opened < 0 || dup2(opened, fd) < 0) {
            _exit(126);
        }
        close(opened);
    };
}

std::function<void()> withInput(const Bytes& bytes) {
    return [bytes] {
        int fds[2];
        // Small enough for the pipe's buffer: written whole before the program starts.
        if (pipe(fds) != 0 ||
            write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            dup2(fds[0], 0) < 0) {
            _exit(126);
        }
        close(fds[0]);
        close(fds[1]);
    };
}

void endIfItWaits() {
    alarm(60);
}

Bytes piece(const Fmt& f, const Bytes& data, std::size_t start, std::size_t length) {
    return pieceHeader(f, static_cast<std::uint32_t>(length)) + data.substr(start, length);
}

Files piecesAtTen(const std::string& base, const Bytes& data) {
    return {{base + "000.wav", piece(kStereo16, data, 0, kTakeTenSeconds)},
            {base + "001.wav", piece(kStereo16, data, kTakeTenSeconds, kTakeTenSeconds)},
            {base + "002.wav",
             piece(kStereo16, data, std::size_t{2} * kTakeTenSeconds, kTakeLastPiece)}};
}

void expectFiles(const std::string& dir, const Files& files) {
    for (const auto& [name, bytes] : files) {
        std::string path = dir;
        path += '/';
        path += name;
        EXPECT_EQ(readFile(path), bytes) << name;
    }
}

Bytes replaceAll(Bytes s, const std::string& mark, const std::string& with) {
    for (auto at = s.find(mark); at != Bytes::npos; at = s.find(mark, at + with.size())) {
        s.replace(at, mark.size(), with);
    }
    return s;
}

namespace {

namespace fs = std::filesystem;

std::string asGiven(const std::string& dir) {
    return dir;
}

Bytes asPrinted(const Bytes& printed) {
    return printed;
}

// The tool's path and arguments go to the shell as its own arguments, so that no quoting
// stands between them and the tool.
ToolRun inPosixShell(const std::string& cwd, const std::vector<std::string>& args,
                     const std::string& redirection, const std::function<void()>& inChild) {
    return runProgram(
        cwd, commandOf({"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirection, toolPath()}, args),
        false, inChild);
}

// Every file and directory under `dir`, by relative path; directories end in '/'.
std::set<std::string> tree(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        names.insert(e.is_directory() ? rel + "/" : rel);
    }
    return names;
}

}  // namespace

Host linuxHost() {
    return {asGiven, asPrinted, inPosixShell};
}

void expectRun(const ToolCase& c, const Host& host) {
    TempDir dir;
    std::map<std::string, fs::file_time_type> mtimes;
    for (const auto& [name, bytes] : c.before) {
        if (name.back() == '/') {
            fs::create_directories(dir / name);
        } else {
            writeFile(dir / name, bytes);
            mtimes[name] = fs::last_write_time(dir / name);
        }
    }
    const std::string given = host.spelled(dir.path());
    std::vector<std::string> args;
    args.reserve(c.args.size());
    for (const auto& a : c.args) {
        args.push_back(replaceAll(a, "<dir>", given));
    }

    const std::string cwd = c.cwd.empty() ? dir.path() : dir / c.cwd;
    const ToolRun r = c.redirection.empty() ? runTool(cwd, args, c.merged, c.inChild)
                                            : host.inShell(cwd, args, c.redirection, c.inChild);
    Bytes out = host.arrived(replaceAll(c.out, "<dir>", given));
    Bytes err = host.arrived(replaceAll(c.err, "<dir>", given));

    Files expected = c.before;
    for (const auto& [name, bytes] : c.written) {
        expected[name] = bytes;
    }
    std::set<std::string> kept;  // files whose time no one had cause to change
    for (const auto& stamped : mtimes) {
        if (c.written.count(stamped.first) == 0) {
            kept.insert(stamped.first);
        }
    }
    // The shell opened that file for the stream; its time stays only where nothing was cut
    // from it or added to it.
    if (!c.redirection.empty()) {
        Bytes& printed = c.redirection[0] == '2' ? err : out;
        const bool append = c.redirection.find(">>") != std::string::npos;
        const std::string file = c.redirection.substr(c.redirection.find_last_of(' ') + 1);
        expected[file] = (append ? expected[file] : "") + printed;
        if (!append || !printed.empty()) {
            kept.erase(file);
        }
        printed.clear();
    }
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, c.status);

    std::set<std::string> names;
    for (const auto& [name, bytes] : expected) {
        names.insert(name);
        if (name.back() == '/') {
            continue;
        }
        EXPECT_EQ(readFile(dir / name), bytes) << name;
        if (kept.count(name) != 0) {
            EXPECT_EQ(fs::last_write_time(dir / name), mtimes[name]) << name << " touched";
        }
    }
    EXPECT_EQ(tree(dir.path()), names);
}

std::vector<ToolCase> withSharedCases(std::vector<ToolCase> own, const Bytes& data) {
    const Files justTake{{"take.wav", simpleWav(kStereo16, data)}};
    const Fmt mono{1, 1, 8, 16, 2, 16};
    std::vector<ToolCase> all{
        {"UsageWithOneArgument", justTake, {"take.wav"}, "", expected::printUsage(), 255, {}},
        {"MissingInput",
         {},
         {"missing.wav", "10"},
         "",
         expected::msgInputOpenFailed("missing.wav"),
         255,
         {}},
        {"DirectoryAsInput",
         {{"d/", ""}},
         {"d", "10"},
         "",
         expected::msgInputOpenFailed("d"),
         255,
         {}},
        {"NotStereo",
         {{"mono.wav", simpleWav(mono, data)}},
         {"mono.wav", "10"},
         expected::msgPathLine("mono.wav") + expected::msgFmtReport(mono),
         expected::msgFmtLength(16) + expected::msgNotStereo(1),
         255,
         {}},
        {"PieceLengthZero",
         justTake,
         {"take.wav", "0"},
         reportOut("take.wav", kStereo16),
         reportErr(kTakeBytes) + expected::msgPieceLengthRefused(),
         255,
         {}},
        // The zero byte after an odd chunk, as RIFF writers put it.
        {"PaddedOddChunkBeforeData",
         {{"take.wav", paddedWav(kStereo16, data)}},
         {"take.wav", "10"},
         expected::msgPathLine("take.wav") + expected::msgFmtReport(kStereo16) +
             expected::msgOtherChunkLength("inst", 7) + progressAtTen("take.wav", "take"),
         reportErr(kTakeBytes),
         0,
         piecesAtTen("take", data)},
        // Chunk names come from the file: only printable ASCII reaches the terminal, so that
        // none can hide the lines after it (ESC [ 8 m), clear the screen or break a column.
        {"ChunkNamesCannotActOnTheTerminal",
         {{"take.wav",
           riff(chunk("fmt ", fmtPayload(kStereo16)) + chunk("\x1b[8m", "") + chunk("\x1b[2J", "") +
                chunk("\x95\x5C\x7F\xFF", "") + chunk("data", data))}},
         {"take.wav", "10"},
         expected::msgPathLine("take.wav") + expected::msgFmtReport(kStereo16) +
             expected::msgOtherChunkLength("?[8m", 0) + expected::msgOtherChunkLength("?[2J", 0) +
             expected::msgOtherChunkLength("?\\??", 0) + progressAtTen("take.wav", "take"),
         reportErr(kTakeBytes),
         0,
         piecesAtTen("take", data)},
        // The lines come in the order they were printed, and a piece that cannot be created
        // (its name is a directory) stops the run there.
        {"OneFileKeepsThePrintingOrder",
         {{"take.wav", simpleWav(kStereo16, data)}, {"take001.wav/", ""}},
         {"take.wav", "10"},
         mergedCutFailingAtSecondPiece("take"),
         "",
         255,
         {{"take000.wav", piece(kStereo16, data, 0, kTakeTenSeconds)}},
         "",
         true},
        // A piece that is where the messages go (> take000.wav, 2> take001.wav) is refused as
        // one that cannot be opened, and holds only what was printed into it.
        {"StandardOutputAsAPiece",
         justTake,
         {"take.wav", "10"},
         reportOut("take.wav", kStereo16),
         reportErr(kTakeBytes) + expected::msgCannotOpen("take000.wav"),
         255,
         {},
         "",
         false,
         endIfItWaits,
         "> take000.wav"},
        {"StandardErrorAsAPiece",
         justTake,
         {"take.wav", "10"},
         reportOut("take.wav", kStereo16) +
             expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10),
         reportErr(kTakeBytes) + expected::msgCannotOpen("take001.wav"),
         255,
         {{"take000.wav", piece(kStereo16, data, 0, kTakeTenSeconds)}},
         "",
         false,
         endIfItWaits,
         "2> take001.wav"},
        // The input that a stream is appended to (>> take.wav, 2>> take.wav) is refused before
        // anything reaches it, with the reason on the other stream.
        {"StandardOutputAppendedToTheInput",
         justTake,
         {"take.wav", "10"},
         "",
         expected::msgInputTakesOutput("take.wav"),
         255,
         {},
         "",
         false,
         endIfItWaits,
         ">> take.wav"},
        {"StandardErrorAppendedToTheInput",
         justTake,
         {"take.wav", "10"},
         expected::msgInputTakesErrors("take.wav"),
         "",
         255,
         {},
         "",
         false,
         endIfItWaits,
         "2>> take.wav"},
    };
    all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return all;
}

std::string terminalPython(std::string* why) {
#ifdef WAVSLICE_CP932
    *why = "the terminal shows UTF-8; this build writes code page 932";
    return "";
#else
    const char* python = std::getenv("WAVSLICE_PYTHON");
    if (python == nullptr) {
        *why = "WAVSLICE_PYTHON names no Python with pyte (scripts/test.sh sets it)";
        return "";
    }
    return python;
#endif
}
