// Runs the built tool where a user's data is at stake and only Linux can set the scene: a
// piece name that leads into another file system, an input moved or replaced during the run,
// a close that fails, closed standard descriptors, and a pipe or a terminal as the input.
// The runs that the Windows program must make alike (links to the input, FIFOs) are in
// shared_test.cpp.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "interposed.h"
#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

const Bytes kData = takeData();

// --- Piece names that lead to the input ------------------------------------------------------

// A file is its device and its inode number together: two file systems number their files
// alike, so a piece name that is a link to the other one's file of the input's number is
// that other file, and written as any other.
TEST(ToolLinkToAnotherFileSystem, SameInodeNumberElsewhereIsWritten) {
    constexpr int kNoMounts = 77;
    constexpr int kNoCollision = 78;
    TempDir dir;
    const Bytes take = simpleWav(kStereo16, kData);
    // In a mount namespace of the tool's own, two fresh tmpfs each hold one file: each
    // numbers its files from the same start.
    const ToolRun r = runTool(dir.path(), {"a/take.wav", "10"}, false, [take] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mkdir("a", 0755) != 0 || mkdir("b", 0755) != 0 ||
            mount("tmpfs", "a", "tmpfs", 0, nullptr) != 0 ||
            mount("tmpfs", "b", "tmpfs", 0, nullptr) != 0) {
            _exit(kNoMounts);
        }
        writeFile("a/take.wav", take);
        writeFile("b/other.wav", samples(100));
        struct stat input {};
        struct stat other {};
        if (stat("a/take.wav", &input) != 0 || stat("b/other.wav", &other) != 0 ||
            input.st_ino != other.st_ino || input.st_dev == other.st_dev ||
            symlink("b/other.wav", "take000.wav") != 0) {
            _exit(kNoCollision);
        }
    });
    if (r.status == kNoMounts) {
        GTEST_SKIP() << "mounting tmpfs in a mount namespace of its own needs root";
    }
    if (r.status == kNoCollision) {
        GTEST_SKIP() << "two fresh tmpfs did not give their first files one inode number";
    }
    EXPECT_EQ(r.out, reportOut("a/take.wav", kStereo16) + progressAtTen("a/take.wav", "take"));
    EXPECT_EQ(r.err, reportErr(kTakeBytes));
    EXPECT_EQ(r.status, 0);
    // The link's target went with the namespace; the link and the other pieces stay.
    EXPECT_TRUE(fs::is_symlink(dir / "take000.wav"));
    EXPECT_EQ(readFile(dir / "take001.wav"),
              piece(kStereo16, kData, kTakeTenSeconds, kTakeTenSeconds));
}

// --- Moments no outside process can time ----------------------------------------------------

// 8-bit data that the take's 16-bit header would cover, were it cut from this file.
const Bytes kOther = simpleWav(kStereo8, samples(406, 5));

struct MovedCase {
    const char* name;
    Files before;      // beside take.wav
    const char* from;  // renamed to `to` just before take001.wav is opened
    const char* to;
    const char* unopened;  // the name whose open failure ends the run
    Files after;           // the run directory afterwards, but take000.wav
};

WAVSLICE_PRINT_BY_NAME(MovedCase)

class ToolInputMoved : public testing::TestWithParam<MovedCase> {};

// Every piece is checked against the file the header was read from, never against what the
// input's name leads to now: the former input is not truncated under a piece's name, and
// another file in its place never lends its bytes to the pieces.
TEST_P(ToolInputMoved, PiecesComeOnlyFromTheFileRead) {
    const MovedCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, kData));
    for (const auto& [name, bytes] : c.before) {
        writeFile(dir / name, bytes);
    }

    const ToolRun r = runTool(dir.path(), {"take.wav", "10"}, false,
                              interposed({{"WAVSLICE_AT_OPEN", "take001.wav"},
                                          {"WAVSLICE_RENAME", std::string(c.from) + ":" + c.to}}));

    EXPECT_EQ(r.out, reportOut("take.wav", kStereo16) +
                         expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10));
    EXPECT_EQ(r.err, reportErr(kTakeBytes) + expected::msgCannotOpen(c.unopened));
    EXPECT_EQ(r.status, 255);
    Files after = c.after;
    after["take000.wav"] = piece(kStereo16, kData, 0, kTakeTenSeconds);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after) {
        EXPECT_EQ(readFile(dir / name), bytes) << name;
        names.push_back(name);
    }
    EXPECT_EQ(listDir(dir.path()), names);
}

INSTANTIATE_TEST_SUITE_P(Renames, ToolInputMoved,
                         testing::Values(
                             // `mv take.wav take001.wav` once take000.wav is there.
                             MovedCase{"InputRenamedToTheNextPieceName",
                                       {},
                                       "take.wav",
                                       "take001.wav",
                                       "take001.wav",
                                       {{"take001.wav", simpleWav(kStereo16, kData)}}},
                             // `mv other.wav take.wav`.
                             MovedCase{"InputReplacedByAnotherFile",
                                       {{"other.wav", kOther}},
                                       "other.wav",
                                       "take.wav",
                                       "take.wav",
                                       {{"take.wav", kOther},
                                        {"take001.wav", pieceHeader(kStereo16, kTakeTenSeconds)}}}),
                         caseName);

