#include "text/messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"

namespace {

#if defined(__GNUC__)
#define WAVSLICE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define WAVSLICE_PRINTF(fmt, args)
#endif

std::string formatted(const char* format, va_list args) WAVSLICE_PRINTF(1, 0);
std::string said(const char* format, ...) WAVSLICE_PRINTF(1, 2);

// Whether the UTF-8 character of `length` bytes at `at` takes two columns on a terminal or a
// Japanese console: the East Asian wide and full-width ranges, and the punctuation that a
// Japanese console draws wide.
bool wide(const std::string& text, std::size_t at, std::size_t length) {
    if (length < 2 || at + length > text.size()) {
        return false;
    }
    std::uint32_t c = static_cast<unsigned char>(text[at]) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    return (c >= 0x1100 && c <= 0x115F) || c == 0x2026 || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
}
void out(const char* format, ...) WAVSLICE_PRINTF(1, 2);
void err(const char* format, ...) WAVSLICE_PRINTF(1, 2);

std::string formatted(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

void out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    consoleWrite(stdout, formatted(format, args));
    va_end(args);
}

std::string said(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatted(format, args);
    va_end(args);
    return text;
}

void err(const char* format, ...) {
    std::fflush(stdout);
    va_list args;
    va_start(args, format);
    consoleWrite(stderr, formatted(format, args));
    va_end(args);
    // Standard error is not unbuffered everywhere: Windows C runtimes may hold part of it
    // back when it goes to a file, and it would then land after later standard output.
    std::fflush(stderr);
}

// Columns of a text made of this file's literals: in code page 932 where the compiler wrote
// them so (the Linux build of Windows' bytes), each character of two bytes takes two.
std::size_t literalColumns(const std::string& text) {
#if defined(WAVSLICE_CP932) && !defined(_WIN32)
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++columns) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < text.size()) {
            ++i;
            ++columns;
        }
    }
    return columns;
#else
    return textColumns(text);
#endif
}

}  // namespace

std::size_t textColumns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0xC0 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        columns += wide(text, i, length) ? 2u : 1u;
        i += length;
    }
    return columns;
}

std::string textShortened(const std::string& text, std::size_t columns) {
    if (textColumns(text) <= columns) {
        return text;
    }
    // Whole characters from each end, the ellipsis (two columns on a Japanese console)
    // between them.
    const std::size_t room = columns > 2 ? columns - 2 : 0;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    // Characters [0, head) from the front and [tail, end) from the back, taken in turn.
    std::size_t head = 0;
    std::size_t tail = starts.size() - 1;
    std::size_t used = 0;
    for (bool front = true; head < tail; front = !front) {
        const std::size_t from = front ? starts[head] : starts[tail - 1];
        const std::size_t to = front ? starts[head + 1] : starts[tail];
        const std::size_t width = textColumns(text.substr(from, to - from));
        if (used + width > room) {
            break;
        }
        used += width;
        if (front) {
            ++head;
        } else {
            --tail;
        }
    }
    return text.substr(0, starts[head]) + "…" + text.substr(starts[tail]);
}

void printUsage() {
    err("ステレオ wav ファイルから必要な部分を取り出す\n\n"
        "引数に <入力ファイル名> <一個の秒> を指定してください.\n\n"
        "例 : wavslice  in.wav 10\n");
}

void msgUsageFromAPrompt() {
    err("\nこのプログラムはコマンドプロンプトから使います。\n"
        "WAV ファイルは wavslice-drop.exe のアイコンにドロップしてください。\n");
}

void msgInputOpenFailed(const char* path) {
    err(" %sをオープンできません.\n", path);
}

void msgPathLine(const char* path) {
    out("\n%s :\n", path);
}

void msgRiffReadFailed(std::int64_t position) {
    err(" %lld で読み込み失敗.\n", static_cast<long long>(position));
}

// Follows the read failure where a read error, not the end of the file, stopped the read: an
// empty file prints the failure alone.
void msgReadError() {
    err("ファイルを読み込めません (読み込みエラー).\n");
}

// On standard error: standard output is the input.
void msgInputTakesOutput(const char* path) {
    err("%s には標準出力がリダイレクトされています.\n"
        "入力ファイルを壊さないよう, 何もせずに終わります.\n",
        path);
}

