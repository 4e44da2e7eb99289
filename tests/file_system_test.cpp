// Runs the built tool where the file system misbehaves (stale sizes, interrupted or short
// kernel copies, read errors), and where another program writes into the input during the
// run. A piece that is where the tool's messages go is among the runs that every system
// makes alike (withSharedCases).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interposed.h"
#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

const Bytes kData = takeData();
const Bytes kTake = simpleWav(kStereo16, kData);
// Another take of the same length and layout: only its samples differ.
const Bytes kOtherData = samples(kTakeBytes, 5);
const Bytes kOther = simpleWav(kStereo16, kOtherData);

using Settings = std::vector<std::pair<std::string, std::string>>;

// A run of the tool, which must not wait, with the interposer's `settings`. With `aged`,
// take.wav was last written an hour ago, so that a write during the run cannot leave its
// time as it was.
ToolCase faultyCase(const char* name, const Files& before, const Settings& settings,
                    const Bytes& out, const Bytes& err, int status, const Files& written,
                    bool aged = false) {
    ToolCase c{name, before, {"take.wav", "10"}, out, err, status, written};
    const auto preload = interposed(settings);
    c.inChild = [preload, aged] {
        if (aged) {
            const timespec hourAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, "take.wav", hourAgo, 0);
        }
        endIfItWaits();
        preload();
    };
    return c;
}

// The whole cut of the take at 10 seconds, whatever the file system did on the way.
ToolCase cutWhole(const char* name, const Files& before, const Settings& settings) {
    return faultyCase(name, before, settings,
                      reportOut("take.wav", kStereo16) + progressAtTen("take.wav", "take"),
                      reportErr(kTakeBytes), 0, piecesAtTen("take", kData));
}

// The first piece whole, the second left with `second` and the copy's failure.
ToolCase secondPieceFails(const char* name, const Files& before, const Settings& settings,
                          const Bytes& second, Files written = {}) {
    written["take000.wav"] = piece(kStereo16, kData, 0, kTakeTenSeconds);
    written["take001.wav"] = second;
    return faultyCase(name, before, settings,
                      reportOut("take.wav", kStereo16) +
                          expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10),
                      reportErr(kTakeBytes) + expected::msgDataWriteFailed(), 255, written, true);
}

// The header read stops at a read error, with the read failure and the position where it
// happened: pathLine and whatever `out` reported before it.
ToolCase readFailsAt(const char* name, const Bytes& take, std::int64_t offset, const Bytes& out,
                     const Bytes& errBefore) {
    return faultyCase(name, {{"take.wav", take}},
                      {{"WAVSLICE_READ_FAILS", "take.wav:" + std::to_string(offset)}},
                      expected::msgPathLine("take.wav") + out,
                      errBefore + expected::msgRiffReadFailed(offset), 255, {});
}

