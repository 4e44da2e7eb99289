// Runs the drop program (wavslice-drop.exe, beside wavslice.exe) under Wine as Explorer
// starts it: with the files' paths and nothing else, the seconds typed on a console or fed
// through a pipe by a script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support.h"
#include "texts.h"
#include "tool_run.h"
#include "wine_support.h"

namespace {

namespace fs = std::filesystem;

constexpr Fmt kMono{1, 1, 8, 16, 2, 16};

std::string dropExe() {
    return (fs::path(environment("WAVSLICE_WINDOWS_EXE")).parent_path() / "wavslice-drop.exe")
        .string();
}

// Runs the drop program in `cwd` with `files`, and `input` through a pipe as its standard
// input.
ToolRun runDrop(const std::string& cwd, const std::vector<std::string>& files, const Bytes& input) {
    const auto stdinPipe = withInput(input);
    return runProgram(cwd, commandOf({environment("WAVSLICE_WINE"), dropExe()}, files), false,
                      [stdinPipe] {
                          stdinPipe();
                          endIfItWaits();
                      });
}

// What the Linux build leaves of `input` cut at 10 seconds, by name.
Files linuxPieces(const std::string& name, const Bytes& input) {
    TempDir dir;
    writeFile(dir / name, input);
    const ToolRun r = runBuiltTool(dir.path(), {name, "10"});
    EXPECT_EQ(r.status, 0) << name;
    Files pieces;
    for (const std::string& file : listDir(dir.path())) {
        if (file != name) {
            pieces[file] = readFile(dir / file);
        }
    }
    EXPECT_EQ(pieces.size(), 3u) << name;
    return pieces;
}

// Each folder holds its input and the pieces the Linux build makes of it, and nothing else.
void expectBesideEachInput(const std::string& dir, const Files& inputs) {
    for (const auto& [path, bytes] : inputs) {
        const fs::path file = fs::path(dir) / path;
        const fs::path folder = file.parent_path();
        Files pieces = linuxPieces(file.filename().string(), bytes);
        std::vector<std::string> names{file.filename().string()};
        for (const auto& [name, made] : pieces) {
            EXPECT_EQ(readFile(folder / name), made) << name;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(listDir(folder), names) << folder;
    }
}

// Two takes in two folders, named as Explorer hands them over, with no quoting and no shell
// ('&', '^', '%' and '!' are nothing but characters of a name), and a mono file: each take is
// cut beside itself exactly as wavslice.exe cuts it, the mono file is refused with the tool's
// own messages, the summary names it, and the status says so. The folder the program started
// in gets nothing.
TEST(WindowsDrop, CutsEachFileBesideItselfAndNamesTheRefused) {
    const Bytes rnb = simpleWav(kStereo16, takeData("\n\x1a\r\n"));
    const Bytes cafe = simpleWav(kStereo16, takeData("cafe"));
    const Files good{{"a/R&B ^%PATH%!.wav", rnb}, {"b/Café テスト 1.wav", cafe}};
    for (const bool withMono : {true, false}) {
        SCOPED_TRACE(withMono ? "with a mono file" : "the two takes alone");
        TempDir dir;
        for (const char* folder : {"a", "b", "c", "start"}) {
            fs::create_directory(dir / folder);
        }
        writeFile(dir / "a/R&B ^%PATH%!.wav", rnb);
        writeFile(dir / "b/Café テスト 1.wav", cafe);
        writeFile(dir / "c/mono.wav", simpleWav(kMono, takeData()));
        std::vector<std::string> args{windowsPath(dir / "a/R&B ^%PATH%!.wav"),
                                      windowsPath(dir / "b/Café テスト 1.wav")};
        if (withMono) {
            args.push_back(windowsPath(dir / "c/mono.wav"));
        }
        // As printed: code page 932, where é has no form.
        std::vector<std::string> printed;
        printed.reserve(args.size());
        for (const std::string& arg : args) {
            printed.push_back(T(replaceAll(arg, "é", "?")));
        }
        const int count = static_cast<int>(args.size());

        const ToolRun r = runDrop(dir / "start", args, "10\r\n");

        Bytes out = expected::msgDropTitle() + dropList(printed) + expected::msgDropAskSeconds() +
                    "\n" + expected::msgDropFileStart(1, count, printed[0]) +
                    reportOut(printed[0], kStereo16) + progressAtTen(printed[0], "R&B ^%PATH%!") +
                    "\n" + expected::msgDropFileStart(2, count, printed[1]) +
                    reportOut(printed[1], kStereo16) +
                    progressAtTen(printed[1], T("Caf? テスト 1")) + "\n";
        Bytes err = reportErr(kTakeBytes) + reportErr(kTakeBytes);
        std::vector<std::string> failed;
        if (withMono) {
            out += expected::msgDropFileStart(3, count, printed[2]) +
                   expected::msgPathLine(printed[2]) + expected::msgFmtReport(kMono);
            err += expected::msgFmtLength(16) + expected::msgNotStereo(1);
            failed.push_back(printed[2]);
        }
        out += dropSummary(count, failed);
        EXPECT_EQ(r.out, crlf(out));
        EXPECT_EQ(r.err, crlf(err));
        EXPECT_EQ(r.status, withMono ? 255 : 0);
        expectBesideEachInput(dir.path(), good);
        EXPECT_EQ(listDir(dir / "c"), std::vector<std::string>{"mono.wav"});
        EXPECT_EQ(listDir(dir / "start"), std::vector<std::string>{});
    }
}

// The seconds as a script pipes them, in code page 932: digits, ASCII or full-width, with
// white space around them; any other answer gets its reason and the question again, and the
// end of input ends the program with nothing cut.
TEST(WindowsDrop, AsksUntilTheSecondsAreGiven) {
    struct Row {
        const char* name;
        const char* input;  // UTF-8; piped in code page 932
        std::vector<Bytes> reasons;
        bool cut;
    };
    const Row rows[] = {
        {"Ascii", "10\n", {}, true},
        {"FullWidth", "１０\n", {}, true},
        {"Spaces", " 10 \r\n", {}, true},
        {"IdeographicSpaces", "　１０　\r\n", {}, true},
        {"Zero", "0\n10\n", {expected::msgDropSecondsOutOfRange()}, true},
        {"Letters", "abc\n10\n", {expected::msgDropNotDigits()}, true},
        {"Unit", "10秒\n10\n", {expected::msgDropNotDigits()}, true},
        {"EmptyLine", "\n10\n", {expected::msgDropNoSeconds()}, true},
        {"NothingAtAll", "", {}, false},
        {"EndAfterAWrongAnswer", "abc\n", {expected::msgDropNotDigits()}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const Bytes data = takeData("x");
        writeFile(dir / "take.wav", simpleWav(kStereo16, data));
        const std::string path = windowsPath(dir / "take.wav");

        const ToolRun r = runDrop(dir.path(), {path}, T(row.input));

        Bytes out = expected::msgDropTitle() + dropList({path});
        for (const Bytes& reason : row.reasons) {
            out += expected::msgDropAskSeconds() + "\n" + reason;
        }
        out += expected::msgDropAskSeconds();
        if (row.cut) {
            out += "\n" + expected::msgDropFileStart(1, 1, path) + reportOut(path, kStereo16) +
                   progressAtTen(path, "take") + "\n" + dropSummary(1, {});
        } else {
            out += expected::msgDropNoAnswer();
        }
        EXPECT_EQ(r.out, crlf(out));
        EXPECT_EQ(r.err, row.cut ? crlf(reportErr(kTakeBytes)) : "");
        EXPECT_EQ(r.status, row.cut ? 0 : 255);
        EXPECT_EQ(listDir(dir.path()).size(), row.cut ? 4u : 1u);
    }
}

// What a user sees in the window: tests/screen.py is the console, and types as a user does
// once the screen asks for it. The key that closes the window is a space: Wine's console may
// leave the terminal's own echo on while the program waits for it, and a space it echoes
// leaves no mark on the screen.
ToolRun onScreen(const std::string& cwd, const std::vector<std::string>& typing,
                 const std::vector<std::string>& files) {
    std::vector<std::string> command{environment("WAVSLICE_PYTHON"),
                                     environment("WAVSLICE_SCREEN")};
    for (std::size_t i = 0; i + 1 < typing.size(); i += 2) {
        command.insert(command.end(), {"--type", typing[i], typing[i + 1]});
    }
    command.insert(command.end(), {environment("WAVSLICE_WINE"), dropExe()});
    command.insert(command.end(), files.begin(), files.end());
    return runProgram(cwd, command, false, [] {
        setenv("LANG", "ja_JP.UTF-8", 1);
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        endIfItWaits();
    });
}

// On a console every text shows whole, the answer typed in full-width digits among them; the
// window stays until a key is pressed.
TEST(WindowsDropConsole, ShowsTheRunAndWaitsForAKey) {
    TempDir dir;
    const Bytes data = takeData("x");
    writeFile(dir / "曲 é.wav", simpleWav(kStereo16, data));
    const std::string path = windowsPath(dir / "曲 é.wav");
    const std::string pressAKey = utf8FromT(expected::msgDropPressAKey()).substr(1);

    const ToolRun r = onScreen(dir.path(), {"秒数:", "１０\\r", pressAKey, " "}, {path});

    // Texts in code page 932 around the names, which show whole on a console.
    const Bytes screen =
        expected::msgDropTitle() + dropList({"<path>"}) + expected::msgDropAskSeconds() +
        T("１０\n") + expected::msgDropFileStart(1, 1, "<path>") + expected::msgPathLine("<path>") +
        expected::msgFmtLength(16) + expected::msgFmtReport(kStereo16) +
        expected::msgOtherChunkLength("LIST", 26) + expected::msgDataLength(kTakeBytes) +
        progressAtTen("<path>", "<name>") + "\n" + dropSummary(1, {}) +
        expected::msgDropPressAKey();
    EXPECT_EQ(r.out, screenOf(replaceAll(replaceAll(utf8FromT(screen), "<path>", path), "<name>",
                                         "曲 é")));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    expectFiles(dir.path(), piecesAtTen("曲 é", data));
}

// Started with no file, as a double-click starts it: how to use it, then the wait for a key.
TEST(WindowsDropConsole, WithoutFilesExplainsAndWaitsForAKey) {
    TempDir dir;
    const ToolRun r =
        onScreen(dir.path(), {utf8FromT(expected::msgDropPressAKey()).substr(1), " "}, {});
    EXPECT_EQ(r.out, screenOf(utf8FromT(expected::msgDropTitle() + expected::msgDropHowTo() +
                                        expected::msgDropPressAKey())));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{});
}

}  // namespace
