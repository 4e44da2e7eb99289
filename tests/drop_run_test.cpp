// The Linux drop program as a file manager or a shell starts it: paths, relative ones too, the
// length from a pipe or typed on a terminal, and a key waited for only where the terminal
// closes with the program.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/drop.h"
#include "capture.h"
#include "interposed.h"
#include "split/splitter.h"
#include "support.h"
#include "takes.h"
#include "texts.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// The drop program, under the emulator of a cross build: words joined by '|'.
std::vector<std::string> dropCommand(const std::vector<std::string>& args) {
    std::vector<std::string> command;
    std::string part;
    for (const char c : std::string(WAVSLICE_DROP)) {
        if (c == '|') {
            command.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    command.push_back(part);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

const TakeKind& kind(const std::string& name) {
    static const std::vector<TakeKind> kinds = takeKinds();
    for (const TakeKind& k : kinds) {
        if (k.name == name) {
            return k;
        }
    }
    throw std::runtime_error("no take kind " + name);
}

// Takes named by paths relative to a third folder, and a dropped folder: each is found from
// where the program started, cut into a folder beside it, and listed by its full path.
TEST(LinuxDrop, CutsWhatItIsGivenByRelativePathsWithTheLengthFromAPipe) {
    TempDir dir;
    for (const char* folder : {"start", "a", "b", "c"}) {
        fs::create_directory(dir / folder);
    }
    writeFile(dir / "a/take.wav", kind("Mono24").file);
    writeFile(dir / "b/other.wav", kind("RF64").file);
    writeFile(dir / "c/rec.wav", kind("DataSizeAllOnes").file);

    const auto input = withInput("10\n");
    const ToolRun r = runProgram(
        dir / "start", dropCommand({"../a/take.wav", "../b/other.wav", "../c"}), false, [input] {
            input();
            endIfItWaits();
        });

    EXPECT_EQ(r.status, 0) << r.out;
    const Bytes listed = expected::msgDropFileCount(3) +
                         expected::msgDropListedFile(dir / "start/../a/take.wav") +
                         expected::msgDropListedFile(dir / "start/../b/other.wav") +
                         expected::msgDropListedFolder(dir / "start/../c", 1);
    EXPECT_NE(r.out.find(listed), Bytes::npos) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), dropSummary(3, {}).size())),
              dropSummary(3, {}));
    const std::pair<const char*, const char*> cuts[] = {
        {"a/take", "Mono24"}, {"b/other", "RF64"}, {"c/rec", "DataSizeAllOnes"}};
    for (const auto& [folder, name] : cuts) {
        const std::string base = fs::path(folder).filename().string();
        std::vector<std::string> names;
        for (const auto& [file, bytes] : takePieces(kind(name), 10, base)) {
            names.push_back(file);
            EXPECT_EQ(readFile(dir / (std::string(folder) + "/" + file)), bytes) << file;
        }
        EXPECT_EQ(listDir(dir / folder), names);
    }
    EXPECT_EQ(listDir(dir / "start"), std::vector<std::string>{});
}

// Standard output or error appended to a dropped take: the run refuses before it prints a
// word, with the reason on the other stream, and nothing is cut or written.
TEST(LinuxDrop, RefusesToWriteIntoADroppedTake) {
    struct Row {
        int stream;
        Bytes (*reason)(const std::string&);
        bool reasonOnErr;
    };
    const Row rows[] = {{1, expected::msgInputTakesOutput, true},
                        {2, expected::msgInputTakesErrors, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stream);
        TempDir dir;
        fs::create_directory(dir / "rec");
        const Bytes take = kind("Mono24").file;
        writeFile(dir / "rec/take.wav", take);
        writeFile(dir / "other.wav", take);
        const std::string target = dir / "rec/take.wav";
        const int stream = row.stream;
        const auto input = withInput("10\n");
        const ToolRun r = runProgram(dir.path(), dropCommand({"other.wav", "rec"}), false, [=] {
            input();
            endIfItWaits();
            const int fd = open(target.c_str(), O_WRONLY | O_APPEND);
            if (fd < 0 || dup2(fd, stream) < 0) {
                std::_Exit(126);
            }
        });

        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(row.reasonOnErr ? r.err : r.out, row.reason(target));
        EXPECT_EQ(row.reasonOnErr ? r.out : r.err, "");
        EXPECT_EQ(readFile(dir / "rec/take.wav"), take);
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"other.wav", "rec"}));
        EXPECT_EQ(listDir(dir / "rec"), std::vector<std::string>{"take.wav"});
    }
}