// On standard output: standard error is the input.
void msgInputTakesErrors(const char* path) {
    out("%s には標準エラー出力がリダイレクトされています.\n"
        "入力ファイルを壊さないよう, 何もせずに終わります.\n",
        path);
}

void msgNoWave() {
    err("'WAVE' が無い.\n");
}

void msgNotRiff() {
    err("'RIFF' フォーマットでない.\n");
}

// Chunk sizes are unsigned 32-bit: 4294967295 must not print as -1.
void msgFmtLength(std::uint32_t size) {
    err("\"fmt \"の長さ: %lu [bytes]\n\n", static_cast<unsigned long>(size));
}

// An RF64 take's data passes 4 GiB.
void msgDataLength(std::uint64_t size) {
    err("\n\"data\" の長さ: %llu [bytes]\n", static_cast<unsigned long long>(size));
}

void msgDataToEnd(std::uint64_t bytes) {
    out("\"data\" の長さが正しく書かれていません (録音が途中で止まったファイル)。\n"
        "ファイルの終わりまでの %llu バイトを切り分けます。\n",
        static_cast<unsigned long long>(bytes));
}

// The recorder wrote its metadata after the audio but never the audio's size.
void msgDataToChunks(std::uint64_t bytes) {
    out("\"data\" の長さが正しく書かれていません (録音が途中で止まったファイル)。\n"
        "後ろに付いた情報 (LIST など) の前までの %llu バイトを切り分けます。\n",
        static_cast<unsigned long long>(bytes));
}

// An RF64 take's chunks pass 4 GiB.
void msgOtherChunkLength(const unsigned char id[4], std::uint64_t size) {
    // The name is four bytes from the file. Only printable ASCII goes out as it is, so that
    // the columns hold and no byte of the file can act on the terminal (ESC [ 2 J).
    char name[4];
    for (int i = 0; i < 4; ++i) {
        name[i] = id[i] >= 0x20 && id[i] <= 0x7E ? static_cast<char>(id[i]) : '?';
    }
    out("\"%.4s\"の長さ: %llu [bytes]\n\n", name, static_cast<unsigned long long>(size));
}

// The labels are padded so that, with each Japanese character two bytes wide in Shift-JIS,
// every colon is the 24th byte of its line.
void msgFmtReport(unsigned formatTag, unsigned channels, std::uint32_t sampleRate,
                  std::uint32_t bytesPerSecond, unsigned blockAlign, unsigned bitsPerSample) {
    out("             データ形式: %u (1 = PCM)\n", formatTag);
    out("           チャンネル数: %u\n", channels);
    out("     サンプリング周波数: %lu [Hz]\n", static_cast<unsigned long>(sampleRate));
    out("          バイト数 / 秒: %lu [bytes/sec]\n", static_cast<unsigned long>(bytesPerSecond));
    out(" バイト数×チャンネル数: %u [bytes]\n", blockAlign);
    out("    ビット数 / サンプル: %u [bits/sample]\n", bitsPerSample);
}

void msgNotStereo(unsigned channels) {
    err("\nこのプログラムはステレオのファイルを対象とします.\n");
    err("このwavファイルのチャンネル数は %u です．\n", channels);
}

void msgNotPcm(unsigned formatTag) {
    err("\nこのプログラムは無圧縮PCMのみを対象とします.\n");
    err("このwavファイルの形式は %04X です．\n", formatTag);
}

void msgNotBits8or16(unsigned bitsPerSample) {
    err("\nこのプログラムは8/16ビットサンプリングされたものを対象とします\n");
    err("このwavファイルの bits/secは %u です．\n", bitsPerSample);
}

void msgByteRateNotWholeFrames(std::uint32_t bytesPerSecond) {
    err("\nこのプログラムはバイト数 / 秒がフレームの整数倍のものを対象とします.\n");
    err("このwavファイルのバイト数 / 秒は %lu です．\n",
        static_cast<unsigned long>(bytesPerSecond));
}

void msgNoFmtChunk() {
    err("'fmt ' チャンクが無い.\n");
}

void msgNoDataChunk() {
    err("'data' チャンクが無い.\n");
}

void msgPieceLengthRefused() {
    err("1秒以下の分割には対応しません.\n");
}

