// Runs that every system's program must make alike, where the user's data is at stake: piece
// names that lead to the input, FIFOs where files are expected, and positions past 2 GiB.
// Built into the Linux end-to-end tests and into the Wine tests alike, each run goes to the
// system that its test program names (hostUnderTest), so a check changed here changes for
// both.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// Line feeds, a carriage return and the text-mode end-of-file byte lead the data: a piece
// read or written in text mode cannot come out right.
const Bytes kData = takeData("\n\x1a\r\n");

// --- Piece names that lead to the input ------------------------------------------------------

enum class Link { Symbolic, RelativeSymbolic, Hard };

struct LinkCase {
    const char* name;
    const char* input;  // where the take lies, relative to the run directory
    const char* link;   // the piece name made a link to it
    Link kind;          // a symbolic link holds the input's absolute path, or its relative one
    int donePieces;     // pieces written before the link is met
};

WAVSLICE_PRINT_BY_NAME(LinkCase)

class ToolLinkToInput : public testing::TestWithParam<LinkCase> {};

// The link is opened, found to be the input (by device and inode, or by volume and file
// index) and left alone: nothing of the input is lost, the run stops there with the
// piece-open failure, earlier pieces stay whole, and no later one is begun. On Windows the
// input is also held open with no writer let in beside it, so either guard alone spares it.
TEST_P(ToolLinkToInput, LeavesTheInputWhole) {
    const LinkCase& c = GetParam();
    const Host host = hostUnderTest();
    TempDir dir;
    const Bytes take = simpleWav(kStereo16, kData);
    const fs::path input = dir / c.input;
    const fs::path link = dir / c.link;
    fs::create_directories(input.parent_path());
    writeFile(input, take);
    const auto mtime = fs::last_write_time(input);
    switch (c.kind) {
        case Link::Symbolic:
            fs::create_symlink(fs::absolute(input), link);
            break;
        case Link::RelativeSymbolic:
            fs::create_symlink(fs::relative(input, link.parent_path()), link);
            break;
        case Link::Hard:
            fs::create_hard_link(input, link);
            break;
    }

    const ToolRun r = runTool(dir.path(), {c.input, "10"});

    Bytes out = reportOut(c.input, kStereo16);
    std::vector<std::string> names{fs::path(c.input).begin()->string(), c.link};
    const auto pieces = piecesAtTen("take", kData);
    auto next = pieces.begin();
    for (int i = 0; i < c.donePieces; ++i, ++next) {
        out += expected::msgPieceDone(c.input, next->first, 10 * i, 10 * i + 9, 10);
        EXPECT_EQ(readFile(dir / next->first), next->second) << next->first;
        names.push_back(next->first);
    }
    EXPECT_EQ(r.out, host.arrived(out));
    EXPECT_EQ(r.err, host.arrived(reportErr(kTakeBytes) + expected::msgCannotOpen(c.link)));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(readFile(input), take);
    EXPECT_EQ(fs::last_write_time(input), mtime);
    EXPECT_TRUE(fs::equivalent(link, input));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listDir(dir.path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ToolLinkToInput,
    testing::Values(
        LinkCase{"SymbolicLinkAsSecondPiece", "take.wav", "take001.wav", Link::Symbolic, 1},
        LinkCase{"RelativeSymbolicLinkAsSecondPiece", "take.wav", "take001.wav",
                 Link::RelativeSymbolic, 1},
        LinkCase{"HardLinkAsSecondPiece", "take.wav", "take001.wav", Link::Hard, 1},
        LinkCase{"SymbolicLinkAsFirstPiece", "take.wav", "take000.wav", Link::Symbolic, 0},
        LinkCase{"HardLinkToAnInputElsewhere", "rec/take.wav", "take002.wav", Link::Hard, 2}),
    caseName);

// --- FIFOs where files are expected ------------------------------------------------------------

// Every piece reopens and positions the input, so a FIFO is refused at once, before the path
// line, as an input that cannot be opened, whatever is at its other end: nothing waits for
// it, and a tool that waits is ended by SIGALRM.
TEST(ToolFifo, AsTheInputIsRefusedAtOnce) {
    const Host host = hostUnderTest();
    TempDir dir;
    const Bytes take = simpleWav(kStereo16, kData);
    struct Row {
        const char* writer;
        const char* input;
    };
    const Row rows[] = {
        {"a writer that filled it", "fed.wav"},
        {"a writer that wrote nothing", "held.wav"},
        {"no writer", "idle.wav"},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(mkfifo((dir / row.input).c_str(), 0644), 0);
    }
    // This process is both writers, as `cat take.wav > fed.wav` would be for the first; the
    // take fits the FIFO's buffer, and no writer process is left behind.
    const int fed = open((dir / "fed.wav").c_str(), O_RDWR);
    const int held = open((dir / "held.wav").c_str(), O_RDWR);
    ASSERT_GE(fed, 0);
    ASSERT_GE(held, 0);
    ASSERT_EQ(write(fed, take.data(), take.size()), static_cast<ssize_t>(take.size()));

    for (const Row& row : rows) {
        SCOPED_TRACE(row.writer);
        const ToolRun r = runTool(dir.path(), {row.input, "10"}, false, endIfItWaits);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, host.arrived(expected::msgInputOpenFailed(row.input)));
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(listDir(dir.path()),
                  (std::vector<std::string>{"fed.wav", "held.wav", "idle.wav"}));
    }
    close(fed);
    close(held);
}

