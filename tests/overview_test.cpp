// The drop window's waveform: the peaks of each column in every sample format, the columns'
// edges, the budget's stretches, and where the cuts fall in the picture.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/overview.h"
#include "support.h"
#include "wav/wav_header.h"

namespace {

constexpr std::uint64_t kEverything = std::numeric_limits<std::uint64_t>::max();

// How a format holds one sample: its container's bytes, its valid bits, float or integer.
struct Form {
    unsigned bytes;
    unsigned bits;
    bool floating;
};

// `x` (-1..1) as the format holds it, full scale both ways exactly.
Bytes sampleBytes(const Form& f, double x) {
    std::uint64_t raw = 0;
    if (f.floating && f.bytes == 4) {
        const auto v = static_cast<float>(x);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        raw = bits;
    } else if (f.floating) {
        std::memcpy(&raw, &x, 8);
    } else {
        const double full = std::ldexp(1.0, static_cast<int>(f.bits) - 1);
        const std::int64_t most = f.bits == 64 ? std::numeric_limits<std::int64_t>::max()
                                               : (std::int64_t{1} << (f.bits - 1)) - 1;
        const std::int64_t v = x >= 1    ? most
                               : x <= -1 ? -most - 1
                                         : static_cast<std::int64_t>(std::llround(x * full));
        raw = f.bytes == 1 ? static_cast<std::uint64_t>(v + 128)
                           : static_cast<std::uint64_t>(v) << (8 * f.bytes - f.bits);
    }
    Bytes b;
    for (unsigned i = 0; i < f.bytes; ++i) {
        b += static_cast<char>((raw >> (8 * i)) & 0xFF);
    }
    return b;
}

constexpr unsigned kLast = ~0u;  // the last channel, whatever the count

struct Mark {
    std::uint64_t frame;
    unsigned channel;
    double value;
};

// `frames` frames of silence but for `marks`.
Bytes framesWith(const Form& f, unsigned channels, std::uint64_t frames,
                 const std::vector<Mark>& marks) {
    Bytes data;
    const Bytes silence = sampleBytes(f, 0);
    for (std::uint64_t i = 0; i < frames * channels; ++i) {
        data += silence;
    }
    for (const Mark& m : marks) {
        const unsigned channel = m.channel == kLast ? channels - 1 : m.channel;
        data.replace(static_cast<std::size_t>((m.frame * channels + channel) * f.bytes), f.bytes,
                     sampleBytes(f, m.value));
    }
    return data;
}

Bytes takeFile(const Bytes& fmt, const Bytes& data) {
    return riff(chunk("fmt ", fmt) + chunk("data", data));
}

struct Read {
    int status = 0;
    Overview overview;
};

// The overview of the take at `path`, its header read as the drop program reads it.
Read overviewOf(const std::string& path, int columns, std::uint64_t budget = kEverything,
                const std::atomic<bool>* cancel = nullptr) {
    WavInfo info;
    info.report = false;
    File input;
    EXPECT_EQ(wavTakeRead(path.c_str(), info, input), 0);
    Read r;
    r.status = overviewRead(path, info, columns, budget, cancel, &r.overview);
    return r;
}

// --- Every format ------------------------------------------------------------------------------

struct FormatCase {
    std::string name;
    Bytes fmt;
    Form form;
    unsigned channels;
};
WAVSLICE_PRINT_BY_NAME(FormatCase)

Fmt at8Hz(std::uint16_t tag, std::uint16_t channels, std::uint16_t container, std::uint16_t bits) {
    const auto block = static_cast<std::uint16_t>(channels * container);
    return Fmt{tag, channels, 8, 8u * block, block, bits};
}

std::vector<FormatCase> formatCases() {
    const Bytes guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    const Bytes extensible20 = fmtPayload(at8Hz(0xFFFE, 2, 3, 24)) + le16s(22) + le16s(20) +
                               le32s(3) + le16s(1) + guidTail;
    return {
        {"Pcm8Stereo", fmtPayload(at8Hz(1, 2, 1, 8)), {1, 8, false}, 2},
        {"Pcm16Mono", fmtPayload(at8Hz(1, 1, 2, 16)), {2, 16, false}, 1},
        {"Pcm16SixChannels", fmtPayload(at8Hz(1, 6, 2, 16)), {2, 16, false}, 6},
        {"Pcm24Stereo", fmtPayload(at8Hz(1, 2, 3, 24)), {3, 24, false}, 2},
        {"Pcm32Mono", fmtPayload(at8Hz(1, 1, 4, 32)), {4, 32, false}, 1},
        {"Pcm64Stereo", fmtPayload(at8Hz(1, 2, 8, 64)), {8, 64, false}, 2},
        {"Pcm20InThreeBytes", fmtPayload(at8Hz(1, 1, 3, 20)), {3, 20, false}, 1},
        {"Pcm24InFourBytes", fmtPayload(at8Hz(1, 2, 4, 24)), {4, 24, false}, 2},
        {"Extensible20In24", extensible20, {3, 20, false}, 2},
        {"Float32Stereo", fmtPayload(at8Hz(3, 2, 4, 32)) + le16s(0), {4, 32, true}, 2},
        {"Float64Mono", fmtPayload(at8Hz(3, 1, 8, 64)), {8, 64, true}, 1},
    };
}

class OverviewFormat : public testing::TestWithParam<FormatCase> {};

// Four seconds in 8 columns of 4 frames: full scale up in column 3 on the last channel, down in
// column 5 on the first, a quarter both ways in column 6, silence elsewhere; full scale in the
// frames past the last whole second, which no piece holds, is not drawn.
TEST_P(OverviewFormat, EachColumnItsPeaks) {
    const FormatCase& k = GetParam();
    TempDir dir;
    writeFile(dir / "take.wav", takeFile(k.fmt, framesWith(k.form, k.channels, 35,
                                                           {{14, kLast, 1.0},
                                                            {20, 0, -1.0},
                                                            {25, 0, -0.25},
                                                            {27, kLast, 0.25},
                                                            {32, 0, -1.0},
                                                            {34, kLast, 1.0}})));
    const Read r = overviewOf(dir / "take.wav", 8);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.overview.low, (std::vector<std::int8_t>{0, 0, 0, 0, 0, -127, -32, 0}));
    EXPECT_EQ(r.overview.high, (std::vector<std::int8_t>{0, 0, 0, 127, 0, 0, 32, 0}));
    EXPECT_FALSE(r.overview.sampled);
}