// Starts with a line feed and ends without one, so the last line of a run is unterminated.
void msgPieceDone(const char* inputPath, const char* pieceName, std::int32_t startSecond,
                  std::int32_t endSecond, std::int32_t seconds) {
    out("\n%s を %sへ変換しました, %3d - %3d (%dsec).", inputPath, pieceName, startSecond,
        endSecond, seconds);
    // Long takes: show each piece as it is done rather than when the next one starts.
    std::fflush(stdout);
}

void msgCannotOpen(const char* path) {
    err("%s をオープンできません.\n", path);
}

void msgHeaderWriteFailed(const char* pieceName) {
    err("ヘッダを書き込めません: %s\n", pieceName);
}

void msgDataWriteFailed() {
    err("wavDataWriteでエラー発生.\n");
}

void msgDropTitle(const char* version) {
    out("wavslice-drop %s\nWAV ファイルを、指定した長さごとに切り分けます。\n", version);
}

void msgDropHowTo() {
    out("\nこのプログラムのアイコンに WAV ファイルをドロップしてください。\n"
        "WAV ファイルの入ったフォルダをドロップしてもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: C:\\rec\\take.wav → C:\\rec\\take\\take_000.wav、take_001.wav、…\n\n"
        "右クリックの [送る] から使うには、エクスプローラーのアドレスバーに\n"
        "shell:sendto と入力して開いたフォルダに、このプログラムの\n"
        "ショートカットを置いてください。\n\n"
        "コマンドプロンプトからは wavslice.exe を使います。\n"
        "例: wavslice.exe in.wav 10\n");
}

void msgDropHowToLinux() {
    out("\nWAV ファイルを指定してください。WAV ファイルの入ったフォルダでもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: wavslice-drop ~/rec/take.wav → ~/rec/take/take_000.wav、take_001.wav、…\n\n"
        "ファイルマネージャーからは、WAV ファイルかフォルダを右クリックして\n"
        "[アプリケーションで開く] から「WAV 切り分け」を選んでください。\n\n"
        "長さを引数で指定するときは wavslice を使います。\n"
        "例: wavslice in.wav 10\n");
}

void msgDropFileCount(int count) {
    out("\n切り分けるもの (%d 個):\n", count);
}

void msgDropListedFile(const char* path) {
    out("  %s\n", path);
}

void msgDropListedFolder(const char* path, int wavFiles) {
    if (wavFiles == 0) {
        out("  %s (フォルダ: WAV ファイルはありません)\n", path);
    } else {
        out("  %s (フォルダ: WAV ファイル %d 個)\n", path, wavFiles);
    }
}

void msgDropListedPiece(const char* name, const char* take) {
    out("    %s は %s を切り分けたファイルなので、切り分けません。\n", name, take);
}

// Ends without a line feed: the answer is typed on the same line.
void msgDropAskSeconds() {
    out("\n何秒ごとに切り分けますか。長さを入力して Enter キーを押してください。\n"
        "例: 600 (秒)、10分、1時間30分、1時間半、1h30m、90秒、10:00、1:30:00\n"
        "長さ: ");
    std::fflush(stdout);
}

void msgDropLengthWhy(const std::string& text) {
    out("%s\n", text.c_str());
}

std::string textDropNoSeconds() {
    return "長さが入力されていません。";
}

std::string textDropNotALength() {
    return "長さとして読めません。600、10分、10:00 のように入力してください。";
}

std::string textDropLengthZero() {
    return "0秒では切り分けられません。1秒以上の長さを入力してください。";
}

// The longest length is 2147483647 seconds.
std::string textDropLengthTooLong() {
    return "長すぎます。1秒から 596523時間14分7秒までの長さを入力してください。";
}

// Lengths are whole seconds: "1.5秒", or "1.5" alone.
std::string textDropLengthNotWholeSeconds() {
    return "1秒未満は使えません。1分30秒、90秒 のように秒単位で入力してください。";
}

void msgDropNoAnswer() {
    out("\n長さが入力されなかったので、何も切り分けずに終わります。\n");
}

void msgDropFileStart(int index, int count, const char* name) {
    out("\n[%d/%d] %s\n", index, count, name);
}

void msgDropFolderStart(int index, int count, const char* folder) {
    out("\n[%d/%d] %s\n", index, count, folder);
}

