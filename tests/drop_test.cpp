// The drop program's own logic, natively: the length a user types, what a dropped folder
// stands for, each take cut into a folder of its own, and the summary's reasons.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/drop.h"
#include "capture.h"
#include "drop_cut.h"
#include "platform/console.h"
#include "platform/path.h"
#include "split/splitter.h"
#include "support.h"
#include "takes.h"
#include "texts.h"
#include "tool_run.h"
#include "wav/wav_header.h"

namespace {

namespace fs = std::filesystem;

constexpr Fmt kMp3{0x55, 2, 8, 16, 1, 0};

TEST(DropLength, EachFormInAsciiOrFullWidthBetweenSpaces) {
    struct Row {
        const char* line;  // UTF-8, as the program reads it
        LengthAnswer answer;
        std::int32_t seconds;
    };
    const Row rows[] = {
        {"600", LengthAnswer::Accepted, 600},
        {"１０", LengthAnswer::Accepted, 10},
        {" \t600\r", LengthAnswer::Accepted, 600},
        {"　５　", LengthAnswer::Accepted, 5},
        {"007", LengthAnswer::Accepted, 7},
        {"10分", LengthAnswer::Accepted, 600},
        {"１０分", LengthAnswer::Accepted, 600},
        {"90秒", LengthAnswer::Accepted, 90},
        {"1時間30分", LengthAnswer::Accepted, 5400},
        {" 1 時間　30 分 ", LengthAnswer::Accepted, 5400},
        {"1時間5秒", LengthAnswer::Accepted, 3605},
        {"2時間", LengthAnswer::Accepted, 7200},
        {"10分間", LengthAnswer::Accepted, 600},
        {"90秒間", LengthAnswer::Accepted, 90},
        {"1時間30分間", LengthAnswer::Accepted, 5400},
        {"1時間半", LengthAnswer::Accepted, 5400},
        {"10分半", LengthAnswer::Accepted, 630},
        {"1時間10分半", LengthAnswer::Accepted, 4230},
        {"0分半", LengthAnswer::Accepted, 30},
        {"1.5時間", LengthAnswer::Accepted, 5400},
        {"１．５時間", LengthAnswer::Accepted, 5400},
        {"1.5分", LengthAnswer::Accepted, 90},
        {"0.01時間", LengthAnswer::Accepted, 36},
        {"1.5時間30分", LengthAnswer::Accepted, 7200},
        {"1.0", LengthAnswer::Accepted, 1},
        {"2.000秒", LengthAnswer::Accepted, 2},
        // No term is whole; their sum is.
        {"0.0001時間0.006分0.28秒", LengthAnswer::Accepted, 1},
        {"10s", LengthAnswer::Accepted, 10},
        {"90sec", LengthAnswer::Accepted, 90},
        {"10min", LengthAnswer::Accepted, 600},
        {"10m", LengthAnswer::Accepted, 600},
        {"1h", LengthAnswer::Accepted, 3600},
        {"1h30m", LengthAnswer::Accepted, 5400},
        {"1H30M15S", LengthAnswer::Accepted, 5415},
        {" 1 h 30 min 5 SEC ", LengthAnswer::Accepted, 5405},
        {"１０ＭＩＮ", LengthAnswer::Accepted, 600},
        {"1.5h", LengthAnswer::Accepted, 5400},
        {"1時間30m", LengthAnswer::Accepted, 5400},
        {"10:00", LengthAnswer::Accepted, 600},
        {"１：３０：００", LengthAnswer::Accepted, 5400},
        {"0:05", LengthAnswer::Accepted, 5},
        {"90:00", LengthAnswer::Accepted, 5400},
        {"2147483647", LengthAnswer::Accepted, 2147483647},
        {"596523時間14分7秒", LengthAnswer::Accepted, 2147483647},
        {"35791394.1166分0.004秒", LengthAnswer::Accepted, 2147483647},
        {"", LengthAnswer::Empty, 0},
        {" \t　", LengthAnswer::Empty, 0},
        {"abc", LengthAnswer::NotALength, 0},
        {"-5", LengthAnswer::NotALength, 0},
        {"1 0", LengthAnswer::NotALength, 0},
        {"30分1時間", LengthAnswer::NotALength, 0},  // units out of order
        {"30m1h", LengthAnswer::NotALength, 0},
        {"10分10分", LengthAnswer::NotALength, 0},
        {"1h1時間", LengthAnswer::NotALength, 0},  // one unit in two ways
        {"1時間30", LengthAnswer::NotALength, 0},  // a number without its unit
        {"1h30", LengthAnswer::NotALength, 0},
        {"分", LengthAnswer::NotALength, 0},
        {"1時", LengthAnswer::NotALength, 0},
        {"2時間間", LengthAnswer::NotALength, 0},
        {"10分 間", LengthAnswer::NotALength, 0},
        {"10分間30秒", LengthAnswer::NotALength, 0},  // "間" ends the length
        {"10秒半", LengthAnswer::NotALength, 0},
        {"1h半", LengthAnswer::NotALength, 0},
        {"10m間", LengthAnswer::NotALength, 0},
        {"1時間半30分", LengthAnswer::NotALength, 0},
        {"1時間半半", LengthAnswer::NotALength, 0},
        {"1.5時間半", LengthAnswer::NotALength, 0},
        {"半時間", LengthAnswer::NotALength, 0},
        {"1.", LengthAnswer::NotALength, 0},
        {".5分", LengthAnswer::NotALength, 0},
        {"1..5分", LengthAnswer::NotALength, 0},
        {"1.5.5分", LengthAnswer::NotALength, 0},
        {"1 .5分", LengthAnswer::NotALength, 0},
        {"1,5分", LengthAnswer::NotALength, 0},
        {"10mins", LengthAnswer::NotALength, 0},
        {"10ms", LengthAnswer::NotALength, 0},
        {"2hours", LengthAnswer::NotALength, 0},
        {"1hr", LengthAnswer::NotALength, 0},
        {"10:60", LengthAnswer::NotALength, 0},
        {"10:000", LengthAnswer::NotALength, 0},
        {"1:2:3:4", LengthAnswer::NotALength, 0},
        {":30", LengthAnswer::NotALength, 0},
        {"10:", LengthAnswer::NotALength, 0},
        {"10 :00", LengthAnswer::NotALength, 0},
        {"10:00.5", LengthAnswer::NotALength, 0},
        {"\xEF\xBC", LengthAnswer::NotALength, 0},  // cut short
        {"1.5", LengthAnswer::NotWholeSeconds, 0},
        {"１．５", LengthAnswer::NotWholeSeconds, 0},
        {"1.5秒", LengthAnswer::NotWholeSeconds, 0},
        {"0.5秒", LengthAnswer::NotWholeSeconds, 0},  // not 0 seconds either
        {"0.01分", LengthAnswer::NotWholeSeconds, 0},
        {"1.0001時間", LengthAnswer::NotWholeSeconds, 0},
        {"1時間0.5s", LengthAnswer::NotWholeSeconds, 0},
        {"0.0001時間0.006分0.27秒", LengthAnswer::NotWholeSeconds, 0},
        {"99999999999.5秒", LengthAnswer::NotWholeSeconds, 0},
        {"0", LengthAnswer::Zero, 0},
        {"０分", LengthAnswer::Zero, 0},
        {"0:00", LengthAnswer::Zero, 0},
        {"0.000秒", LengthAnswer::Zero, 0},
        {"0h0m", LengthAnswer::Zero, 0},
        {"2147483648", LengthAnswer::TooLong, 0},
        {"99999999999999999999999", LengthAnswer::TooLong, 0},
        {"596524時間", LengthAnswer::TooLong, 0},
        {"596523.24時間", LengthAnswer::TooLong, 0},
        {"99999999999999999999999.5時間", LengthAnswer::TooLong, 0},
        {"99999999999:00", LengthAnswer::TooLong, 0},
    };
    for (const Row& r : rows) {
        std::int32_t seconds = 0;
        EXPECT_EQ(dropReadLength(r.line, &seconds), r.answer) << '"' << r.line << '"';
        EXPECT_EQ(seconds, r.seconds) << '"' << r.line << '"';
    }
}

// Digits after the point, as many as are typed: a 1 far down is not lost, nor do they overflow.
TEST(DropLength, AnyNumberOfDigitsAfterThePoint) {
    const std::string zeros(1000, '0');
    struct Row {
        std::string line;
        LengthAnswer answer;
        std::int32_t seconds;
    };
    const Row rows[] = {
        {"1.5" + zeros + "時間", LengthAnswer::Accepted, 5400},
        {"2147483647." + zeros, LengthAnswer::Accepted, 2147483647},
        {"1." + zeros + "1時間", LengthAnswer::NotWholeSeconds, 0},
        {"0." + std::string(1000, '9') + "分", LengthAnswer::NotWholeSeconds, 0},
        {"1." + std::string(1000, '9') + "時間", LengthAnswer::NotWholeSeconds, 0},
    };
    for (const Row& r : rows) {
        std::int32_t seconds = 0;
        EXPECT_EQ(dropReadLength(r.line, &seconds), r.answer) << r.line.substr(0, 20);
        EXPECT_EQ(seconds, r.seconds) << r.line.substr(0, 20);
    }
}

// A piped answer is UTF-8 where its bytes are (PowerShell 7 pipes UTF-8), and otherwise in
// the build's character set; ASCII reads the same either way.
TEST(DropLength, PipedAnswerInUtf8OrTheBuildsCharset) {
    struct Row {
        const char* bytes;
        // UTF-8, as the length reader gets it; each read in one build only, which cppcheck
        // does not follow.
        const char* cp932Build;  // cppcheck-suppress unusedStructMember
        const char* utf8Build;   // cppcheck-suppress unusedStructMember
    };
    const Row rows[] = {
        {"600", "600", "600"},
        {"１０分", "１０分", "１０分"},
        {"\x82\x50\x82\x4F\x95\xAA", "１０分", "\x82\x50\x82\x4F\x95\xAA"},  // １０分
        {"1\x8E\x9E\x8A\xD4\x94\xBC", "1時間半", "1\x8E\x9E\x8A\xD4\x94\xBC"},
        // Both at once: the UTF-8 reading wins.
        {"\xC2\xB1", "±", "\xC2\xB1"},
        // An overlong form is no UTF-8: ﾀｯ in code page 932.
        {"\xC0\xAF", "ﾀｯ", "\xC0\xAF"},
        // UTF-8 cut short (the first two bytes of 分) is 蛻 in code page 932.
        {"\xE5\x88", "蛻", "\xE5\x88"},
    };
    for (const Row& r : rows) {
#ifdef WAVSLICE_CP932
        const std::string want = r.cp932Build;
#else
        const std::string want = r.utf8Build;
#endif
        EXPECT_EQ(consoleTextFromStream(r.bytes), want) << r.bytes;
    }
}

// Each answer not taken gets its own reason.
TEST(DropLength, EachRefusalExplainsItself) {
    const std::pair<LengthAnswer, Bytes> rows[] = {
        {LengthAnswer::Empty, expected::msgDropNoSeconds()},
        {LengthAnswer::NotALength, expected::msgDropNotALength()},
        {LengthAnswer::NotWholeSeconds, expected::msgDropLengthNotWholeSeconds()},
        {LengthAnswer::Zero, expected::msgDropLengthZero()},
        {LengthAnswer::TooLong, expected::msgDropLengthTooLong()},
        {LengthAnswer::Accepted, ""},
    };
    for (const auto& [answer, text] : rows) {
        const Captured c = captureOutput([answer = answer] {
            dropExplainAnswer(answer);
            return 0;
        });
        EXPECT_EQ(c.out, text) << static_cast<int>(answer);
        EXPECT_EQ(c.err, "");
    }
}

TEST(DropNames, WavFilesInTheOrderExplorerListsThem) {
    for (const char* name : {"a.wav", "A.WAV", "b.Wav", ".wav"}) {
        EXPECT_TRUE(dropIsWavName(name)) << name;
    }
    for (const char* name : {"a.wave", "a.wav.txt", "wav", "a_wav", "a.mp3"}) {
        EXPECT_FALSE(dropIsWavName(name)) << name;
    }
    std::vector<std::string> names{"take10.wav", "Take2.wav", "take1.wav",
                                   "b.wav",      "a.wav",     "take03.wav"};
    std::sort(names.begin(), names.end(), dropNameBefore);
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "b.wav", "take1.wav", "Take2.wav",
                                               "take03.wav", "take10.wav"}));
}