// A FIFO under a piece's name is refused at once, whether something reads it or not, and
// nothing is written into it.
TEST(ToolFifo, AsAPieceIsRefusedAtOnce) {
    const Host host = hostUnderTest();
    for (const bool withReader : {false, true}) {
        SCOPED_TRACE(withReader ? "with a reader" : "without a reader");
        TempDir dir;
        writeFile(dir / "take.wav", simpleWav(kStereo16, kData));
        ASSERT_EQ(mkfifo((dir / "take001.wav").c_str(), 0644), 0);
        const int reader =
            withReader ? open((dir / "take001.wav").c_str(), O_RDONLY | O_NONBLOCK) : -1;

        const ToolRun r = runTool(dir.path(), {"take.wav", "10"}, false, endIfItWaits);

        EXPECT_EQ(r.out, host.arrived(reportOut("take.wav", kStereo16) +
                                      expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10)));
        EXPECT_EQ(r.err,
                  host.arrived(reportErr(kTakeBytes) + expected::msgCannotOpen("take001.wav")));
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(readFile(dir / "take000.wav"), piece(kStereo16, kData, 0, kTakeTenSeconds));
        EXPECT_TRUE(fs::is_fifo(dir / "take001.wav"));
        EXPECT_EQ(listDir(dir.path()),
                  (std::vector<std::string>{"take.wav", "take000.wav", "take001.wav"}));
        if (withReader) {
            char byte = 0;
            EXPECT_LE(read(reader, &byte, 1), 0) << "the piece was written into the FIFO";
            close(reader);
        }
    }
}

// --- Positions past 2 GiB ----------------------------------------------------------------------

// The data starts below 2 GiB and ends above it, the chunks after it lie past 3 GiB, and the
// last one claims to reach past 4 GiB: listed, not wrapped. Positions must go through 64-bit
// calls everywhere, the Windows C runtime's included, whose `long` is 32 bits. Most of the
// file is a LIST chunk that the walk seeks over; it is a hole, so the file costs no disk.
TEST(ToolLargeFile, PositionsPastTwoAndThreeGiB) {
    const Host host = hostUnderTest();
    TempDir dir;
    const std::uint32_t listSize = (1u << 31) - 100;
    const std::uint32_t junkSize = (1u << 30) + 7;
    const Bytes data = Bytes("\n\x1a") + samples(25 * 32 + 3);
    const Bytes head = "RIFF" + le32s(0xFFFFFFFFu) + "WAVE" + chunk("fmt ", fmtPayload(kStereo16)) +
                       chunkHeader("LIST", listSize);
    const std::uint64_t dataChunk = head.size() + listSize;
    const std::uint64_t junk = dataChunk + 8 + data.size();
    const std::uint64_t last = junk + 8 + junkSize;
    ASSERT_LT(dataChunk, 2ull << 30);
    ASSERT_GT(junk, 2ull << 30);
    ASSERT_GT(last, 3ull << 30);
    if (!writeSparse(dir / "big.wav", {{0, head},
                                       {dataChunk, chunk("data", data)},
                                       {junk, chunkHeader("JUNK", junkSize)},
                                       {last, chunkHeader("PAD ", 0xFFFFFFF0u)}})) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }

    const ToolRun r = runTool(dir.path(), {"big.wav", "10"});
    EXPECT_EQ(r.out,
              host.arrived(expected::msgPathLine("big.wav") + expected::msgFmtReport(kStereo16) +
                           expected::msgOtherChunkLength("LIST", 2147483548) +
                           expected::msgOtherChunkLength("JUNK", 1073741831) +
                           expected::msgOtherChunkLength("PAD ", 4294967280u) +
                           progressAtTen("big.wav", "big")));
    EXPECT_EQ(r.err, host.arrived(reportErr(805)));
    EXPECT_EQ(r.status, 0);
    expectFiles(dir.path(), piecesAtTen("big", data));
}

}  // namespace