// Two takes dropped, the length from a pipe, and the interposer's `settings`: the run of
// the stop tests, in `dir`.
ToolRun dropTwoTakes(const TempDir& dir, const Bytes& take,
                     const std::vector<std::pair<std::string, std::string>>& settings) {
    writeFile(dir / "take.wav", take);
    writeFile(dir / "later.wav", take);
    const auto input = withInput("10\n");
    const auto preload = interposed(settings);
    return runProgram(dir.path(), dropCommand({"take.wav", "later.wav"}), false, [=] {
        input();
        endIfItWaits();
        preload();
    });
}

// A stop in the middle of a piece (the signal comes during its copy) removes that piece and,
// where no piece was finished, the take's folder; the pieces finished stay whole under their
// own names. The run says so, starts no further take, and ends with 255. The same where the
// kernel copies nothing and the program copies each piece itself, as on Windows.
TEST(LinuxDropStop, AStopLeavesOnlyWholePiecesAndStartsNoFurtherTake) {
    struct Row {
        const char* signal;
        int copy;  // the copy, counted from 1, that the signal comes in: the piece in hand
        bool readCopy;
    };
    const Row rows[] = {{"INT", 1, false},  {"INT", 2, false}, {"TERM", 1, false},
                        {"TERM", 3, false}, {"HUP", 1, false}, {"HUP", 2, false},
                        {"INT", 2, true},   {"HUP", 1, true}};
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take", data);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.signal) + " at copy " + std::to_string(row.copy) +
                     (row.readCopy ? ", read copy" : ""));
        TempDir dir;
        std::vector<std::pair<std::string, std::string>> settings{
            {"WAVSLICE_SIGNAL_AT_COPY", std::to_string(row.copy) + ":" + row.signal}};
        if (row.readCopy) {
            settings.emplace_back("WAVSLICE_COPY", "zero");
        }
        const ToolRun r = dropTwoTakes(dir, simpleWav(kStereo16, data), settings);

        const int finished = row.copy - 1;
        EXPECT_EQ(r.status, 255) << r.out << r.err;
        const Bytes end = expected::msgDropStopped() +
                          expected::msgDropFailedFile(dir / "take.wav") +
                          dropHowFar(finished, dir / "take") + expected::msgDropSummary(2, 0);
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end) << r.out;
        EXPECT_EQ(r.err.find(expected::msgDataWriteFailed()), Bytes::npos) << r.err;
        std::vector<std::string> names;
        for (int i = 0; i < finished; ++i) {
            names.push_back(wavPieceName("take", i));
            EXPECT_EQ(readFile(dir / ("take/" + names.back())), pieces.at(names.back()));
        }
        const std::vector<std::string> withFolder{"later.wav", "take", "take.wav"};
        const std::vector<std::string> without{"later.wav", "take.wav"};
        EXPECT_EQ(listDir(dir.path()), finished > 0 ? withFolder : without);
        if (finished > 0) {
            EXPECT_EQ(listDir(dir / "take"), names);
        }
    }
}

