// Runs the console drop program (wavslice-drop.com, beside wavslice.exe) under Wine as Explorer
// starts it: with the dropped paths and nothing else, the length typed on a console or fed
// through a pipe by a script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/drop.h"
#include "app/drop_console.h"
#include "capture.h"
#include "split/splitter.h"
#include "support.h"
#include "takes.h"
#include "texts.h"
#include "tool_run.h"
#include "wine_support.h"

namespace {

namespace fs = std::filesystem;

constexpr Fmt kMp3{0x55, 2, 8, 16, 1, 0};
constexpr Fmt kFloat16{3, 2, 8, 32, 4, 16};

// The console face of the drop program: wavslice-drop.exe beside it is the window.
std::string consoleDrop() {
    return (fs::path(environment("WAVSLICE_WINDOWS_EXE")).parent_path() / "wavslice-drop.com")
        .string();
}

// Runs the drop program in `cwd` with `args`, and `input` through a pipe as its standard
// input.
ToolRun runDrop(const std::string& cwd, const std::vector<std::string>& args, const Bytes& input) {
    const auto stdinPipe = withInput(input);
    return runProgram(cwd, commandOf({environment("WAVSLICE_WINE"), consoleDrop()}, args), false,
                      [stdinPipe] {
                          stdinPipe();
                          endIfItWaits();
                      });
}

// What the Linux build of the tool leaves of `input` cut at 10 seconds, by the names the drop
// program gives the same pieces: the tool's "take000.wav" is its "take_000.wav".
Files linuxPieces(const std::string& name, const Bytes& input) {
    TempDir dir;
    writeFile(dir / name, input);
    const ToolRun r = runBuiltTool(dir.path(), {name, "10"});
    EXPECT_EQ(r.status, 0) << name;
    const std::string base = name.substr(0, name.rfind('.'));
    Files pieces;
    for (const std::string& file : listDir(dir.path())) {
        if (file != name) {
            pieces[base + "_" + file.substr(base.size())] = readFile(dir / file);
        }
    }
    EXPECT_EQ(pieces.size(), 3u) << name;
    return pieces;
}

// The folder `folder` holds exactly the pieces the Linux build makes of `input` (named `name`).
void expectPiecesIn(const std::string& folder, const std::string& inputName, const Bytes& input) {
    SCOPED_TRACE(folder);
    const Files pieces = linuxPieces(inputName, input);
    expectFiles(folder, pieces);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : pieces) {
        names.push_back(name);
    }
    EXPECT_EQ(listDir(folder), names);
}

// The Windows path of the folder named `base` and `copy` (" (2)" or nothing) in `folder`.
std::string folderOf(const std::string& folder, const std::string& base, const std::string& copy) {
    std::string path = folder;
    path += '\\';
    path += base;
    path += copy;
    return path;
}

// The block of a 25-second take cut at 10 seconds, as printed: `name`, its pieces in the
// folder `pieces`, named after `base`; `earlier` the folder of an earlier cut passed by
// (empty where there was none), and the tool's report first where `details` asks for it.
Bytes takeBlock(int index, int count, const std::string& name, const std::string& pieces,
                const std::string& base, const std::string& earlier = "", bool details = false) {
    Bytes block = expected::msgDropFileStart(index, count, name);
    if (details) {
        block += reportOut(name, kStereo16);
    }
    if (earlier.empty()) {
        return block + dropTakeAtTen(base, pieces);
    }
    return block + expected::msgDropTakeFacts("ステレオ、16ビット、8Hz、25秒") +
           expected::msgDropPiecesFolderAgain(earlier, pieces) + dropPiecesAtTen(base);
}

// A take long enough that its cut lasts a while under Wine: 25 minutes of CD audio (252
// MiB), mostly a hole, cut at 10 minutes. Each piece begins with a mark of its own and the
// take ends with one, so that a piece from the wrong place or cut short shows.
constexpr Fmt kCd{1, 2, 44100, 176400, 4, 16};
constexpr std::uint64_t kLongSeconds = 25 * std::uint64_t{60};
constexpr std::uint64_t kLongPieceSeconds = 10 * std::uint64_t{60};

std::vector<Region> longTakeMarks() {
    std::vector<Region> marks;
    for (std::uint32_t i = 0; i < 3; ++i) {
        marks.push_back({i * kLongPieceSeconds * kCd.bytesPerSecond, samples(64, i + 1)});
    }
    marks.push_back({kLongSeconds * kCd.bytesPerSecond - 64, samples(64, 9)});
    return marks;
}

// Writes the long take at `path`; false where the file system makes no holes.
bool writeLongTake(const std::string& path) {
    const auto dataBytes = static_cast<std::uint32_t>(kLongSeconds * kCd.bytesPerSecond);
    std::vector<Region> regions{{0, pieceHeader(kCd, dataBytes)}};
    for (const Region& mark : longTakeMarks()) {
        regions.push_back({kWavHeaderSize + mark.offset, mark.bytes});
    }
    return writeSparse(path, regions);
}

