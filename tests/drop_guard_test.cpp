// The drop program at the edges its other tests leave open: the data size that the report
// says and the pieces hold, an odd "fmt " read past its pad byte, the 4 GiB limit on both sides,
// and lengths typed with more digits than 64 bits hold.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drop.h"
#include "capture.h"
#include "drop_cut.h"
#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

// --- The data's size, as reported and as cut ---------------------------------------------------

// 32-bit float stereo at 8 Hz, with a "fmt " of 19 bytes: cbSize 1 and one byte of extension.
constexpr Fmt kFloat{3, 2, 8, 64, 8, 32};
Bytes oddFmt() {
    return fmtPayload(kFloat) + le16s(1) + Bytes(1, '\x2A');
}

// A piece of the take of oddFmt(), spelled out: the float format's own 18 bytes (no extension
// byte), then "fact" with the frame count, then "data".
Bytes oddFmtPiece(const Bytes& data, std::size_t start, std::size_t length) {
    const auto size = static_cast<std::uint32_t>(length);
    return "RIFF" + le32s(50 + size) + "WAVE" + "fmt " + le32s(18) + fmtPayload(kFloat) + le16s(0) +
           "fact" + le32s(4) + le32s(size / 8) + "data" + le32s(size) + data.substr(start, length);
}

struct SizeCase {
    const char* name;
    Bytes file;
    // What the report must hold on each stream; empty for nothing in particular.
    Bytes errHolds;
    Bytes outHolds;
    std::vector<Bytes> pieces;  // at 10 seconds, in order
};
WAVSLICE_PRINT_BY_NAME(SizeCase)

std::vector<SizeCase> sizeCases() {
    const Bytes exact = samples(kTakeWholeSeconds);
    const Bytes shortByOne = samples(kTakeWholeSeconds - 1, 2);
    const Bytes floats = samples(std::size_t{64} * 25 + std::size_t{8} * 3, 3);
    return {
        // The ds64 size stands for the 32-bit placeholder, in the report too; a chunk follows
        // the data.
        {"RF64ReportsTheDs64Size",
         "RF64" + le32s(0xFFFFFFFFu) + "WAVE" +
             chunk("ds64",
                   le64s(0xFFFFFFFFull) + le64s(kTakeWholeSeconds) + le64s(200) + le32s(0)) +
             chunk("fmt ", fmtPayload(kStereo16)) + chunkHeader("data", 0xFFFFFFFFu) + exact +
             chunk("JUNK", "junk!!"),
         expected::msgDataLength(kTakeWholeSeconds),
         "",
         {piece(kStereo16, exact, 0, 320), piece(kStereo16, exact, 320, 320),
          piece(kStereo16, exact, 640, 160)}},
        // 800 bytes declared, 799 there: read to the end, 24 whole seconds.
        {"DataSizeOneBytePastTheEnd",
         riff(chunk("fmt ", fmtPayload(kStereo16)) + chunkHeader("data", kTakeWholeSeconds) +
              shortByOne),
         expected::msgDataLength(kTakeWholeSeconds),
         expected::msgDataToEnd(kTakeWholeSeconds - 1),
         {piece(kStereo16, shortByOne, 0, 320), piece(kStereo16, shortByOne, 320, 320),
          piece(kStereo16, shortByOne, 640, 128)}},
        // A "fmt " of odd size is read past its pad byte: the samples start where the take's do.
        {"OddFmtPaddedInThePieces",
         riff(chunk("fmt ", oddFmt()) + Bytes(1, '\0') + chunk("data", floats)),
         expected::msgDataLength(floats.size()),
         "",
         {oddFmtPiece(floats, 0, 640), oddFmtPiece(floats, 640, 640),
          oddFmtPiece(floats, 1280, 320)}},
    };
}

class DropGuardSize : public testing::TestWithParam<SizeCase> {};

TEST_P(DropGuardSize, TheReportSaysTheSizeAndThePiecesHoldTheBytes) {
    const SizeCase& k = GetParam();
    TempDir dir;
    writeFile(dir / "take.wav", k.file);
    DropOutcome outcome;
    // The sizes are said in the report, which --details asks for.
    const Captured c = cutTake(dir / "take.wav", 10, &outcome, {}, true);
    EXPECT_EQ(outcome.why, DropWhy::Cut) << c.out << c.err;
    EXPECT_NE(c.err.find(k.errHolds), Bytes::npos) << c.err;
    EXPECT_NE(c.out.find(k.outHolds), Bytes::npos) << c.out;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < k.pieces.size(); ++i) {
        const std::string name = "take_00" + std::to_string(i) + ".wav";
        names.push_back(name);
        EXPECT_EQ(readFile(dir / ("take/" + name)), k.pieces[i]) << name;
    }
    EXPECT_EQ(listDir(dir / "take"), names);
    EXPECT_EQ(readFile(dir / "take.wav"), k.file);
}