INSTANTIATE_TEST_SUITE_P(Formats, OverviewFormat, testing::ValuesIn(formatCases()), caseName);

// Floats past full scale are full scale; NaN is silence.
TEST(OverviewFloat, OutOfRangeClampedNanSilent) {
    for (const Form form : {Form{4, 32, true}, Form{8, 64, true}}) {
        SCOPED_TRACE(form.bytes);
        TempDir dir;
        const double inf = std::numeric_limits<double>::infinity();
        const Bytes data =
            framesWith(form, 1, 8, {{0, 0, std::nan("")}, {2, 0, 2.0}, {4, 0, -inf}, {6, 0, -0.5}});
        writeFile(dir / "take.wav",
                  takeFile(fmtPayload(at8Hz(3, 1, static_cast<std::uint16_t>(form.bytes),
                                            static_cast<std::uint16_t>(form.bits))),
                           data));
        const Read r = overviewOf(dir / "take.wav", 4);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.overview.low, (std::vector<std::int8_t>{0, 0, -127, -64}));
        EXPECT_EQ(r.overview.high, (std::vector<std::int8_t>{0, 127, 0, 0}));
    }
}

// --- The columns' edges ------------------------------------------------------------------------

// 32 frames in 5 columns: each column begins at c * 32 / 5 (0, 6, 12, 19, 25), and a mark on
// either side of each edge lands in its own column.
TEST(OverviewColumns, EdgesAtWholeFrames) {
    TempDir dir;
    const Form form{2, 16, false};
    writeFile(dir / "take.wav",
              takeFile(fmtPayload(at8Hz(1, 1, 2, 16)), framesWith(form, 1, 32,
                                                                  {{5, 0, 0.25},
                                                                   {6, 0, 0.5},
                                                                   {18, 0, -0.25},
                                                                   {19, 0, -0.5},
                                                                   {24, 0, 1.0},
                                                                   {25, 0, -1.0},
                                                                   {31, 0, 0.75}})));
    const Read r = overviewOf(dir / "take.wav", 5);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.overview.low, (std::vector<std::int8_t>{0, 0, -32, -64, -127}));
    EXPECT_EQ(r.overview.high, (std::vector<std::int8_t>{32, 64, 0, 127, 96}));
}

// One second, 8 frames, in 20 columns: each frame in one column, in order, and the columns
// without a frame are 0.
TEST(OverviewColumns, FewerFramesThanColumns) {
    TempDir dir;
    Bytes data;
    for (int i = 1; i <= 8; ++i) {
        data += static_cast<char>(128 + 10 * i);
    }
    writeFile(dir / "take.wav", takeFile(fmtPayload(at8Hz(1, 1, 1, 8)), data));
    const Read r = overviewOf(dir / "take.wav", 20);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.overview.high.size(), 20u);
    EXPECT_EQ(r.overview.low, r.overview.high);
    std::vector<std::int8_t> drawn;
    for (const std::int8_t h : r.overview.high) {
        if (h != 0) {
            drawn.push_back(h);
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::int8_t>{10, 20, 30, 40, 50, 60, 70, 80}));
}