// `folder` holds the three pieces of the long take named after `base`, each whole: every
// byte of its header and its data as the take has them there.
void expectLongTakePieces(const std::string& folder, const std::string& base) {
    SCOPED_TRACE(folder);
    const std::vector<std::string> names{wavPieceName(base + "_", 0), wavPieceName(base + "_", 1),
                                         wavPieceName(base + "_", 2)};
    ASSERT_EQ(listDir(folder), names);
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const std::uint64_t first = i * kLongPieceSeconds * kCd.bytesPerSecond;
        const std::uint64_t end =
            std::min(kLongSeconds, (i + 1) * kLongPieceSeconds) * kCd.bytesPerSecond;
        const std::string path = folder + "/" + names[i];
        ASSERT_EQ(fs::file_size(path), kWavHeaderSize + end - first);
        EXPECT_EQ(readFileAt(path, 0, kWavHeaderSize),
                  pieceHeader(kCd, static_cast<std::uint32_t>(end - first)));
        for (std::uint64_t at = first; at < end; at += kBlock) {
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, end - at));
            Bytes want(length, '\0');
            for (const Region& mark : longTakeMarks()) {
                if (mark.offset >= at && mark.offset < at + length) {
                    want.replace(mark.offset - at, mark.bytes.size(), mark.bytes);
                }
            }
            ASSERT_EQ(readFileAt(path, kWavHeaderSize + at - first, length), want)
                << "at byte " << at << " of the take's data";
        }
    }
}

// What the run prints for the long take `name`.wav in `folder`, answered "10分".
Bytes longTakeRun(const std::string& folder, const std::string& name) {
    return expected::msgDropFileStart(1, 1, name + ".wav") +
           expected::msgDropTakeFacts("ステレオ、16ビット、44.1kHz、25分0秒") +
           expected::msgDropPiecesFolder(name) +
           expected::msgDropPiece(name + "_000.wav", "0:00:00～0:10:00") +
           expected::msgDropPiece(name + "_001.wav", "0:10:00～0:20:00") +
           expected::msgDropPiece(name + "_002.wav", "0:20:00～0:25:00") +
           dropSummary(1, {}, {{folder + "\\" + name, 3}});
}

// Numbered takes beside a take of the same name (take.wav and take000.wav, a lecture and its
// parts), in either order, or with a file from the folder of an earlier cut: no dropped file
// loses a byte, each take is cut whole into a folder of its own, and the summary says so.
TEST(WindowsDrop, NoDroppedFileIsEverWritten) {
    struct Row {
        const char* name;
        std::vector<std::string> dropped;  // below the run's folder, in the order dropped
        std::vector<std::string> folders;  // where each one's pieces go, beside it
        std::vector<std::string> before;   // folders there first
    };
    const Row rows[] = {
        {"TakeThenTake000", {"take.wav", "take000.wav"}, {"take", "take000"}, {}},
        {"Take000ThenTake", {"take000.wav", "take.wav"}, {"take000", "take"}, {}},
        {"TakeThenTake1", {"take.wav", "take1.wav"}, {"take", "take1"}, {}},
        {"LectureAndItsParts",
         {"lecture.wav", "lecture001.wav", "lecture002.wav"},
         {"lecture", "lecture001", "lecture002"},
         {}},
        {"PartsThenLecture",
         {"lecture002.wav", "lecture001.wav", "lecture.wav"},
         {"lecture002", "lecture001", "lecture"},
         {}},
        {"TakeAndAPieceOfAnEarlierCut",
         {"take.wav", "take/take000.wav"},
         {"take (2)", "take000"},
         {"take"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        for (const std::string& folder : row.before) {
            fs::create_directory(dir / folder);
        }
        Files takes;
        std::vector<std::string> args;
        for (const std::string& file : row.dropped) {
            takes[file] = simpleWav(kStereo16, takeData(file));
            writeFile(dir / file, takes[file]);
            args.push_back(windowsPath(dir / file));
        }

        const ToolRun r = runDrop(dir.path(), args, "10\n");

        const int count = static_cast<int>(args.size());
        for (const auto& [file, bytes] : takes) {
            EXPECT_EQ(readFile(dir / file), bytes) << file;
        }
        std::vector<std::pair<std::string, int>> cuts;
        for (int i = 0; i < count; ++i) {
            const fs::path file = fs::path(dir / row.dropped[static_cast<std::size_t>(i)]);
            const fs::path folder = file.parent_path() / row.folders[static_cast<std::size_t>(i)];
            expectPiecesIn(folder.string(), file.filename().string(),
                           takes[row.dropped[static_cast<std::size_t>(i)]]);
            cuts.emplace_back(windowsPath(folder.string()), 3);
        }
        EXPECT_EQ(r.status, 0);
        // Every take cut, each into the folder the summary names.
        const Bytes summary = crlf(dropSummary(count, {}, cuts));
        ASSERT_GE(r.out.size(), summary.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - summary.size()), summary);
        EXPECT_EQ(r.out.find(crlf(expected::msgDropFailedHead())), Bytes::npos);
    }
}

// Each take gets a folder of its own beside it, byte for byte as wavslice.exe cuts it there;
// a second cut goes to "take (2)", never over the first; a folder that cannot be made fails
// that take alone, with its reason, and leaves nothing behind. Names as Explorer hands them
// over, with no quoting and no shell: '&', '^', '%' and '!' are nothing but characters.
// Asked for the details, each take's block begins with the tool's report of its header.
// The two faces of the drop program share one name. cmd, asked for `wavslice-drop`, finds the
// console program (.com comes before .exe) and pipes the length into it as a script does;
// the window is for Explorer.
TEST(WindowsDrop, CmdFindsTheConsoleProgramByItsName) {
    TempDir bin;
    TempDir dir;
    const fs::path programs = fs::path(environment("WAVSLICE_WINDOWS_EXE")).parent_path();
    for (const char* program : {"wavslice-drop.com", "wavslice-drop.exe"}) {
        fs::copy_file(programs / program, bin / program);
    }
    const Bytes take = simpleWav(kStereo16, takeData("cmd"));
    writeFile(dir / "take.wav", take);
    const std::string line = "echo 10| " + windowsPath(bin / "wavslice-drop") + " take.wav";
    const ToolRun r = runProgram(dir.path(), {environment("WAVSLICE_WINE"), "cmd", "/c", line},
                                 false, endIfItWaits);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind(crlf(expected::msgDropTitle()), 0), 0u) << r.out;
    EXPECT_NE(r.out.find(crlf(expected::msgDropSummary(1, 1))), Bytes::npos) << r.out;
    expectPiecesIn(dir / "take", "take.wav", take);
}

