#include "wav/wav_header.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "capture.h"
#include "support.h"
#include "texts.h"
#include "wav/le_bytes.h"

namespace {

Fmt with(Fmt f, void (*change)(Fmt&)) {
    change(f);
    return f;
}

Bytes fmtChunk(const Fmt& f = kStereo16) {
    return chunk("fmt ", fmtPayload(f));
}

struct ReadCase {
    const char* name;
    Bytes file;
    int result;
    Bytes out;  // after the path line
    Bytes err;
    // Checked when the read succeeds.
    std::uint32_t dataLength = 0;
    std::int64_t dataOffset = 0;
    Fmt fmt = kStereo16;
};

WAVSLICE_PRINT_BY_NAME(ReadCase)

std::vector<ReadCase> readCases() {
    const Bytes data = samples(40);
    const Bytes list26 = samples(26, 7);
    const Fmt mono = with(kStereo16, [](Fmt& f) { f.channels = 1; });
    const Fmt float32 = with(kStereo16, [](Fmt& f) {
        f.formatTag = 3;
        f.bitsPerSample = 32;
    });
    const Fmt monoFloat = with(float32, [](Fmt& f) { f.channels = 1; });
    const Fmt extensible = with(kStereo16, [](Fmt& f) { f.formatTag = 0xFFFE; });
    const Fmt pcm24 = with(kStereo16, [](Fmt& f) { f.bitsPerSample = 24; });
    const Fmt zeroRate = with(kStereo16, [](Fmt& f) { f.bytesPerSecond = 0; });
    const Fmt halfFrameRate = with(kStereo16, [](Fmt& f) { f.bytesPerSecond = 34; });
    const Fmt stereo8 = with(kStereo16, [](Fmt& f) {
        f.bitsPerSample = 8;
        f.bytesPerSecond = 16;
        f.blockAlign = 2;
    });
    const Bytes report = expected::msgFmtReport(kStereo16);
    const Bytes ok = fmtChunk() + chunk("data", data);

    // Header "\x10\x00ab": its first two bytes complete a 14-byte "fmt " as 16 bits.
    const Bytes fmt14 = chunkHeader("fmt ", 14) + fmtPayload(kStereo16).substr(0, 14);
    const Bytes odd = Bytes("\x10\x00", 2) + "ab";

    return {
        {"EmptyFile", "", -1, "", expected::msgRiffReadFailed(0)},
        {"ShortRiffHeader", Bytes("RIFF\x04\0\0\0WAV", 11), -1, "",
         expected::msgRiffReadFailed(11)},
        {"NotWave", riff(ok, "RIFF", "AVI "), -1, "", expected::msgNoWave()},
        {"NotRiff", riff(ok, "RIFX", "WAVE"), -1, "", expected::msgNotRiff()},
        {"NeitherOnlyWaveIsReported", riff(ok, "RIFX", "AVI "), -1, "", expected::msgNoWave()},
        {"IdsAreCaseSensitive", riff(ok, "riff", "WAVE"), -1, "", expected::msgNotRiff()},
        {"Mono", riff(fmtChunk(mono) + chunk("data", data)), -1, expected::msgFmtReport(mono),
         expected::msgFmtLength(16) + expected::msgNotStereo(1)},
        {"Float", riff(fmtChunk(float32) + chunk("data", data)), -1,
         expected::msgFmtReport(float32), expected::msgFmtLength(16) + expected::msgNotPcm("0003")},
        // Channels are judged before the format: a mono float file hears about stereo.
        {"MonoFloat", riff(fmtChunk(monoFloat) + chunk("data", data)), -1,
         expected::msgFmtReport(monoFloat), expected::msgFmtLength(16) + expected::msgNotStereo(1)},
        {"Extensible",
         riff(chunk("fmt ", fmtPayload(extensible) + samples(24)) + chunk("data", data)), -1,
         expected::msgFmtReport(extensible),
         expected::msgFmtLength(40) + expected::msgNotPcm("FFFE")},
        {"Pcm24", riff(fmtChunk(pcm24) + chunk("data", data)), -1, expected::msgFmtReport(pcm24),
         expected::msgFmtLength(16) + expected::msgNotBits8or16(24)},
        {"ZeroByteRate", riff(fmtChunk(zeroRate) + chunk("data", data)), -1,
         expected::msgFmtReport(zeroRate),
         expected::msgFmtLength(16) + expected::msgByteRateNotWholeFrames(0)},
        {"ByteRateNotWholeFrames", riff(fmtChunk(halfFrameRate) + chunk("data", data)), -1,
         expected::msgFmtReport(halfFrameRate),
         expected::msgFmtLength(16) + expected::msgByteRateNotWholeFrames(34)},
        // The refusal comes right after the chunk that caused it: the walk goes no further.
        {"RefusalStopsTheWalk", riff(chunk("LIST", list26) + fmtChunk(mono) + chunk("data", data)),
         -1, expected::msgOtherChunkLength("LIST", 26) + expected::msgFmtReport(mono),
         expected::msgFmtLength(16) + expected::msgNotStereo(1)},
        {"ListBeforeData", riff(fmtChunk() + chunk("LIST", list26) + chunk("data", data)), 0,
         report + expected::msgOtherChunkLength("LIST", 26),
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 34 + 8},
        {"Stereo8", riff(fmtChunk(stereo8) + chunk("data", data)), 0,
         expected::msgFmtReport(stereo8), expected::msgFmtLength(16) + expected::msgDataLength(40),
         40, 12 + 24 + 8, stereo8},
        {"DataBeforeFmt", riff(chunk("data", data) + fmtChunk()), 0, report,
         expected::msgDataLength(40) + expected::msgFmtLength(16), 40, 20},
        {"ChunksAfterDataAreListed",
         riff(fmtChunk() + chunk("data", data) + chunk("id3 ", "abcde") + chunk("junk", "")), 0,
         report + expected::msgOtherChunkLength("id3 ", 5) +
             expected::msgOtherChunkLength("junk", 0),
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 8},
        // The zero byte that writers put after an odd payload is skipped; a file written
        // without it reads as before, its next header following the payload at once.
        {"PaddedOddChunkBeforeData",
         riff(fmtChunk() + chunk("inst", "abcdefg") + Bytes(1, '\0') + chunk("data", data)), 0,
         report + expected::msgOtherChunkLength("inst", 7),
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 16 + 8},
        {"OddChunkWithoutPad", riff(fmtChunk() + chunk("LIST", "abc") + chunk("data", data)), 0,
         report + expected::msgOtherChunkLength("LIST", 3),
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 11 + 8},
        {"PaddedOddChunkLast", riff(ok + chunk("LIST", "abc") + Bytes(1, '\0')), 0,
         report + expected::msgOtherChunkLength("LIST", 3),
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 8},
        {"PaddedOddDataThenList",
         riff(fmtChunk() + chunk("data", samples(41)) + Bytes(1, '\0') + chunk("LIST", list26)), 0,
         report + expected::msgOtherChunkLength("LIST", 26),
         expected::msgFmtLength(16) + expected::msgDataLength(41), 41, 12 + 24 + 8},
        {"Fmt18ResumesAfter18",
         riff(chunk("fmt ", fmtPayload(kStereo16) + Bytes(2, '\0')) + chunk("data", data)), 0,
         report, expected::msgFmtLength(18) + expected::msgDataLength(40), 40, 12 + 26 + 8},
        {"Fmt14IsReadAs16AndResumesAfter14", riff(fmt14 + chunk(odd, "") + chunk("data", data)), 0,
         report + expected::msgOtherChunkLength("??ab", 0),
         expected::msgFmtLength(14) + expected::msgDataLength(40), 40, 12 + 22 + 8 + 8},
        {"FmtPayloadTruncatedFailsSilently", riff(chunkHeader("fmt ", 16) + samples(10)), -1, "",
         expected::msgFmtLength(16)},
        {"NoChunks", riff(""), -1, "", expected::msgNoFmtChunk()},
        {"NoFmt", riff(chunk("data", data)), -1, "",
         expected::msgDataLength(40) + expected::msgNoFmtChunk()},
        {"NoData", riff(fmtChunk() + chunk("LIST", list26)), -1,
         report + expected::msgOtherChunkLength("LIST", 26),
         expected::msgFmtLength(16) + expected::msgNoDataChunk()},
        // Sizes print unsigned; a size past the end ends the walk without wrapping back.
        {"HugeChunkEndsTheWalk",
         riff(fmtChunk() + chunkHeader("JUNK", 0xFFFFFFFFu) + chunk("data", data)), -1,
         report + expected::msgOtherChunkLength("JUNK", 4294967295u),
         expected::msgFmtLength(16) + expected::msgNoDataChunk()},
        {"DataSizeBeyondTheFile", riff(fmtChunk() + chunkHeader("data", 0xFFFFFFFFu) + data), 0,
         report, expected::msgFmtLength(16) + expected::msgDataLength(4294967295u), 0xFFFFFFFFu,
         12 + 24 + 8},
        {"LastDataDecides", riff(fmtChunk() + chunk("data", data) + chunk("data", samples(8))), 0,
         report,
         expected::msgFmtLength(16) + expected::msgDataLength(40) + expected::msgDataLength(8), 8,
         12 + 24 + 48 + 8},
        {"TrailingPartialHeaderEndsTheWalk", riff(ok + "abcdefg"), 0, report,
         expected::msgFmtLength(16) + expected::msgDataLength(40), 40, 12 + 24 + 8},
    };
}

class HeaderRead : public testing::TestWithParam<ReadCase> {};

TEST_P(HeaderRead, ReportsJudgesAndFills) {
    const ReadCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "in.wav", c.file);
    WavInfo info;
    File input;
    Captured got{};
    inDirectory(dir.path(),
                [&] { got = captureOutput([&] { return wavHeaderRead("in.wav", info, input); }); });
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.out, expected::msgPathLine("in.wav") + c.out);
    EXPECT_EQ(got.err, c.err);
    if (c.result == 0) {
        EXPECT_EQ(info.dataLength, c.dataLength);
        EXPECT_EQ(info.dataOffset, c.dataOffset);
        EXPECT_EQ(info.sampleRate, c.fmt.sampleRate);
        EXPECT_EQ(info.bitsPerSample, c.fmt.bitsPerSample);
        EXPECT_EQ(info.channels, c.fmt.channels);
        EXPECT_EQ(info.bytesPerSecond, c.fmt.bytesPerSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HeaderRead, testing::ValuesIn(readCases()), caseName);

TEST(HeaderReadOpen, MissingFileIsReportedWithoutThePathLine) {
    TempDir dir;
    WavInfo info;
    File input;
    const std::string path = dir / "missing.wav";
    const Captured got = captureOutput([&] { return wavHeaderRead(path.c_str(), info, input); });
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, expected::msgInputOpenFailed(path));
}