// A dropped folder stands for the WAV files directly in it, in name order: not its folders
// (the pieces of an earlier cut), nor its other files.
TEST(DropGather, AFolderStandsForTheWavFilesDirectlyInIt) {
    TempDir dir;
    fs::create_directories(dir / "rec/take2");
    fs::create_directory(dir / "empty");
    for (const char* name : {"rec/take10.wav", "rec/take2.WAV", "rec/notes.txt",
                             "rec/take2/take2000.wav", "empty/readme.txt", "single.wav"}) {
        writeFile(dir / name, "x");
    }
    const std::vector<DropItem> items =
        dropGather({dir / "single.wav", dir / "rec", dir / "empty/", dir / "missing.wav"});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0].folder);
    EXPECT_TRUE(items[1].folder);
    EXPECT_EQ(items[1].files,
              (std::vector<std::string>{dir / "rec/take2.WAV", dir / "rec/take10.wav"}));
    EXPECT_TRUE(items[2].folder);
    EXPECT_TRUE(items[2].files.empty());
    EXPECT_FALSE(items[3].folder);

    const Captured c = captureOutput([&items] {
        dropList(items);
        return 0;
    });
    EXPECT_EQ(c.out, expected::msgDropFileCount(4) +
                         expected::msgDropListedFile(dir / "single.wav") +
                         expected::msgDropListedFolder(dir / "rec", 2) +
                         expected::msgDropListedFolder(dir / "empty/", 0) +
                         expected::msgDropListedFile(dir / "missing.wav"));

    std::vector<DropJob> jobs = dropJobs(items);
    ASSERT_EQ(jobs.size(), 5u);
    EXPECT_EQ(jobs[1].path, dir / "rec/take2.WAV");
    EXPECT_TRUE(jobs[3].emptyFolder);
    // The same file dropped again, by another name, has one turn.
    jobs.push_back({dir / "rec/../single.wav", false});
    const DropHeld held = dropHold(&jobs);
    EXPECT_EQ(jobs.size(), 5u);
    EXPECT_EQ(held.files.size(), 5u);
    EXPECT_EQ(held.ids.size(), 3u);  // the missing file and the folder hold nothing
}