TEST(WindowsDrop, EachTakeInAFolderOfItsOwn) {
    TempDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    fs::create_directories(dir / "start");
    const Bytes rnb = simpleWav(kStereo16, takeData("\n\x1a\r\n"));
    const Bytes cafe = simpleWav(kStereo16, takeData("cafe"));
    const Bytes blocked = simpleWav(kStereo16, takeData("blocked"));
    writeFile(dir / "a/R&B ^%PATH%!.wav", rnb);
    writeFile(dir / "b/Café テスト 1.wav", cafe);
    writeFile(dir / "b/blocked.wav", blocked);
    writeFile(dir / "b/blocked", "a file where the folder would go");
    const std::string a = windowsPath(dir / "a");
    const std::string b = windowsPath(dir / "b");
    const std::vector<std::string> args{a + "\\R&B ^%PATH%!.wav", b + "\\Café テスト 1.wav",
                                        b + "\\blocked.wav"};
    // As printed: code page 932, where é has no form.
    const std::string cafePrinted = T("Caf? テスト 1.wav");
    const std::string cafeBase = T("Caf? テスト 1");
    std::vector<std::string> withDetails{"--details"};
    withDetails.insert(withDetails.end(), args.begin(), args.end());

    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again" : "first");
        const std::string second = again ? " (2)" : "";
        const ToolRun r = runDrop(dir / "start", withDetails, "10\n");

        const Bytes folderTaken =
            expected::dropWhy("フォルダを作れません: 同じ名前のファイル「blocked」があります。");
        Bytes out =
            expected::msgDropTitle() +
            dropList({args[0], T(replaceAll(args[1], "é", "?")), args[2]}) +
            expected::msgDropAskSeconds() + "\n" +
            takeBlock(1, 3, "R&B ^%PATH%!.wav", "R&B ^%PATH%!" + second, "R&B ^%PATH%!",
                      again ? "R&B ^%PATH%!" : "", true) +
            takeBlock(2, 3, cafePrinted, cafeBase + second, cafeBase, again ? cafeBase : "", true) +
            expected::msgDropFileStart(3, 3, "blocked.wav") + reportOut("blocked.wav", kStereo16) +
            expected::msgDropTakeFacts("ステレオ、16ビット、8Hz、25秒");
        // The third take's reason right under it, and again in the summary.
        out += folderTaken;
        out += dropSummary(
            3, {{args[2], folderTaken, ""}},
            {{folderOf(a, "R&B ^%PATH%!", second), 3}, {folderOf(b, cafeBase, second), 3}});
        EXPECT_EQ(r.out, crlf(out));
        EXPECT_EQ(r.err,
                  crlf(reportErr(kTakeBytes) + reportErr(kTakeBytes) + reportErr(kTakeBytes)));
        EXPECT_EQ(r.status, 255);
        expectPiecesIn(dir / ("a/R&B ^%PATH%!" + second), "R&B ^%PATH%!.wav", rnb);
        expectPiecesIn(dir / ("b/Café テスト 1" + second), "Café テスト 1.wav", cafe);
        EXPECT_EQ(readFile(dir / "b/blocked"), "a file where the folder would go");
        EXPECT_EQ(listDir(dir / "start"), std::vector<std::string>{});
    }
    EXPECT_EQ(listDir(dir / "b"),
              (std::vector<std::string>{"Café テスト 1", "Café テスト 1 (2)", "Café テスト 1.wav",
                                        "blocked", "blocked.wav"}));
}