// A stream that cannot say where it is cannot be walked: the walk ends at the first chunk,
// before reporting it, rather than seek from a position it does not have.
TEST(HeaderReadStream, StopsWhereThePositionIsUnknown) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const Bytes file = riff(fmtChunk() + chunk("data", samples(40)));
    ASSERT_EQ(write(fds[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    close(fds[1]);
    const File in(fdopen(fds[0], "rb"));
    ASSERT_NE(in, nullptr);
    WavInfo info;
    const Captured got = captureOutput([&] { return wavHeaderReadStream(in.get(), "pipe", info); });
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.out, expected::msgPathLine("pipe"));
    EXPECT_EQ(got.err, expected::msgNoFmtChunk());
}

#ifdef WAVSLICE_CP932
// The labels are padded for Shift-JIS: every colon is the 24th byte of its line.
TEST(FmtReport, ColonsLineUpInShiftJis) {
    TempDir dir;
    writeFile(dir / "in.wav", riff(fmtChunk() + chunk("data", "")));
    const File f(std::fopen((dir / "in.wav").c_str(), "rb"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f.get(), 20, SEEK_SET), 0);
    WavFmt fmt{};
    const Captured got = captureOutput([&] { return wavFmtRead(f.get(), fmt); });
    ASSERT_EQ(got.result, 0);
    std::size_t start = 0;
    int lines = 0;
    for (std::size_t end; (end = got.out.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_EQ(got.out.find(':', start) - start, 23u) << got.out.substr(start, end - start);
        ++lines;
    }
    EXPECT_EQ(lines, 6);
}
#endif

// Every byte of a field goes where it belongs, also the high ones, which the fields of an
// accepted format seldom reach.
TEST(LittleEndian, FieldsRoundTripByteForByte) {
    const std::uint16_t shorts[] = {0x0000, 0x00FF, 0x0100, 0xBEEF, 0xFFFF};
    for (const std::uint16_t v : shorts) {
        unsigned char b[2];
        putLe16(b, v);
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(b), 2), le16s(v)) << v;
        EXPECT_EQ(le16(b), v);
    }
    const std::uint32_t longs[] = {0x00000000, 0x01020304, 0x80FF7F01, 0xFFFFFFFF};
    for (const std::uint32_t v : longs) {
        unsigned char b[4];
        putLe32(b, v);
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(b), 4), le32s(v)) << v;
        EXPECT_EQ(le32(b), v);
    }
}

