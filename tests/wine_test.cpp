// Runs the Windows build of the tool under Wine in a Japanese locale (code page 932) and
// compares its streams, its exit status and every file it leaves, byte for byte.
//
// scripts/windows_test.sh sets up Wine, points WAVSLICE_TOOL at tests/wine_run.sh and
// WAVSLICE_WINDOWS_HELPER at the Windows program of tests/windows_helper.cpp. Wine hands the
// program its arguments in code page 932 and maps its code page 932 file names to UTF-8 ones
// here, so `表.wav` is 95 5C 2E 77 61 76 to the program. The program's standard output and
// error are in text mode: every "\n" it prints arrives as "\r\n".
//
// The runs that the Linux build must make alike are the Linux tests' own: the rows of
// withSharedCases join the table here, and shared_test.cpp is built into this program too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support.h"
#include "texts.h"
#include "tool_run.h"
#include "wine_support.h"

namespace {

namespace fs = std::filesystem;

// Line feeds, a carriage return and the text-mode end-of-file byte lead the data: a piece
// read or written in text mode cannot come out right.
const Bytes kData = takeData("\n\x1a\r\n");

// 44.1 kHz 16-bit stereo, and 25.4 seconds of it.
constexpr Fmt kCd{1, 2, 44100, 176400, 4, 16};
const Bytes kCdData = Bytes("\x1a\n") + samples(4480558);

// Two directories below the run directory whose names make any path through them longer
// than the 260 UTF-16 units of Windows' plain calls, as Linux and Windows spell them.
const std::string kDeepA(150, 'a');
const std::string kDeepB(150, 'b');
const std::string kDeep = kDeepA + "/" + kDeepB;
const std::string kDeepWindows = kDeepA + "\\" + kDeepB;

using Case = ToolCase;

// A take given to the program as `arg`, printed as `printed`, cut at 10 seconds into pieces
// named from `baseName`, which print as `printedBase`.
Case cutAtTen(const char* rowName, const Files& before, const std::string& arg,
              const Bytes& printed, const std::string& baseName, const Bytes& printedBase) {
    return {rowName,
            before,
            {arg, "10"},
            reportOut(printed, kStereo16) + progressAtTen(printed, printedBase),
            reportErr(kTakeBytes),
            0,
            piecesAtTen(baseName, kData)};
}

// The same for a name that code page 932 can spell: printed in it.
Case takeAtTen(const char* rowName, const Files& before, const std::string& arg,
               const std::string& baseName) {
    return cutAtTen(rowName, before, arg, T(arg), baseName, T(baseName));
}

std::vector<Case> cases() {
    const Bytes take = simpleWav(kStereo16, kData);
    const Files justTake{{"take.wav", take}};
    const Files takeInRec{{"rec/", ""}, {"rec/take.wav", take}};
    const Files deepTake{{kDeepA + "/", ""}, {kDeep + "/", ""}, {kDeep + "/take.wav", take}};
    const Fmt floats{3, 2, 8, 64, 8, 32};

    return {
        // A 25.4-second take at 44.1 kHz cut at 10 seconds: pieces of 1.7 MB.
        {"TwentyFiveSecondsAtTen",
         {{"take.wav", simpleWav(kCd, kCdData)}},
         {"take.wav", "10"},
         reportOut("take.wav", kCd) + progressAtTen("take.wav", "take"),
         reportErr(4480560),
         0,
         {{"take000.wav", piece(kCd, kCdData, 0, 1764000)},
          {"take001.wav", piece(kCd, kCdData, 1764000, 1764000)},
          {"take002.wav", piece(kCd, kCdData, 3528000, 882000)}}},

        // Refusals: the message, exit status -1, no piece.
        {"NotRiff",
         {{"take.wav", riff(chunk("fmt ", fmtPayload(kStereo16)), "RIFX")}},
         {"take.wav", "10"},
         expected::msgPathLine("take.wav"),
         expected::msgNotRiff(),
         255,
         {}},
        {"NotPcm",
         {{"float.wav", simpleWav(floats, kData)}},
         {"float.wav", "10"},
         expected::msgPathLine("float.wav") + expected::msgFmtReport(floats),
         expected::msgFmtLength(16) + expected::msgNotPcm("0003"),
         255,
         {}},
        // Names and paths as a Windows user gives them. The trail byte of 表 and of ソ is
        // 0x5C, the byte of '\'.
        takeAtTen("ShiftJisName", {{"表.wav", take}}, "表.wav", "表"),
        takeAtTen("ShiftJisDirectoryAndName", {{"表/", ""}, {"表/ソ.wav", take}}, "表\\ソ.wav",
                  "ソ"),
        takeAtTen("BackslashPath", {{"rec/", ""}, {"rec/take.01.wav", take}}, "rec\\take.01.wav",
                  "take.01"),
        takeAtTen("SlashPath", takeInRec, "rec/take.wav", "take"),
        takeAtTen("DriveLetterPath", takeInRec, "<dir>\\rec\\take.wav", "take"),
        // Relative to the current directory of drive Z:, which is the run directory.
        takeAtTen("DriveLetterWithoutSeparator", justTake, "Z:take.wav", "take"),

        // Names that code page 932 cannot spell open all the same, and the pieces carry them
        // whole. Messages show each such character as '?', never as a look-alike. Paths are
        // split as UTF-8: read as Shift-JIS, the last byte of 래 (EB 9E 98) would pair with
        // the '\\' after it.
        cutAtTen("NameWithAnAccent", {{"Café.wav", take}}, "Café.wav", "Caf?.wav", "Café", "Caf?"),
        // The best-fit spelling of Café.wav names another file: it is neither cut nor touched.
        cutAtTen("AccentBesideItsBestFit",
                 {{"Café.wav", take}, {"Cafe.wav", simpleWav(kStereo16, samples(kTakeBytes, 5))}},
                 "Café.wav", "Caf?.wav", "Café", "Caf?"),
        cutAtTen("KoreanNameInAKoreanDirectory", {{"노래/", ""}, {"노래/한국어.wav", take}},
                 "노래\\한국어.wav", "??\\???.wav", "한국어", "???"),
        // Paths of 300 UTF-16 units and more, in every form that must be made absolute
        // before Windows takes them whole: each opens the take, and the pieces go to the
        // current directory.
        takeAtTen("LongRelativePath", deepTake, kDeepWindows + "\\take.wav", "take"),
        takeAtTen("LongPathThroughDotDot", deepTake,
                  kDeepA + "\\..\\" + kDeepWindows + "\\.\\take.wav", "take"),
        takeAtTen("LongDriveRelativePath", deepTake, "Z:" + kDeepWindows + "\\take.wav", "take"),
        takeAtTen("LongPathWithSlashes", deepTake, kDeep + "/take.wav", "take"),
        takeAtTen("LongAbsolutePath", deepTake, "<dir>\\" + kDeepWindows + "\\take.wav", "take"),

        cutAtTen("EmojiNameInAKoreanDirectory", {{"노래/", ""}, {"노래/🎵 take.wav", take}},
                 "<dir>\\노래\\🎵 take.wav", "<dir>\\??\\? take.wav", "🎵 take", "? take"),
        {"MissingNameOutsideTheCodePage",
         justTake,
         {"없음.wav", "10"},
         "",
         expected::msgInputOpenFailed("??.wav"),
         255,
         {}},
    };
}

class WindowsTool : public testing::TestWithParam<Case> {};

TEST_P(WindowsTool, StreamsStatusAndFiles) {
    expectRun(GetParam(), windowsHost());
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsTool, testing::ValuesIn(withSharedCases(cases(), kData)),
                         caseName);

// The helper, and why the tests that need it do not run without it.
std::string helperExe() {
    return environment("WAVSLICE_WINDOWS_HELPER");
}

const char* const kNoHelper =
    "WAVSLICE_WINDOWS_HELPER names no wavslice_test_helper.exe (scripts/windows_build.sh builds "
    "it, scripts/windows_test.sh sets it)";

// The rows that send a stream to a piece, that stream's file now opened as a log that others
// may write into too: no sharing rule keeps the piece off it, only the program's own check of
// where its messages go.
std::vector<Case> streamsSentToAPiece() {
    std::vector<Case> rows;
    for (Case& c : withSharedCases({}, kData)) {
        if (!c.redirection.empty() && c.redirection.find(">>") == std::string::npos) {
            rows.push_back(std::move(c));
        }
    }
    return rows;
}

class WindowsToolSharedStream : public testing::TestWithParam<Case> {};

TEST_P(WindowsToolSharedStream, StreamsStatusAndFiles) {
    if (helperExe().empty()) {
        GTEST_SKIP() << kNoHelper;
    }
    expectRun(GetParam(), windowsSharedStreamHost());
}

INSTANTIATE_TEST_SUITE_P(StreamOpenedForOthersToo, WindowsToolSharedStream,
                         testing::ValuesIn(streamsSentToAPiece()), caseName);

// A disk file opens with the identity that Windows gives it, which tells it from every other
// file, one of the same bytes and time included, and which each of its names shares; a device,
// which nothing else can be, opens with none.
TEST(WindowsFileIdentity, TellsEachDiskFileFromEveryOther) {
    if (helperExe().empty()) {
        GTEST_SKIP() << kNoHelper;
    }
    TempDir dir;
    const Bytes take = simpleWav(kStereo16, kData);
    writeFile(dir / "take.wav", take);
    writeFile(dir / "twin.wav", take);
    fs::last_write_time(dir / "twin.wav", fs::last_write_time(dir / "take.wav"));
    fs::create_hard_link(dir / "take.wav", dir / "link.wav");

    const ToolRun r =
        runProgram(dir.path(), {environment("WAVSLICE_WINE"), helperExe(), "--identity", "take.wav",
                                "twin.wav", "link.wav", "NUL"});

    // "volume index" a line, each file in turn.
    std::vector<std::string> ids;
    std::size_t at = 0;
    for (std::size_t end = r.out.find("\r\n"); end != Bytes::npos; end = r.out.find("\r\n", at)) {
        ids.push_back(r.out.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(ids.size(), 4u) << r.out << r.err;
    const std::string none = "0 0";
    EXPECT_NE(ids[0], none);
    EXPECT_NE(ids[1], none);
    EXPECT_NE(ids[1], ids[0]);
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_EQ(ids[3], none);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Pieces go to the current directory where their paths pass the limit: the take's directory
// is the current one, its path 255 units long, near the longest that Windows starts a
// program in (258), and each piece's path 267.
TEST(WindowsToolLongPaths, PiecesInACurrentDirectoryNearTheLimit) {
    const std::size_t runDir = windowsPath(TempDir().path()).size();
    const std::string deep(255 - runDir - 1, 'c');
    const Files written = piecesAtTen("take", kData);
    Case c = takeAtTen("LongCurrentDirectory",
                       {{deep + "/", ""}, {deep + "/take.wav", simpleWav(kStereo16, kData)}},
                       "take.wav", "take");
    c.cwd = deep;
    c.written.clear();
    for (const auto& [name, bytes] : written) {
        std::string path = deep;
        path += '/';
        path += name;
        c.written[path] = bytes;
    }
    expectRun(c, windowsHost());
}

// On a console every text shows whole, whatever the console's code page: the report, the
// progress lines and an error, as the UTF-8 build prints them, with a name that code page
// 932 cannot spell. Wine gives the program a console when its streams are a terminal, and
// draws it there; tests/screen.py reads the screen. Each stream is judged on its own: one
// that is a pipe gets code page 932 as before, with '?' for that name.
TEST(WindowsToolConsole, ShowsEveryTextWholeInAnyCodePage) {
    struct Run {
        const char* locale;  // Wine's console takes its code page from it: 932, or 437
        const char* pipe;    // the stream that is a pipe, if any
    };
    const auto named = [](const Bytes& text, const std::string& name) {
        return replaceAll(text, "<name>", name);
    };
    // The texts as printed, for a take named <name>.wav whose second piece cannot be made.
    const Bytes merged = mergedCutFailingAtSecondPiece("<name>");
    const Bytes out = reportOut("<name>.wav", kStereo16) +
                      expected::msgPieceDone("<name>.wav", "<name>000.wav", 0, 9, 10);
    const Bytes err = reportErr(kTakeBytes) + expected::msgCannotOpen("<name>001.wav");

    for (const Run run : {Run{"ja_JP.UTF-8", nullptr}, Run{"C.UTF-8", nullptr},
                          Run{"ja_JP.UTF-8", "--out-pipe"}, Run{"C.UTF-8", "--err-pipe"}}) {
        SCOPED_TRACE(std::string(run.locale) + (run.pipe != nullptr ? run.pipe : ""));
        TempDir dir;
        TempDir pipeDir;
        writeFile(dir / "Café.wav", simpleWav(kStereo16, kData));
        fs::create_directory(dir / "Café001.wav");
        std::vector<std::string> command{environment("WAVSLICE_PYTHON"),
                                         environment("WAVSLICE_SCREEN")};
        if (run.pipe != nullptr) {
            command.insert(command.end(), {run.pipe, pipeDir / "piped"});
        }
        command.insert(command.end(), {environment("WAVSLICE_TOOL"), "Café.wav", "10"});
        const char* locale = run.locale;
        const ToolRun r = runProgram(dir.path(), command, false, [locale] {
            setenv("LANG", locale, 1);
            setenv("LC_ALL", locale, 1);
            endIfItWaits();
        });

        const bool outPiped = run.pipe != nullptr && std::string(run.pipe) == "--out-pipe";
        const Bytes shown = run.pipe == nullptr ? merged : outPiped ? err : out;
        EXPECT_EQ(r.out, screenOf(named(utf8FromT(shown), "Café")));
        if (run.pipe != nullptr) {
            EXPECT_EQ(readFile(pipeDir / "piped"), crlf(named(outPiped ? out : err, "Caf?")));
        }
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(readFile(dir / "Café000.wav"), piece(kStereo16, kData, 0, kTakeTenSeconds));
    }
}

// The program on a terminal of its own, as in the test above: tests/screen.py with `screen`'s
// options and steps, then `program` and `args`, in a Japanese locale.
ToolRun onScreen(const std::string& cwd, const std::vector<std::string>& screen,
                 const std::vector<std::string>& program, const std::vector<std::string>& args) {
    std::vector<std::string> command{environment("WAVSLICE_PYTHON"),
                                     environment("WAVSLICE_SCREEN")};
    command.insert(command.end(), screen.begin(), screen.end());
    command.insert(command.end(), program.begin(), program.end());
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(cwd, command, false, [] {
        setenv("LANG", "ja_JP.UTF-8", 1);
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        endIfItWaits();
    });
}

// The arguments that give the usage: none (a double-click), one (a file dropped on the
// program), three.
std::vector<std::vector<std::string>> usageArguments(const std::string& dir) {
    return {{}, {windowsPath(dir + "/take.wav")}, {"take.wav", "10", "x"}};
}

// Started as Explorer starts it, alone on its console with every stream on it (Wine gives the
// program a console of its own when its streams are a terminal): the usage, then where the
// program is used, and the window is held until a key is pressed. A step of tests/screen.py
// runs only while the program reads its console, so the file that the second one makes, a
// second after the prompt showed, says that the program was still waiting for the key then.
TEST(WindowsToolConsole, AloneTheUsageSaysWhereItIsUsedAndWaitsForAKey) {
    const std::string pressAKey = utf8FromT(expected::msgDropPressAKey()).substr(1);
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, kData));
    for (const std::vector<std::string>& args : usageArguments(dir.path())) {
        SCOPED_TRACE(std::to_string(args.size()) + " arguments");
        fs::remove(dir / "waited");
        const ToolRun r = onScreen(dir.path(),
                                   {"--run", pressAKey, "sleep 1", "--run", pressAKey,
                                    "touch waited", "--type", pressAKey, " "},
                                   {environment("WAVSLICE_TOOL")}, args);
        EXPECT_EQ(r.out,
                  screenOf(utf8FromT(expected::printUsage() + expected::msgUsageFromAPrompt() +
                                     expected::msgDropPressAKey())));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 255);
        EXPECT_TRUE(fs::exists(dir / "waited")) << "it did not wait for a key";
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"take.wav", "waited"}));
    }
}