// Ctrl+C typed during the second piece of the first of two takes (tests/windows_helper.cpp
// sends it once that piece's unfinished file is there): only whole pieces stay, under their
// own names, the second take is not begun, and the run says so and ends with 255 (-1).
TEST(WindowsDropStop, CtrlCLeavesOnlyWholePieces) {
    const std::string helper = environment("WAVSLICE_WINDOWS_HELPER");
    if (helper.empty()) {
        GTEST_SKIP() << "WAVSLICE_WINDOWS_HELPER names no wavslice_test_helper.exe "
                        "(scripts/windows_build.sh builds it, scripts/windows_test.sh sets it)";
    }
    // 4 MiB a second, so that a piece of 10 seconds takes a while to copy.
    constexpr Fmt kFast{1, 2, 1048576, 4194304, 4, 16};
    constexpr std::size_t kSecond = 4194304;
    const Bytes data = samples(25 * kSecond);
    TempDir dir;
    const Bytes take = simpleWav(kFast, data);
    writeFile(dir / "take.wav", take);
    writeFile(dir / "later.wav", take);

    const auto stdinPipe = withInput("10\n");
    const ToolRun r =
        runProgram(dir.path(),
                   commandOf({environment("WAVSLICE_WINE"), helper},
                             {"--ctrl-c-at", windowsPath(dir / "take/take_001.wav.part"),
                              windowsPath(consoleDrop()), "take.wav", "later.wav"}),
                   false, [stdinPipe] {
                       stdinPipe();
                       endIfItWaits();
                   });

    EXPECT_EQ(r.status, 255) << r.out << r.err;
    EXPECT_NE(r.out.find(crlf(expected::msgDropStopped())), Bytes::npos) << r.out << r.err;
    EXPECT_NE(r.out.find(crlf(expected::msgDropSummary(2, 0))), Bytes::npos) << r.out;
    const std::vector<std::string> pieces = listDir(dir / "take");
    EXPECT_FALSE(pieces.empty());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i], wavPieceName("take_", static_cast<std::int32_t>(i)));
        const std::size_t length = i < 2 ? 10 * kSecond : 5 * kSecond;
        EXPECT_TRUE(readFile(dir / ("take/" + pieces[i])) ==
                    piece(kFast, data, i * 10 * kSecond, length))
            << pieces[i] << " is not the piece";
    }
    // A piece takes seconds to copy under Wine, the event milliseconds to arrive.
    EXPECT_EQ(pieces.size(), 1u) << "the second piece was not stopped in its middle";
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"later.wav", "take", "take.wav"}));
}

