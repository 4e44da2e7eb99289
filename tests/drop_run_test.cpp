// The Linux drop program as a file manager or a shell starts it: paths, relative ones too, the
// length from a pipe or typed on a terminal, and a key waited for only where the terminal
// closes with the program.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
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

// The drop program, under the emulator of a cross build.
std::vector<std::string> dropCommand(const std::vector<std::string>& args) {
    return commandOf(joinedWords(WAVSLICE_DROP), args);
}

// Takes named by paths relative to a third folder, and a dropped folder: each is found from
// where the program started, cut into a folder beside it, and listed by its full path.
TEST(LinuxDrop, CutsWhatItIsGivenByRelativePathsWithTheLengthFromAPipe) {
    TempDir dir;
    for (const char* folder : {"start", "a", "b", "c"}) {
        fs::create_directory(dir / folder);
    }
    writeFile(dir / "a/take.wav", takeKind("Mono24").file);
    writeFile(dir / "b/other.wav", takeKind("RF64").file);
    writeFile(dir / "c/rec.wav", takeKind("DataSizeAllOnes").file);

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
    // The summary says where each take's pieces are.
    const Bytes summary = dropSummary(
        3, {},
        {{dir / "start/../a/take", 3}, {dir / "start/../b/other", 3}, {dir / "start/../c/rec", 3}});
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), summary.size())), summary);
    const std::pair<const char*, const char*> cuts[] = {
        {"a/take", "Mono24"}, {"b/other", "RF64"}, {"c/rec", "DataSizeAllOnes"}};
    for (const auto& [folder, name] : cuts) {
        const std::string base = fs::path(folder).filename().string();
        std::vector<std::string> names;
        for (const auto& [file, bytes] : takePieces(takeKind(name), 10, base + "_")) {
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
        const Bytes take = takeKind("Mono24").file;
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
    const Files pieces = piecesAtTen("take_", data);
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
            names.push_back(wavPieceName("take_", i));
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
         {{"WAVSLICE_FAIL_CLOSE", "take_001.wav.part"}},
         expected::dropWhy("書き込みに失敗しました。ディスクの空きやカードを確かめてください。")},
        {"InputWrittenInto",
         {{"WAVSLICE_AT_COPY", "2"}, {"WAVSLICE_OVERWRITE", "../other.wav:../take.wav"}},
         expected::dropWhy(
             "切り分けている間にファイルが変わりました。もう一度切り分けてください。")},
    };
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take_", data);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        writeFile(dir / "other.wav", simpleWav(kStereo16, takeData("another take")));
        const ToolRun r = dropTwoTakes(dir, simpleWav(kStereo16, data), row.settings);

        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(listDir(dir / "take"), std::vector<std::string>{"take_000.wav"});
        EXPECT_EQ(readFile(dir / "take/take_000.wav"), pieces.at("take_000.wav"));
        const Bytes end = dropSummary(
            2, {{dir / "take.wav", row.reason, dropHowFar(1, dir / "take")}}, {{dir / "later", 3}});
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end) << r.out;
        EXPECT_EQ(listDir(dir / "later").size(), 3u);
    }
}

// The terminal closed during a piece: the kernel sends SIGHUP and the screen is gone, so every
// line printed after fails. The program neither hangs nor crashes: it tidies as for any stop
// and ends with 255.
TEST(LinuxDropStop, ATerminalClosedMidPieceIsAStopWithoutAScreen) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take_", data);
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
    // The kernel's hang-up arrives when it will (a piece later under valgrind): whatever was
    // finished by then is whole under its own name, and nothing unfinished is left.
    const std::vector<std::string> left = listDir(dir / "take");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front(), "take_000.wav");
    for (const std::string& name : left) {
        ASSERT_EQ(pieces.count(name), 1u) << name;
        EXPECT_EQ(readFile(dir / ("take/" + name)), pieces.at(name)) << name;
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"later.wav", "take", "take.wav"}));
}