// Fails the files whose name holds "bad", printing a line of its own, and wanders off to
// another folder as a real cut does.
DropOutcome cutUnlessBad(const std::string& path, std::int32_t, const std::vector<FileId>&,
                         const CutFace*, bool) {
    std::printf("cut\n");
    EXPECT_EQ(fileEnterFolder("/"), EnterFolder::Entered);
    DropOutcome outcome;
    outcome.piecesFolder = "/r/a";
    outcome.finished = 3;
    if (path.find("bad") != std::string::npos) {
        outcome.why = DropWhy::Refused;
        outcome.fault = CutFault::NotPcm;
        outcome.formatTag = 0x55;
        if (path.find("half") != std::string::npos) {
            outcome.unfinished = true;
            outcome.finished = 1;
            outcome.piecesFolder = "/r/half";
        }
    }
    return outcome;
}

// Every file gets its turn, whatever failed before it, and the run ends where it started;
// the summary names each file not cut with its reason and how many pieces it finished.
TEST(DropCutAll, GoesOnPastAFailureAndSaysWhy) {
    TempDir start;
    const Bytes mp3 =
        expected::dropWhy("圧縮された WAV ファイルです (MP3)。") + expected::msgDropExportPcm();
    const std::vector<DropJob> jobs{
        {"/r/a.wav", false}, {"/r/bad.wav", false}, {"/r/empty", true}, {"/r/half bad.wav", false}};

    Captured c;
    inDirectory(start.path(), [&] {
        DropHeld none;
        c = captureOutput([&] {
            return dropCutAll(jobs, 10, none, fileHoldFolder(start.path().c_str()), cutUnlessBad);
        });
        EXPECT_EQ(currentDirectory(), start.path());
    });

    const Bytes noWav = expected::dropWhy("WAV ファイルがありません。");
    // Each reason is said under its take as well as in the summary, which says where the
    // pieces of the take that was cut are.
    EXPECT_EQ(c.out, expected::msgDropFileStart(1, 4, "a.wav") + "cut\n" +
                         expected::msgDropFileStart(2, 4, "bad.wav") + "cut\n" + mp3 +
                         expected::msgDropFolderStart(3, 4, "/r/empty") + noWav +
                         expected::msgDropFileStart(4, 4, "half bad.wav") + "cut\n" + mp3 +
                         dropSummary(4,
                                     {{"/r/bad.wav", mp3, ""},
                                      {"/r/empty", noWav, ""},
                                      {"/r/half bad.wav", mp3, dropHowFar(1, "/r/half")}},
                                     {{"/r/a", 3}}));
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.result, -1);

    inDirectory(start.path(), [&] {
        DropHeld none;
        const Captured all = captureOutput([&] {
            return dropCutAll({jobs[0]}, 10, none, fileHoldFolder(start.path().c_str()),
                              cutUnlessBad);
        });
        EXPECT_EQ(all.result, 0);
    });
}

// What this process holds open, its current folder included, by path.
std::vector<fs::path> heldPaths() {
    std::vector<fs::path> paths{fs::current_path()};
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(fd.path(), error);
        if (!error) {
            paths.push_back(target);
        }
    }
    return paths;
}

// Whether one of `paths` lies in `folder`, or is it.
bool anyIn(const std::vector<fs::path>& paths, const fs::path& folder) {
    for (const fs::path& path : paths) {
        const std::string p = path.string();
        const std::string f = folder.string();
        if (p.compare(0, f.size(), f) == 0 && (p.size() == f.size() || p[f.size()] == '/')) {
            return true;
        }
    }
    return false;
}

// What the process held as each cut began.
std::vector<std::vector<fs::path>>& heldAtEachCut() {
    static std::vector<std::vector<fs::path>> held;
    return held;
}

DropOutcome cutNoting(const std::string& path, std::int32_t seconds,
                      const std::vector<FileId>& spared, const CutFace* face, bool details) {
    heldAtEachCut().push_back(heldPaths());
    return dropCutTake(path, seconds, spared, face, details);
}

// A take is let go once cut, and the run returns to where it started: no take's folder stays
// busy (a card that cannot be ejected, a folder that cannot be renamed) while the next take is
// cut or the window waits. What a take's cut holds is seen in /proc.
TEST(DropCutAll, LetsGoOfEachTakeAndItsFolderOnceCut) {
    TempDir dir;
    const fs::path a = fs::path(dir.path()) / "a";
    const fs::path b = fs::path(dir.path()) / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    const Bytes take = simpleWav(kStereo16, takeData());
    writeFile(a / "take.wav", take);
    writeFile(b / "other.wav", take);
    std::vector<DropJob> jobs{{a / "take.wav", false}, {b / "other.wav", false}};
    DropHeld held = dropHold(&jobs);
    ASSERT_EQ(held.ids.size(), 2u);
    heldAtEachCut().clear();

    inDirectory(dir.path(), [&] {
        const Captured c = captureOutput([&] {
            return dropCutAll(jobs, 10, held, fileHoldFolder(dir.path().c_str()), cutNoting);
        });
        EXPECT_EQ(c.result, 0);
        const std::vector<fs::path> after = heldPaths();
        EXPECT_FALSE(anyIn(after, a)) << "a take's folder is held after the run";
        EXPECT_FALSE(anyIn(after, b)) << "a take's folder is held after the run";
    });
    ASSERT_EQ(heldAtEachCut().size(), 2u);
    EXPECT_TRUE(anyIn(heldAtEachCut()[0], a / "take.wav")) << "not held until its cut";
    EXPECT_FALSE(anyIn(heldAtEachCut()[1], a)) << "the first take held during the second's cut";
    EXPECT_TRUE(anyIn(heldAtEachCut()[1], b / "other.wav"));
    EXPECT_EQ(held.ids.size(), 2u);
    EXPECT_EQ(readFile(a / "take" / "take_000.wav"),
              piece(kStereo16, takeData(), 0, kTakeTenSeconds));
}

// What the Linux tool leaves of `input` cut at `seconds` in an empty folder, by the names the
// drop program gives the same pieces: "take000.wav" is its "take_000.wav".
Files toolPieces(const std::string& name, const Bytes& input, const std::string& seconds) {
    TempDir dir;
    writeFile(dir / name, input);
    EXPECT_EQ(runTool(dir.path(), {name, seconds}).status, 0);
    const std::string base = name.substr(0, name.rfind('.'));
    Files pieces;
    for (const std::string& file : listDir(dir.path())) {
        if (file != name) {
            pieces[base + "_" + file.substr(base.size())] = readFile(dir / file);
        }
    }
    return pieces;
}

