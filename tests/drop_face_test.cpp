// One cut, told to a face: what the splitter tells of each piece and of its copy, and how the
// drop console says a take, a piece and the files it passes by.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/drop.h"
#include "capture.h"
#include "split/cut_face.h"
#include "split/splitter.h"
#include "support.h"
#include "text/messages.h"
#include "texts.h"
#include "tool_run.h"
#include "wav/wav_header.h"

namespace {

namespace fs = std::filesystem;

// Everything a face is told, in order.
struct Heard {
    std::vector<std::string> events;
    std::vector<std::uint64_t> copied;
};

CutFace listening(Heard* heard) {
    CutFace face;
    face.context = heard;
    face.pieceBegun = [](void* c, const CutPiece& p) {
        static_cast<Heard*>(c)->events.push_back(std::string("begun ") + p.name);
    };
    face.copied = [](void* c, std::uint64_t bytes) {
        static_cast<Heard*>(c)->copied.push_back(bytes);
    };
    face.pieceDone = [](void* c, const CutPiece& p) {
        Heard* h = static_cast<Heard*>(c);
        h->events.push_back(std::string("done ") + p.name + " " + std::to_string(p.firstSecond) +
                            "-" + std::to_string(p.endSecond) + " frames " +
                            std::to_string(p.firstFrame) + "-" + std::to_string(p.endFrame) +
                            (p.remainder ? " last" : ""));
        // The bytes told as copied reach the piece's own, and the piece is on the disk whole.
        EXPECT_EQ(h->copied.empty() ? 0 : h->copied.back(), p.bytes) << p.name;
        h->copied.clear();
    };
    face.fault = [](void* c, CutFault fault, const char* name) {
        static_cast<Heard*>(c)->events.push_back("fault " +
                                                 std::to_string(static_cast<int>(fault)) + " " +
                                                 (name != nullptr ? name : "-"));
    };
    return face;
}

// The tool's take.wav in `dir` read as the tool reads it and cut at 10 seconds into pieces
// named t_000.wav, ..., told to a face that hears it all.
Captured cutHeard(const std::string& dir, Heard* heard) {
    const CutFace face = listening(heard);
    Captured c;
    inDirectory(dir, [&] {
        c = captureOutput([&] {
            WavInfo info;
            File input;
            if (wavHeaderRead("take.wav", info, input) != 0) {
                return -1;
            }
            info.face = &face;
            return wavSplitNamed("take.wav", "t_", info, 10);
        });
    });
    return c;
}

// Each piece is told as begun and as done with its range in seconds and in frames, the last
// shorter one marked; its copy is told in bytes that only grow; the face's words replace the
// tool's, which go nowhere.
TEST(CutFaceTold, EachPieceItsRangeAndItsCopy) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    Heard heard;
    const Captured c = cutHeard(dir.path(), &heard);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.out, reportOut("take.wav", kStereo16));
    EXPECT_EQ(heard.events, (std::vector<std::string>{
                                "begun t_000.wav", "done t_000.wav 0-10 frames 0-80",
                                "begun t_001.wav", "done t_001.wav 10-20 frames 80-160",
                                "begun t_002.wav", "done t_002.wav 20-25 frames 160-200 last"}));
    expectFiles(dir.path(), piecesAtTen("t_", data));
}

// A piece that cannot be made is told once, by the name it was to have, and the cut stops.
TEST(CutFaceTold, AFaultOnceWithItsName) {
    TempDir dir;
    writeFile(dir / "take.wav", simpleWav(kStereo16, takeData()));
    fs::create_directory(dir / "t_001.wav");
    Heard heard;
    const Captured c = cutHeard(dir.path(), &heard);
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.err, reportErr(kTakeBytes));
    EXPECT_EQ(
        heard.events,
        (std::vector<std::string>{
            "begun t_000.wav", "done t_000.wav 0-10 frames 0-80", "begun t_001.wav",
            "fault " + std::to_string(static_cast<int>(CutFault::PieceOpen)) + " t_001.wav"}));
}