std::string textTakeFacts(bool rf64, unsigned channels, unsigned bitsPerSample, bool floating,
                          std::uint32_t sampleRate, std::uint64_t seconds) {
    std::string text = rf64 ? "RF64、" : "";
    if (channels == 1) {
        text += "モノラル、";
    } else if (channels == 2) {
        text += "ステレオ、";
    } else {
        text += std::to_string(channels) + "チャンネル、";
    }
    text += std::to_string(bitsPerSample) + (floating ? "ビット浮動小数点、" : "ビット、");
    // 48kHz, 44.1kHz, 22.05kHz: the rate in kHz without trailing zeros.
    if (sampleRate < 1000) {
        return text + std::to_string(sampleRate) + "Hz、" + textDuration(seconds);
    }
    std::string rate = std::to_string(sampleRate / 1000);
    std::string fraction = std::to_string(1000 + sampleRate % 1000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) {
        rate += "." + fraction;
    }
    return text + rate + "kHz、" + textDuration(seconds);
}

std::string textDuration(std::uint64_t seconds) {
    const std::string h = std::to_string(seconds / 3600);
    const std::string m = std::to_string(seconds / 60 % 60);
    const std::string s = std::to_string(seconds % 60);
    if (seconds >= 3600) {
        return h + "時間" + m + "分" + s + "秒";
    }
    return seconds >= 60 ? m + "分" + s + "秒" : s + "秒";
}

void msgDropTakeFacts(const std::string& facts) {
    out("%s\n", facts.c_str());
}

void msgDropTakeUnfinished() {
    out("録音が途中で止まったファイルです。データのある最後までを切り分けます。\n");
}

void msgDropPiecesFolder(const char* folder) {
    out("切り分けたファイルを、フォルダ「%s」に入れます。\n", folder);
}

void msgDropPiecesFolderAgain(const char* earlier, const char* folder) {
    // Two lines, each naming one folder: a long name still leaves the line whole.
    out("前に切り分けたフォルダ「%s」は、そのままにします。\n"
        "切り分けたファイルを、新しいフォルダ「%s」に入れます。\n",
        earlier, folder);
}