// Killed, the program tidies nothing: the piece in hand is there under its unfinished name
// only, with what reached it, and every piece before it is whole under its own.
TEST(LinuxDropStop, KilledMidPieceLeavesOnlyThatPieceUnfinished) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take_", data);
    for (const int copy : {1, 3}) {
        SCOPED_TRACE(copy);
        TempDir dir;
        const ToolRun r =
            dropTwoTakes(dir, simpleWav(kStereo16, data),
                         {{"WAVSLICE_SIGNAL_AT_COPY", std::to_string(copy) + ":KILL"}});
        EXPECT_EQ(r.status, -1000);
        std::vector<std::string> names;
        for (int i = 0; i < copy - 1; ++i) {
            names.push_back(wavPieceName("take_", i));
            EXPECT_EQ(readFile(dir / ("take/" + names.back())), pieces.at(names.back()));
        }
        const std::string unfinished = wavPieceName("take_", copy - 1) + ".part";
        names.push_back(unfinished);
        EXPECT_EQ(listDir(dir / "take"), names);
        // The header, and none of the data: the kill came before its copy.
        const Bytes inHand = pieces.at(wavPieceName("take_", copy - 1));
        EXPECT_EQ(readFile(dir / ("take/" + unfinished)), inHand.substr(0, kWavHeaderSize));
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"later.wav", "take", "take.wav"}));
    }
}

// A piece's own name taken by another program while it was written: that file stays as it
// is, the piece goes, and the take is not cut to its end. Also where the file system has no
// rename that refuses a taken name, and the piece gets its name by a link.
TEST(LinuxDropStop, APieceNeverReplacesAFileMadeMeanwhile) {
    const Bytes data = takeData();
    const Files pieces = piecesAtTen("take_", data);
    for (const bool noReplace : {true, false}) {
        SCOPED_TRACE(noReplace ? "rename without replacing" : "link");
        TempDir dir;
        std::vector<std::pair<std::string, std::string>> settings{
            {"WAVSLICE_TAKE_NAME", "take_001.wav"}};
        if (!noReplace) {
            settings.emplace_back("WAVSLICE_NOREPLACE", "unsupported");
        }
        const ToolRun r = dropTwoTakes(dir, simpleWav(kStereo16, data), settings);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(listDir(dir / "take"),
                  (std::vector<std::string>{"take_000.wav", "take_001.wav"}));
        EXPECT_EQ(readFile(dir / "take/take_000.wav"), pieces.at("take_000.wav"));
        EXPECT_EQ(readFile(dir / "take/take_001.wav"), "taken");
        const Bytes end = dropSummary(
            2,
            {{dir / "take.wav", expected::dropWhy("切り分けたファイル take_001.wav を作れません。"),
              dropHowFar(1, dir / "take")}},
            {{dir / "later", 3}});
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end) << r.out;
        EXPECT_EQ(r.err, "");
        // The other take is cut whole.
        for (const auto& [name, bytes] : piecesAtTen("later_", data)) {
            EXPECT_EQ(readFile(dir / ("later/" + name)), bytes) << name;
        }
    }
}

// On a terminal the question is answered as typed; started by a desktop entry
// (--wait-for-key), the terminal stays until a key is pressed, and from a shell it does not.
TEST(LinuxDropTerminal, WaitsForAKeyOnlyWhenItsTerminalClosesWithIt) {
    std::string why;
    const std::string python = terminalPython(&why);
    if (python.empty()) {
        GTEST_SKIP() << why;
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
        writeFile(dir / "take.wav", takeKind("Mono16").file);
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
            EXPECT_EQ(listDir(dir / "take"), (std::vector<std::string>{"take_000.wav"}));
        } else {
            EXPECT_NE(screen.find("WAV ファイルを指定してください。"), std::string::npos) << screen;
        }
    }
}