TEST(DropWords, ATakeInPlainWords) {
    struct Row {
        const char* said;
        std::uint64_t seconds;
        std::uint32_t rate;
        unsigned channels;
        unsigned bits;
        bool rf64;
        bool floating;
    };
    const Row rows[] = {
        {"ステレオ、24ビット、48kHz、2時間0分0秒", 7200, 48000, 2, 24, false, false},
        {"モノラル、16ビット、44.1kHz、1分1秒", 61, 44100, 1, 16, false, false},
        {"RF64、6チャンネル、24ビット、96kHz、1時間2分5秒", 3725, 96000, 6, 24, true, false},
        {"ステレオ、32ビット浮動小数点、22.05kHz、9秒", 9, 22050, 2, 32, false, true},
        {"ステレオ、16ビット、11.025kHz、0秒", 0, 11025, 2, 16, false, false},
        {"ステレオ、16ビット、8Hz、25秒", 25, 8, 2, 16, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(textTakeFacts(r.rf64, r.channels, r.bits, r.floating, r.rate, r.seconds),
                  T(r.said));
    }
}

// A piece's line fits a console's 80 columns whatever the name: a long one gives up its
// middle, never its number or the times. A name is written as its bytes came, the line's own
// words in the build's character set.
TEST(DropWords, APieceLineFitsEightyColumns) {
    struct Row {
        std::string name;
        std::string head;  // what is shown of the name: all of it, or its head and its tail
        std::string tail;
    };
    std::vector<Row> rows = {
        {"take_000.wav", "take_000.wav", ""},
        {std::string(100, 'x') + "_999.wav", std::string(28, 'x'),
         std::string(19, 'x') + "_999.wav"},
    };
#ifndef WAVSLICE_CP932
    // Two columns each: a wide character is never cut in two.
    const std::string kanji = "深夜放送の公開録音とその後の打ち合わせ全部";
    rows.push_back(
        {kanji + kanji + "_012.wav", "深夜放送の公開録音とその後の打ち", "打ち合わせ全部_012.wav"});
#endif
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Captured c = captureOutput([&] {
            msgDropPiece(r.name.c_str(), 36000, 39600);
            return 0;
        });
        const std::string shown = r.tail.empty() ? r.head : r.head + T("…") + r.tail;
        EXPECT_EQ(c.out, "  " + shown + "  " + T("10:00:00～11:00:00") + "\n");
        const std::string line =
            "  " + r.head + (r.tail.empty() ? "" : "…" + r.tail) + "  10:00:00～11:00:00";
        EXPECT_LE(textColumns(line), 79u);
    }
    EXPECT_EQ(textColumns("ライブ…"), 8u);
    EXPECT_EQ(textShortened("abcdef", 5), "ab" + T("…") + "f");
}

// In a dropped folder, the tool's pieces beside their take (take000.wav) and the drop
// program's (take_001.wav) are passed by; a recorder's next take whose name only looks
// like a piece (t1000 beside t1), or a file of another recording, is cut.
TEST(DropWords, PiecesBesideTheirTakeArePassedBy) {
    TempDir dir;
    const Bytes data = takeData();
    writeFile(dir / "take.wav", simpleWav(kStereo16, data));
    writeFile(dir / "take000.wav", piece(kStereo16, data, 0, kTakeTenSeconds));
    writeFile(dir / "take_001.wav", piece(kStereo16, data, kTakeTenSeconds, kTakeTenSeconds));
    writeFile(dir / "take_000.wav", piece(kStereo16, data, 0, kTakeTenSeconds));
    writeFile(dir / "take002.wav", piece(kStereo16, samples(160, 9), 0, 160));
    writeFile(dir / "t1.wav", simpleWav(kStereo16, data));
    writeFile(dir / "t1000.wav", simpleWav(kStereo16, takeData("another take")));
    writeFile(dir / "t1001.wav", simpleWav(kStereo16, data));

    const std::vector<DropItem> items = dropGather({dir.path()});
    ASSERT_EQ(items.size(), 1u);
    std::vector<std::string> cut;
    for (const std::string& file : items[0].files) {
        cut.push_back(fs::path(file).filename().string());
    }
    EXPECT_EQ(cut, (std::vector<std::string>{"t1.wav", "t1000.wav", "t1001.wav", "take.wav",
                                             "take002.wav"}));
    EXPECT_EQ(items[0].pieces,
              (std::vector<std::pair<std::string, std::string>>{{"take000.wav", "take.wav"},
                                                                {"take_000.wav", "take.wav"},
                                                                {"take_001.wav", "take.wav"}}));
    const Captured c = captureOutput([&] {
        dropList(items);
        return 0;
    });
    EXPECT_EQ(c.out, expected::msgDropFileCount(1) + expected::msgDropListedFolder(dir.path(), 5) +
                         expected::msgDropListedPiece("take000.wav", "take.wav") +
                         expected::msgDropListedPiece("take_000.wav", "take.wav") +
                         expected::msgDropListedPiece("take_001.wav", "take.wav"));
}

}  // namespace
