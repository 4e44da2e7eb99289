#include "text/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

#if defined(__GNUC__)
#define WAVSLICE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define WAVSLICE_PRINTF(fmt, args)
#endif

std::string formatted(const char* format, va_list args) WAVSLICE_PRINTF(1, 0);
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

}  // namespace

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

// The same line, ended, for a caller whose next text must not join it.
void msgPieceDoneLine(const char* inputPath, const char* pieceName, std::int32_t startSecond,
                      std::int32_t endSecond, std::int32_t seconds) {
    out("%s を %sへ変換しました, %3d - %3d (%dsec).\n", inputPath, pieceName, startSecond,
        endSecond, seconds);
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
    out("wavslice-drop %s\nドロップした WAV ファイルを、指定した長さごとに切り分けます。\n",
        version);
}

void msgDropHowTo() {
    out("\nこのプログラムのアイコンに WAV ファイルをドロップしてください。\n"
        "WAV ファイルの入ったフォルダをドロップしてもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: C:\\rec\\take.wav → C:\\rec\\take\\take000.wav、take001.wav、…\n\n"
        "右クリックの [送る] から使うには、エクスプローラーのアドレスバーに\n"
        "shell:sendto と入力して開いたフォルダに、このプログラムの\n"
        "ショートカットを置いてください。\n\n"
        "コマンドプロンプトからは wavslice.exe を使います。\n"
        "例: wavslice.exe in.wav 10\n");
}

void msgDropHowToLinux() {
    out("\nWAV ファイルを指定してください。WAV ファイルの入ったフォルダでもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: wavslice-drop ~/rec/take.wav → ~/rec/take/take000.wav、take001.wav、…\n\n"
        "ファイルマネージャーからは、WAV ファイルを右クリックして\n"
        "[アプリケーションで開く] から「WAV 切り分け」を選んでください。\n\n"
        "長さを引数で指定するときは wavslice を使います。\n"
        "例: wavslice in.wav 10\n");
}

