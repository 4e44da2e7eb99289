// What the drop program shows while a long piece is written: a line redrawn in place on a
// terminal, gone once the piece is done, and nothing of it in a pipe or a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interposed.h"
#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

// The drop program, under the emulator of a cross build.
std::vector<std::string> dropCommand(const std::vector<std::string>& args) {
    return commandOf(joinedWords(WAVSLICE_DROP), args);
}

// A take of 200 MiB of CD-quality silence (19 minutes 48 seconds and a part), sparse: three
// kernel copy steps and a part of one more, each held back so that the line stays on the
// screen for a while, more than a second in all.
constexpr Fmt kCd{1, 2, 44100, 176400, 4, 16};
constexpr std::uint32_t kLongBytes = std::uint32_t{200} << 20;
const std::vector<std::pair<std::string, std::string>> kSlowCard{{"WAVSLICE_COPY_PAUSE", "400"}};

bool writeLongTake(const std::string& path) {
    return writeSparse(path, {{0, pieceHeader(kCd, kLongBytes)},
                              {kWavHeaderSize + kLongBytes - 1, Bytes(1, '\0')}});
}

const std::string kProgress = "切り分けています…";
const std::string kTimeLeft = "全体の残り 約";

TEST(LinuxDropProgress, RedrawnOnATerminalAndNeverInAPipe) {
    std::string why;
    const std::string python = terminalPython(&why);
    if (python.empty()) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    if (!writeLongTake(dir / "long.wav")) {
        GTEST_SKIP() << "this file system does not make sparse files";
    }
    const auto slow = interposed(kSlowCard);

    // On a terminal: the share done shows, then the time left, and the screen at the end holds
    // neither; a --run step waits until its text is on the screen, or the run is ended.
    std::vector<std::string> command{python,  WAVSLICE_SCREEN, "--size", "80x30",   "--type-line",
                                     "長さ:", "2時間\\r",      "--run",  kProgress, "true",
                                     "--run", kTimeLeft,       "true"};
    const std::vector<std::string> drop = dropCommand({"long.wav"});
    command.insert(command.end(), drop.begin(), drop.end());
    const ToolRun screen = runProgram(dir.path(), command, false, [slow] {
        setenv("LANG", "C.UTF-8", 1);
        endIfItWaits();
        slow();
    });
    const std::string shown = utf8FromT(screen.out);
    EXPECT_EQ(screen.status, 0) << shown;
    EXPECT_EQ(shown.find(kProgress), std::string::npos) << shown;
    EXPECT_NE(shown.find("  long_000.wav  0:00:00～0:19:48\n"), std::string::npos) << shown;
    EXPECT_EQ(std::filesystem::file_size(dir / "long/long_000.wav"),
              kWavHeaderSize + 1188 * std::uint64_t{176400});

    // Into a pipe: the same cut, without a trace of the line.
    TempDir other;
    ASSERT_TRUE(writeLongTake(other / "long.wav"));
    const auto input = withInput("2時間\n");
    const ToolRun piped = runProgram(other.path(), dropCommand({"long.wav"}), false, [=] {
        input();
        endIfItWaits();
        slow();
    });
    EXPECT_EQ(piped.status, 0) << piped.out;
    EXPECT_EQ(piped.out.find('\r'), Bytes::npos) << piped.out;
    EXPECT_EQ(utf8FromT(piped.out).find(kProgress), std::string::npos);
    EXPECT_EQ(readFile(other / "long/long_000.wav"), readFile(dir / "long/long_000.wav"));
}

}  // namespace