// From a command prompt, on the console it shares with cmd, and alone on its console but with
// standard output or standard error on a pipe, the usage as ever, nothing after it, and no
// wait: a wait would hold the run until endIfItWaits ends it.
TEST(WindowsToolConsole, FromAPromptOrWithAStreamOnAPipeTheUsageAloneAndNoWait) {
    const std::string wavslice = windowsPath(environment("WAVSLICE_WINDOWS_EXE"));
    const Bytes usage = expected::printUsage();
    TempDir dir;
    TempDir pipeDir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, kData));
    for (const std::vector<std::string>& args : usageArguments(dir.path())) {
        SCOPED_TRACE(std::to_string(args.size()) + " arguments");
        const ToolRun prompt =
            onScreen(dir.path(), {}, {environment("WAVSLICE_WINE"), "cmd", "/c", wavslice}, args);
        EXPECT_EQ(prompt.out, screenOf(utf8FromT(usage)));
        EXPECT_EQ(prompt.err, "");
        EXPECT_EQ(prompt.status, 255);

        for (const char* pipe : {"--out-pipe", "--err-pipe"}) {
            SCOPED_TRACE(pipe);
            const bool outPiped = std::string(pipe) == "--out-pipe";
            const ToolRun r = onScreen(dir.path(), {pipe, pipeDir / "piped"},
                                       {environment("WAVSLICE_TOOL")}, args);
            EXPECT_EQ(r.out, outPiped ? screenOf(utf8FromT(usage)) : "");
            EXPECT_EQ(readFile(pipeDir / "piped"), outPiped ? "" : crlf(usage));
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.status, 255);
        }
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
    }
}

}  // namespace

Host hostUnderTest() {
    return windowsHost();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (const char* name : {"WAVSLICE_TOOL", "WAVSLICE_PYTHON", "WAVSLICE_SCREEN"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            std::fprintf(stderr,
                         "%s is not set. WAVSLICE_TOOL names the program that runs wavslice.exe "
                         "under Wine, WAVSLICE_PYTHON a Python with pyte, WAVSLICE_SCREEN "
                         "tests/screen.py; run these tests with scripts/windows_test.sh\n",
                         name);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