INSTANTIATE_TEST_SUITE_P(Takes, DropGuardSize, testing::ValuesIn(sizeCases()), caseName);

// --- Past 4 GiB ------------------------------------------------------------------------------

struct LargeCase {
    const char* name;
    Bytes head;               // up to the data
    std::uint64_t dataBytes;  // from the head to the end of the (sparse) file
    std::int32_t seconds;
    DropWhy why;
    CutFault fault;
    std::int32_t longestSeconds;
    Bytes outHolds;
};
WAVSLICE_PRINT_BY_NAME(LargeCase)

std::vector<LargeCase> largeCases() {
    constexpr std::uint64_t kFourGiB = 1ull << 32;
    const Fmt mega{1, 1, 1000000, 1000000, 1, 8};
    const Fmt eight{1, 1, 8, 8, 1, 8};
    const Bytes toEnd = expected::msgDataToEnd(kFourGiB + (1u << 20) - 44);
    return {
        // A RIFF data size of 0xFFFFFFFF never written, in a file that reaches past it: the
        // data runs to the end, 4296 seconds, and a piece of them all would pass 4 GiB.
        {"RiffAllOnesReachedByTheFile",
         "RIFF" + le32s(0xFFFFFFFFu) + "WAVE" + chunk("fmt ", fmtPayload(mega)) +
             chunkHeader("data", 0xFFFFFFFFu),
         kFourGiB + (1u << 20) - 44, 7200, DropWhy::PieceTooLarge, CutFault::None,
         4294,  // (4 GiB - 1 - 36) / 1000000
         toEnd},
        // 536870907 seconds of 8 bytes are 4294967256 bytes: the largest piece whose RIFF size
        // (36 more) still fits 32 bits. It is cut, until the disk (here, a limit) is full.
        {"RF64PieceAtTheLimit",
         "RF64" + le32s(0xFFFFFFFFu) + "WAVE" +
             chunk("ds64",
                   le64s(0xFFFFFFFFull) + le64s(kFourGiB + 64) + le64s(kFourGiB + 64) + le32s(0)) +
             chunk("fmt ", fmtPayload(eight)) + chunkHeader("data", 0xFFFFFFFFu),
         kFourGiB + 64, 536870907, DropWhy::Refused, CutFault::CopyFailed, 0,
         expected::msgDropPiecesFolder("take")},
    };
}

class DropGuardLarge : public testing::TestWithParam<LargeCase> {};

TEST_P(DropGuardLarge, FourGiBIsWhereThePiecesStop) {
    const LargeCase& k = GetParam();
    TempDir dir;
    const std::uint64_t size = k.head.size() + k.dataBytes;
    if (!writeSparse(dir / "take.wav", {{0, k.head}, {size - 1, Bytes(1, '\x7F')}})) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }
    DropOutcome outcome;
    Captured c;
    {
        const FileSizeLimit limit(1 << 20);
        c = cutTake(dir / "take.wav", k.seconds, &outcome, {}, true);
    }
    EXPECT_EQ(outcome.why, k.why) << c.out.substr(0, 4000) << c.err;
    EXPECT_EQ(outcome.fault, k.fault);
    EXPECT_EQ(outcome.longestSeconds, k.longestSeconds);
    EXPECT_NE(c.out.find(k.outHolds), Bytes::npos) << c.out.substr(0, 4000);
    if (k.why == DropWhy::PieceTooLarge) {
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"take.wav"});
    }
}

INSTANTIATE_TEST_SUITE_P(Takes, DropGuardLarge, testing::ValuesIn(largeCases()), caseName);

// --- The length --------------------------------------------------------------------------------

// Digits past what 64 bits hold are still too long, in every form: 2^64 + 10 must not wrap to 10.
TEST(DropGuardLength, DigitsPastSixtyFourBitsAreTooLong) {
    for (const char* line :
         {"18446744073709551626", "１８４４６７４４０７３７０９５５１６２６",
          "18446744073709551626秒", "18446744073709551626分", "18446744073709551626時間",
          "18446744073709551626:00", "18446744073709551626:00:00", "1時間18446744073709551626秒",
          "18446744073709551626.5時間", "18446744073709551626h", "18446744073709551626分半"}) {
        std::int32_t seconds = 0;
        EXPECT_EQ(dropReadLength(line, &seconds), LengthAnswer::TooLong) << line;
        EXPECT_EQ(seconds, 0) << line;
    }
}

}  // namespace