// A take's pieces go into a new folder named after it, byte for byte as the tool cuts it
// there; a second cut goes beside the first, never over it, nor into a folder left empty.
TEST(DropCutTake, PiecesInAFolderOfTheirOwnAndNeverOverAnEarlierCut) {
    TempDir dir;
    const Bytes data = takeData("first");
    const Bytes take = simpleWav(kStereo16, data);
    writeFile(dir / "take.wav", take);
    const Files pieces = toolPieces("take.wav", take, "10");
    ASSERT_EQ(pieces.size(), 3u);

    // The first with the tool's report asked for; a cut again says that the earlier folder
    // stays as it is.
    for (const char* folder : {"take", "take (2)", "take (3)"}) {
        SCOPED_TRACE(folder);
        const bool first = std::string(folder) == "take";
        DropOutcome outcome;
        const Captured c = cutTake(dir / "take.wav", 10, &outcome, {}, first);
        EXPECT_EQ(outcome.why, DropWhy::Cut);
        EXPECT_EQ(outcome.finished, 3);
        EXPECT_EQ(outcome.piecesFolder, dir / folder);
        EXPECT_EQ(c.out, first ? reportOut("take.wav", kStereo16) + dropTakeAtTen("take", folder)
                               : expected::msgDropTakeFacts("ステレオ、16ビット、8Hz、25秒") +
                                     expected::msgDropPiecesFolderAgain("take", folder) +
                                     dropPiecesAtTen("take"));
        EXPECT_EQ(c.err, first ? reportErr(kTakeBytes) : "");
        expectFiles(dir / folder, pieces);
        EXPECT_EQ(listDir(dir / folder).size(), 3u);
    }
    // A folder left empty is another's, as is a file of a copy's name: both are passed by.
    fs::remove_all(dir / "take (2)");
    fs::create_directory(dir / "take (2)");
    writeFile(dir / "take (4)", "not a folder");
    for (const char* folder : {"take (5)", "take (6)"}) {
        DropOutcome outcome;
        cutTake(dir / "take.wav", 10, &outcome);
        EXPECT_EQ(outcome.why, DropWhy::Cut) << folder;
        expectFiles(dir / folder, pieces);
    }
    EXPECT_EQ(listDir(dir / "take (2)"), std::vector<std::string>{});
    EXPECT_EQ(readFile(dir / "take (4)"), "not a folder");
    EXPECT_EQ(readFile(dir / "take.wav"), take);

    // A take without an extension is not in its own folder's way.
    writeFile(dir / "noext", take);
    DropOutcome outcome;
    cutTake(dir / "noext", 10, &outcome);
    EXPECT_EQ(outcome.why, DropWhy::Cut);
    EXPECT_EQ(listDir(dir / "noext (2)").size(), 3u);
}

// A take that gives no piece, or whose folder cannot be made, gets a reason of its own and
// leaves no folder behind; a refused one says why through its fault.
TEST(DropCutTake, NoPieceNoFolderAndAReason) {
    struct Row {
        const char* name;
        Bytes take;
        const char* inTheWay;  // a file where the folder would go
        DropWhy why;
        CutFault fault;
        Bytes reason;  // printed in the take's block
    };
    const Row rows[] = {
        {"ZeroBytes", simpleWav(kStereo16, ""), nullptr, DropWhy::Empty, CutFault::None,
         expected::dropWhy(
             "音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。")},
        {"UnderASecond", simpleWav(kStereo16, samples(31)), nullptr, DropWhy::UnderASecond,
         CutFault::None,
         expected::dropWhy("音のデータが1秒に満たないため、切り分けるものがありません。")},
        {"FolderNameTakenByAFile", simpleWav(kStereo16, takeData()), "take", DropWhy::FolderTaken,
         CutFault::None,
         expected::dropWhy("フォルダを作れません: 同じ名前のファイル「take」があります。")},
        {"Compressed", simpleWav(kMp3, takeData()), nullptr, DropWhy::Refused, CutFault::NotPcm,
         expected::dropWhy("圧縮された WAV ファイルです (MP3)。") + expected::msgDropExportPcm()},
        {"NotWav", "ID3 an mp3 file", nullptr, DropWhy::Refused, CutFault::NotWav, ""},
        // Not a byte: a copy from the card that did not finish, not a file of another kind.
        {"EmptyFile", "", nullptr, DropWhy::Refused, CutFault::EmptyFile,
         expected::dropWhy(
             "空のファイルです (0 バイト)。カードからのコピーが失敗したのかもしれません。") +
             expected::dropWhy("元のファイルをもう一度コピーしてから切り分けてください。")},
        {"NotQuiteAHeader", "RIFF", nullptr, DropWhy::Refused, CutFault::NotWav,
         expected::dropWhy(
             "WAV ファイルではありません (名前だけが .wav の、別の形式のファイルです)。")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        writeFile(dir / "take.wav", r.take);
        if (r.inTheWay != nullptr) {
            writeFile(dir / r.inTheWay, "x");
        }
        DropOutcome outcome;
        const Captured c = cutTake(dir / "take.wav", 10, &outcome);
        EXPECT_EQ(outcome.why, r.why);
        EXPECT_EQ(outcome.fault, r.fault);
        EXPECT_EQ(c.out.substr(c.out.size() - std::min(c.out.size(), r.reason.size())), r.reason);
        EXPECT_EQ(listDir(dir.path()).size(), r.inTheWay != nullptr ? 2u : 1u);
    }
}

// Whatever has the take's folder name already, a folder or a link to one, is never written
// into: the pieces go to "take (2)", and what was there stays as it was.
TEST(DropCutTake, PassesByWhatAlreadyHasTheName) {
    struct Row {
        const char* name;
        void (*place)(const fs::path& dir);  // puts something at dir/take
        fs::perms mode;                      // then given to dir/take
    };
    const auto folder = [](const fs::path& dir) { fs::create_directory(dir / "take"); };
    const auto linkToEmpty = [](const fs::path& dir) {
        fs::create_directory(dir / "elsewhere");
        fs::create_directory_symlink(dir / "elsewhere", dir / "take");
    };
    const auto linkToFull = [](const fs::path& dir) {
        fs::create_directory(dir / "elsewhere");
        writeFile(dir / "elsewhere/note.txt", "x");
        fs::create_directory_symlink("elsewhere", dir / "take");
    };
    const Row rows[] = {
        {"AnEmptyFolder", folder, fs::perms::all},
        {"AFolderThatMayNotBeListed", folder, fs::perms::owner_write | fs::perms::owner_exec},
        {"AnEmptyFolderThatTakesNoWriting", folder, fs::perms::owner_read | fs::perms::owner_exec},
        {"ALinkToAnEmptyFolder", linkToEmpty, fs::perms::all},
        {"ALinkToAFolderWithFiles", linkToFull, fs::perms::all},
    };
    const Bytes data = takeData();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        writeFile(dir / "take.wav", simpleWav(kStereo16, data));
        r.place(dir.path());
        const bool link = fs::is_symlink(dir / "take");
        const std::vector<std::string> before = listDir(dir / "take");
        fs::permissions(dir / "take", r.mode);

        DropOutcome outcome;
        const Captured c = cutTake(dir / "take.wav", 10, &outcome);
        fs::permissions(dir / "take", fs::perms::owner_all);
        EXPECT_EQ(outcome.why, DropWhy::Cut) << c.out;
        EXPECT_EQ(fs::is_symlink(dir / "take"), link);
        EXPECT_EQ(listDir(dir / "take"), before);
        EXPECT_NE(c.out.find(expected::msgDropPiecesFolderAgain("take", "take (2)")), Bytes::npos)
            << c.out;
        if (!fs::is_directory(dir / "take (2)")) {
            ADD_FAILURE() << "no folder take (2)";
            continue;
        }
        expectFiles(dir / "take (2)", piecesAtTen("take_", data));
        EXPECT_EQ(listDir(dir / "take (2)").size(), 3u);
    }
}