// A piece that fails (a write error that only its close reports, the take written into during
// its copy) is removed; the pieces before it stay whole, the summary says how many there are
// and that the take was not cut to its end, and the next take is cut. The program works in the
// pieces' folder, so the interposer's paths start from there.
TEST(LinuxDropStop, AFailureMidPieceLeavesOnlyWholePieces) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        Bytes reason;
    };
    const Row rows[] = {
        {"CloseFails",
         {{"WAVSLICE_FAIL_CLOSE", "take001.wav.part"}},
         expected::dropWhy("書き込みに失敗しました。ディスクの空きやカードを確かめてください。")},
        {"InputWrittenInto",
         {{"WAVSLICE_AT_COPY", "2"}, {"WAVSLICE_OVERWRITE", "../other.wav:../take.wav"}},
         expected::dropWhy(
             "切り分けている間にファイルが変わりました。もう一度ドロップしてください。")},
    };
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take", data);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        writeFile(dir / "other.wav", simpleWav(kStereo16, takeData("another take")));
        const ToolRun r = dropTwoTakes(dir, simpleWav(kStereo16, data), row.settings);

        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(listDir(dir / "take"), std::vector<std::string>{"take000.wav"});
        EXPECT_EQ(readFile(dir / "take/take000.wav"), pieces.at("take000.wav"));
        const Bytes end =
            dropSummary(2, {{dir / "take.wav", row.reason, dropHowFar(1, dir / "take")}});
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end) << r.out;
        EXPECT_EQ(listDir(dir / "later").size(), 3u);
    }
}

// The terminal closed during a piece: the kernel sends SIGHUP and the screen is gone, so every
// line printed after fails. The program neither hangs nor crashes: it tidies as for any stop
// and ends with 255.
TEST(LinuxDropStop, ATerminalClosedMidPieceIsAStopWithoutAScreen) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take", data);
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    writeFile(dir / "later.wav", simpleWav(kStereo16, data));
    constexpr int kMaster = 9;
    const auto input = withInput("10\n");
    const auto preload = interposed(
        {{"WAVSLICE_SIGNAL_AT_COPY", "2:HUP"}, {"WAVSLICE_HANG_UP", std::to_string(kMaster)}});
    const ToolRun r = runProgram(dir.path(), dropCommand({"take.wav", "later.wav"}), false, [=] {
        input();
        endIfItWaits();
        preload();
        // A session of its own, whose terminal is a new pseudo-terminal: the program is
        // the process that the terminal's hang-up reaches.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (setsid() < 0 || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            std::_Exit(126);
        }
        const int terminal = open(ptsname(master), O_RDWR);
        if (terminal < 0 || dup2(terminal, 1) < 0 || dup2(terminal, 2) < 0 ||
            dup2(master, kMaster) < 0) {
            std::_Exit(126);
        }
        close(terminal);
        close(master);
    });

    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir / "take"), std::vector<std::string>{"take000.wav"});
    EXPECT_EQ(readFile(dir / "take/take000.wav"), pieces.at("take000.wav"));
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"later.wav", "take", "take.wav"}));
}

// Killed, the program tidies nothing: the piece in hand is there under its unfinished name
// only, with what reached it, and every piece before it is whole under its own.
TEST(LinuxDropStop, KilledMidPieceLeavesOnlyThatPieceUnfinished) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take", data);
    for (const int copy : {1, 3}) {
        SCOPED_TRACE(copy);
        TempDir dir;
        const ToolRun r =
            dropTwoTakes(dir, simpleWav(kStereo16, data),
                         {{"WAVSLICE_SIGNAL_AT_COPY", std::to_string(copy) + ":KILL"}});
        EXPECT_EQ(r.status, -1000);
        std::vector<std::string> names;
        for (int i = 0; i < copy - 1; ++i) {
            names.push_back(wavPieceName("take", i));
            EXPECT_EQ(readFile(dir / ("take/" + names.back())), pieces.at(names.back()));
        }
        const std::string unfinished = wavPieceName("take", copy - 1) + ".part";
        names.push_back(unfinished);
        EXPECT_EQ(listDir(dir / "take"), names);
        // The header, and none of the data: the kill came before its copy.
        const Bytes inHand = pieces.at(wavPieceName("take", copy - 1));
        EXPECT_EQ(readFile(dir / ("take/" + unfinished)), inHand.substr(0, kWavHeaderSize));
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"later.wav", "take", "take.wav"}));
    }
}

