#include "texts.h"

#include <cstdio>

Bytes usageText() {
    return T(
        "ステレオ wav ファイルから必要な部分を取り出す\n\n"
        "引数に <入力ファイル名> <一個の秒> を指定してください.\n\n"
        "例 : wavslice  in.wav 10\n");
}

Bytes inputOpenFailedText(const std::string& path) {
    return " " + path + T("をオープンできません.\n");
}

Bytes cannotOpenText(const std::string& name) {
    return name + T(" をオープンできません.\n");
}

Bytes headerWriteFailedText(const std::string& pieceName) {
    return T("ヘッダを書き込めません: ") + pieceName + "\n";
}

Bytes copyFailedText() {
    return T("wavDataWriteでエラー発生.\n");
}

Bytes refusedLengthText() {
    return T("1秒以下の分割には対応しません.\n");
}

Bytes readFailedText(std::int64_t position) {
    return " " + std::to_string(position) + T(" で読み込み失敗.\n");
}

Bytes noWaveText() {
    return T("'WAVE' が無い.\n");
}

Bytes notRiffText() {
    return T("'RIFF' フォーマットでない.\n");
}

Bytes noFmtChunkText() {
    return T("'fmt ' チャンクが無い.\n");
}

Bytes noDataChunkText() {
    return T("'data' チャンクが無い.\n");
}

Bytes notStereoText(unsigned channels) {
    return T(
        "\nこのプログラムはステレオのファイルを対象とします.\n"
        "このwavファイルのチャンネル数は " +
        std::to_string(channels) + " です．\n");
}

Bytes notPcmText(const std::string& hexTag) {
    return T(
        "\nこのプログラムは無圧縮PCMのみを対象とします.\n"
        "このwavファイルの形式は " +
        hexTag + " です．\n");
}

Bytes notBits8or16Text(unsigned bitsPerSample) {
    return T(
        "\nこのプログラムは8/16ビットサンプリングされたものを対象とします\n"
        "このwavファイルの bits/secは " +
        std::to_string(bitsPerSample) + " です．\n");
}

Bytes byteRateNotWholeFramesText(std::uint32_t bytesPerSecond) {
    return T(
        "\nこのプログラムはバイト数 / 秒がフレームの整数倍のものを対象とします.\n"
        "このwavファイルのバイト数 / 秒は " +
        std::to_string(bytesPerSecond) + " です．\n");
}

Bytes fmtLengthLine(std::uint32_t size) {
    return T("\"fmt \"の長さ: " + std::to_string(size) + " [bytes]\n\n");
}

Bytes dataLengthLine(std::uint32_t size) {
    return T("\n\"data\" の長さ: " + std::to_string(size) + " [bytes]\n");
}

Bytes otherLengthLine(const Bytes& name, std::uint32_t size) {
    return "\"" + name + T("\"の長さ: " + std::to_string(size) + " [bytes]\n\n");
}

Bytes fmtReport(const Fmt& f) {
    return T("             データ形式: " + std::to_string(f.formatTag) + " (1 = PCM)\n" +
             "           チャンネル数: " + std::to_string(f.channels) + "\n" +
             "     サンプリング周波数: " + std::to_string(f.sampleRate) + " [Hz]\n" +
             "          バイト数 / 秒: " + std::to_string(f.bytesPerSecond) + " [bytes/sec]\n" +
             " バイト数×チャンネル数: " + std::to_string(f.blockAlign) + " [bytes]\n" +
             "    ビット数 / サンプル: " + std::to_string(f.bitsPerSample) + " [bits/sample]\n");
}

Bytes pathLine(const std::string& input) {
    return "\n" + input + " :\n";
}

Bytes reportOut(const std::string& input, const Fmt& f) {
    return pathLine(input) + fmtReport(f) + otherLengthLine("LIST", 26);
}

Bytes reportErr(std::uint32_t dataBytes) {
    return fmtLengthLine(16) + dataLengthLine(dataBytes);
}

Bytes progress(const std::string& input, const std::string& piece, int first, int end,
               int seconds) {
    char range[64];
    std::snprintf(range, sizeof range, "%3d - %3d (%dsec).", first, end, seconds);
    return "\n" + input + T(" を ") + piece + T("へ変換しました, ") + range;
}

Bytes progressAtTen(const std::string& input, const std::string& base) {
    return progress(input, base + "000.wav", 0, 9, 10) +
           progress(input, base + "001.wav", 10, 19, 10) +
           progress(input, base + "002.wav", 20, 25, 5);
}

Bytes mergedCutFailingAtSecondPiece(const std::string& base) {
    const std::string input = base + ".wav";
    return pathLine(input) + fmtLengthLine(16) + fmtReport(kStereo16) +
           otherLengthLine("LIST", 26) + dataLengthLine(kTakeBytes) +
           progress(input, base + "000.wav", 0, 9, 10) + cannotOpenText(base + "001.wav");
}

Bytes dropTitleText() {
    return T("wavslice-drop " WAVSLICE_VERSION
             "\nドロップした WAV ファイルを、指定した秒数ごとに切り分けます.\n");
}

Bytes dropHowToText() {
    return T(
        "\nこのプログラムのアイコンに WAV ファイルをドロップしてください.\n"
        "切り分けたファイルは、元のファイルと同じフォルダにできます.\n\n"
        "右クリックの [送る] から使うには、エクスプローラーのアドレスバーに\n"
        "shell:sendto と入力して開いたフォルダに、このプログラムの\n"
        "ショートカットを置いてください.\n\n"
        "コマンドプロンプトからは wavslice.exe を使います.\n"
        "例 : wavslice.exe in.wav 10\n");
}

Bytes dropListText(const std::vector<std::string>& paths) {
    Bytes list = T("\nファイル (" + std::to_string(paths.size()) + " 個):\n");
    for (const auto& path : paths) {
        list += "  " + path + "\n";
    }
    return list;
}

Bytes dropAskText() {
    return T(
        "\n何秒ごとに切り分けますか. 1 から 2147483647 までの数で入力してください.\n"
        "秒数: ");
}

Bytes dropNoSecondsText() {
    return T("秒数が入力されていません.\n");
}

Bytes dropNotDigitsText() {
    return T("数字だけで入力してください.\n");
}

Bytes dropOutOfRangeText() {
    return T("1 から 2147483647 までの秒数を入力してください.\n");
}

Bytes dropNoAnswerText() {
    return T("\n秒数が入力されなかったので、何も切り分けずに終わります.\n");
}

Bytes dropFileStartText(int index, int count, const std::string& path) {
    return "\n[" + std::to_string(index) + "/" + std::to_string(count) + "] " + path + "\n";
}

Bytes dropFolderTooLongText(const std::string& folder) {
    return T("フォルダのパスが長すぎるため、切り分けられません: ") + folder + "\n";
}

Bytes dropSummaryText(int count, const std::vector<std::string>& failed) {
    const int cut = count - static_cast<int>(failed.size());
    Bytes summary = T("\n" + std::to_string(count) + " 個のファイルのうち " + std::to_string(cut) +
                      " 個を切り分けました.\n");
    if (!failed.empty()) {
        summary += T("切り分けられなかったファイル:\n");
        for (const auto& path : failed) {
            summary += "  " + path + "\n";
        }
    }
    return summary;
}

Bytes dropPressAKeyText() {
    return T("\n何かキーを押すと閉じます");
}