// On Linux only '/' separates: '\' and ':' and the like are characters of the name, and the
// folder and the pieces are named from the whole of it.
TEST(DropCutTake, EveryCharacterButTheSlashBelongsToTheName) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows separates at '\\' too";
#endif
    const Bytes data = takeData();
    for (const std::string base : {"back\\slash", "a:b*c?", "C:take", "tab\\"}) {
        SCOPED_TRACE(base);
        TempDir dir;
        writeFile(dir / (base + ".wav"), simpleWav(kStereo16, data));
        DropOutcome outcome;
        const Captured c = cutTake(dir / (base + ".wav"), 10, &outcome);
        EXPECT_EQ(outcome.why, DropWhy::Cut) << c.out;
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{base, base + ".wav"}));
        expectFiles(dir / base, piecesAtTen(base + "_", data));
        EXPECT_EQ(listDir(dir / base).size(), 3u);
    }
}

// A name with no room for its pieces' names, or for " (2)", is refused with its own reason
// before any folder is made; one byte shorter, it is cut.
TEST(DropCutTake, ANameTooLongForItsPiecesOrItsCopies) {
    struct Row {
        const char* name;
        std::string take;
        bool cut;
    };
    // NAME_MAX bytes for a piece's unfinished name: the take's name without ".wav", "_000",
    // ".wav" and ".part". A take with no name before its one dot names its folder after its
    // whole name, which it has itself: that folder goes to " (2)" at once.
    const std::string most(255 - 4 - 4 - 5, 'x');
    const Row rows[] = {
        {"PiecesTooLong", most + "x.wav", false},
        {"PiecesJustFit", most + ".wav", true},
        {"CopyTooLong", "." + std::string(254, 'y'), false},
        {"CopyJustFits", "." + std::string(250, 'y'), true},
    };
    const Bytes data = takeData();
    const Bytes reason = expected::dropWhy("ファイル名が長すぎます。短い名前に変えてください。");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const std::string base = r.take.substr(0, r.take.rfind('.'));
        writeFile(dir / r.take, simpleWav(kStereo16, data));
        DropOutcome outcome;
        const Captured c = cutTake(dir / r.take, 10, &outcome);
        if (!r.cut) {
            EXPECT_EQ(outcome.why, DropWhy::NameTooLong);
            EXPECT_EQ(c.out.substr(c.out.size() - std::min(c.out.size(), reason.size())), reason);
            EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{r.take});
            continue;
        }
        EXPECT_EQ(outcome.why, DropWhy::Cut) << c.out;
        const std::string folder = base.empty() ? r.take + " (2)" : base;
        expectFiles(dir / folder, piecesAtTen(base + "_", data));
    }
}

// A copy that fails midway (a disk that takes only part of a piece) leaves no piece, and so no
// folder, and says that the take was not cut to its end.
TEST(DropCutTake, ACopyFailingMidwayLeavesNoPieceThatIsNotWhole) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    DropOutcome outcome;
    Captured c;
    {
        // The piece may grow to its header and 100 bytes.
        const FileSizeLimit limit(kWavHeaderSize + 100);
        c = cutTake(dir / "take.wav", 10, &outcome);
    }
    EXPECT_EQ(outcome.why, DropWhy::Refused);
    EXPECT_EQ(outcome.fault, CutFault::CopyFailed);
    EXPECT_TRUE(outcome.unfinished);
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
    // Said once, in the drop program's words.
    EXPECT_EQ(c.err, "");

    const Captured summary = captureOutput([&outcome] {
        dropExplain(outcome);
        return 0;
    });
    EXPECT_EQ(
        summary.out,
        expected::dropWhy("書き込みに失敗しました。ディスクの空きやカードを確かめてください。"));
}

// A piece whose name leads to a file spared (another dropped file) leaves it untouched and
// fails as a piece that cannot be created; the same name not spared is written.
TEST(DropSpared, APieceIsNeverADroppedFile) {
    for (const bool spared : {true, false}) {
        SCOPED_TRACE(spared ? "spared" : "not spared");
        TempDir dir;
        const Bytes other = simpleWav(kStereo16, takeData("another take"));
        writeFile(dir / "take.wav", simpleWav(kStereo16, takeData()));
        writeFile(dir / "take000.wav", other);
        WavInfo info;
        recordInput(dir / "take.wav", info);
        WavInfo otherInfo;
        recordInput(dir / "take000.wav", otherInfo);
        if (spared) {
            info.spared.push_back(otherInfo.inputId);
        }
        info.sampleRate = kStereo16.sampleRate;
        info.channels = kStereo16.channels;
        info.bitsPerSample = kStereo16.bitsPerSample;
        info.bytesPerSecond = kStereo16.bytesPerSecond;
        info.dataOffset = kSimpleWavDataAt;
        info.dataLength = kTakeTenSeconds;

        Captured c;
        inDirectory(dir.path(), [&] {
            c = captureOutput([&] { return wavPieceWrite("take.wav", "take000.wav", info); });
        });
        EXPECT_EQ(c.result, spared ? -1 : 0);
        EXPECT_EQ(c.err, spared ? expected::msgCannotOpen("take000.wav") : "");
        EXPECT_EQ(info.fault, spared ? CutFault::PieceOpen : CutFault::None);
        EXPECT_EQ(readFile(dir / "take000.wav") == other, spared);
    }
}

TEST(DropCutTake, FolderNames) {
    EXPECT_EQ(dropFolderName("深夜放送 第1回", 1), "深夜放送 第1回");
    EXPECT_EQ(dropFolderName("深夜放送 第1回", 2), "深夜放送 第1回 (2)");
    EXPECT_EQ(dropFolderName("take", 12), "take (12)");
}

TEST(DropInFolder, FolderIsWhatComesBeforeTheName) {
    struct Row {
        const char* path;
        const char* folder;
    };
    const Row rows[] = {
        {"C:\\rec\\take.wav", "C:\\rec\\"},
        {"C:\\take.wav", "C:\\"},
        {"\\\\server\\share\\take.wav", "\\\\server\\share\\"},
        {"C:take.wav", "C:"},
        {"/home/u/take.wav", "/home/u/"},
        {"take.wav", ""},
        {"C:\\rec\\sub\\", "C:\\rec\\sub\\"},
#ifdef WAVSLICE_CP932
        // 0x5C after a lead byte is the trail byte of 表, not a separator.
        {"C:\\\x95\x5C\\\x95\x5C.wav", "C:\\\x95\x5C\\"},
#endif
    };
    for (const Row& r : rows) {
        EXPECT_EQ(pathFolder(r.path), r.folder) << r.path;
    }
}