// Takes named by paths relative to where the program started, in two folders that are not
// that one: each is found from there though every cut makes its take's folder the current
// one, shown by its full path, and cut into a folder beside it; nothing is written where the
// program started.
TEST(WindowsDrop, FindsTakesByPathsRelativeToWhereItStarted) {
    struct Row {
        const char* name;
        const char* start;  // below the run's folder, beside a and b
        std::vector<std::string> dropped;
    };
    const Row rows[] = {
        {"FromAFolderBeside", "c", {"..\\a\\take.wav", "..\\b\\other.wav"}},
        {"FromTheirParent", ".", {"a\\take.wav", "b\\other.wav"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        for (const char* folder : {"a", "b", "c"}) {
            fs::create_directory(dir / folder);
        }
        const Bytes take = simpleWav(kStereo16, takeData("take"));
        const Bytes other = simpleWav(kStereo16, takeData("other"));
        writeFile(dir / "a/take.wav", take);
        writeFile(dir / "b/other.wav", other);
        const std::string start = dir / row.start;
        const std::vector<std::string> before = listDir(start);

        const ToolRun r = runDrop(start, row.dropped, "10\n");

        const std::string a = windowsPath(dir / "a");
        const std::string b = windowsPath(dir / "b");
        const Bytes out =
            expected::msgDropTitle() + dropList({a + "\\take.wav", b + "\\other.wav"}) +
            expected::msgDropAskSeconds() + "\n" + takeBlock(1, 2, "take.wav", "take", "take") +
            takeBlock(2, 2, "other.wav", "other", "other") +
            dropSummary(2, {}, {{a + "\\take", 3}, {b + "\\other", 3}});
        EXPECT_EQ(r.out, crlf(out));
        // The tool's report only where the details are asked for.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        expectPiecesIn(dir / "a/take", "take.wav", take);
        expectPiecesIn(dir / "b/other", "other.wav", other);
        EXPECT_EQ(listDir(start), before);
    }
}

// A dropped folder stands for the WAV files directly in it, in name order, not for its
// folders (an earlier cut's pieces) nor its other files; a folder without one says so.
TEST(WindowsDrop, AFolderStandsForItsWavFiles) {
    TempDir dir;
    fs::create_directories(dir / "rec/take2");
    fs::create_directories(dir / "empty");
    const Bytes take2 = simpleWav(kStereo16, takeData("2"));
    const Bytes take10 = simpleWav(kStereo16, takeData("10"));
    writeFile(dir / "rec/take10.WAV", take10);
    writeFile(dir / "rec/take2.wav", take2);
    writeFile(dir / "rec/take2/take2000.wav", "an earlier cut");
    writeFile(dir / "rec/notes.txt", "not a take");
    writeFile(dir / "empty/notes.txt", "not a take");
    const std::string rec = windowsPath(dir / "rec");
    const std::string empty = windowsPath(dir / "empty");

    const ToolRun r = runDrop(dir.path(), {rec, empty}, "10\n");

    const Bytes noWav = expected::dropWhy("WAV ファイルがありません。");
    const Bytes out =
        expected::msgDropTitle() + expected::msgDropFileCount(2) +
        expected::msgDropListedFolder(rec, 2) + expected::msgDropListedFolder(empty, 0) +
        expected::msgDropAskSeconds() + "\n" +
        takeBlock(1, 3, "take2.wav", "take2 (2)", "take2", "take2") +
        takeBlock(2, 3, "take10.WAV", "take10", "take10") +
        expected::msgDropFolderStart(3, 3, empty) + noWav +
        dropSummary(3, {{empty, noWav, ""}}, {{rec + "\\take2 (2)", 3}, {rec + "\\take10", 3}});
    EXPECT_EQ(r.out, crlf(out));
    EXPECT_EQ(r.status, 255);
    expectPiecesIn(dir / "rec/take2 (2)", "take2.wav", take2);
    expectPiecesIn(dir / "rec/take10", "take10.WAV", take10);
    EXPECT_EQ(listDir(dir / "rec/take2"), std::vector<std::string>{"take2000.wav"});
    EXPECT_EQ(listDir(dir / "empty"), std::vector<std::string>{"notes.txt"});
}

// Every file of a folder of hundreds is held open from the start, past the 512 streams of the
// C runtime, and still opens for its cut.
TEST(WindowsDrop, HoldsAndCutsHundredsOfFiles) {
    TempDir dir;
    fs::create_directory(dir / "many");
    for (int i = 0; i < 600; ++i) {
        writeFile(dir / ("many/empty" + std::to_string(i) + ".wav"), simpleWav(kStereo16, ""));
    }
    const Bytes take = simpleWav(kStereo16, takeData("last"));
    writeFile(dir / "many/take.wav", take);

    const ToolRun r = runDrop(dir.path(), {windowsPath(dir / "many")}, "10\n");

    const Bytes empty = crlf(expected::dropWhy(
        "音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。"));
    std::size_t reasons = 0;
    for (std::size_t at = r.out.find(empty); at != Bytes::npos; at = r.out.find(empty, at + 1)) {
        ++reasons;
    }
    // Each empty take says so twice: in its block and in the summary.
    EXPECT_EQ(reasons, 1200u);
    EXPECT_NE(r.out.find(crlf(expected::msgDropSummary(601, 1))), Bytes::npos);
    EXPECT_EQ(r.status, 255);
    expectPiecesIn(dir / "many/take", "take.wav", take);
}

// The length as a script pipes it, in code page 932, or in UTF-8 as PowerShell 7 pipes it:
// seconds, minutes and hours in Japanese or as a clock, ASCII or full-width, with white space
// around; any other answer gets its reason and the question again, and the end of input ends
// the program with nothing cut.
TEST(WindowsDrop, AsksUntilALengthIsGiven) {
    struct Row {
        const char* name;
        const char* input;  // UTF-8; piped in code page 932 unless `utf8`
        std::vector<Bytes> reasons;
        int pieces;  // of the 25-second take; 0: nothing cut
        bool utf8 = false;
    };
    const Row rows[] = {
        {"Seconds", "10\n", {}, 3},
        {"FullWidth", "１０\n", {}, 3},
        {"Spaces", " 10 \r\n", {}, 3},
        {"IdeographicSpaces", "　１０秒　\r\n", {}, 3},
        {"JapaneseSeconds", "10秒\n", {}, 3},
        {"Clock", "0:10\n", {}, 3},
        {"ClockWithHours", "0:00:10\n", {}, 3},
        {"Minutes", "1分\n", {}, 1},
        {"HoursAndMinutes", "１時間３０分\n", {}, 1},
        {"HourAndAHalf", "1時間半\n", {}, 1},
        {"Utf8", "１０秒\n", {}, 3, true},
        {"Utf8AfterAWrongAnswer",
         "1.5秒\n　１０秒\n",
         {expected::msgDropLengthNotWholeSeconds()},
         3,
         true},
        {"Zero", "0\n10\n", {expected::msgDropLengthZero()}, 3},
        {"TooLong", "596524時間\n10\n", {expected::msgDropLengthTooLong()}, 3},
        {"Letters", "abc\n10\n", {expected::msgDropNotALength()}, 3},
        {"NotWholeSeconds", "1.5\n10\n", {expected::msgDropLengthNotWholeSeconds()}, 3},
        {"UnitsOutOfOrder", "30分1時間\n10\n", {expected::msgDropNotALength()}, 3},
        {"EmptyLine", "\n10\n", {expected::msgDropNoSeconds()}, 3},
        {"NothingAtAll", "", {}, 0},
        {"EndAfterAWrongAnswer", "abc\n", {expected::msgDropNotALength()}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        writeFile(dir / "take.wav", simpleWav(kStereo16, takeData("x")));
        const std::string path = windowsPath(dir / "take.wav");

        const ToolRun r = runDrop(dir.path(), {path}, row.utf8 ? Bytes(row.input) : T(row.input));

        Bytes out = expected::msgDropTitle() + dropList({path});
        for (const Bytes& reason : row.reasons) {
            out += expected::msgDropAskSeconds() + "\n" + reason;
        }
        out += expected::msgDropAskSeconds();
        if (row.pieces == 0) {
            out += expected::msgDropNoAnswer();
            EXPECT_EQ(r.out, crlf(out));
        } else {
            EXPECT_EQ(r.out.substr(0, crlf(out).size()), crlf(out));
            EXPECT_EQ(listDir(dir / "take").size(), static_cast<std::size_t>(row.pieces));
        }
        EXPECT_EQ(r.status, row.pieces == 0 ? 255 : 0);
    }
}

// The summary says, for each file not cut, why and what to do; a take that gives no piece is
// not counted as cut. The status is 0 only when every file gave its pieces.
TEST(WindowsDrop, TheSummarySaysWhyEachFileWasNotCut) {
    TempDir dir;
    fs::create_directory(dir / "empty");
    const Files files{
        {"good.wav", simpleWav(kStereo16, takeData())},
        {"song.wav", "ID3\x04 an MP3 file named .wav"},
        {"mp3.wav", simpleWav(kMp3, takeData())},
        {"float16.wav", simpleWav(kFloat16, takeData())},
        {"zero.wav", simpleWav(kStereo16, "")},
    };
    std::vector<std::string> args;
    for (const char* name :
         {"good.wav", "song.wav", "mp3.wav", "float16.wav", "empty", "zero.wav"}) {
        if (files.count(name) != 0) {
            writeFile(dir / name, files.at(name));
        }
        args.push_back(windowsPath(dir / name));
    }

    const ToolRun r = runDrop(dir.path(), args, "10\n");

    const Bytes summary = dropSummary(
        6,
        {{args[1],
          expected::dropWhy(
              "WAV ファイルではありません (名前だけが .wav の、別の形式のファイルです)。"),
          ""},
         {args[2],
          expected::dropWhy("圧縮された WAV ファイルです (MP3)。") + expected::msgDropExportPcm(),
          ""},
         {args[3],
          expected::dropWhy("16ビットの浮動小数点には対応していません。") +
              expected::msgDropExportPcm(),
          ""},
         {args[4], expected::dropWhy("WAV ファイルがありません。"), ""},
         {args[5],
          expected::dropWhy(
              "音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。"),
          ""}},
        {{windowsPath(dir / "good"), 3}});
    ASSERT_GE(r.out.size(), crlf(summary).size());
    EXPECT_EQ(r.out.substr(r.out.size() - crlf(summary).size()), crlf(summary));
    EXPECT_EQ(r.status, 255);
    // Only the take that gave a piece got a folder.
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{"empty", "float16.wav", "good", "good.wav", "mp3.wav",
                                        "song.wav", "zero.wav"}));
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(readFile(dir / name), bytes) << name;
    }
}