namespace {

// "1:05:00": a time within the take, hours unpadded.
std::string clock(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

void msgDropPiece(const char* name, std::int64_t firstSecond, std::int64_t endSecond) {
    const std::string range = clock(firstSecond) + "～" + clock(endSecond);
    // The line fits a console's 80 columns: a long name gives up its middle, the times stay.
    const std::size_t room = 79 - 2 - 2 - literalColumns(range);
    out("  %s  %s\n", textShortened(name, room).c_str(), range.c_str());
    std::fflush(stdout);
}

void msgDropProgress(int percent, std::int64_t secondsLeft, int* shownColumns) {
    std::string line = "  切り分けています… " + std::to_string(percent) + "%";
    if (secondsLeft >= 0) {
        line += "  全体の残り 約" + textDuration(static_cast<std::uint64_t>(secondsLeft));
    }
    const int columns = static_cast<int>(literalColumns(line));
    // Spaces over what a longer line before left; the cursor then waits at its end.
    line.append(static_cast<std::size_t>(std::max(0, *shownColumns - columns)), ' ');
    out("\r%s", line.c_str());
    std::fflush(stdout);
    *shownColumns = columns;
}

void msgDropProgressClear(int shownColumns) {
    out("\r%s\r", std::string(static_cast<std::size_t>(shownColumns), ' ').c_str());
    std::fflush(stdout);
}

void msgDropSummary(int count, int cut) {
    out("\n%d 個のファイルのうち %d 個を切り分けました。\n", count, cut);
}

void msgDropCutHead() {
    out("\n切り分けたファイルの場所:\n");
}

void msgDropCutFolder(const char* folder, int pieces) {
    out("  %s (%d 個)\n", folder, pieces);
}

void msgDropFailedHead() {
    out("\n切り分けられなかったファイル:\n");
}

void msgDropFailedFile(const char* path) {
    out("  %s\n", path);
}

void msgDropReason(const std::string& lines) {
    std::size_t at = 0;
    while (at <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        out("    %s\n", lines.substr(at, end - at).c_str());
        at = end + 1;
    }
}

// The reasons, under the file's name: what happened, and what to do. Each line fits 80
// columns, a console's width, under its indent.
std::string textDropWhyCannotOpen() {
    return said("ファイルを開けません。ほかのソフトが使っていないか確かめてください。");
}

std::string textDropWhyNotWav() {
    return said("WAV ファイルではありません (名前だけが .wav の、別の形式のファイルです)。");
}

std::string textDropWhyEmptyFile() {
    return said(
        "空のファイルです (0 バイト)。カードからのコピーが失敗したのかもしれません。\n"
        "元のファイルをもう一度コピーしてから切り分けてください。");
}

std::string textDropWhyDamaged() {
    return said("ファイルが壊れています (形式の情報がないか、途中で切れています)。");
}

std::string textDropWhyNoData() {
    return said("ファイルが壊れています (音のデータがありません)。");
}

std::string textDropWhyFloat(unsigned bitsPerSample) {
    return said("%uビットの浮動小数点には対応していません。", bitsPerSample);
}

std::string textDropWhyExtensible() {
    return said("拡張形式の、扱えない種類のデータです。");
}

std::string textDropWhyCompressed(const char* kind) {
    if (kind == nullptr) {
        return said("圧縮された WAV ファイルです。");
    }
    return said("圧縮された WAV ファイルです (%s)。", kind);
}

std::string textDropWhyBits(unsigned bitsPerSample) {
    return said("%uビットには対応していません。", bitsPerSample);
}

std::string textDropExportPcm() {
    return said(
        "録音機や編集ソフトの設定で「WAV (PCM)」を選び、\n"
        "録音または書き出しをやり直してください。");
}

std::string textDropWhyByteRate() {
    return said("「バイト数 / 秒」の値が正しくないため、秒の区切りを決められません。");
}

std::string textDropWhyInconsistent() {
    return said("形式の情報が食い違っています。ファイルが壊れています。");
}

// The longest length in the words the question takes: "3時間6分24秒".
std::string textDropWhyPieceTooLarge(std::int32_t longestSeconds) {
    const std::string length = textLength(longestSeconds);
    return said(
        "この長さでは、切り分けたファイルが 4 GiB を超えます。\n"
        "長さを %s 以下にして、もう一度切り分けてください。",
        length.c_str());
}

std::string textDropWhyRateTooLarge() {
    return said("1秒あたりのデータが多すぎるため、1秒ずつに切り分けても 4 GiB を超えます。");
}

std::string textDropWhyReadFailed() {
    return said("読み込みに失敗しました。ディスクやカードを確かめてください。");
}

std::string textDropWhyInputTakesOutput() {
    return said("このプログラムの出力の行き先になっているため、切り分けません。");
}

std::string textDropWhyEmpty() {
    return said("音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。");
}

std::string textDropWhyUnderASecond() {
    return said("音のデータが1秒に満たないため、切り分けるものがありません。");
}

std::string textDropWhyFolderTaken(const char* name) {
    return said("フォルダを作れません: 同じ名前のファイル「%s」があります。", name);
}

std::string textDropWhyFolderDenied() {
    return said("フォルダを作れません: この場所には書き込めません (読み取り専用など)。");
}

std::string textDropWhyFolderFailed() {
    return said("フォルダを作れません。ディスクの空きを確かめてください。");
}

std::string textDropWhyPathTooLong() {
    return said("フォルダのパスが長すぎます。浅いフォルダに移してください。");
}

std::string textDropWhyNameTooLong() {
    return said("ファイル名が長すぎます。短い名前に変えてください。");
}

std::string textDropWhyDeviceName() {
    return said("この名前は Windows では使えません。ファイル名を変えてください。");
}

std::string textDropWhyPieceOpen(const char* piece) {
    return said("切り分けたファイル %s を作れません。", piece);
}

std::string textDropWhyCopyFailed() {
    return said("書き込みに失敗しました。ディスクの空きやカードを確かめてください。");
}

std::string textDropWhyInputChanged() {
    return said("切り分けている間にファイルが変わりました。もう一度切り分けてください。");
}

std::string textDropWhyNoWavFiles() {
    return said("WAV ファイルがありません。");
}

void msgDropNotToTheEnd() {
    out("    最後までは切り分けていません。\n");
}

void msgDropFinishedPieces(int count, const char* folder) {
    out("    切り分け終えた %d 個のファイルは、フォルダ「%s」にあります。\n", count, folder);
}

void msgDropNoFinishedPiece() {
    out("    切り分け終えたファイルはありません。\n");
}

void msgDropStopped() {
    out("\n切り分けを中止しました。\n");
}

// Ends without a line feed: the key closes the window.
void msgDropPressAKey() {
    out("\nキーを押すと、このウィンドウを閉じます。");
    std::fflush(stdout);
}

void msgLineEnd() {
    out("\n");
    std::fflush(stdout);
}

std::string textWindowTitle(const char* version) {
    return said("WAV ファイルを切り分ける - wavslice-drop %s", version);
}

std::string textWindowDropHere() {
    return "ここに WAV ファイルか、WAV ファイルの入ったフォルダをドロップしてください。";
}

std::string textWindowColumnName() {
    return "ファイル";
}

std::string textWindowColumnAbout() {
    return "内容";
}

std::string textWindowColumnPieces() {
    return "切り分け";
}

std::string textWindowLengthLabel() {
    return "1つの長さ(&L):";
}

std::string textWindowStart() {
    return "切り分ける";
}

std::string textWindowCancel() {
    return "中止";
}

std::string textWindowAdd() {
    return "追加(&A)...";
}

std::string textWindowOpen() {
    return "フォルダを開く(&O)";
}

// Pairs of a name and its pattern, each ended by a zero byte, as the file dialog takes them.
std::string textWindowAddFilter() {
    std::string filter;
    for (const char* part : {"WAV ファイル (*.wav)", "*.wav", "すべてのファイル (*.*)", "*.*"}) {
        filter += part;
        filter += '\0';
    }
    return filter;
}

namespace {

constexpr const char* kChoices[] = {"5分", "10分", "15分", "30分", "1時間"};

}  // namespace

std::string textWindowChoice(int index) {
    return kChoices[index];
}

int textWindowChoices() {
    return static_cast<int>(sizeof kChoices / sizeof kChoices[0]);
}

std::string textWindowAskLength() {
    return "1つのファイルの長さを入力するか選んでください (例: 10分、1時間30分、90秒)。";
}

std::string textWindowLengthGives(std::int32_t seconds, int takes, int pieces) {
    return said("%sごとに切り分けます: %d 個のファイルから %d 個のファイルができます。",
                textLength(seconds).c_str(), takes, pieces);
}

std::string textWindowPieces(int pieces) {
    return said("%d 個", pieces);
}

std::string textWindowNoPieces() {
    return "-";
}

std::string textWindowTooLongForTake() {
    return "長すぎます (4 GiB を超えます)";
}

std::string textWindowWaiting() {
    return "待っています";
}

std::string textWindowCutting(int percent) {
    return said("切り分けています… %d%%", percent);
}

std::string textWindowCut(int pieces) {
    return said("切り分けました: %d 個", pieces);
}

std::string textWindowNotCut() {
    return "切り分けられません";
}

std::string textWindowStopped(int pieces) {
    return said("中止しました: %d 個まで", pieces);
}

std::string textWindowUnfinishedTake() {
    return "、録音が途中で止まったファイル";
}

std::string textWindowWriting(const char* piece, std::int64_t firstSecond, std::int64_t endSecond,
                              std::int64_t secondsLeft) {
    std::string text = said("%s (%s～%s) を書いています。", piece, clock(firstSecond).c_str(),
                            clock(endSecond).c_str());
    if (secondsLeft >= 0) {
        text += "全体の残り 約" + textDuration(static_cast<std::uint64_t>(secondsLeft));
    }
    return text;
}

std::string textWindowStopping() {
    return "中止しています。書きかけのファイルを削除しています…";
}

std::string textWindowSummary(int count, int cut) {
    return said("%d 個のファイルのうち %d 個を切り分けました。", count, cut);
}

std::string textWindowStoppedSummary(int count, int cut) {
    return said(
        "切り分けを中止しました。%d 個のファイルのうち %d 個を切り分けました。"
        "書きかけのファイルは残っていません。",
        count, cut);
}

std::string textWindowAskClose() {
    return "切り分けている途中です。中止して閉じますか?\n"
           "書きかけのファイルは削除します。切り分け終えたファイルは残ります。";
}

std::string textWindowNotOpened(const char* folder) {
    return said("フォルダ「%s」を開けませんでした。", folder);
}

std::string textLength(std::int64_t seconds) {
    std::string text;
    if (seconds >= 3600) {
        text += std::to_string(seconds / 3600) + "時間";
    }
    if (seconds % 3600 >= 60) {
        text += std::to_string(seconds / 60 % 60) + "分";
    }
    if (seconds % 60 > 0 || seconds == 0) {
        text += std::to_string(seconds % 60) + "秒";
    }
    return text;
}
