// What the drop window shows, worked out without a window: the takes listed from what was
// dropped, the pieces each gives at the length typed (the cut's own count), the states of a
// run and its summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/drop_window_list.h"
#include "platform/path.h"
#include "support.h"
#include "takes.h"
#include "text/messages.h"

namespace {

namespace fs = std::filesystem;

// A 25-second take of the tool's format.
Bytes take25() {
    return simpleWav(kStereo16, samples(std::size_t{25} * kStereo16.bytesPerSecond));
}

TEST(WindowList, WhatWasDroppedEachTakeOnceWithWhatItIs) {
    TempDir dir;
    fs::create_directories(dir / "rec");
    fs::create_directory(dir / "empty");
    writeFile(dir / "rec/a.wav", take25());
    writeFile(dir / "rec/b.wav", Bytes());
    writeFile(dir / "single.wav", take25());
    WindowList list;
    EXPECT_EQ(list.state, WindowState::Empty);
    EXPECT_EQ(windowAdd(&list, {dir / "rec", dir / "single.wav", dir / "empty"}), 4);
    // Dropped again, alone or in its folder, a take keeps its one row; the one refused is
    // read anew, in case it was replaced meanwhile.
    EXPECT_EQ(windowAdd(&list, {dir / "single.wav", dir / "rec"}), 1);
    ASSERT_EQ(list.takes.size(), 4u);
    EXPECT_EQ(list.state, WindowState::Ready);

    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(list.takes[0].shown, "rec" + sep + "a.wav");
    EXPECT_EQ(list.takes[0].state, TakeState::Waiting);
    EXPECT_EQ(utf8FromT(windowAbout(list.takes[0])), "ステレオ、16ビット、8Hz、25秒");
    // A file that cannot be cut says so before anything starts, in the console's words.
    EXPECT_EQ(list.takes[1].state, TakeState::NotCut);
    EXPECT_EQ(utf8FromT(windowAbout(list.takes[1])),
              "空のファイルです (0 バイト)。カードからのコピーが失敗したのかもしれません。 "
              "元のファイルをもう一度コピーしてから切り分けてください。");
    EXPECT_EQ(list.takes[2].shown, "single.wav");
    EXPECT_TRUE(list.takes[3].emptyFolder);
    EXPECT_EQ(utf8FromT(windowAbout(list.takes[3])), "WAV ファイルがありません。");

    std::vector<int> indexes;
    const std::vector<DropJob> jobs = windowJobs(list, &indexes);
    EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].path, dir / "single.wav");
    EXPECT_EQ(windowRunBytes(list), std::uint64_t{2} * 25 * kStereo16.bytesPerSecond);
}

// The count shown before the cut is the cut's own, for every length and every kind of take.
TEST(WindowList, PiecesShownAreThePiecesCut) {
    for (const TakeKind& kind : takeKinds()) {
        if (kind.fault != CutFault::None) {
            continue;
        }
        for (const std::int32_t seconds : {1, 3, 7, 10, 24, 25, 26, 100}) {
            TempDir dir;
            writeFile(dir / "take.wav", kind.file);
            WindowList list;
            windowAdd(&list, {dir / "take.wav"});
            ASSERT_EQ(list.takes.size(), 1u);
            DropOutcome why;
            const int shown = dropPieceCount(list.takes[0].look, seconds, &why);
            const CutFace quiet;
            DropOutcome cut;
            // The cut leaves the current directory in the take's folder.
            inDirectory(dir.path(),
                        [&] { cut = dropCutTake(dir / "take.wav", seconds, {}, &quiet, false); });
            ASSERT_EQ(cut.why, DropWhy::Cut) << kind.name;
            EXPECT_EQ(shown, cut.finished) << kind.name << " at " << seconds;
            EXPECT_EQ(fs::directory_entry(fs::path(cut.piecesFolder)).exists(), true);
            EXPECT_EQ(listDir(cut.piecesFolder).size(), static_cast<std::size_t>(shown));
            EXPECT_EQ(
                utf8FromT(windowPieces(list.takes[0], LengthAnswer::Accepted, seconds, false, 0)),
                std::to_string(shown) + " 個");
        }
    }
}