// What the header writer reads of a stereo piece.
WavInfo stereoPiece(std::uint32_t sampleRate, std::uint16_t bitsPerSample,
                    std::uint32_t dataLength) {
    WavInfo info;
    info.sampleRate = sampleRate;
    info.bitsPerSample = bitsPerSample;
    info.channels = 2;
    info.dataLength = dataLength;
    return info;
}

Bytes writtenHeader(const WavInfo& info, long long& position) {
    const File f = tempFileWith("");
    if (!f) {
        ADD_FAILURE() << "no temporary file";
        return "";
    }
    position = wavHeaderWrite(f.get(), info);
    return readStream(f.get());
}

TEST(HeaderWrite, CanonicalHeaderWithRecomputedRates) {
    WavInfo info = stereoPiece(44100, 16, 1764000);
    info.bytesPerSecond = 12345;  // the input's declared rate is not carried over
    long long position = 0;
    const Bytes got = writtenHeader(info, position);
    const unsigned char expected[44] = {
        'R',  'I',  'F',  'F',  0xC4, 0xEA, 0x1A, 0x00, 'W',  'A',  'V',  'E',   //
        'f',  'm',  't',  ' ',  0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00,  //
        0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04, 0x00, 0x10, 0x00,  //
        'd',  'a',  't',  'a',  0xA0, 0xEA, 0x1A, 0x00};
    EXPECT_EQ(position, 44);
    EXPECT_EQ(got, Bytes(reinterpret_cast<const char*>(expected), 44));
}