// Names Windows keeps for its devices are refused with their own reason before anything
// opens them, and a name with no room for its pieces' names with its own; an empty folder of
// a take's name is passed by. Dropped as a folder, whose listing gives the names as they are.
TEST(WindowsDrop, DeviceNamesAndNamesTooLongHaveTheirOwnReasons) {
    TempDir dir;
    fs::create_directories(dir / "rec/good");
    const Bytes take = simpleWav(kStereo16, takeData());
    const std::string tooLong = std::string(251, 'x') + ".wav";
    const std::vector<std::string> devices{"con.wav",  "AUX.wav", "nul.take.wav", "com1.wav",
                                           "LPT9.wav", "prn.wav", "conin$.wav"};
    std::vector<std::string> names = devices;
    names.push_back(tooLong);
    names.push_back("good.wav");
    for (const std::string& name : names) {
        writeFile(dir / ("rec/" + name), take);
    }
    std::sort(names.begin(), names.end(), dropNameBefore);
    const std::string rec = windowsPath(dir / "rec");

    const ToolRun r = runDrop(dir.path(), {rec}, "10\n");

    const Bytes device =
        expected::dropWhy("この名前は Windows では使えません。ファイル名を変えてください。");
    const Bytes longName = expected::dropWhy("ファイル名が長すぎます。短い名前に変えてください。");
    std::vector<NotCut> notCut;
    for (const std::string& name : names) {
        if (name != "good.wav") {
            std::string path = rec;
            path.append("\\").append(name);
            notCut.push_back({path, name == tooLong ? longName : device, ""});
        }
    }
    const Bytes summary =
        dropSummary(static_cast<int>(names.size()), notCut, {{rec + "\\good (2)", 3}});
    ASSERT_GE(r.out.size(), crlf(summary).size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - crlf(summary).size()), crlf(summary));
    EXPECT_EQ(r.status, 255);
    expectPiecesIn(dir / "rec/good (2)", "good.wav", take);
    EXPECT_EQ(listDir(dir / "rec/good"), std::vector<std::string>{});
    std::vector<std::string> left = names;
    left.push_back("good");
    left.push_back("good (2)");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(listDir(dir / "rec"), left);
    for (const std::string& name : names) {
        EXPECT_EQ(readFile(dir / ("rec/" + name)), take) << name;
    }
}

