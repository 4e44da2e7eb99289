// The drop window (wavslice-drop.exe) under Wine on a virtual display, started as Explorer
// starts it with the files dropped on its icon, and driven as a user would through the
// tests' helper: the length typed, Enter, Esc, the close box. What it shows is read back from
// its controls, and what it cut from the disk. Each suite's name ends in "Window": the
// Windows test script runs these alone on a display of their own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/drop_window_ids.h"
#include "support.h"
#include "takes.h"
#include "tool_run.h"
#include "wav/wav_header.h"
#include "wine_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kClass = "wavslice-drop";

std::string windowExe() {
    return (fs::path(environment("WAVSLICE_WINDOWS_EXE")).parent_path() / "wavslice-drop.exe")
        .string();
}

// The window's process, started in the background; ended, if still there, when it goes.
struct Started {
    pid_t pid = -1;
    Started() = default;
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts `words` (a Windows program under Wine) in the background, its output into `out`.
void startInBackground(Started* started, std::vector<std::string> words,
                       const std::string& out = "/dev/null") {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&started->pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
}

// Starts the window with `paths` (Linux paths, handed over as Windows spells them).
void startWindow(Started* started, const std::vector<std::string>& paths) {
    std::vector<std::string> words{environment("WAVSLICE_WINE"), windowExe()};
    for (const std::string& path : paths) {
        words.push_back(windowsPath(path));
    }
    startInBackground(started, words);
}

// Starts the helper waiting for `file`, to do `command` to the window the moment it comes.
void atFile(Started* started, const std::string& file, const std::vector<std::string>& command,
            const std::string& out = "/dev/null") {
    std::vector<std::string> words{environment("WAVSLICE_WINE"),
                                   environment("WAVSLICE_WINDOWS_HELPER"), "--at",
                                   windowsPath(file)};
    words.insert(words.end(), command.begin(), command.end());
    startInBackground(started, words, out);
}

// Whether the window's process has ended, waiting up to `wait` for it.
bool ended(Started* started, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    do {
        int status = 0;
        if (waitpid(started->pid, &status, WNOHANG) == started->pid) {
            started->pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

ToolRun helper(const std::vector<std::string>& args) {
    return runProgram(
        fs::temp_directory_path().string(),
        commandOf({environment("WAVSLICE_WINE"), environment("WAVSLICE_WINDOWS_HELPER")}, args));
}

// What the window shows: each control's text by its number, and the take list's rows.
struct Shown {
    std::map<int, std::string> text;
    std::map<int, bool> enabled;
    std::map<int, int> position;  // a progress bar's
    std::vector<std::vector<std::string>> rows;
};

std::string textOf(const Shown& s, int id) {
    const auto at = s.text.find(id);
    return at == s.text.end() ? std::string() : at->second;
}

bool enabledOf(const Shown& s, int id) {
    const auto at = s.enabled.find(id);
    return at != s.enabled.end() && at->second;
}

int positionOf(const Shown& s, int id) {
    const auto at = s.position.find(id);
    return at == s.position.end() ? -1 : at->second;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        out.push_back(field);
    }
    return out;
}

// What --window-texts printed.
Shown shownIn(const std::string& texts) {
    Shown s;
    std::stringstream in(texts);
    const std::string list = std::to_string(kTakeList) + ":";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> f = fields(line);
        if (f.empty()) {
            continue;
        }
        if (f[0].compare(0, list.size(), list) == 0) {
            if (f[0] != list + "head") {
                s.rows.emplace_back(f.begin() + 1, f.end());
            }
            continue;
        }
        if (f.size() < 3) {
            continue;
        }
        const int id = std::stoi(f[0]);
        s.enabled[id] = f[2] == "1";
        s.text[id] = f.size() > 3 ? f[3] : "";
        if (f.size() > 4) {
            s.position[id] = std::stoi(f[4]);
        }
    }
    return s;
}

Shown shown() {
    const ToolRun r = helper({"--window-texts", kClass});
    EXPECT_EQ(r.status, 0) << r.err;
    return shownIn(r.out);
}

// Reads the window until `done` holds of what it shows, a minute at most.
Shown waitFor(const std::function<bool(const Shown&)>& done, const char* what) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Shown s;
    while (std::chrono::steady_clock::now() < until) {
        s = shown();
        if (done(s)) {
            return s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the window never showed " << what << "; status: " << textOf(s, kStatusText);
    return s;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool helperReady(std::string* why) {
    if (environment("WAVSLICE_WINDOWS_HELPER").empty() || environment("DISPLAY").empty()) {
        *why =
            "the window's tests need WAVSLICE_WINDOWS_HELPER and a display "
            "(scripts/windows_test.sh)";
        return false;
    }
    return true;
}

// Started with a folder as a drop on its icon gives it, the window lists each take with what
// it is, or why it cannot be cut, before anything starts. The length typed where the focus
// already is (no click first) counts the pieces; Enter cuts them; each row then says what it
// gave, and the pieces on disk are the tool's.
TEST(DropWindow, ListsWhatWasDroppedCutsItOnEnterAndShowsWhatItGave) {
    std::string why;
    if (!helperReady(&why)) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    const std::string rec = dir / "録音";
    fs::create_directory(rec);
    const TakeKind& take = takeKind("ToolsOwn");
    const TakeKind& mono = takeKind("Mono16");
    writeFile(rec + "/ライブ.wav", take.file);
    writeFile(rec + "/mono.wav", mono.file);
    writeFile(rec + "/adpcm.wav", takeKind("Adpcm").file);
    writeFile(rec + "/empty.wav", Bytes());

    Started window;
    startWindow(&window, {rec});
    ASSERT_EQ(helper({"--window-wait", kClass, "60"}).status, 0);
    Shown s = waitFor([](const Shown& x) { return x.rows.size() == 4; }, "four rows");
    ASSERT_EQ(s.rows.size(), 4u);
    // In the order Explorer lists them, under their folder's name.
    EXPECT_EQ(s.rows[0][0], "録音\\\\adpcm.wav");
    EXPECT_EQ(s.rows[0][1],
              "圧縮された WAV ファイルです (ADPCM)。 録音機や編集ソフトの設定で"
              "「WAV (PCM)」を選び、 録音または書き出しをやり直してください。");
    EXPECT_EQ(s.rows[0][2], "切り分けられません");
    EXPECT_EQ(s.rows[1][0], "録音\\\\empty.wav");
    EXPECT_EQ(s.rows[2][0], "録音\\\\mono.wav");
    EXPECT_EQ(s.rows[2][1], "モノラル、16ビット、8Hz、25秒");
    EXPECT_EQ(s.rows[3][1], "ステレオ、16ビット、8Hz、25秒");
    EXPECT_EQ(s.rows[3][2], "-");
    EXPECT_FALSE(enabledOf(s, kStartButton));

    // The focus is in the length box: the keys go there.
    for (const char* key : {"0x31", "0x30"}) {
        ASSERT_EQ(helper({"--window-key", kClass, key}).status, 0);
    }
    s = waitFor([](const Shown& x) { return x.rows.size() == 4 && x.rows[3][2] == "3 個"; },
                "3 pieces at 10");
    EXPECT_EQ(textOf(s, kLengthBox), "10");
    EXPECT_EQ(s.rows[2][2], "3 個");
    EXPECT_EQ(textOf(s, kLengthHint),
              "10秒ごとに切り分けます: 2 個のファイルから 6 個のファイルができます。");
    EXPECT_TRUE(enabledOf(s, kStartButton));

    ASSERT_EQ(helper({"--window-key", kClass, "RETURN"}).status, 0);
    s = waitFor([](const Shown& x) { return has(textOf(x, kStatusText), "を切り分けました。"); },
                "the summary");
    EXPECT_EQ(textOf(s, kStatusText), "4 個のファイルのうち 2 個を切り分けました。");
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[2][2], "切り分けました: 3 個");
    EXPECT_EQ(s.rows[3][2], "切り分けました: 3 個");
    EXPECT_EQ(s.rows[1][2], "切り分けられません");
    EXPECT_EQ(positionOf(s, kRunProgress), 1000);
    // The window stays for more; nothing waits, so Start does nothing.
    EXPECT_FALSE(enabledOf(s, kStartButton));
    EXPECT_TRUE(enabledOf(s, kAddButton));

    for (const auto& [folder, kind, base] :
         {std::tuple<std::string, const TakeKind*, std::string>{rec + "/ライブ", &take, "ライブ_"},
          {rec + "/mono", &mono, "mono_"}}) {
        Files expected;
        for (const auto& [name, bytes] : takePieces(*kind, 10, base)) {
            expected[name] = bytes;
        }
        expectFiles(folder, expected);
        EXPECT_EQ(listDir(folder).size(), 3u) << folder;
    }
    EXPECT_FALSE(fs::exists(rec + "/adpcm"));
    EXPECT_FALSE(fs::exists(rec + "/empty"));

    ASSERT_EQ(helper({"--window-close", kClass}).status, 0);
    EXPECT_TRUE(ended(&window, std::chrono::seconds(30)));
}

// A take long enough to be stopped in the middle: five hours of silence at 48 kHz, most of it
// a hole in the file.
std::string longTake(const std::string& dir) {
    const WavFmt fmt{1, 2, 48000, 192000, 4, 16};
    const std::uint32_t data = 192000u * 3600 * 5;
    std::string path = dir + "/long.wav";
    const Bytes head = pieceHeader(fmt, data);
    EXPECT_TRUE(writeSparse(path, {{0, head}, {head.size() + data - 1, Bytes(1, '\0')}}));
    return path;
}

// Only whole pieces are left in `folder`, each the silence of a minute's piece, and nothing
// under an unfinished name; returns how many.
std::size_t wholePiecesIn(const std::string& folder) {
    const WavFmt fmt{1, 2, 48000, 192000, 4, 16};
    constexpr std::uint32_t kMinute = 192000u * 60;
    const Bytes whole = pieceHeader(fmt, kMinute) + Bytes(std::size_t{kMinute}, '\0');
    std::size_t count = 0;
    for (const std::string& name : listDir(folder)) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "long_%03zu.wav", count);
        EXPECT_EQ(name, expected);
        EXPECT_TRUE(readFile(fs::path(folder) / name) == whole) << name << " is not whole";
        ++count;
    }
    return count;
}

// Esc while a piece is being written: the piece in hand is removed, those before it stay
// whole, the take that had not begun waits for the next run, and the window says so.
TEST(DropWindow, EscStopsAfterRemovingThePieceInHand) {
    std::string why;
    if (!helperReady(&why)) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    const std::string take = longTake(dir.path());
    writeFile(dir / "later.wav", takeKind("ToolsOwn").file);
    Started window;
    startWindow(&window, {take, dir / "later.wav"});
    ASSERT_EQ(helper({"--window-wait", kClass, "60"}).status, 0);
    waitFor([](const Shown& x) { return x.rows.size() == 2; }, "two rows");
    ASSERT_EQ(helper({"--window-type", kClass, std::to_string(kLengthBox), "1分"}).status, 0);
    waitFor([](const Shown& x) { return enabledOf(x, kStartButton); }, "Start enabled");
    // A look at the window while the second piece is being written (the helper watches for
    // its unfinished file from before the start), then Esc.
    Started look;
    atFile(&look, dir / "long/long_001.wav.part", {"--window-texts", kClass}, dir / "texts.txt");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(helper({"--window-click", kClass, std::to_string(kStartButton)}).status, 0);
    EXPECT_TRUE(ended(&look, std::chrono::seconds(120)));
    ASSERT_EQ(helper({"--window-key", kClass, "ESCAPE"}).status, 0);
    // Meanwhile: the take's progress in its row, Cancel the one button to press.
    const Shown cutting = shownIn(readFile(dir / "texts.txt"));
    ASSERT_EQ(cutting.rows.size(), 2u);
    EXPECT_TRUE(has(cutting.rows[0][2], "切り分けています… ")) << cutting.rows[0][2];
    EXPECT_EQ(cutting.rows[1][2], "待っています");
    EXPECT_TRUE(has(textOf(cutting, kStatusText), "long_00")) << textOf(cutting, kStatusText);
    EXPECT_TRUE(enabledOf(cutting, kCancelButton));
    EXPECT_FALSE(enabledOf(cutting, kStartButton));
    EXPECT_FALSE(enabledOf(cutting, kAddButton));
    EXPECT_FALSE(enabledOf(cutting, kLengthBox));
    const Shown s =
        waitFor([](const Shown& x) { return has(textOf(x, kStatusText), "中止しました。"); },
                "the stop's summary");
    EXPECT_EQ(textOf(s, kStatusText),
              "切り分けを中止しました。1 個のファイルのうち 0 個を切り分けました。"
              "書きかけのファイルは残っていません。");
    const std::size_t whole = wholePiecesIn(dir / "long");
    EXPECT_GE(whole, 1u);
    EXPECT_LT(whole, 300u);
    EXPECT_EQ(s.rows[0][2], "中止しました: " + std::to_string(whole) + " 個まで");
    // The other take waits, and Start would cut it.
    EXPECT_EQ(s.rows[1][2], "1 個");
    EXPECT_TRUE(enabledOf(s, kStartButton));
    EXPECT_FALSE(fs::exists(dir / "later"));

    ASSERT_EQ(helper({"--window-close", kClass}).status, 0);
    EXPECT_TRUE(ended(&window, std::chrono::seconds(30)));
}

// The close box during a cut asks first; Yes stops as Cancel does, then closes.
TEST(DropWindow, ClosingDuringACutAsksThenLeavesOnlyWholePieces) {
    std::string why;
    if (!helperReady(&why)) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    const std::string take = longTake(dir.path());
    Started window;
    startWindow(&window, {take});
    ASSERT_EQ(helper({"--window-wait", kClass, "60"}).status, 0);
    ASSERT_EQ(helper({"--window-type", kClass, std::to_string(kLengthBox), "1分"}).status, 0);
    Started close;
    atFile(&close, dir / "long/long_002.wav.part", {"--window-close", kClass});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(helper({"--window-key", kClass, "RETURN"}).status, 0);
    EXPECT_TRUE(ended(&close, std::chrono::seconds(120)));
    // The question, in a box of its own: Yes.
    ASSERT_EQ(helper({"--window-wait", "#32770", "30"}).status, 0);
    ASSERT_EQ(helper({"--window-click", "#32770", "6"}).status, 0);  // IDYES
    EXPECT_TRUE(ended(&window, std::chrono::seconds(60)));
    const std::size_t whole = wholePiecesIn(dir / "long");
    EXPECT_GE(whole, 2u);
    EXPECT_LT(whole, 300u);
}

}  // namespace