// The drop program splits a path by the system's own separators; the tool keeps its own
// split, which takes '\' and "C:" as separators everywhere.
TEST(DropInFolder, TheSystemsOwnSeparators) {
    struct Row {
        const char* path;
        const char* folder;
        const char* base;
    };
#ifdef _WIN32
    const Row rows[] = {{"C:\\rec\\take.wav", "C:\\rec\\", "take"},
                        {"C:take.wav", "C:", "take"},
                        {"/home/u/a.b.wav", "/home/u/", "a.b"}};
#else
    const Row rows[] = {{"/rec/back\\slash.wav", "/rec/", "back\\slash"},
                        {"/rec/a:b*c?.wav", "/rec/", "a:b*c?"},
                        {"C:take.wav", "", "C:take"},
                        {"/home/u/a.b.wav", "/home/u/", "a.b"},
                        {"rel/\\\\x\\.wav", "rel/", "\\\\x\\"},
#ifdef WAVSLICE_CP932
                        // 0x5C after a lead byte is the trail byte of 表.
                        {"/rec/\x95\x5C.wav", "/rec/", "\x95\x5C"},
#endif
                        {"take", "", "take"}};
#endif
    for (const Row& r : rows) {
        EXPECT_EQ(pathFolderHere(r.path), r.folder) << r.path;
        EXPECT_EQ(pathBaseNameHere(r.path), r.base) << r.path;
    }
    EXPECT_EQ(pathFolder("/rec/back\\slash.wav"), "/rec/back\\");
    EXPECT_EQ(pathBaseName("/rec/back\\slash.wav"), "slash");
}

// The names Windows takes for devices, in any case, before any extension.
TEST(DropDeviceNames, TheNamesWindowsKeeps) {
    for (const char* name : {"con.wav", "CON.WAV", "aux.wav", "nul.wav", "Nul.take.wav", "prn.wav",
                             "com1.wav", "COM9.wav", "lpt1.wav", "LPT9.x.wav", "conin$.wav",
                             "CONOUT$.wav", "con", "con .wav", "aux..wav"}) {
        EXPECT_TRUE(pathIsDeviceName(name)) << name;
    }
    for (const char* name :
         {"con1.wav", "com0.wav", "com10.wav", "lpt.wav", "console.wav", "xcon.wav", "take.con.wav",
          "nul_.wav", "conin.wav", ".con", "co.wav", "comx.wav", ""}) {
        EXPECT_FALSE(pathIsDeviceName(name)) << name;
    }
}

}  // namespace

namespace {

// --- Every kind of take ----------------------------------------------------------------------

class TakeCut : public testing::TestWithParam<TakeKind> {};

// Each take the drop program cuts gives its pieces, each the input's bytes behind a header of
// its format; each it refuses leaves nothing and says why in its block.
TEST_P(TakeCut, PiecesAreTheInputsBytesBehindAHeaderOfTheirFormat) {
    const TakeKind& k = GetParam();
    TempDir dir;
    writeFile(dir / "take.wav", k.file);
    DropOutcome outcome;
    const Captured c = cutTake(dir / "take.wav", 10, &outcome);
    EXPECT_EQ(readFile(dir / "take.wav"), k.file);
    if (k.fault != CutFault::None) {
        EXPECT_EQ(outcome.why, DropWhy::Refused);
        EXPECT_EQ(outcome.fault, k.fault);
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
        // Refused as the header is read, nothing but its reason is said.
        EXPECT_EQ(c.out, k.reason);
        EXPECT_EQ(c.err, "");
        return;
    }
    ASSERT_EQ(outcome.why, DropWhy::Cut) << c.out << c.err;
    const auto pieces = takePieces(k, 10, "take_");
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : pieces) {
        names.push_back(name);
        EXPECT_EQ(readFile(dir / ("take/" + name)), bytes) << name;
    }
    EXPECT_EQ(listDir(dir / "take"), names);
    EXPECT_EQ(c.out.find(expected::msgDropTakeUnfinished()) != Bytes::npos, k.toEnd);
}

// The tool keeps its own rules for every one of them.
TEST_P(TakeCut, TheToolRefusesOrCutsAsItAlwaysHas) {
    const TakeKind& k = GetParam();
    TempDir dir;
    writeFile(dir / "take.wav", k.file);
    const ToolRun r = runTool(dir.path(), {"take.wav", "10"});
    EXPECT_EQ(r.status, k.toolStatus);
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), k.toolErrEnd.size())),
              k.toolErrEnd);
    if (k.name == "ToolsOwn") {
        for (const auto& [name, bytes] : takePieces(k, 10, "take")) {
            EXPECT_EQ(readFile(dir / name), bytes) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TakeCut, testing::ValuesIn(takeKinds()), caseName);

// An RF64 take past 4 GiB (a sparse file: marks in holes), cut at 3 hours: each piece holds the
// bytes of its place, the one across 4 GiB too. At 7 hours its one piece would not fit a
// 32-bit RIFF: refused before anything is written, with the longest length that fits.
TEST(TakeCutLarge, RF64PastFourGiB) {
    constexpr std::uint32_t kPerSecond = 192000;  // 48 kHz 16-bit stereo
    constexpr std::uint64_t kData = (1ull << 32) + 10ull * kPerSecond + 1000;
    const Fmt f{1, 2, 48000, kPerSecond, 4, 16};
    const Bytes head = "RF64" + le32s(0xFFFFFFFFu) + "WAVE" + chunkHeader("ds64", 28) +
                       le32s(0xFFFFFFFFu) + le32s(0) + le32s(static_cast<std::uint32_t>(kData)) +
                       le32s(static_cast<std::uint32_t>(kData >> 32)) + Bytes(12, '\0') +
                       chunk("fmt ", fmtPayload(f)) + chunkHeader("data", 0xFFFFFFFFu);
    const std::uint64_t at = head.size();
    constexpr std::uint64_t kPiece = 10800ull * kPerSecond;
    const std::vector<std::uint64_t> marks{
        0, kPiece - 8, kPiece, (1ull << 32) - 4, 2 * kPiece, 22379ull * kPerSecond - 8};
    std::vector<Region> regions{{0, head}};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        regions.push_back({at + marks[i], samples(8, static_cast<std::uint32_t>(i + 1))});
    }
    regions.push_back({at + kData - 1, Bytes(1, '\x7F')});
    // The pieces are 4 GiB of real blocks: in memory where there is room, not on the disk that
    // the other tests share.
    struct statvfs shm {};
    const bool inMemory = statvfs("/dev/shm", &shm) == 0 &&
                          static_cast<std::uint64_t>(shm.f_bavail) * shm.f_frsize > (6ull << 30);
    TempDir dir(inMemory ? "/dev/shm" : "");
    if (!writeSparse(dir / "take.wav", regions)) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }

    DropOutcome outcome;
    cutTake(dir / "take.wav", 7 * 3600, &outcome);
    EXPECT_EQ(outcome.why, DropWhy::PieceTooLarge);
    EXPECT_EQ(outcome.longestSeconds, 22369);  // (4 GiB - 1 - 36) / 192000
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});

    const Captured c = cutTake(dir / "take.wav", 3 * 3600, &outcome);
    ASSERT_EQ(outcome.why, DropWhy::Cut) << c.out << c.err;
    EXPECT_EQ(listDir(dir / "take"),
              (std::vector<std::string>{"take_000.wav", "take_001.wav", "take_002.wav"}));
    const std::uint64_t lengths[] = {kPiece, kPiece, 779ull * kPerSecond};
    for (std::size_t p = 0; p < 3; ++p) {
        const std::string path = dir / ("take/" + wavPieceName("take_", static_cast<int>(p)));
        EXPECT_EQ(fs::file_size(path), 44 + lengths[p]) << path;
        EXPECT_EQ(readFileAt(path, 0, 44), pieceHeader(f, static_cast<std::uint32_t>(lengths[p])));
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::uint64_t p = marks[i] / kPiece;
        const std::string path = dir / ("take/" + wavPieceName("take_", static_cast<int>(p)));
        EXPECT_EQ(readFileAt(path, 44 + marks[i] - p * kPiece, 8),
                  samples(8, static_cast<std::uint32_t>(i + 1)))
            << "mark " << i;
    }
}

}  // namespace

