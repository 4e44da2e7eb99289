// Inputs at the edges of size: a data size that claims 4 GiB, a thousand pieces and a
// hundred thousand chunks. (Positions past 2 and 3 GiB are in shared_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

// A data size of 4294967295 on a file of the take's data bytes: the plan does not wrap, the pieces
// the file can fill are written, and the first that it cannot ends the run.
TEST(ToolLargeFile, DataSizeClaimingFourGiB) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav",
              riff(chunk("fmt ", fmtPayload(kStereo16)) + chunk("LIST", Bytes(26, 'i')) +
                   chunkHeader("data", 0xFFFFFFFFu) + data));

    const ToolRun r = runTool(dir.path(), {"take.wav", "10"});
    EXPECT_EQ(r.out, reportOut("take.wav", kStereo16) +
                         expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10) +
                         expected::msgPieceDone("take.wav", "take001.wav", 10, 19, 10));
    EXPECT_EQ(r.err, reportErr(4294967295u) + expected::msgDataWriteFailed());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{"take.wav", "take000.wav", "take001.wav", "take002.wav"}));
    EXPECT_EQ(readFile(dir / "take000.wav"), piece(kStereo16, data, 0, kTakeTenSeconds));
    EXPECT_EQ(readFile(dir / "take001.wav"),
              piece(kStereo16, data, kTakeTenSeconds, kTakeTenSeconds));
    // The failed piece keeps the header of its full length and the whole frames there were.
    EXPECT_EQ(readFile(dir / "take002.wav"), pieceHeader(kStereo16, kTakeTenSeconds) +
                                                 data.substr(std::size_t{2} * kTakeTenSeconds));
}

// 1001 one-second pieces: the numbers run past three digits without a gap.
TEST(ToolManyPieces, NamesGrowPastThreeDigits) {
    TempDir dir;
    const Bytes data = samples(std::size_t{1001} * 32);
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));

    const ToolRun r = runTool(dir.path(), {"take.wav", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes lines;
    std::vector<std::string> names{"take.wav"};
    for (int i = 0; i <= 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "take%03d.wav", i);
        names.push_back(name);
        lines += expected::msgPieceDone("take.wav", name, i, i, 1);
        EXPECT_EQ(readFile(dir / name),
                  piece(kStereo16, data, std::size_t{32} * static_cast<unsigned>(i), 32))
            << name;
    }
    EXPECT_EQ(r.out, reportOut("take.wav", kStereo16) + lines);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listDir(dir.path()), names);
}

// A hundred thousand small chunks ahead of "data", each listed in turn; the walk keeps
// nothing per chunk.
TEST(ToolManyChunks, HundredThousandChunksAheadOfTheData) {
    TempDir dir;
    const Bytes data = takeData();
    Bytes chunks;
    Bytes listed;
    for (int i = 0; i < 100000; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "c%03d", i % 1000);
        const Bytes payload(static_cast<std::size_t>(i % 4), 'p');
        chunks += chunk(id, payload);
        listed += expected::msgOtherChunkLength(id, static_cast<std::uint32_t>(payload.size()));
    }
    writeFile(dir / "take.wav",
              riff(chunk("fmt ", fmtPayload(kStereo16)) + chunks + chunk("data", data)));

    const ToolRun r = runTool(dir.path(), {"take.wav", "30"});
    EXPECT_EQ(r.out, expected::msgPathLine("take.wav") + expected::msgFmtReport(kStereo16) +
                         listed + expected::msgPieceDone("take.wav", "take000.wav", 0, 25, 25));
    EXPECT_EQ(r.err, reportErr(kTakeBytes));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir / "take000.wav"), piece(kStereo16, data, 0, kTakeWholeSeconds));
}

}  // namespace