TEST(WindowList, TheLengthHintSaysWhatTheLengthGivesOrWhyItIsNone) {
    TempDir dir;
    writeFile(dir / "a.wav", take25());
    writeFile(dir / "b.wav", take25());
    writeFile(dir / "bad.wav", takeKind("Adpcm").file);
    WindowList list;
    windowAdd(&list, {dir / "a.wav", dir / "b.wav", dir / "bad.wav"});
    struct Case {
        const char* typed;
        std::string hint;
        bool canStart;
    };
    const Case cases[] = {
        {"10", "10秒ごとに切り分けます: 2 個のファイルから 6 個のファイルができます。", true},
        {"1分", "1分ごとに切り分けます: 2 個のファイルから 2 個のファイルができます。", true},
        {"1時間30分", "1時間30分ごとに切り分けます: 2 個のファイルから 2 個のファイルができます。",
         true},
        {"", "1つのファイルの長さを入力するか選んでください (例: 10分、1時間30分、90秒)。", false},
        {"abc", "長さとして読めません。600、10分、10:00 のように入力してください。", false},
        {"0", "0秒では切り分けられません。1秒以上の長さを入力してください。", false},
        {"1.5", "1秒未満は使えません。1分30秒、90秒 のように秒単位で入力してください。", false},
    };
    for (const Case& c : cases) {
        std::int32_t seconds = 0;
        const LengthAnswer answer = dropReadLength(c.typed, &seconds);
        EXPECT_EQ(utf8FromT(windowLengthHint(list, answer, seconds)), c.hint) << c.typed;
        EXPECT_EQ(windowCanStart(list, answer), c.canStart) << c.typed;
        // Without a length, no count; the refused take says so at any length.
        EXPECT_EQ(
            utf8FromT(windowPieces(list.takes[0], answer, seconds, false, 0)),
            c.canStart ? utf8FromT(windowPieces(list.takes[1], answer, seconds, false, 0)) : "-");
        EXPECT_EQ(utf8FromT(windowPieces(list.takes[2], answer, seconds, false, 0)),
                  "切り分けられません");
    }
}

// A run's states, a take stopped in the middle, and the takes the stop kept from starting,
// which wait for the next run. A summary counts the takes of its run, and those refused
// before it, once.
TEST(WindowList, ARunStoppedLeavesTheRestWaitingAndSaysWhatItCut) {
    TempDir dir;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        writeFile(dir / name, take25());
    }
    writeFile(dir / "e.wav", Bytes());
    WindowList list;
    windowAdd(&list, {dir / "a.wav", dir / "b.wav", dir / "c.wav", dir / "e.wav"});
    std::vector<int> run;
    windowJobs(list, &run);
    EXPECT_EQ(run, (std::vector<int>{0, 1, 2}));
    windowStarted(&list);
    EXPECT_EQ(list.state, WindowState::Cutting);
    EXPECT_FALSE(windowCanStart(list, LengthAnswer::Accepted));
    windowTakeBegun(&list, 0);
    EXPECT_EQ(utf8FromT(windowPieces(list.takes[0], LengthAnswer::Accepted, 10, true, 45)),
              "切り分けています… 45%");
    EXPECT_EQ(utf8FromT(windowPieces(list.takes[2], LengthAnswer::Accepted, 10, true, 0)),
              "待っています");
    DropOutcome cut;
    cut.finished = 3;
    cut.piecesFolder = dir / "a";
    windowTakeOver(&list, 0, cut);
    windowTakeBegun(&list, 1);
    windowStopping(&list);
    EXPECT_EQ(list.state, WindowState::Stopping);
    DropOutcome stopped;
    stopped.why = DropWhy::Refused;
    stopped.fault = CutFault::Stopped;
    stopped.unfinished = true;
    stopped.finished = 1;
    windowTakeOver(&list, 1, stopped);
    const std::string summary = windowFinished(&list, true);

    EXPECT_EQ(utf8FromT(windowPieces(list.takes[0], LengthAnswer::Accepted, 10, false, 0)),
              "切り分けました: 3 個");
    EXPECT_EQ(utf8FromT(windowPieces(list.takes[1], LengthAnswer::Accepted, 10, false, 0)),
              "中止しました: 1 個まで");
    EXPECT_EQ(list.takes[2].state, TakeState::Waiting);
    EXPECT_EQ(list.state, WindowState::Ready);
    EXPECT_EQ(utf8FromT(summary),
              "切り分けを中止しました。3 個のファイルのうち 1 個を切り分けました。"
              "書きかけのファイルは残っていません。");

    // The next run cuts the one left, and its summary is its own.
    std::vector<int> next;
    windowJobs(list, &next);
    EXPECT_EQ(next, (std::vector<int>{2}));
    windowStarted(&list);
    windowTakeBegun(&list, 2);
    windowTakeOver(&list, 2, cut);
    EXPECT_EQ(utf8FromT(windowFinished(&list, false)),
              "1 個のファイルのうち 1 個を切り分けました。");
    EXPECT_EQ(list.state, WindowState::Done);
    // Nothing waits: the length has nothing to say.
    EXPECT_EQ(windowLengthHint(list, LengthAnswer::Accepted, 10), "");
    // New files after a run are listed for the next, and a take dropped again once its turn
    // is over waits for it too, in its own row.
    writeFile(dir / "d.wav", take25());
    EXPECT_EQ(windowAdd(&list, {dir / "d.wav", dir / "b.wav"}), 2);
    EXPECT_EQ(list.state, WindowState::Ready);
    ASSERT_EQ(list.takes.size(), 5u);
    EXPECT_EQ(list.takes[1].state, TakeState::Waiting);
    EXPECT_EQ(list.takes[1].outcome.finished, 0);
    windowJobs(list, &next);
    EXPECT_EQ(next, (std::vector<int>{1, 4}));
}

}  // namespace