namespace {

// --- Sizes: pieces that fit a 32-bit RIFF, and sizes not in their fields -------------------

const Bytes kGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

// A take of `f` holding `data` after `head` (which ends with the data chunk's header) and
// `after`, with the pieces that carry `pieceFmt`.
TakeKind sizedTake(const std::string& name, const Fmt& f, const Bytes& pieceFmt, const Bytes& head,
                   const Bytes& data, const Bytes& after = "") {
    TakeKind k;
    k.name = name;
    k.fmt = f;
    k.pieceFmt = pieceFmt;
    k.file = head + data + after;
    k.dataAt = head.size();
    k.dataBytes = data.size() - data.size() % f.blockAlign;
    return k;
}

struct SizedCut {
    std::string name;
    TakeKind take;
    Bytes said;  // the report's line on the data
};

WAVSLICE_PRINT_BY_NAME(SizedCut)

std::vector<SizedCut> sizedCuts() {
    const Fmt mono{1, 1, 8, 16, 2, 16};
    const Fmt float32{3, 2, 8, 64, 8, 32};
    const Fmt ext24{0xFFFE, 2, 8, 48, 6, 24};
    const Bytes extFields = le16s(24) + le32s(3) + le16s(1) + kGuidTail;
    // 25 seconds and 3 frames.
    const auto data = [](const Fmt& f) { return samples(std::size_t{f.blockAlign} * 203, 5); };
    const auto longFmt = [&](const Bytes& payload, const Bytes& after) {
        return riff(chunk("fmt ", payload + after) + chunk("LIST", "INFOISFT" + le32s(0)));
    };
    const Bytes stereoData = data(kStereo16);
    const auto head = [](const Bytes& body, std::uint32_t size) {
        // The RIFF size is not read.
        return "RIFF" + le32s(0) + "WAVE" + body + chunkHeader("data", size);
    };
    const Bytes fmt16 = chunk("fmt ", fmtPayload(kStereo16));
    const Bytes list = chunk("LIST", "INFOISFT" + le32s(5) + "rec!!") + Bytes(1, '\0');
    std::vector<SizedCut> cuts;

    // "fmt " chunks of 1100 bytes.
    {
        const Bytes payload = fmtPayload(mono) + Bytes(1084, '\0');
        const Bytes h = longFmt(payload, "");
        cuts.push_back(
            {"LongFmtMonoPcm",
             sizedTake("", mono, "", h.substr(0, h.size()) + chunkHeader("data", 406), data(mono)),
             expected::msgDataLength(406)});
    }
    {
        const Bytes payload = fmtPayload(float32) + le16s(1082) + Bytes(1082, 'x');
        const Bytes h = longFmt(payload, "") + chunkHeader("data", 1624);
        cuts.push_back({"LongFmtFloat",
                        sizedTake("", float32, fmtPayload(float32) + le16s(0), h, data(float32)),
                        expected::msgDataLength(1624)});
    }
    {
        const Bytes payload = fmtPayload(ext24) + le16s(1082) + extFields + Bytes(1060, 'x');
        const Bytes h = longFmt(payload, "") + chunkHeader("data", 1218);
        cuts.push_back(
            {"LongFmtExtensible",
             sizedTake("", ext24, fmtPayload(ext24) + le16s(22) + extFields, h, data(ext24)),
             expected::msgDataLength(1218)});
    }
    // A chunk before the data whose size is in the ds64 table.
    {
        const Bytes ds64 = chunk(
            "ds64", le64s(0xFFFFFFFFu) + le64s(812) + le64s(0) + le32s(1) + "bext" + le64s(10));
        const Bytes h = "RF64" + le32s(0xFFFFFFFFu) + "WAVE" + ds64 +
                        chunkHeader("bext", 0xFFFFFFFFu) + Bytes(10, 'b') + fmt16 +
                        chunkHeader("data", 0xFFFFFFFFu);
        cuts.push_back({"Ds64TableSizesAChunk",
                        sizedTake("", kStereo16, "", h, stereoData, chunk("JUNK", "jj")),
                        expected::msgDataLength(812)});
    }
    // Data sizes never written, and what the recorder wrote after the audio.
    cuts.push_back({"NeverWrittenThenList",
                    sizedTake("", kStereo16, "", head(fmt16, 0), stereoData, list),
                    expected::msgDataToChunks(812)});
    cuts.push_back({"NeverWrittenThenChunks",
                    sizedTake("", kStereo16, "", head(fmt16, 0xFFFFFFFFu), stereoData,
                              chunk("bext", Bytes(602, 'b')) + chunk("iXML", "<BWFXML/>") +
                                  Bytes(1, '\0') + chunk("id3 ", "ID3") + Bytes(1, '\0')),
                    expected::msgDataToChunks(812)});
    {
        // Without such a chunk, what follows is sound.
        const Bytes after = chunk("note", "text");
        cuts.push_back({"NeverWrittenThenAnUnknownChunk",
                        sizedTake("", kStereo16, "", head(fmt16, 0), stereoData + after),
                        expected::msgDataToEnd(812 + after.size())});
    }
    for (SizedCut& c : cuts) {
        c.take.name = c.name;
    }
    return cuts;
}

class SizedTakeCut : public testing::TestWithParam<SizedCut> {};

TEST_P(SizedTakeCut, PiecesHoldTheAudioBehindTheFormatsOwnHeader) {
    const SizedCut& s = GetParam();
    const TakeKind& k = s.take;
    TempDir dir;
    writeFile(dir / "take.wav", k.file);
    DropOutcome outcome;
    // The sizes are said in the report, which --details asks for.
    const Captured c = cutTake(dir / "take.wav", 10, &outcome, {}, true);
    ASSERT_EQ(outcome.why, DropWhy::Cut) << c.out << c.err;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : takePieces(k, 10, "take_")) {
        names.push_back(name);
        EXPECT_EQ(readFile(dir / ("take/" + name)), bytes) << name;
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(listDir(dir / "take"), names);
    EXPECT_NE((c.out + c.err).find(s.said), Bytes::npos) << c.out << c.err;
}

INSTANTIATE_TEST_SUITE_P(Takes, SizedTakeCut, testing::ValuesIn(sizedCuts()), caseName);

// Takes of 4 GiB (sparse files) whose pieces would not fit a 32-bit RIFF under the header the
// drop program writes for them: refused before anything is written, with the longest length
// that fits, or, where not even one second does, a reason of their own.
TEST(TakeSizes, APieceThatWouldNotFitIsRefused) {
    struct Row {
        const char* name;
        Bytes head;  // up to the data chunk's header
        std::uint64_t dataBytes;
        std::int32_t seconds;
        DropWhy why;
        std::int32_t longest;
        Bytes reason;
    };
    const auto riffHead = [](const Bytes& fmt, std::uint64_t data) {
        return "RIFF" + le32s(0) + "WAVE" + chunk("fmt ", fmt) +
               chunkHeader("data", static_cast<std::uint32_t>(data));
    };
    // 16 seconds of 268435454 bytes: 4294967264 bytes, which needs a RIFF size of 4294967300.
    const Fmt mono16{1, 1, 134217727, 268435454, 2, 16};
    constexpr std::uint64_t kSixteen = 16ull * 268435454;
    const Bytes fifteen =
        expected::dropWhy("この長さでは、切り分けたファイルが 4 GiB を超えます。") +
        expected::dropWhy("長さを 15秒 以下にして、もう一度切り分けてください。");
    const Bytes rate = expected::dropWhy(
        "1秒あたりのデータが多すぎるため、1秒ずつに切り分けても 4 GiB を超えます。");
    // One second that fits under 44 bytes of header, but not under a float's 58.
    const Fmt monoFloat{3, 1, 1073741812, 4294967248u, 4, 32};
    // The tool's own format, one second of which passes 4 GiB less 36 bytes.
    const Fmt stereo16{1, 2, 1073741815, 4294967260u, 4, 16};
    const Fmt mono1s{1, 1, 2147483645, 4294967290u, 2, 16};
    const Bytes rf64 =
        "RF64" + le32s(0xFFFFFFFFu) + "WAVE" +
        chunk("ds64", le64s(0xFFFFFFFFu) + le64s(4294967260u) + le64s(0) + le32s(0)) +
        chunk("fmt ", fmtPayload(stereo16)) + chunkHeader("data", 0xFFFFFFFFu);
    const Row rows[] = {
        {"MonoPcmAtAnUnusualRate", riffHead(fmtPayload(mono16), kSixteen), kSixteen, 16,
         DropWhy::PieceTooLarge, 15, fifteen},
        {"MonoPcmOneSecond", riffHead(fmtPayload(mono1s), 4294967290u), 4294967290u, 10,
         DropWhy::RateTooLarge, 0, rate},
        {"FloatHeader", riffHead(fmtPayload(monoFloat) + le16s(0), 4294967248u), 4294967248u, 1,
         DropWhy::RateTooLarge, 0, rate},
        {"ToolsFormatInRF64", rf64, 4294967260u, 10, DropWhy::RateTooLarge, 0, rate},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        if (!writeSparse(dir / "take.wav",
                         {{0, r.head}, {r.head.size() + r.dataBytes - 1, Bytes(1, '\x7F')}})) {
            GTEST_SKIP() << "this file system does not make sparse files";
        }
        DropOutcome outcome;
        const Captured c = cutTake(dir / "take.wav", r.seconds, &outcome);
        EXPECT_EQ(outcome.why, r.why) << c.out << c.err;
        EXPECT_EQ(outcome.longestSeconds, r.longest);
        EXPECT_EQ(c.out.substr(c.out.size() - std::min(c.out.size(), r.reason.size())), r.reason);
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
    }
}

// A chunk of more than 4 GiB before the audio (a sparse file), its size in the ds64 table:
// the audio after it is cut.
TEST(TakeSizes, AChunkPastFourGiBBeforeTheAudio) {
    constexpr std::uint64_t kJunk = (1ull << 32) + 6;
    const Bytes data = takeData();
    const Bytes head = "RF64" + le32s(0xFFFFFFFFu) + "WAVE" +
                       chunk("ds64", le64s(0xFFFFFFFFu) + le64s(data.size()) + le64s(0) + le32s(2) +
                                         "LIST" + le64s(4) + "JUNK" + le64s(kJunk)) +
                       chunkHeader("JUNK", 0xFFFFFFFFu);
    const Bytes rest = chunk("fmt ", fmtPayload(kStereo16)) + chunkHeader("data", 0xFFFFFFFFu);
    TempDir dir;
    if (!writeSparse(dir / "take.wav", {{0, head}, {head.size() + kJunk, rest + data}})) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }
    DropOutcome outcome;
    const Captured c = cutTake(dir / "take.wav", 10, &outcome, {}, true);
    ASSERT_EQ(outcome.why, DropWhy::Cut) << c.out << c.err;
    // The report gives its real size.
    EXPECT_NE(c.out.find("\"JUNK\"" + T("の長さ: " + std::to_string(kJunk) + " [bytes]")),
              Bytes::npos)
        << c.out;
    const auto pieces = takePieces(sizedTake("", kStereo16, "", "", data), 10, "take_");
    ASSERT_EQ(pieces.size(), 3u);
    for (const auto& [name, bytes] : pieces) {
        EXPECT_EQ(readFile(dir / ("take/" + name)), bytes) << name;
    }
}