// The header is in the file when the position comes back, so a file that cannot take it
// fails here: a full device gives no position, and a plain file already holds the 44 bytes.
TEST(HeaderWrite, ReachesTheFileBeforeReturning) {
    const WavInfo info = stereoPiece(8, 16, 320);

    const File full(std::fopen("/dev/full", "wb"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(wavHeaderWrite(full.get(), info), -1);

    TempDir dir;
    const File f(std::fopen((dir / "piece.wav").c_str(), "wb"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(wavHeaderWrite(f.get(), info), 44);
    EXPECT_EQ(readFile(dir / "piece.wav"), pieceHeader(kStereo16, 320));
}

TEST(HeaderWrite, FieldsFollowTheFormat) {
    struct Row {
        const char* name;
        std::uint16_t bits;
        std::uint32_t dataLength;
        std::uint32_t riffSize;
    };
    const Row rows[] = {
        {"empty 16-bit", 16, 0, 36},
        {"8-bit", 8, 1000, 1036},
        // Either side of the edge: 36 more than 0xFFFFFFDB bytes is 0xFFFFFFFF exactly, and
        // one byte more would wrap to 0.
        {"largest exact size", 16, 0xFFFFFFDBu, 0xFFFFFFFFu},
        {"smallest saturated size", 16, 0xFFFFFFDCu, 0xFFFFFFFFu},
        {"nearly 4 GiB saturates", 16, 0xFFFFFFF0u, 0xFFFFFFFFu},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        long long position = 0;
        const Bytes got = writtenHeader(stereoPiece(48000, r.bits, r.dataLength), position);
        Fmt f = kStereo16;
        f.sampleRate = 48000;
        f.bitsPerSample = r.bits;
        Bytes expected = pieceHeader(f, r.dataLength);
        expected.replace(4, 4, le32s(r.riffSize));
        EXPECT_EQ(position, 44);
        EXPECT_EQ(got, expected);
    }
}

}  // namespace

namespace {

// --- What the drop program's reading finds where a size is not in its field ----------------

// An RF64 file: its ds64 chunk with the data size `dataSize` and the table `table` (its length
// field, then its entries), then `body`.
Bytes rf64(std::uint64_t dataSize, const Bytes& table, const Bytes& body) {
    return riff(chunk("ds64", le64s(0xFFFFFFFFu) + le64s(dataSize) + le64s(0) + table) + body,
                "RF64");
}

Bytes ds64Entry(const Bytes& id, std::uint64_t size) {
    return id + le64s(size);
}

struct TakeReadCase {
    const char* name;
    Bytes file;
    CutFault fault;
    // Where the audio lies, and what pieces carry in their "fmt ", when it is read.
    std::int64_t dataOffset = 0;
    std::uint64_t dataLength = 0;
    Bytes pieceFmt;
};

WAVSLICE_PRINT_BY_NAME(TakeReadCase)

std::vector<TakeReadCase> takeReadCases() {
    const Bytes data = samples(96);
    const Fmt mono = with(kStereo16, [](Fmt& f) {
        f.channels = 1;
        f.bytesPerSecond = 16;
        f.blockAlign = 2;
    });
    const Fmt float32 = Fmt{3, 2, 8, 64, 8, 32};
    const Fmt ext24 = Fmt{0xFFFE, 2, 8, 48, 6, 24};
    const Bytes guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    const Bytes extFields = le16s(24) + le32s(3) + le16s(1) + guidTail;
    const Bytes ext40 = fmtPayload(ext24) + le16s(22) + extFields;
    const Bytes fmt16 = fmtChunk();
    // "fmt " chunks of 1100 bytes: what a writer adds after the format is not the format.
    const Bytes longMono = chunk("fmt ", fmtPayload(mono) + Bytes(1084, '\0'));
    const Bytes longFloat = chunk("fmt ", fmtPayload(float32) + le16s(1082) + Bytes(1082, 'x'));
    const Bytes longExt =
        chunk("fmt ", fmtPayload(ext24) + le16s(1082) + extFields + Bytes(1060, 'x'));
    const std::int64_t afterLongFmt = 12 + 1108 + 8;
    // The audio after a "data" size never written, then what a recorder adds when it stops.
    const auto neverWritten = [&](std::uint32_t size, const Bytes& after) {
        return riff(fmt16 + chunkHeader("data", size) + data + after);
    };
    const std::int64_t at = 12 + 24 + 8;
    const Bytes junk6 = chunk("JUNK", Bytes(6, 'j'));
    const Bytes list = chunk("LIST", "INFOISFT" + le32s(5) + "rec!!") + Bytes(1, '\0');
    // From the data size 0 on: the first is a chunk inside the second.
    const Bytes listHoldingJunk = chunk("LIST", "INFO" + junk6);

    return {
        {"LongFmtMonoPcm", riff(longMono + chunk("data", data)), CutFault::None, afterLongFmt, 96,
         Bytes()},
        {"LongFmtFloat", riff(longFloat + chunk("data", data)), CutFault::None, afterLongFmt, 96,
         fmtPayload(float32) + le16s(0)},
        {"LongFmtExtensible", riff(longExt + chunk("data", data)), CutFault::None, afterLongFmt, 96,
         ext40},
        {"ExtensibleCarriesItsFortyBytes",
         riff(chunk("fmt ", ext40 + "more") + chunk("data", data)), CutFault::None, 12 + 52 + 8, 96,
         ext40},
        // A chunk of 0xFFFFFFFF bytes before the data: its size is in the ds64 table.
        {"Ds64TableSizesAChunk",
         rf64(96, le32s(1) + ds64Entry("JUNK", 6),
              chunkHeader("JUNK", 0xFFFFFFFFu) + Bytes(6, 'j') + fmt16 +
                  chunkHeader("data", 0xFFFFFFFFu) + data),
         CutFault::None, 12 + 48 + 14 + 24 + 8, 96, Bytes()},
        // Two chunks of one id take its entries in turn.
        {"Ds64TableEntriesInTurn",
         rf64(96, le32s(3) + ds64Entry("LIST", 2) + ds64Entry("JUNK", 6) + ds64Entry("JUNK", 10),
              chunkHeader("JUNK", 0xFFFFFFFFu) + Bytes(6, 'j') + fmt16 +
                  chunkHeader("JUNK", 0xFFFFFFFFu) + Bytes(10, 'k') +
                  chunkHeader("data", 0xFFFFFFFFu) + data),
         CutFault::None, 12 + 72 + 14 + 24 + 18 + 8, 96, Bytes()},
        // The table says it has an entry, but its chunk ends before it: the bytes after it are
        // the next chunk, which would read as an entry for the second "JUNK".
        {"Ds64TableLengthPastItsChunk",
         rf64(96, le32s(1),
              chunk("JUNK", Bytes(6, '\0')) + fmt16 + chunkHeader("JUNK", 0xFFFFFFFFu) +
                  Bytes(6, 'j') + chunkHeader("data", 0xFFFFFFFFu) + data),
         CutFault::NoData, 0, 0, Bytes()},
        {"NeverWrittenEndsAtTheList", neverWritten(0, list), CutFault::None, at, 96, Bytes()},
        {"NeverWrittenEndsAtChunksOneAfterAnother",
         neverWritten(0xFFFFFFFFu, chunk("bext", Bytes(602, 'b')) + chunk("iXML", "<x/>") +
                                       chunk("cue ", Bytes(5, 'c')) + Bytes(1, '\0')),
         CutFault::None, at, 96, Bytes()},
        // The search reads 64 KiB at a time: a header across two reads is still whole.
        {"NeverWrittenEndsAtAChunkAcrossTwoReads",
         riff(fmt16 + chunkHeader("data", 0) + samples(65532) + list), CutFault::None, at, 65532,
         Bytes()},
        {"NeverWrittenEndsAtTheChunkThatHoldsAnother", neverWritten(0, listHoldingJunk),
         CutFault::None, at, 96, Bytes()},
        // Not a whole chunk to the end of the file, or not one a recorder adds: audio.
        {"NeverWrittenChunkShortOfTheEnd", neverWritten(0, junk6 + "x"), CutFault::None, at,
         96 + 15, Bytes()},
        {"NeverWrittenOddChunkWithoutItsPad",
         neverWritten(0, chunk("LIST", "INFOISFT" + le32s(5) + "rec!!")), CutFault::None, at,
         96 + 25, Bytes()},
        {"NeverWrittenUnknownChunk", neverWritten(0, chunk("abcd", Bytes(6, 'a'))), CutFault::None,
         at, 96 + 14, Bytes()},
    };
}

class TakeRead : public testing::TestWithParam<TakeReadCase> {};

TEST_P(TakeRead, FindsTheAudioAndTheFormat) {
    const TakeReadCase& c = GetParam();
    const File in = tempFileWith(c.file);
    ASSERT_NE(in, nullptr);
    WavInfo info;
    const Captured got = captureOutput(
        [&] { return wavHeaderReadStream(in.get(), "take.wav", info, WavRules::Take); });
    EXPECT_EQ(info.fault, c.fault) << got.out << got.err;
    EXPECT_EQ(got.result, c.fault == CutFault::None ? 0 : -1);
    if (c.fault == CutFault::None) {
        EXPECT_EQ(info.dataOffset, c.dataOffset);
        EXPECT_EQ(info.dataLength, c.dataLength);
        EXPECT_EQ(Bytes(info.pieceFmt.begin(), info.pieceFmt.end()), c.pieceFmt);
    }
}

INSTANTIATE_TEST_SUITE_P(Takes, TakeRead, testing::ValuesIn(takeReadCases()), caseName);

// Only the end of a take is searched for what a recorder adds after the audio: a chunk that
// starts further back, however whole, is read as audio.
TEST(TakeReadLarge, TheSearchForChunksAfterTheAudioIsBounded) {
    constexpr std::uint64_t kSearched = 16u << 20;
    for (const bool within : {true, false}) {
        SCOPED_TRACE(within ? "within" : "beyond");
        const auto listBytes = static_cast<std::uint32_t>(within ? kSearched - 8 : kSearched - 6);
        const Bytes head = riff(fmtChunk() + chunkHeader("data", 0));
        const std::uint64_t listAt = head.size() + 32000;
        TempDir dir;
        ASSERT_TRUE(
            writeSparse(dir / "take.wav", {{0, head},
                                           {listAt, chunkHeader("LIST", listBytes) + "INFO"},
                                           {listAt + 8 + listBytes - 1, Bytes(1, 'z')}}));
        const File in(std::fopen((dir / "take.wav").c_str(), "rb"));
        ASSERT_NE(in, nullptr);
        WavInfo info;
        const Captured got = captureOutput(
            [&] { return wavHeaderReadStream(in.get(), "take.wav", info, WavRules::Take); });
        ASSERT_EQ(got.result, 0) << got.out << got.err;
        EXPECT_EQ(info.dataLength, within ? 32000 : 32000 + 8 + listBytes);
    }
}

}  // namespace