// Ctrl+D at the question: the program says that nothing is cut and, started by a desktop
// entry, leaves that on the screen until a key is pressed. The shell command run while it
// waits (the terminal out of its line mode) leaves a mark that it did.
TEST(LinuxDropTerminal, EndOfInputAtTheQuestionWaitsForAKeyWhereTheTerminalCloses) {
    std::string why;
    const std::string python = terminalPython(&why);
    if (python.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string pressAKey = utf8FromT(expected::msgDropPressAKey()).substr(1);
    const std::string noAnswer = utf8FromT(expected::msgDropNoAnswer()).substr(1);
    struct Row {
        const char* name;
        std::vector<std::string> args;
        bool waits;
    };
    const Row rows[] = {
        {"FromADesktopEntry", {"--wait-for-key", "take.wav"}, true},
        {"FromAShell", {"take.wav"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        writeFile(dir / "take.wav", takeKind("Mono16").file);
        std::vector<std::string> command{
            python,    WAVSLICE_SCREEN, "--type-line", "長さ:",   "\x04", "--run",
            pressAKey, "touch waited",  "--type",      pressAKey, " "};
        const std::vector<std::string> drop = dropCommand(row.args);
        command.insert(command.end(), drop.begin(), drop.end());
        const ToolRun r = runProgram(dir.path(), command, false, [] {
            setenv("LANG", "C.UTF-8", 1);
            endIfItWaits();
        });
        const std::string screen = utf8FromT(r.out);
        EXPECT_EQ(r.status, 255) << screen;
        EXPECT_NE(screen.find("長さ:\n" + noAnswer), std::string::npos) << screen;
        EXPECT_EQ(screen.find(pressAKey) != std::string::npos, row.waits) << screen;
        EXPECT_EQ(fs::exists(dir / "waited"), row.waits);
        EXPECT_FALSE(fs::exists(dir / "take"));
    }
}

// The length from a pipe, and the run ended if it waits.
std::function<void()> answering(const std::string& length, const std::function<void()>& also = {}) {
    const auto input = withInput(length + "\n");
    return [input, also] {
        input();
        endIfItWaits();
        if (also) {
            also();
        }
    };
}

// An answer piped in UTF-8 (as PowerShell 7 pipes it) or in the build's character set: the
// CP932 build reads both, the UTF-8 build UTF-8 alone, and says so of the other.
TEST(LinuxDrop, ReadsAPipedAnswerInUtf8OrTheBuildsCharset) {
    struct Row {
        const char* name;
        Bytes line;
        // Each read in one build only, which cppcheck does not follow.
        bool cp932Cuts;  // cppcheck-suppress unusedStructMember
        bool utf8Cuts;   // cppcheck-suppress unusedStructMember
    };
    const Row rows[] = {
        {"Utf8", "１０秒", true, true},
        {"CodePage932", "\x82\x50\x82\x4F\x95\x62", true, false},  // １０秒
        {"Ascii", "10s", true, true},
    };
    const Bytes data = takeData();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
#ifdef WAVSLICE_CP932
        const bool cuts = row.cp932Cuts;
#else
        const bool cuts = row.utf8Cuts;
#endif
        TempDir dir;
        writeFile(dir / "take.wav", simpleWav(kStereo16, data));
        const ToolRun r =
            runProgram(dir.path(), dropCommand({"take.wav"}), false, answering(row.line));
        if (cuts) {
            EXPECT_EQ(r.status, 0) << r.out;
            expectFiles(dir / "take", piecesAtTen("take_", data));
            EXPECT_EQ(listDir(dir / "take").size(), 3u);
        } else {
            EXPECT_EQ(r.status, 255) << r.out;
            const Bytes end = expected::msgDropAskSeconds() + "\n" + expected::msgDropNotALength() +
                              expected::msgDropAskSeconds() + expected::msgDropNoAnswer();
            EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end)
                << r.out;
            EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
        }
    }
}

// Where the system cannot say the start folder's path, the takes keep the paths they were
// given, relative to it, and the run returns to it before each: every take is still cut.
TEST(LinuxDrop, CutsEveryTakeWhereTheStartFolderCannotBeNamed) {
    TempDir dir;
    for (const char* folder : {"start", "a", "b"}) {
        fs::create_directory(dir / folder);
    }
    const Bytes data = takeData();
    writeFile(dir / "a/one.wav", simpleWav(kStereo16, data));
    writeFile(dir / "b/two.wav", simpleWav(kStereo16, data));
    writeFile(dir / "b/three.wav", simpleWav(kStereo16, data));

    const ToolRun r =
        runProgram(dir / "start", dropCommand({"../a/one.wav", "../b", "../a/one.wav"}), false,
                   answering("10", interposed({{"WAVSLICE_GETCWD", "fails"}})));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(expected::msgDropListedFile("../a/one.wav")), Bytes::npos) << r.out;
    // The summary says where each take's pieces are, as the take was found.
    const Bytes summary = dropSummary(3, {}, {{"../a/one", 3}, {"../b/three", 3}, {"../b/two", 3}});
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), summary.size())), summary);
    for (const char* folder : {"a/one", "b/three", "b/two"}) {
        SCOPED_TRACE(folder);
        expectFiles(dir / folder, piecesAtTen(fs::path(folder).filename().string() + "_", data));
    }
    EXPECT_EQ(listDir(dir / "start"), std::vector<std::string>{});
    EXPECT_EQ(listDir(dir / "a"), (std::vector<std::string>{"one", "one.wav"}));
}