// A write error that only the close reports (NFS, SMB, FUSE, a quota) fails its piece with
// the copy's message: no progress line for it, status -1, and no later piece.
TEST(ToolClose, AFailedCloseFailsThePiece) {
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, kData));

    const ToolRun r = runTool(dir.path(), {"take.wav", "10"}, false,
                              interposed({{"WAVSLICE_FAIL_CLOSE", "take001.wav"}}));

    EXPECT_EQ(r.out, reportOut("take.wav", kStereo16) +
                         expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10));
    EXPECT_EQ(r.err, reportErr(kTakeBytes) + expected::msgDataWriteFailed());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(readFile(dir / "take000.wav"), piece(kStereo16, kData, 0, kTakeTenSeconds));
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{"take.wav", "take000.wav", "take001.wav"}));
}

// --- Closed standard descriptors --------------------------------------------------------------

struct ClosedCase {
    const char* name;
    std::vector<int> closed;  // descriptors closed when the tool starts
};

WAVSLICE_PRINT_BY_NAME(ClosedCase)

class ToolClosedStream : public testing::TestWithParam<ClosedCase> {};

// The data claims kTakeBytes, the file holds 400: four pieces of 3 seconds, then a fifth that
// fails in the copy and prints its message. No text reaches a piece, whichever stream is shut.
TEST_P(ToolClosedStream, NoTextReachesAPiece) {
    const ClosedCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "tr.wav", simpleWav(kStereo16, kData).substr(0, kSimpleWavDataAt + 400));
    const std::vector<int> closed = c.closed;
    const ToolRun r = runTool(dir.path(), {"tr.wav", "3"}, false, [closed] {
        for (const int fd : closed) {
            close(fd);
        }
    });

    Bytes out = reportOut("tr.wav", kStereo16);
    std::vector<std::string> names{"tr.wav"};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "tr00" + std::to_string(i) + ".wav";
        names.push_back(name);
        const Bytes whole = piece(kStereo16, kData, 96 * static_cast<std::size_t>(i), 96);
        EXPECT_EQ(readFile(dir / name), i < 4 ? whole : whole.substr(0, 44 + 16)) << name;
        if (i < 4) {
            out += expected::msgPieceDone("tr.wav", name, 3 * i, 3 * i + 2, 3);
        }
    }
    const auto isClosed = [&](int fd) {
        return std::find(closed.begin(), closed.end(), fd) != closed.end();
    };
    EXPECT_EQ(r.out, isClosed(1) ? "" : out);
    EXPECT_EQ(r.err, isClosed(2) ? "" : reportErr(kTakeBytes) + expected::msgDataWriteFailed());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()), names);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ToolClosedStream,
                         testing::Values(ClosedCase{"StandardError", {2}},
                                         ClosedCase{"StandardOutput", {1}},
                                         // The input is held open from the header on, so it
                                         // takes the lowest closed descriptor; the next one
                                         // is left for a piece.
                                         ClosedCase{"OutputAndError", {1, 2}},
                                         ClosedCase{"InputAndError", {0, 2}},
                                         ClosedCase{"AllThree", {0, 1, 2}}),
                         caseName);

// --- Inputs that cannot be positioned
// -------------------------------------------------------------

// A pipe behind standard input is refused at once, before the path line, as an input that
// cannot be opened: every piece reopens and positions the input. (FIFOs, which Windows opens
// too, are in shared_test.cpp.) Linux only: Windows has no path that names a program's
// standard input, and under Wine /dev/stdin is opened by the Wine server, as its own.
TEST(ToolUnseekableInput, PipeBehindStandardInputIsRefusedAtOnce) {
    TempDir dir;
    const Bytes take = simpleWav(kStereo16, kData);

    const auto input = withInput(take);
    const ToolRun r = runTool(dir.path(), {"/dev/stdin", "10"}, false, [&input] {
        endIfItWaits();
        input();
    });

    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, expected::msgInputOpenFailed("/dev/stdin"));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{});
}

// A terminal cannot be positioned either: refused before the path line, and never read, so
// the run does not wait for a line typed there.
TEST(ToolUnseekableInput, TerminalIsRefusedAtOnce) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    TempDir dir;

    const ToolRun r = runTool(dir.path(), {terminal, "10"}, false, endIfItWaits);

    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, expected::msgInputOpenFailed(terminal));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{});
    close(master);
}

// A regular file behind standard input can be positioned, and is cut as any other.
TEST(ToolUnseekableInput, RegularFileBehindStandardInputIsCut) {
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, kData));
    const std::string take = dir / "take.wav";
    const ToolRun r =
        runTool(dir.path(), {"/dev/stdin", "10"}, false, withDescriptor(0, take, O_RDONLY));
    EXPECT_EQ(r.out, reportOut("/dev/stdin", kStereo16) + progressAtTen("/dev/stdin", "stdin"));
    EXPECT_EQ(r.err, reportErr(kTakeBytes));
    EXPECT_EQ(r.status, 0);
    expectFiles(dir.path(), piecesAtTen("stdin", kData));
}

}  // namespace