std::vector<ToolCase> cases() {
    const Files justTake{{"take.wav", kTake}};
    const Bytes header = pieceHeader(kStereo16, kTakeTenSeconds);
    // The data claims kTakeBytes, the file ends 400 bytes into it.
    const Files truncated{{"take.wav", kTake.substr(0, kSimpleWavDataAt + 400)}};
    return {
        // A file system that reports a stale size of 0 for a file another client filled:
        // the old piece is cut all the same, and keeps nothing of its bytes.
        cutWhole("OldPieceReportedEmpty", {{"take.wav", kTake}, {"take000.wav", samples(5000, 9)}},
                 {{"WAVSLICE_STALE_SIZE", "take000.wav"}}),
        // The kernel copy stops short, with nothing or with part of a frame: the copy through
        // the tool goes on from the last whole frame, and only a real end fails the piece.
        cutWhole("KernelCopyOfNothing", justTake, {{"WAVSLICE_COPY", "zero"}}),
        cutWhole("KernelCopyStopsInsideAFrame", justTake, {{"WAVSLICE_COPY", "partial"}}),
        faultyCase("KernelCopyStopsAtTheRealEnd", truncated, {{"WAVSLICE_COPY", "partial"}},
                   reportOut("take.wav", kStereo16) +
                       expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10),
                   reportErr(kTakeBytes) + expected::msgDataWriteFailed(), 255,
                   {{"take000.wav", piece(kStereo16, kData, 0, kTakeTenSeconds)},
                    {"take001.wav", header + kData.substr(kTakeTenSeconds, 80)}}),
        // A file system whose attribute cache still held the time from before another client
        // touched the input: only the version from the file system itself counts.
        cutWhole("InputTimeStaleWhenOpened", justTake, {{"WAVSLICE_STALE_TIME", "take.wav"}}),
        // Interruptions between calls that copy are no interruption that never stops.
        cutWhole("KernelCopyInterruptedEveryOtherCall", justTake, {{"WAVSLICE_COPY", "alternate"}}),
        // A copy that is interrupted again and again ends, as a read error does.
        faultyCase("KernelCopyAlwaysInterrupted", justTake, {{"WAVSLICE_COPY", "eintr"}},
                   reportOut("take.wav", kStereo16),
                   reportErr(kTakeBytes) + expected::msgDataWriteFailed(), 255,
                   {{"take000.wav", header}}),
        // Another program writes a take of the same size into the input (`cp other.wav
        // take.wav`): before the second piece, or while it is copied. That piece fails and
        // keeps what it got; no later piece is made.
        secondPieceFails(
            "InputOverwrittenBetweenPieces", {{"take.wav", kTake}, {"other.wav", kOther}},
            {{"WAVSLICE_AT_OPEN", "take001.wav"}, {"WAVSLICE_OVERWRITE", "other.wav:take.wav"}},
            header, {{"take.wav", kOther}}),
        // Within the second of the input's last write, the time differs by a millisecond only.
        secondPieceFails("InputOverwrittenWithinTheSameSecond",
                         {{"take.wav", kTake}, {"other.wav", kOther}},
                         {{"WAVSLICE_AT_OPEN", "take001.wav"},
                          {"WAVSLICE_OVERWRITE", "other.wav:take.wav"},
                          {"WAVSLICE_KEEP_SECOND", "1"}},
                         header, {{"take.wav", kOther}}),
        secondPieceFails(
            "InputOverwrittenDuringACopy", {{"take.wav", kTake}, {"other.wav", kOther}},
            {{"WAVSLICE_AT_COPY", "2"}, {"WAVSLICE_OVERWRITE", "other.wav:take.wav"}},
            header + kOtherData.substr(kTakeTenSeconds, kTakeTenSeconds), {{"take.wav", kOther}}),
        // A read error in the header is a read failure where it happened, not a file cut
        // short: in the "fmt " payload, in a chunk header, at a pad byte.
        readFailsAt("ReadFailsInTheFmtPayload", kTake, 24, "", expected::msgFmtLength(16)),
        readFailsAt("ReadFailsInAChunkHeader", kTake, 40, expected::msgFmtReport(kStereo16),
                    expected::msgFmtLength(16)),
        // At the first byte, unlike an empty file, it says so.
        faultyCase("ReadFailsAtTheFirstByte", {{"take.wav", kTake}},
                   {{"WAVSLICE_READ_FAILS", "take.wav:0"}}, expected::msgPathLine("take.wav"),
                   expected::msgRiffReadFailed(0) + expected::msgReadError(), 255, {}),
        readFailsAt("ReadFailsAtAPadByte", paddedWav(kStereo16, kData), 51,
                    expected::msgFmtReport(kStereo16) + expected::msgOtherChunkLength("inst", 7),
                    expected::msgFmtLength(16)),
    };
}

class ToolFileSystem : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolFileSystem, StreamsStatusAndFiles) {
    expectRun(GetParam(), linuxHost());
}

INSTANTIATE_TEST_SUITE_P(Faults, ToolFileSystem, testing::ValuesIn(cases()), caseName);

}  // namespace