// A frame across the end of the most the reader holds at once (1 MiB): 24-bit stereo at
// 48 kHz, whose frame 174762 holds byte 1048576.
TEST(OverviewColumns, FrameAcrossTheReadingBuffer) {
    TempDir dir;
    const Form form{3, 24, false};
    const Fmt f{1, 2, 48000, 288000, 6, 24};
    writeFile(dir / "take.wav",
              takeFile(fmtPayload(f), framesWith(form, 2, std::uint64_t{4} * 48000,
                                                 {{174761, 0, 1.0}, {174762, 1, -1.0}})));
    const Read r = overviewOf(dir / "take.wav", 192);
    ASSERT_EQ(r.status, 0);
    std::vector<std::int8_t> low(192, 0);
    std::vector<std::int8_t> high(192, 0);
    low[174] = -127;
    high[174] = 127;
    EXPECT_EQ(r.overview.low, low);
    EXPECT_EQ(r.overview.high, high);
}

// --- The budget --------------------------------------------------------------------------------

struct BudgetCase {
    std::string name;
    std::uint64_t budget;
    bool sampled;
    std::vector<std::int8_t> low;
    std::vector<std::int8_t> high;
};
WAVSLICE_PRINT_BY_NAME(BudgetCase)

class OverviewBudget : public testing::TestWithParam<BudgetCase> {};

// 16-bit stereo, 32 frames of 4 bytes in 4 columns of 8: marks on the first and second frame of
// column 1, the second and last of column 2, the first of column 3. Past the budget each column
// is read from its start, as many whole frames as its share of the budget holds.
TEST_P(OverviewBudget, ColumnStartsOnly) {
    const BudgetCase& k = GetParam();
    TempDir dir;
    const Form form{2, 16, false};
    writeFile(
        dir / "take.wav",
        takeFile(
            fmtPayload(kStereo16),
            framesWith(form, 2, 32,
                       {{8, 1, 0.5}, {9, 0, -0.5}, {17, 1, 1.0}, {23, 0, -1.0}, {24, 0, -0.25}})));
    const Read r = overviewOf(dir / "take.wav", 4, k.budget);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.overview.sampled, k.sampled);
    EXPECT_EQ(r.overview.low, k.low);
    EXPECT_EQ(r.overview.high, k.high);
}

INSTANTIATE_TEST_SUITE_P(Budgets, OverviewBudget,
                         testing::ValuesIn(std::vector<BudgetCase>{
                             {"WholeFits", 128, false, {0, -64, -127, -32}, {0, 64, 127, 0}},
                             {"OneByteShort", 127, true, {0, -64, 0, -32}, {0, 64, 127, 0}},
                             {"TwoFramesEach", 32, true, {0, -64, 0, -32}, {0, 64, 127, 0}},
                             {"PartOfASecondFrame", 31, true, {0, 0, 0, -32}, {0, 64, 0, 0}},
                             {"UnderAFrameReadsOne", 1, true, {0, 0, 0, -32}, {0, 64, 0, 0}},
                         }),
                         caseName);

// A 5 GiB RF64 take, sparse: read within 64 KiB, the marks at the start of columns past 4 GiB
// are drawn, one past the stretch is not.
TEST(OverviewSampled, TakePastFourGiB) {
    TempDir dir;
    const std::uint64_t dataLength = 5ull << 30;
    const Fmt f{1, 2, 48000, 192000, 4, 16};
    const Bytes head =
        "RF64" + le32s(0xFFFFFFFFu) + "WAVE" +
        chunk("ds64", le64s(0xFFFFFFFFull) + le64s(dataLength) + le64s(dataLength / 4) + le32s(0)) +
        chunk("fmt ", fmtPayload(f)) + chunkHeader("data", 0xFFFFFFFFu);
    // 27962 whole seconds: 1342176000 frames, 1342176 to a column.
    const std::uint64_t column = 1342176;
    const Form form{2, 16, false};
    auto at = [&](std::uint64_t frame, std::uint64_t channel) {
        return head.size() + frame * 4 + channel * 2;
    };
    if (!writeSparse(dir / "take.wav", {{0, head},
                                        {at(500 * column, 0), sampleBytes(form, -0.5)},
                                        {at(999 * column, 1), sampleBytes(form, 1.0)},
                                        {at(999 * column + 16, 0), sampleBytes(form, -1.0)},
                                        {head.size() + dataLength - 2, sampleBytes(form, -1.0)}})) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }
    const Read r = overviewOf(dir / "take.wav", 1000, 64 << 10);
    ASSERT_EQ(r.status, 0);
    std::vector<std::int8_t> low(1000, 0);
    std::vector<std::int8_t> high(1000, 0);
    low[500] = -64;
    high[999] = 127;
    EXPECT_TRUE(r.overview.sampled);
    EXPECT_EQ(r.overview.low, low);
    EXPECT_EQ(r.overview.high, high);
}

