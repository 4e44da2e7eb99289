// Runs of the Linux drop program on what only the Windows runs covered, or nothing did: the
// summary and the status after files that give no piece, a link to a folder, and a format
// whose channel count would divide by zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support.h"
#include "texts.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// The drop program, under the emulator of a cross build.
std::vector<std::string> dropCommand(const std::vector<std::string>& args) {
    return commandOf(joinedWords(WAVSLICE_DROP), args);
}

// Everything below `dir` by relative path, links not followed; a folder's ends in '/'.
std::vector<std::string> tree(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).string();
        names.push_back(e.is_directory() && !e.is_symlink() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct DropCase {
    const char* name;
    Files before;                                            // a name ending in '/' is a folder
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::vector<std::string> args;                           // "<dir>" is the run directory
    int status;
    Bytes summary;  // how standard output ends; "<dir>" as in the arguments
    Files written;  // every file and folder the run makes
};
WAVSLICE_PRINT_BY_NAME(DropCase)

Files under(const std::string& folder, const Files& files) {
    Files moved{{folder, ""}};
    for (const auto& [name, bytes] : files) {
        moved[folder + name] = bytes;
    }
    return moved;
}

std::vector<DropCase> dropCases() {
    const Bytes data = takeData();
    const Bytes take = simpleWav(kStereo16, data);
    const Fmt noChannels{1, 0, 8, 32, 4, 16};
    return {
        // A take of 0 bytes gives no piece and a file that is no WAV none either: neither is
        // counted as cut, and the run fails.
        {"FilesThatGiveNoPieceAreNotCut",
         {{"empty.wav", simpleWav(kStereo16, "")},
          {"song.wav", "ID3\x04 an MP3 file named .wav"},
          {"good.wav", take}},
         {},
         {"<dir>/empty.wav", "<dir>/song.wav", "<dir>/good.wav"},
         255,
         dropSummary(
             3,
             {{"<dir>/empty.wav",
               expected::dropWhy(
                   "音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。"),
               ""},
              {"<dir>/song.wav",
               expected::dropWhy(
                   "WAV ファイルではありません (名前だけが .wav の、別の形式のファイルです)。"),
               ""}},
             {{"<dir>/good", 3}}),
         under("good/", piecesAtTen("good_", data))},
        // A link to a folder stands for the folder: its take is cut beside it.
        {"ALinkToAFolderIsAFolder",
         {{"rec/", ""}, {"rec/take.wav", take}},
         {{"link", "rec"}},
         {"<dir>/link"},
         0,
         dropSummary(1, {}, {{"<dir>/link/take", 3}}),
         under("rec/take/", piecesAtTen("take_", data))},
        // 0 channels with a block of 4 bytes: a broken header, said so, not a crash.
        {"ZeroChannelsAreInconsistent",
         {{"take.wav", simpleWav(noChannels, data)}},
         {},
         {"<dir>/take.wav"},
         255,
         dropSummary(
             1,
             {{"<dir>/take.wav",
               expected::dropWhy("形式の情報が食い違っています。ファイルが壊れています。"), ""}}),
         {}},
    };
}

class DropGuardRun : public testing::TestWithParam<DropCase> {};

TEST_P(DropGuardRun, TheSummaryAndTheStatusSayWhatWasCut) {
    const DropCase& k = GetParam();
    TempDir dir;
    std::vector<std::string> expectedTree;
    for (const auto& [name, bytes] : k.before) {
        if (name.back() == '/') {
            fs::create_directories(dir / name);
        } else {
            writeFile(dir / name, bytes);
        }
        expectedTree.push_back(name);
    }
    for (const auto& [name, target] : k.links) {
        fs::create_directory_symlink(target, dir / name);
        expectedTree.push_back(name);
    }
    std::vector<std::string> args;
    for (const std::string& arg : k.args) {
        args.push_back(replaceAll(arg, "<dir>", dir.path()));
    }

    const auto input = withInput("10\n");
    const ToolRun r = runProgram(dir.path(), dropCommand(args), false, [input] {
        input();
        endIfItWaits();
    });

    EXPECT_EQ(r.status, k.status) << r.out << r.err;
    const Bytes summary = replaceAll(k.summary, "<dir>", dir.path());
    ASSERT_GE(r.out.size(), summary.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - summary.size()), summary);
    for (const auto& [name, bytes] : k.before) {
        if (name.back() != '/') {
            EXPECT_EQ(readFile(dir / name), bytes) << name;
        }
    }
    for (const auto& [name, bytes] : k.written) {
        if (name.back() != '/') {
            EXPECT_EQ(readFile(dir / name), bytes) << name;
        }
        expectedTree.push_back(name);
    }
    std::sort(expectedTree.begin(), expectedTree.end());
    EXPECT_EQ(tree(dir.path()), expectedTree);
}

INSTANTIATE_TEST_SUITE_P(Runs, DropGuardRun, testing::ValuesIn(dropCases()), caseName);

}  // namespace