// A piece's own name taken by another program while it was written: that file stays as it
// is, the piece goes, and the take is not cut to its end. Also where the file system has no
// rename that refuses a taken name, and the piece gets its name by a link.
TEST(LinuxDropStop, APieceNeverReplacesAFileMadeMeanwhile) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take", data);
    for (const bool noReplace : {true, false}) {
        SCOPED_TRACE(noReplace ? "rename without replacing" : "link");
        TempDir dir;
        std::vector<std::pair<std::string, std::string>> settings{
            {"WAVSLICE_TAKE_NAME", "take001.wav"}};
        if (!noReplace) {
            settings.emplace_back("WAVSLICE_NOREPLACE", "unsupported");
        }
        const ToolRun r = dropTwoTakes(dir, simpleWav(kStereo16, data), settings);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(listDir(dir / "take"), (std::vector<std::string>{"take000.wav", "take001.wav"}));
        EXPECT_EQ(readFile(dir / "take/take000.wav"), pieces.at("take000.wav"));
        EXPECT_EQ(readFile(dir / "take/take001.wav"), "taken");
        const Bytes end = dropSummary(
            2,
            {{dir / "take.wav", expected::dropWhy("切り分けたファイル take001.wav を作れません。"),
              dropHowFar(1, dir / "take")}});
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end) << r.out;
        EXPECT_NE(r.err.find(expected::msgCannotOpen("take001.wav")), Bytes::npos) << r.err;
        // The other take is cut whole.
        for (const auto& [name, bytes] : piecesAtTen("later", data)) {
            EXPECT_EQ(readFile(dir / ("later/" + name)), bytes) << name;
        }
    }
}

// On a terminal the question is answered as typed; started by a desktop entry
// (--wait-for-key), the terminal stays until a key is pressed, and from a shell it does not.
TEST(LinuxDropTerminal, WaitsForAKeyOnlyWhenItsTerminalClosesWithIt) {
#ifdef WAVSLICE_CP932
    GTEST_SKIP() << "the terminal shows UTF-8; this build writes code page 932";
#endif
    // tests/screen.py is the terminal; it needs pyte, which Debian's Python has from apt.
    const char* python = std::getenv("WAVSLICE_PYTHON");
    if (python == nullptr) {
        GTEST_SKIP() << "WAVSLICE_PYTHON names no Python with pyte (scripts/test.sh sets it)";
    }
    const std::string pressAKey = utf8FromT(expected::msgDropPressAKey()).substr(1);
    struct Row {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> args;
        bool waits;
    };
    const Row rows[] = {
        {"FromADesktopEntry",
         {"--type-line", "長さ:", "１０分\\r", "--type", pressAKey, " "},
         {"--wait-for-key", "take.wav"},
         true},
        {"FromAShell", {"--type-line", "長さ:", "１０分\\r"}, {"take.wav"}, false},
        {"WithoutFiles", {"--type", pressAKey, " "}, {"--wait-for-key"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        writeFile(dir / "take.wav", kind("Mono16").file);
        std::vector<std::string> command{python, WAVSLICE_SCREEN};
        command.insert(command.end(), row.steps.begin(), row.steps.end());
        const std::vector<std::string> drop = dropCommand(row.args);
        command.insert(command.end(), drop.begin(), drop.end());
        const ToolRun r = runProgram(dir.path(), command, false, [] {
            setenv("LANG", "C.UTF-8", 1);
            endIfItWaits();
        });
        const std::string screen = utf8FromT(r.out);
        EXPECT_EQ(screen.find(pressAKey) != std::string::npos, row.waits) << screen;
        if (row.args.back() == "take.wav") {
            EXPECT_EQ(r.status, 0) << screen;
            EXPECT_NE(screen.find("長さ: １０分\n"), std::string::npos) << screen;
            EXPECT_EQ(listDir(dir / "take"), (std::vector<std::string>{"take000.wav"}));
        } else {
            EXPECT_NE(screen.find("WAV ファイルを指定してください。"), std::string::npos) << screen;
        }
    }
}

}  // namespace