// --- Stopping and failing ----------------------------------------------------------------------

// A stop asked for ends the read, whole or sampled, with nothing drawn; a flag left down reads.
TEST(OverviewStops, CancelHonoured) {
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, samples(kTakeBytes)));
    for (const std::uint64_t budget : {kEverything, std::uint64_t{64}}) {
        SCOPED_TRACE(budget);
        std::atomic<bool> cancel{true};
        const Read stopped = overviewOf(dir / "take.wav", 10, budget, &cancel);
        EXPECT_EQ(stopped.status, -1);
        EXPECT_TRUE(stopped.overview.low.empty());
        EXPECT_TRUE(stopped.overview.high.empty());
        cancel = false;
        const Read read = overviewOf(dir / "take.wav", 10, budget, &cancel);
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.overview.high.size(), 10u);
    }
}

// A take gone, a folder in its place, or one cut short since its header was read: -1, nothing.
TEST(OverviewStops, UnreadableTake) {
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, samples(kTakeBytes)));
    WavInfo info;
    info.report = false;
    File input;
    ASSERT_EQ(wavTakeRead((dir / "take.wav").c_str(), info, input), 0);
    input.reset();
    writeFile(dir / "short.wav", simpleWav(kStereo16, samples(kTakeBytes)).substr(0, 600));
    for (const std::string name : {"gone.wav", ".", "short.wav"}) {
        SCOPED_TRACE(name);
        Overview o;
        o.low.assign(3, 1);
        EXPECT_EQ(overviewRead(dir / name, info, 10, kEverything, nullptr, &o), -1);
        EXPECT_TRUE(o.low.empty());
        EXPECT_TRUE(o.high.empty());
    }
}

// --- Where the cuts fall -----------------------------------------------------------------------

struct CutCase {
    std::string name;
    std::uint64_t seconds;
    std::int32_t piece;
    int width;
    std::vector<int> cuts;
    std::vector<std::pair<int, int>> pieces;  // empty: not listed
};
WAVSLICE_PRINT_BY_NAME(CutCase)

class OverviewCuts : public testing::TestWithParam<CutCase> {};

// The cuts, and the pieces side by side from 0 to the width, no piece past the last.
TEST_P(OverviewCuts, PiecesTileThePicture) {
    const CutCase& k = GetParam();
    EXPECT_EQ(overviewCuts(k.seconds, k.piece, k.width), k.cuts);
    const auto piece = static_cast<std::uint64_t>(k.piece);
    const std::uint64_t count = (k.seconds + piece - 1) / piece;
    std::vector<std::pair<int, int>> pieces;
    for (std::uint64_t i = 0; i <= count; ++i) {
        pieces.push_back(overviewPiece(k.seconds, k.piece, k.width, static_cast<std::int32_t>(i)));
    }
    EXPECT_EQ(pieces.back(), std::make_pair(0, 0)) << "a piece past the last";
    pieces.pop_back();
    EXPECT_EQ(overviewPiece(k.seconds, k.piece, k.width, -1), std::make_pair(0, 0));
    if (!k.pieces.empty()) {
        EXPECT_EQ(pieces, k.pieces);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].first, i == 0 ? 0 : pieces[i - 1].second) << i;
    }
    if (!pieces.empty()) {
        EXPECT_EQ(pieces.back().second, k.width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, OverviewCuts,
    testing::ValuesIn(std::vector<CutCase>{
        {"Remainder", 25, 10, 250, {100, 200}, {{0, 100}, {100, 200}, {200, 250}}},
        {"Exact", 30, 10, 300, {100, 200}, {{0, 100}, {100, 200}, {200, 300}}},
        {"Uneven", 7, 2, 100, {28, 57, 85}, {{0, 28}, {28, 57}, {57, 85}, {85, 100}}},
        {"PieceIsTheTake", 25, 25, 250, {}, {{0, 250}}},
        {"PieceLongerThanTheTake", 25, 60, 250, {}, {{0, 250}}},
        {"NarrowerThanAPixel", 100, 1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"LongestTake",
         2147483647,
         1000000000,
         1000,
         {465, 931},
         {{0, 465}, {465, 931}, {931, 1000}}},
        {"NoSecond", 0, 10, 250, {}, {}},
    }),
    caseName);

}  // namespace
