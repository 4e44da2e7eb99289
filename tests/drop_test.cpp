// The drop program's own logic, natively: the seconds a user types, each dropped file cut in
// its own folder, and the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/drop.h"
#include "capture.h"
#include "platform/path.h"
#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

TEST(DropSeconds, AsciiOrFullWidthDigitsBetweenSpaces) {
    struct Row {
        const char* line;  // UTF-8, as the program reads it
        SecondsAnswer answer;
        std::int32_t seconds;
    };
    const Row rows[] = {
        {"10", SecondsAnswer::Accepted, 10},
        {"\xEF\xBC\x91\xEF\xBC\x90", SecondsAnswer::Accepted, 10},  // １０
        {" 10 ", SecondsAnswer::Accepted, 10},
        {"\t600\r", SecondsAnswer::Accepted, 600},
        {"\xE3\x80\x80\xEF\xBC\x95\xE3\x80\x80", SecondsAnswer::Accepted, 5},  // U+3000 ５ U+3000
        {"1\xEF\xBC\x99", SecondsAnswer::Accepted, 19},                        // 1９
        {"007", SecondsAnswer::Accepted, 7},
        {"2147483647", SecondsAnswer::Accepted, 2147483647},
        {"", SecondsAnswer::Empty, 0},
        {" \t ", SecondsAnswer::Empty, 0},
        {"\xE3\x80\x80", SecondsAnswer::Empty, 0},
        {"abc", SecondsAnswer::NotDigits, 0},
        {"10\xE7\xA7\x92", SecondsAnswer::NotDigits, 0},  // 10秒
        {"10s", SecondsAnswer::NotDigits, 0},
        {"-5", SecondsAnswer::NotDigits, 0},
        {"+5", SecondsAnswer::NotDigits, 0},
        {"1 0", SecondsAnswer::NotDigits, 0},
        {"1.5", SecondsAnswer::NotDigits, 0},
        {"\xEF\xBC\x9A", SecondsAnswer::NotDigits, 0},  // ：, the code after ９
        {"\xEF\xBC", SecondsAnswer::NotDigits, 0},      // cut short
        {"0", SecondsAnswer::OutOfRange, 0},
        {"\xEF\xBC\x90", SecondsAnswer::OutOfRange, 0},  // ０
        {"2147483648", SecondsAnswer::OutOfRange, 0},
        {"99999999999999999999999", SecondsAnswer::OutOfRange, 0},
    };
    for (const Row& r : rows) {
        std::int32_t seconds = 0;
        EXPECT_EQ(dropReadSeconds(r.line, &seconds), r.answer) << '"' << r.line << '"';
        EXPECT_EQ(seconds, r.seconds) << '"' << r.line << '"';
    }
}

// Fails the files whose name holds "bad", printing a line of its own.
int cutUnlessBad(const std::string& path, std::int32_t) {
    std::printf("cut %s", path.c_str());
    return path.find("bad") == std::string::npos ? 0 : -1;
}

// Every file gets its turn, whatever failed before it; the summary names the failures.
TEST(DropEach, GoesOnPastAFailureAndNamesIt) {
    struct Row {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> failed;
        int status;
    };
    const Row rows[] = {
        {"all cut", {"C:\\a.wav", "D:\\b.wav"}, {}, 0},
        {"first and last fail",
         {"C:\\bad1.wav", "C:\\a.wav", "C:\\bad2.wav"},
         {"C:\\bad1.wav", "C:\\bad2.wav"},
         -1},
        {"none cut", {"C:\\bad.wav"}, {"C:\\bad.wav"}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Captured c = captureOutput([&r] { return dropCutEach(r.paths, 10, cutUnlessBad); });
        Bytes out;
        const int count = static_cast<int>(r.paths.size());
        for (int i = 0; i < count; ++i) {
            const std::string& path = r.paths[static_cast<std::size_t>(i)];
            out += expected::msgDropFileStart(i + 1, count, path) + "cut " + path;
            out += path.find("bad") == std::string::npos ? "\n" : "";
        }
        EXPECT_EQ(c.out, out + dropSummary(count, r.failed));
        EXPECT_EQ(c.err, "");
        EXPECT_EQ(c.result, r.status);
    }
}

// Each file is cut in its own folder, so its pieces lie beside it, wherever the program was
// started. A folder that cannot become the current one fails that file alone, and a folder
// given as a file fails as the tool fails it.
TEST(DropInFolder, PiecesBesideEachInputAndAFolderTooLongFailsAlone) {
    TempDir dir;
    TempDir start;
    const Bytes dataA = takeData("a");
    const Bytes dataB = takeData("bb");
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    writeFile(dir / "a/take.wav", simpleWav(kStereo16, dataA));
    writeFile(dir / "b/b.wav", simpleWav(kStereo16, dataB));
    // A name longer than any file system takes: the folder is refused for its length.
    const std::string tooLong = dir / std::string(300, 'x');
    const std::vector<std::string> paths{dir / "a/take.wav", tooLong + "/c.wav", dir / "b/b.wav",
                                         dir / "a"};

    Captured c;
    inDirectory(start.path(), [&] {
        c = captureOutput([&] { return dropCutEach(paths, 10, dropCutInFolder); });
    });

    EXPECT_EQ(c.out, expected::msgDropFileStart(1, 4, paths[0]) + reportOut(paths[0], kStereo16) +
                         progressAtTen(paths[0], "take") + "\n" +
                         expected::msgDropFileStart(2, 4, paths[1]) +
                         expected::msgDropFileStart(3, 4, paths[2]) +
                         reportOut(paths[2], kStereo16) + progressAtTen(paths[2], "b") + "\n" +
                         expected::msgDropFileStart(4, 4, paths[3]) +
                         dropSummary(4, {paths[1], paths[3]}));
    EXPECT_EQ(c.err, reportErr(kTakeBytes) + expected::msgDropFolderTooLong(tooLong) +
                         reportErr(kTakeBytes) + expected::msgInputOpenFailed(paths[3]));
    EXPECT_EQ(c.result, -1);
    expectFiles(dir / "a", piecesAtTen("take", dataA));
    expectFiles(dir / "b", piecesAtTen("b", dataB));
    EXPECT_EQ(listDir(dir / "a").size(), 4u);
    EXPECT_EQ(listDir(dir / "b").size(), 4u);
    EXPECT_EQ(listDir(start.path()), std::vector<std::string>{});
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

}  // namespace