void msgDropFileCount(int count) {
    out("\nドロップしたもの (%d 個):\n", count);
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

// Ends without a line feed: the answer is typed on the same line.
void msgDropAskSeconds() {
    out("\n何秒ごとに切り分けますか。長さを入力して Enter キーを押してください。\n"
        "例: 600 (秒)、10分、1時間30分、90秒、10:00 (10分)、1:30:00 (1時間30分)\n"
        "長さ: ");
    std::fflush(stdout);
}

void msgDropNoSeconds() {
    out("長さが入力されていません。\n");
}

void msgDropNotALength() {
    out("長さとして読めません。600、10分、10:00 のように入力してください。\n");
}

void msgDropLengthZero() {
    out("0秒では切り分けられません。1秒以上の長さを入力してください。\n");
}

// The longest length is 2147483647 seconds.
void msgDropLengthTooLong() {
    out("長すぎます。1秒から 596523時間14分7秒までの長さを入力してください。\n");
}

void msgDropNoAnswer() {
    out("\n長さが入力されなかったので、何も切り分けずに終わります。\n");
}

void msgDropFileStart(int index, int count, const char* name, const char* folder) {
    out("\n[%d/%d] %s\n場所: %s\n", index, count, name, folder);
}

void msgDropFolderStart(int index, int count, const char* folder) {
    out("\n[%d/%d] %s\n", index, count, folder);
}

void msgDropPiecesFolder(const char* folder) {
    out("\n切り分けたファイルを、フォルダ「%s」に入れます。\n", folder);
}

void msgDropSummary(int count, int cut) {
    out("\n%d 個のファイルのうち %d 個を切り分けました。\n", count, cut);
}

void msgDropFailedHead() {
    out("\n切り分けられなかったファイル:\n");
}

void msgDropFailedFile(const char* path) {
    out("  %s\n", path);
}

// The reasons, under the file's name: what happened, and what to do. Each line fits 80
// columns, a console's width.
void msgDropWhyCannotOpen() {
    out("    ファイルを開けません。ほかのソフトが使っていないか確かめてください。\n");
}

void msgDropWhyNotWav() {
    out("    WAV ファイルではありません (MP3 などは WAV に変換してください)。\n");
}

void msgDropWhyDamaged() {
    out("    ファイルが壊れています (形式の情報がないか、途中で切れています)。\n");
}

void msgDropWhyNoData() {
    out("    ファイルが壊れています (音のデータがありません)。\n");
}

void msgDropWhyFloat(unsigned bitsPerSample) {
    out("    %uビットの浮動小数点には対応していません。32ビットに変換してください。\n",
        bitsPerSample);
}

void msgDropWhyExtensible() {
    out("    拡張形式 (FFFE) の、扱えない種類のデータです。PCM に変換してください。\n");
}

void msgDropWhyCompressed(unsigned formatTag) {
    out("    圧縮された WAV ファイルです (形式 %04X)。PCM に変換してください。\n", formatTag);
}

void msgDropWhyBits(unsigned bitsPerSample) {
    out("    %uビットには対応していません。16ビットか24ビットに変換してください。\n",
        bitsPerSample);
}

void msgDropWhyByteRate() {
    out("    「バイト数 / 秒」の値が正しくないため、秒の区切りを決められません。\n");
}

void msgDropWhyInconsistent() {
    out("    形式の情報が食い違っています。ファイルが壊れています。\n");
}

// The longest length in the words the question takes: "3時間6分24秒".
void msgDropWhyPieceTooLarge(std::int32_t longestSeconds) {
    std::string length;
    if (longestSeconds >= 3600) {
        length += std::to_string(longestSeconds / 3600) + "時間";
    }
    if (longestSeconds % 3600 >= 60) {
        length += std::to_string(longestSeconds / 60 % 60) + "分";
    }
    if (longestSeconds % 60 > 0 || longestSeconds == 0) {
        length += std::to_string(longestSeconds % 60) + "秒";
    }
    out("    この長さでは、切り分けたファイルが 4 GiB を超えます。\n"
        "    長さを %s 以下にして、もう一度ドロップしてください。\n",
        length.c_str());
}

void msgDropWhyRateTooLarge() {
    out("    1秒あたりのデータが多すぎるため、1秒ずつに切り分けても 4 GiB を超えます。\n");
}

void msgDropWhyReadFailed() {
    out("    読み込みに失敗しました。ディスクやカードを確かめてください。\n");
}

void msgDropWhyInputTakesOutput() {
    out("    このプログラムの出力の行き先になっているため、切り分けません。\n");
}

void msgDropWhyEmpty() {
    out("    音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。\n");
}

void msgDropWhyUnderASecond() {
    out("    音のデータが1秒に満たないため、切り分けるものがありません。\n");
}

void msgDropWhyFolderTaken(const char* name) {
    out("    フォルダを作れません: 同じ名前のファイル「%s」があります。\n", name);
}

void msgDropWhyFolderDenied() {
    out("    フォルダを作れません: この場所には書き込めません (読み取り専用など)。\n");
}

void msgDropWhyFolderFailed() {
    out("    フォルダを作れません。ディスクの空きを確かめてください。\n");
}

void msgDropWhyPathTooLong() {
    out("    フォルダのパスが長すぎます。浅いフォルダに移してください。\n");
}

void msgDropWhyNameTooLong() {
    out("    ファイル名が長すぎます。短い名前に変えてください。\n");
}

void msgDropWhyDeviceName() {
    out("    この名前は Windows では使えません。ファイル名を変えてください。\n");
}

void msgDropWhyPieceOpen(const char* piece) {
    out("    切り分けたファイル %s を作れません。\n", piece);
}

void msgDropWhyCopyFailed() {
    out("    書き込みに失敗しました。ディスクの空きやカードを確かめてください。\n");
}

void msgDropWhyInputChanged() {
    out("    切り分けている間にファイルが変わりました。もう一度ドロップしてください。\n");
}

void msgDropWhyNoWavFiles() {
    out("    WAV ファイルがありません。\n");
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