// A take the tool cuts is cut as the tool cuts it, also where its piece is within 36 bytes of
// 4 GiB and the header carries the largest RIFF size: under a file size limit, the drop
// program's reading of the take and its piece writer leave the same header and the same first
// bytes as the tool. The drop program itself leaves no piece that the limit cut short.
TEST(TakeSizes, TheToolsOwnTakeKeepsTheToolsPiece) {
    const Fmt stereo16{1, 2, 1073741815, 4294967260u, 4, 16};
    const Bytes head = "RIFF" + le32s(0) + "WAVE" + chunk("fmt ", fmtPayload(stereo16)) +
                       chunkHeader("data", 4294967260u);
    TempDir dir;
    if (!writeSparse(dir / "take.wav", {{0, head},
                                        {head.size(), samples(200)},
                                        {std::uint64_t{head.size()} + 4294967259u, "x"}})) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }
    fs::create_directory(dir / "tool");
    fs::create_directory(dir / "drop");
    DropOutcome outcome;
    WavInfo info;
    File input;
    {
        const FileSizeLimit limit(kWavHeaderSize + 100);
        cutTake(dir / "take.wav", 10, &outcome);
        runTool(dir / "tool", {"../take.wav", "10"});
        // As the drop program reads and cuts it, but with the piece left as far as it got.
        inDirectory(dir / "drop", [&] {
            captureOutput([&] {
                EXPECT_EQ(wavTakeRead("../take.wav", info, input), 0);
                return wavSplit("../take.wav", info, 10);
            });
        });
    }
    EXPECT_EQ(outcome.why, DropWhy::Refused);
    EXPECT_EQ(outcome.fault, CutFault::CopyFailed);
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"drop", "take.wav", "tool"}));
    EXPECT_EQ(info.fault, CutFault::CopyFailed);
    const Bytes first = readFile(dir / "drop/take000.wav");
    EXPECT_EQ(first.substr(0, 8), "RIFF" + le32s(0xFFFFFFFFu));
    EXPECT_EQ(first.substr(kWavHeaderSize), samples(100));
    EXPECT_EQ(first, readFile(dir / "tool/take000.wav"));
}

}  // namespace