// A take of every kind, dropped at once: each that the Linux program cuts gets the same pieces,
// byte for byte, and each that it refuses is refused for the same reason.
TEST(WindowsDrop, EveryKindOfTakeAsOnLinux) {
    TempDir dir;
    TempDir linux;
    const std::vector<TakeKind> kinds = takeKinds();
    std::vector<std::string> args;
    for (const TakeKind& kind : kinds) {
        writeFile(dir / (kind.name + ".wav"), kind.file);
        writeFile(linux / (kind.name + ".wav"), kind.file);
        args.push_back(windowsPath(dir / (kind.name + ".wav")));
    }

    const ToolRun r = runDrop(dir.path(), args, "10\n");

    std::vector<std::pair<std::string, DropOutcome>> notCut;
    // Where the Linux program put each take's pieces, by the Windows path of that folder.
    std::vector<std::pair<std::string, int>> cuts;
    inDirectory(linux.path(), [&] {
        captureOutput([&] {
            DropConsole console;
            const CutFace face = dropConsoleFace(&console);
            for (const TakeKind& kind : kinds) {
                const DropOutcome outcome =
                    dropCutTake(linux / (kind.name + ".wav"), 10, {}, &face, false);
                changeDirectory(linux.path());
                if (outcome.why != DropWhy::Cut) {
                    notCut.emplace_back(kind.name, outcome);
                } else {
                    cuts.emplace_back(
                        windowsPath(dir / fs::path(outcome.piecesFolder).filename().string()),
                        outcome.finished);
                }
            }
            return 0;
        });
    });
    std::vector<NotCut> reasons;
    for (const auto& taken : notCut) {
        const DropOutcome& outcome = taken.second;
        const Captured why = captureOutput([&outcome] {
            dropExplain(outcome);
            return 0;
        });
        reasons.push_back({windowsPath(dir / (taken.first + ".wav")), why.out, ""});
    }
    const Bytes summary = dropSummary(static_cast<int>(kinds.size()), reasons, cuts);
    ASSERT_GE(r.out.size(), crlf(summary).size());
    EXPECT_EQ(r.out.substr(r.out.size() - crlf(summary).size()), crlf(summary));
    EXPECT_EQ(listDir(dir.path()), listDir(linux.path()));
    for (const TakeKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(readFile(dir / (kind.name + ".wav")), kind.file);
        if (kind.fault == CutFault::None) {
            const std::vector<std::string> pieces = listDir(linux / kind.name);
            EXPECT_EQ(listDir(dir / kind.name), pieces);
            for (const std::string& file : pieces) {
                EXPECT_EQ(readFile(dir / (kind.name + "/" + file)),
                          readFile(linux / (kind.name + "/" + file)))
                    << file;
            }
        }
    }
}

// Output into a pipe, as a script reads it, gets the take's lines and never the progress
// line that a console shows while a piece is written: no carriage return that does not end
// a line, no word of it. The take is cut whole all the same.
TEST(WindowsDrop, NoProgressLineIntoAPipe) {
    TempDir dir;
    ASSERT_TRUE(writeLongTake(dir / "long.wav")) << "no sparse files here";
    const std::string path = windowsPath(dir / "long.wav");

    const ToolRun r = runDrop(dir.path(), {path}, T("10分\n"));

    EXPECT_EQ(r.status, 0);
    std::size_t lone = r.out.find('\r');
    while (lone != Bytes::npos && lone + 1 < r.out.size() && r.out[lone + 1] == '\n') {
        lone = r.out.find('\r', lone + 1);
    }
    EXPECT_EQ(lone, Bytes::npos) << r.out;
    EXPECT_EQ(r.out.find(T("切り分けています")), Bytes::npos) << r.out;
    EXPECT_EQ(r.out,
              crlf(expected::msgDropTitle() + dropList({path}) + expected::msgDropAskSeconds() +
                   "\n" + longTakeRun(windowsPath(dir.path()), "long")));
    EXPECT_EQ(r.err, "");
    expectLongTakePieces(dir / "long", "long");
}

// What a user sees in the window: tests/screen.py is the console, `size` columns by rows,
// and does what `steps` say once the screen asks for it: "--type", SHOWN, KEYS or "--run",
// SHOWN, SHELL_COMMAND, one after another. The key that closes the window is a space:
// Wine's console may leave the terminal's own echo on while the program waits for it, and a
// space it echoes leaves no mark on the screen. `launcher` starts the program from another
// on the console, a command prompt ({"cmd", "/c"}) say, rather than alone on it.
ToolRun onScreen(const std::string& cwd, const std::vector<std::string>& steps,
                 const std::vector<std::string>& files, const std::string& size = "200x50",
                 const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> command{environment("WAVSLICE_PYTHON"), environment("WAVSLICE_SCREEN"),
                                     "--size", size};
    command.insert(command.end(), steps.begin(), steps.end());
    command.push_back(environment("WAVSLICE_WINE"));
    command.insert(command.end(), launcher.begin(), launcher.end());
    command.push_back(consoleDrop());
    command.insert(command.end(), files.begin(), files.end());
    return runProgram(cwd, command, false, [] {
        setenv("LANG", "ja_JP.UTF-8", 1);
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        endIfItWaits();
    });
}

std::string pressAKey() {
    return utf8FromT(expected::msgDropPressAKey()).substr(1);
}

// On a console every text shows whole, the answer typed in full-width characters among them;
// started alone, as Explorer starts it, the window stays until a key is pressed, and while
// it waits no folder of the take is its current one: another program can move them away.
TEST(WindowsDropConsole, ShowsTheRunAndWaitsForAKeyInTheFolderItStartedIn) {
    TempDir dir;
    fs::create_directory(dir / "start");
    fs::create_directory(dir / "rec");
    const Bytes data = takeData("x");
    writeFile(dir / "rec/曲é.wav", simpleWav(kStereo16, data));
    const std::string path = windowsPath(dir / "rec/曲é.wav");
    // The folder of the pieces, then that of the take: Wine refuses to move a folder that is
    // a process's current one, though not its parent. (No space in the names: cmd /c would
    // take the quotes that a space needs for its own.)
    const auto move = [&dir](const std::string& from, const std::string& to) {
        return "'" + environment("WAVSLICE_WINE") + "' cmd /c move '" + windowsPath(dir / from) +
               "' '" + windowsPath(dir / to) + "'";
    };
    const std::string moves = move("rec/曲é", "pieces") + " && " + move("rec", "moved");

    const ToolRun r = onScreen(
        dir / "start",
        {"--type", "長さ:", "１０秒\\r", "--run", pressAKey(), moves, "--type", pressAKey(), " "},
        {path});

    // Texts in code page 932 around the names, which show whole on a console.
    const Bytes screen =
        expected::msgDropTitle() + dropList({"<path>"}) + expected::msgDropAskSeconds() +
        T("１０秒\n") + expected::msgDropFileStart(1, 1, "<name>.wav") +
        dropTakeAtTen("<name>", "<name>") + dropSummary(1, {}, {{"<folder>\\<name>", 3}}) +
        expected::msgDropPressAKey();
    EXPECT_EQ(r.out, screenOf(replaceAll(replaceAll(replaceAll(utf8FromT(screen), "<path>", path),
                                                    "<folder>", windowsPath(dir / "rec")),
                                         "<name>", "曲é")));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    expectFiles(dir / "pieces", piecesAtTen("曲é_", data));
    EXPECT_EQ(listDir(dir / "moved"), std::vector<std::string>{"曲é.wav"});
}