// Two runs on one take at once, each made to wait after making its folder: neither takes
// the other's fresh folder, and each folder holds a whole cut.
TEST(LinuxDropFolders, TwoRunsAtOnceEachGetAFolderOfTheirOwn) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    const auto run = [&dir] {
        return runProgram(dir.path(), dropCommand({"take.wav"}), false,
                          answering("10", interposed({{"WAVSLICE_AFTER_MKDIR", "400"}})));
    };
    auto first = std::async(std::launch::async, run);
    auto second = std::async(std::launch::async, run);
    const ToolRun a = first.get();
    const ToolRun b = second.get();

    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"take", "take (2)", "take.wav"}));
    for (const char* folder : {"take", "take (2)"}) {
        SCOPED_TRACE(folder);
        expectFiles(dir / folder, piecesAtTen("take_", data));
        EXPECT_EQ(listDir(dir / folder).size(), 3u);
    }
    // Each run names the folder it cut into, and they are not the same.
    const Bytes inFirst = expected::msgDropPiecesFolder("take");
    EXPECT_NE((a.out.find(inFirst) != Bytes::npos), (b.out.find(inFirst) != Bytes::npos));
}

// A link put in the place of the folder just made, to that folder moved elsewhere: nothing is
// written through it, the pieces go to "take (2)", and nothing is blamed on the take.
TEST(LinuxDropFolders, ALinkInPlaceOfTheNewFolderIsPassedBy) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    fs::create_directory(dir / "sub");
    const ToolRun r =
        runProgram(dir.path(), dropCommand({"take.wav"}), false,
                   answering("10", interposed({{"WAVSLICE_AT_MKDIR", "take"},
                                               {"WAVSLICE_RENAME", "take:sub/moved"},
                                               {"WAVSLICE_SYMLINK", "sub/moved:take"}})));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(dir / "take"));
    EXPECT_EQ(listDir(dir / "sub/moved"), std::vector<std::string>{});
    expectFiles(dir / "take (2)", piecesAtTen("take_", data));
    EXPECT_EQ(listDir(dir / "take (2)").size(), 3u);
}