// At 80 columns, in a folder whose path is 100 characters long, each line of a take fits one
// row: the lines name the take, its folder and its pieces, not their paths. Started from a
// command prompt, whose window stays, it ends without waiting for a key.
TEST(WindowsDropConsole, TakeLinesFitEightyColumnsAndAPromptIsNotHeld) {
    TempDir dir;
    const std::string windowsDir = windowsPath(dir.path());
    const std::string deep = dir / std::string(100 - windowsDir.size() - 1, 'd');
    fs::create_directory(deep);
    ASSERT_EQ(windowsPath(deep).size(), 100u);
    writeFile(deep + "/take.wav", simpleWav(kStereo16, takeData()));

    const ToolRun r = onScreen(dir.path(), {"--type", "長さ:", "10\\r"},
                               {windowsPath(deep + "/take.wav")}, "80x100", {"cmd", "/c"});

    // Each whole on a row of its own, the rows around it ended.
    const Bytes block =
        utf8FromT(expected::msgDropFileStart(1, 1, "take.wav") + dropTakeAtTen("take", "take"));
    EXPECT_NE(r.out.find(block), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(pressAKey()), std::string::npos);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(listDir(deep + "/take").size(), 3u);
}

// On a console, while a piece is written, one line says how far the cut is, redrawn in
// place (tests/windows_helper.cpp reads the console's rows meanwhile); once the cut is over
// no trace of it is left among the take's lines, and the take is cut whole.
TEST(WindowsDropConsole, AProgressLineShowsWhileCuttingAndLeavesNoTrace) {
    const std::string helper = environment("WAVSLICE_WINDOWS_HELPER");
    if (helper.empty()) {
        GTEST_SKIP() << "WAVSLICE_WINDOWS_HELPER names no wavslice_test_helper.exe "
                        "(scripts/windows_build.sh builds it, scripts/windows_test.sh sets it)";
    }
    TempDir dir;
    ASSERT_TRUE(writeLongTake(dir / "long.wav")) << "no sparse files here";
    const std::string path = windowsPath(dir / "long.wav");
    const std::string seen = dir / "seen.txt";

    const ToolRun r = onScreen(dir.path(), {"--err-pipe", seen, "--type", "長さ:", "10分\\r"},
                               {path}, "200x50", {helper, "--watch-console", "切り分けています"});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, screenOf(utf8FromT(expected::msgDropTitle() + dropList({path}) +
                                        expected::msgDropAskSeconds() + T("10分\n") +
                                        longTakeRun(windowsPath(dir.path()), "long"))));
    expectLongTakePieces(dir / "long", "long");
    // The rows that showed the line, each the first time it showed: nothing but the line, its
    // percentage growing.
    const std::string head = "  切り分けています… ";
    const std::string timeLeft = "  全体の残り 約";
    std::istringstream rows(readFile(seen));
    std::string row;
    int shown = 0;
    int percent = 0;
    while (std::getline(rows, row)) {
        ASSERT_EQ(row.compare(0, head.size(), head), 0) << row;
        const std::size_t digits = row.find_first_not_of("0123456789", head.size());
        ASSERT_NE(digits, head.size()) << row;
        ASSERT_NE(digits, std::string::npos) << row;
        ASSERT_EQ(row[digits], '%') << row;
        const std::string rest = row.substr(digits + 1);
        EXPECT_TRUE(rest.empty() || (rest.compare(0, timeLeft.size(), timeLeft) == 0 &&
                                     rest.size() > timeLeft.size()))
            << row;
        const int now = std::stoi(row.substr(head.size(), digits - head.size()));
        EXPECT_GE(now, percent) << row;
        EXPECT_LE(now, 100) << row;
        percent = now;
        ++shown;
    }
    EXPECT_GT(shown, 0) << "no progress line showed on the console";
}

// Started with no file, as a double-click starts it: how to use it, then the wait for a key.
TEST(WindowsDropConsole, WithoutFilesExplainsAndWaitsForAKey) {
    TempDir dir;
    const ToolRun r = onScreen(dir.path(), {"--type", pressAKey(), " "}, {});
    EXPECT_EQ(r.out, screenOf(utf8FromT(expected::msgDropTitle() + expected::msgDropHowTo() +
                                        expected::msgDropPressAKey())));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{});
}

}  // namespace