// A chain of folders below `top` whose path is longer than PATH_MAX, reached through
// /proc/self/fd, which no path of that length could; removed again from the bottom up.
class DeepFolder {
public:
    explicit DeepFolder(const std::string& top) {
        fds_.push_back(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::size_t length = top.size();
        while (length <= 4096 + 100) {
            if (mkdirat(fds_.back(), kPart.c_str(), 0755) != 0) {
                throw std::runtime_error("cannot make a deep folder");
            }
            fds_.push_back(openat(fds_.back(), kPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            length += kPart.size() + 1;
        }
    }
    ~DeepFolder() {
        for (std::size_t i = fds_.size() - 1; i > 0; --i) {
            fs::remove_all(in(fds_[i - 1], kPart));
            close(fds_[i]);
        }
        close(fds_[0]);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // `name` in the deepest folder, by a short path.
    std::string operator/(const std::string& name) const { return in(fds_.back(), name); }
    std::size_t depth() const { return fds_.size() - 1; }
    static inline const std::string kPart = std::string(200, 'd');

private:
    static std::string in(int fd, const std::string& name) {
        return "/proc/self/fd/" + std::to_string(fd) + "/" + name;
    }
    std::vector<int> fds_;
};

// Started in a folder deeper than PATH_MAX, with takes beside it and below it and a folder of
// takes: each is found and cut, and the run comes back between them; a take given twice is
// known by its identity there too, and cut once.
TEST(LinuxDropFolders, StartedInAFolderDeeperThanPathMax) {
    TempDir dir;
    const DeepFolder deep(dir.path());
    const Bytes data = takeData();
    fs::create_directory(deep / "sub");
    fs::create_directory(deep / "more");
    for (const char* take : {"a.wav", "sub/b.wav", "c.wav", "more/d.wav"}) {
        writeFile(deep / take, simpleWav(kStereo16, data));
    }
    const std::size_t depth = deep.depth();
    const ToolRun r =
        runProgram(dir.path(), dropCommand({"a.wav", "sub/b.wav", "c.wav", "more", "./a.wav"}),
                   false, answering("10", [depth] {
                       for (std::size_t i = 0; i < depth; ++i) {
                           if (chdir(DeepFolder::kPart.c_str()) != 0) {
                               std::_Exit(126);
                           }
                       }
                   }));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(expected::msgDropSummary(4, 4) + expected::msgDropCutHead()), Bytes::npos);
    EXPECT_EQ(r.out.find(expected::msgDropFailedHead()), Bytes::npos);
    for (const char* folder : {"a", "sub/b", "c", "more/d"}) {
        SCOPED_TRACE(folder);
        expectFiles(deep / folder, piecesAtTen(fs::path(folder).filename().string() + "_", data));
    }
    EXPECT_FALSE(fs::exists(deep / "a (2)"));
}

// More takes than descriptors: with soft and hard limits of 1024, a folder of 1,100 takes is
// cut whole, each take's pieces in its own folder.
TEST(LinuxDropFolders, MoreTakesThanTheOpenFileLimit) {
    constexpr int kTakes = 1100;
    TempDir dir;
    fs::create_directory(dir / "many");
    const Bytes data = takeData();
    const Bytes take = simpleWav(kStereo16, data);
    for (int i = 0; i < kTakes; ++i) {
        writeFile(dir / ("many/t" + std::to_string(i) + ".wav"), take);
    }
    const ToolRun r = runProgram(dir.path(), dropCommand({"many"}), false, answering("10", [] {
                                     const rlimit limit{1024, 1024};
                                     if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                                         std::_Exit(126);
                                     }
                                 }));
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() -
                                           std::min<std::size_t>(r.out.size(), 2000));
    EXPECT_NE(r.out.find(expected::msgDropSummary(kTakes, kTakes) + expected::msgDropCutHead()),
              Bytes::npos);
    EXPECT_EQ(r.out.find(expected::msgDropFailedHead()), Bytes::npos);
    const Files pieces = piecesAtTen("t_", data);
    int whole = 0;
    for (int i = 0; i < kTakes; ++i) {
        const std::string base = "t" + std::to_string(i);
        const fs::path folder = dir / ("many/" + base);
        bool same = listDir(folder).size() == 3;
        for (const auto& [name, bytes] : pieces) {
            same = same && readFile(folder / (base + name.substr(1))) == bytes;
        }
        whole += same ? 1 : 0;
    }
    EXPECT_EQ(whole, kTakes);
}

}  // namespace
