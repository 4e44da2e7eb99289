#include "texts.h"

#include <cstdio>

#include "text/messages.h"

namespace expected {

Bytes printUsage() {
    return T(
        "ステレオ wav ファイルから必要な部分を取り出す\n\n"
        "引数に <入力ファイル名> <一個の秒> を指定してください.\n\n"
        "例 : wavslice  in.wav 10\n");
}

Bytes msgUsageFromAPrompt() {
    return T(
        "\nこのプログラムはコマンドプロンプトから使います。\n"
        "WAV ファイルは wavslice-drop.exe のアイコンにドロップしてください。\n");
}

Bytes msgInputOpenFailed(const std::string& path) {
    return " " + path + T("をオープンできません.\n");
}

Bytes msgCannotOpen(const std::string& name) {
    return name + T(" をオープンできません.\n");
}

Bytes msgHeaderWriteFailed(const std::string& pieceName) {
    return T("ヘッダを書き込めません: ") + pieceName + "\n";
}

Bytes msgDataWriteFailed() {
    return T("wavDataWriteでエラー発生.\n");
}

Bytes msgPieceLengthRefused() {
    return T("1秒以下の分割には対応しません.\n");
}

Bytes msgRiffReadFailed(std::int64_t position) {
    return " " + std::to_string(position) + T(" で読み込み失敗.\n");
}

Bytes msgReadError() {
    return T("ファイルを読み込めません (読み込みエラー).\n");
}

Bytes msgInputTakesOutput(const std::string& path) {
    return path + T(" には標準出力がリダイレクトされています.\n"
                    "入力ファイルを壊さないよう, 何もせずに終わります.\n");
}

Bytes msgInputTakesErrors(const std::string& path) {
    return path + T(" には標準エラー出力がリダイレクトされています.\n"
                    "入力ファイルを壊さないよう, 何もせずに終わります.\n");
}

Bytes msgNoWave() {
    return T("'WAVE' が無い.\n");
}

Bytes msgNotRiff() {
    return T("'RIFF' フォーマットでない.\n");
}

Bytes msgNoFmtChunk() {
    return T("'fmt ' チャンクが無い.\n");
}

Bytes msgNoDataChunk() {
    return T("'data' チャンクが無い.\n");
}

Bytes msgNotStereo(unsigned channels) {
    return T(
        "\nこのプログラムはステレオのファイルを対象とします.\n"
        "このwavファイルのチャンネル数は " +
        std::to_string(channels) + " です．\n");
}

Bytes msgNotPcm(const std::string& hexTag) {
    return T(
        "\nこのプログラムは無圧縮PCMのみを対象とします.\n"
        "このwavファイルの形式は " +
        hexTag + " です．\n");
}

Bytes msgNotBits8or16(unsigned bitsPerSample) {
    return T(
        "\nこのプログラムは8/16ビットサンプリングされたものを対象とします\n"
        "このwavファイルの bits/secは " +
        std::to_string(bitsPerSample) + " です．\n");
}

Bytes msgByteRateNotWholeFrames(std::uint32_t bytesPerSecond) {
    return T(
        "\nこのプログラムはバイト数 / 秒がフレームの整数倍のものを対象とします.\n"
        "このwavファイルのバイト数 / 秒は " +
        std::to_string(bytesPerSecond) + " です．\n");
}

Bytes msgFmtLength(std::uint32_t size) {
    return T("\"fmt \"の長さ: " + std::to_string(size) + " [bytes]\n\n");
}

Bytes msgDataLength(std::uint64_t size) {
    return T("\n\"data\" の長さ: " + std::to_string(size) + " [bytes]\n");
}

Bytes msgDataToEnd(std::uint64_t bytes) {
    return T(
        "\"data\" の長さが正しく書かれていません (録音が途中で止まったファイル)。\n"
        "ファイルの終わりまでの " +
        std::to_string(bytes) + " バイトを切り分けます。\n");
}

Bytes msgDataToChunks(std::uint64_t bytes) {
    return T(
        "\"data\" の長さが正しく書かれていません (録音が途中で止まったファイル)。\n"
        "後ろに付いた情報 (LIST など) の前までの " +
        std::to_string(bytes) + " バイトを切り分けます。\n");
}

Bytes msgOtherChunkLength(const Bytes& name, std::uint32_t size) {
    return "\"" + name + T("\"の長さ: " + std::to_string(size) + " [bytes]\n\n");
}

Bytes msgFmtReport(const Fmt& f) {
    return T("             データ形式: " + std::to_string(f.formatTag) + " (1 = PCM)\n" +
             "           チャンネル数: " + std::to_string(f.channels) + "\n" +
             "     サンプリング周波数: " + std::to_string(f.sampleRate) + " [Hz]\n" +
             "          バイト数 / 秒: " + std::to_string(f.bytesPerSecond) + " [bytes/sec]\n" +
             " バイト数×チャンネル数: " + std::to_string(f.blockAlign) + " [bytes]\n" +
             "    ビット数 / サンプル: " + std::to_string(f.bitsPerSample) + " [bits/sample]\n");
}

Bytes msgPathLine(const std::string& input) {
    return "\n" + input + " :\n";
}

Bytes msgPieceDone(const std::string& input, const std::string& piece, int first, int end,
                   int seconds) {
    char range[64];
    std::snprintf(range, sizeof range, "%3d - %3d (%dsec).", first, end, seconds);
    return "\n" + input + T(" を ") + piece + T("へ変換しました, ") + range;
}

Bytes msgDropTitle() {
    return T("wavslice-drop " WAVSLICE_VERSION
             "\nWAV ファイルを、指定した長さごとに切り分けます。\n");
}

Bytes msgDropHowTo() {
    return T(
        "\nこのプログラムのアイコンに WAV ファイルをドロップしてください。\n"
        "WAV ファイルの入ったフォルダをドロップしてもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: C:\\rec\\take.wav → C:\\rec\\take\\take_000.wav、take_001.wav、…\n\n"
        "右クリックの [送る] から使うには、エクスプローラーのアドレスバーに\n"
        "shell:sendto と入力して開いたフォルダに、このプログラムの\n"
        "ショートカットを置いてください。\n\n"
        "コマンドプロンプトからは wavslice.exe を使います。\n"
        "例: wavslice.exe in.wav 10\n");
}

Bytes msgDropHowToLinux() {
    return T(
        "\nWAV ファイルを指定してください。WAV ファイルの入ったフォルダでもかまいません。\n"
        "切り分けたファイルは、元のファイルの横に作るフォルダに入ります。\n"
        "例: wavslice-drop ~/rec/take.wav → ~/rec/take/take_000.wav、take_001.wav、…\n\n"
        "ファイルマネージャーからは、WAV ファイルかフォルダを右クリックして\n"
        "[アプリケーションで開く] から「WAV 切り分け」を選んでください。\n\n"
        "長さを引数で指定するときは wavslice を使います。\n"
        "例: wavslice in.wav 10\n");
}

Bytes msgDropAskSeconds() {
    return T(
        "\n何秒ごとに切り分けますか。長さを入力して Enter キーを押してください。\n"
        "例: 600 (秒)、10分、1時間30分、1時間半、1h30m、90秒、10:00、1:30:00\n"
        "長さ: ");
}

Bytes msgDropNoSeconds() {
    return T("長さが入力されていません。\n");
}

Bytes msgDropNotALength() {
    return T("長さとして読めません。600、10分、10:00 のように入力してください。\n");
}

Bytes msgDropLengthZero() {
    return T("0秒では切り分けられません。1秒以上の長さを入力してください。\n");
}

Bytes msgDropLengthTooLong() {
    return T("長すぎます。1秒から 596523時間14分7秒までの長さを入力してください。\n");
}

Bytes msgDropLengthNotWholeSeconds() {
    return T("1秒未満は使えません。1分30秒、90秒 のように秒単位で入力してください。\n");
}

Bytes msgDropNoAnswer() {
    return T("\n長さが入力されなかったので、何も切り分けずに終わります。\n");
}

Bytes msgDropFileStart(int index, int count, const std::string& name) {
    return "\n[" + std::to_string(index) + "/" + std::to_string(count) + "] " + name + "\n";
}

Bytes msgDropTakeFacts(const std::string& facts) {
    return T(facts) + "\n";
}

Bytes msgDropTakeUnfinished() {
    return T("録音が途中で止まったファイルです。データのある最後までを切り分けます。\n");
}

Bytes msgDropPiecesFolderAgain(const std::string& earlier, const std::string& folder) {
    return T("前に切り分けたフォルダ「") + earlier + T("」は、そのままにします。\n") +
           T("切り分けたファイルを、新しいフォルダ「") + folder + T("」に入れます。\n");
}

Bytes msgDropPiece(const std::string& name, const std::string& range) {
    return "  " + name + "  " + T(range) + "\n";
}

Bytes msgDropListedPiece(const std::string& name, const std::string& take) {
    return "    " + name + T(" は ") + take + T(" を切り分けたファイルなので、切り分けません。\n");
}

Bytes msgDropCutHead() {
    return T("\n切り分けたファイルの場所:\n");
}

Bytes msgDropCutFolder(const std::string& folder, int pieces) {
    return "  " + folder + T(" (" + std::to_string(pieces) + " 個)\n");
}

Bytes msgDropFolderStart(int index, int count, const std::string& folder) {
    return "\n[" + std::to_string(index) + "/" + std::to_string(count) + "] " + folder + "\n";
}

Bytes msgDropPiecesFolder(const std::string& folder) {
    return T("切り分けたファイルを、フォルダ「") + folder + T("」に入れます。\n");
}

Bytes msgDropPressAKey() {
    return T("\nキーを押すと、このウィンドウを閉じます。");
}

Bytes msgDropFileCount(int count) {
    return T("\n切り分けるもの (" + std::to_string(count) + " 個):\n");
}

Bytes msgDropListedFile(const std::string& path) {
    return "  " + path + "\n";
}

Bytes msgDropListedFolder(const std::string& path, int wavFiles) {
    if (wavFiles == 0) {
        return "  " + path + T(" (フォルダ: WAV ファイルはありません)\n");
    }
    return "  " + path + T(" (フォルダ: WAV ファイル " + std::to_string(wavFiles) + " 個)\n");
}

Bytes msgDropSummary(int count, int cut) {
    return T("\n" + std::to_string(count) + " 個のファイルのうち " + std::to_string(cut) +
             " 個を切り分けました。\n");
}

Bytes msgDropFailedHead() {
    return T("\n切り分けられなかったファイル:\n");
}

Bytes msgDropFailedFile(const std::string& path) {
    return "  " + path + "\n";
}

Bytes dropWhy(const std::string& text) {
    return "    " + T(text) + "\n";
}

Bytes msgDropExportPcm() {
    return dropWhy("録音機や編集ソフトの設定で「WAV (PCM)」を選び、") +
           dropWhy("録音または書き出しをやり直してください。");
}

Bytes msgDropNotToTheEnd() {
    return T("    最後までは切り分けていません。\n");
}

Bytes msgDropFinishedPieces(int count, const std::string& folder) {
    return T("    切り分け終えた " + std::to_string(count) + " 個のファイルは、フォルダ「") +
           folder + T("」にあります。\n");
}

Bytes msgDropNoFinishedPiece() {
    return T("    切り分け終えたファイルはありません。\n");
}

Bytes msgDropStopped() {
    return T("\n切り分けを中止しました。\n");
}

Bytes msgLineEnd() {
    return "\n";
}

}  // namespace expected

namespace {

// The examples the manual pages use: the 25.4-second take of the README, cut at 10 seconds.
constexpr Fmt kTake{1, 2, 44100, 176400, 4, 16};

// The drop program's run in its manual pages: the take and a folder without a WAV file, given
// from the take's folder; and a folder of lectures.
constexpr const char* kRec = "/home/user/rec";
constexpr const char* kRecTake = "/home/user/rec/take.wav";
constexpr const char* kRecMemo = "/home/user/rec/memo";
constexpr const char* kRecLectures = "/home/user/rec/lectures";

const unsigned char* chunkId(const char* id) {
    return reinterpret_cast<const unsigned char*>(id);
}

}  // namespace

const std::vector<MessageExample>& everyMessage() {
    constexpr Stream out = Stream::Out;
    constexpr Stream err = Stream::Err;
    static const std::vector<MessageExample> examples = {
        {"printUsage", "", [] { ::printUsage(); }, expected::printUsage(), err, Manual::Tool},
        {"msgUsageFromAPrompt", "", [] { ::msgUsageFromAPrompt(); },
         expected::msgUsageFromAPrompt(), err, Manual::Tool},
        {"msgInputOpenFailed", "", [] { ::msgInputOpenFailed("take.wav"); },
         expected::msgInputOpenFailed("take.wav"), err, Manual::Tool},
        {"msgPathLine", "", [] { ::msgPathLine("take.wav"); }, expected::msgPathLine("take.wav"),
         out, Manual::Tool},
        {"msgRiffReadFailed", "", [] { ::msgRiffReadFailed(0); }, expected::msgRiffReadFailed(0),
         err, Manual::Tool},
        {"msgReadError", "", [] { ::msgReadError(); }, expected::msgReadError(), err, Manual::Tool},
        {"msgInputTakesOutput", "", [] { ::msgInputTakesOutput("take.wav"); },
         expected::msgInputTakesOutput("take.wav"), err, Manual::Tool},
        {"msgInputTakesErrors", "", [] { ::msgInputTakesErrors("take.wav"); },
         expected::msgInputTakesErrors("take.wav"), out, Manual::Tool},
        {"msgNoWave", "", [] { ::msgNoWave(); }, expected::msgNoWave(), err, Manual::Tool},
        {"msgNotRiff", "", [] { ::msgNotRiff(); }, expected::msgNotRiff(), err, Manual::Tool},
        {"msgFmtLength", "", [] { ::msgFmtLength(16); }, expected::msgFmtLength(16), err,
         Manual::Tool},
        {"msgDataLength", "", [] { ::msgDataLength(4480560); }, expected::msgDataLength(4480560),
         err, Manual::Tool},
        {"msgDataLength", "RF64", [] { ::msgDataLength(5368709120); },
         expected::msgDataLength(5368709120), err, Manual::None},
        {"msgDataToEnd", "", [] { ::msgDataToEnd(1234568); }, expected::msgDataToEnd(1234568), out,
         Manual::Drop},
        {"msgDataToChunks", "", [] { ::msgDataToChunks(1234000); },
         expected::msgDataToChunks(1234000), out, Manual::Drop},
        {"msgOtherChunkLength", "", [] { ::msgOtherChunkLength(chunkId("LIST"), 26); },
         expected::msgOtherChunkLength("LIST", 26), out, Manual::Tool},
        {"msgOtherChunkLength", "Unprintable",
         [] { ::msgOtherChunkLength(chunkId("\x1b[\x7f\xff"), 4294967295u); },
         expected::msgOtherChunkLength("?[??", 4294967295u), out, Manual::None},
        {"msgFmtReport", "",
         [] {
             ::msgFmtReport(kTake.formatTag, kTake.channels, kTake.sampleRate, kTake.bytesPerSecond,
                            kTake.blockAlign, kTake.bitsPerSample);
         },
         expected::msgFmtReport(kTake), out, Manual::Tool},
        {"msgNotStereo", "", [] { ::msgNotStereo(1); }, expected::msgNotStereo(1), err,
         Manual::Tool},
        {"msgNotPcm", "", [] { ::msgNotPcm(3); }, expected::msgNotPcm("0003"), err, Manual::Tool},
        {"msgNotBits8or16", "", [] { ::msgNotBits8or16(24); }, expected::msgNotBits8or16(24), err,
         Manual::Tool},
        {"msgByteRateNotWholeFrames", "", [] { ::msgByteRateNotWholeFrames(0); },
         expected::msgByteRateNotWholeFrames(0), err, Manual::Tool},
        {"msgNoFmtChunk", "", [] { ::msgNoFmtChunk(); }, expected::msgNoFmtChunk(), err,
         Manual::Tool},
        {"msgNoDataChunk", "", [] { ::msgNoDataChunk(); }, expected::msgNoDataChunk(), err,
         Manual::Tool},
        {"msgPieceLengthRefused", "", [] { ::msgPieceLengthRefused(); },
         expected::msgPieceLengthRefused(), err, Manual::Tool},
        {"msgPieceDone", "Full", [] { ::msgPieceDone("take.wav", "take000.wav", 0, 9, 10); },
         expected::msgPieceDone("take.wav", "take000.wav", 0, 9, 10), out, Manual::Tool},
        {"msgPieceDone", "Last", [] { ::msgPieceDone("take.wav", "take002.wav", 20, 25, 5); },
         expected::msgPieceDone("take.wav", "take002.wav", 20, 25, 5), out, Manual::Tool},
        {"msgCannotOpen", "Piece", [] { ::msgCannotOpen("take001.wav"); },
         expected::msgCannotOpen("take001.wav"), err, Manual::Tool},
        {"msgCannotOpen", "Input", [] { ::msgCannotOpen("take.wav"); },
         expected::msgCannotOpen("take.wav"), err, Manual::Tool},
        {"msgHeaderWriteFailed", "", [] { ::msgHeaderWriteFailed("take001.wav"); },
         expected::msgHeaderWriteFailed("take001.wav"), err, Manual::Tool},
        {"msgDataWriteFailed", "", [] { ::msgDataWriteFailed(); }, expected::msgDataWriteFailed(),
         err, Manual::Tool},
        {"msgDropTitle", "", [] { ::msgDropTitle(WAVSLICE_VERSION); }, expected::msgDropTitle(),
         out, Manual::Drop},
        {"msgDropHowTo", "", [] { ::msgDropHowTo(); }, expected::msgDropHowTo(), out, Manual::Drop},
        {"msgDropHowToLinux", "", [] { ::msgDropHowToLinux(); }, expected::msgDropHowToLinux(), out,
         Manual::Drop},
        {"msgDropFileCount", "", [] { ::msgDropFileCount(2); }, expected::msgDropFileCount(2), out,
         Manual::Drop},
        {"msgDropListedFile", "", [] { ::msgDropListedFile(kRecTake); },
         expected::msgDropListedFile(kRecTake), out, Manual::Drop},
        {"msgDropListedFolder", "", [] { ::msgDropListedFolder(kRecLectures, 3); },
         expected::msgDropListedFolder(kRecLectures, 3), out, Manual::Drop},
        {"msgDropListedFolder", "Empty", [] { ::msgDropListedFolder(kRecMemo, 0); },
         expected::msgDropListedFolder(kRecMemo, 0), out, Manual::Drop},
        {"msgDropAskSeconds", "", [] { ::msgDropAskSeconds(); }, expected::msgDropAskSeconds(), out,
         Manual::Drop},
        {"textDropNoSeconds", "", [] { ::msgDropLengthWhy(::textDropNoSeconds()); },
         expected::msgDropNoSeconds(), out, Manual::Drop},
        {"textDropNotALength", "", [] { ::msgDropLengthWhy(::textDropNotALength()); },
         expected::msgDropNotALength(), out, Manual::Drop},
        {"textDropLengthZero", "", [] { ::msgDropLengthWhy(::textDropLengthZero()); },
         expected::msgDropLengthZero(), out, Manual::Drop},
        {"textDropLengthTooLong", "", [] { ::msgDropLengthWhy(::textDropLengthTooLong()); },
         expected::msgDropLengthTooLong(), out, Manual::Drop},
        {"textDropLengthNotWholeSeconds", "",
         [] { ::msgDropLengthWhy(::textDropLengthNotWholeSeconds()); },
         expected::msgDropLengthNotWholeSeconds(), out, Manual::Drop},
        {"msgDropNoAnswer", "", [] { ::msgDropNoAnswer(); }, expected::msgDropNoAnswer(), out,
         Manual::Drop},
        {"msgDropFileStart", "", [] { ::msgDropFileStart(1, 2, "take.wav"); },
         expected::msgDropFileStart(1, 2, "take.wav"), out, Manual::Drop},
        {"msgDropTakeFacts", "",
         [] { ::msgDropTakeFacts(textTakeFacts(false, 2, 16, false, 44100, 25)); },
         expected::msgDropTakeFacts("ステレオ、16ビット、44.1kHz、25秒"), out, Manual::Drop},
        {"msgDropTakeUnfinished", "", [] { ::msgDropTakeUnfinished(); },
         expected::msgDropTakeUnfinished(), out, Manual::Drop},
        {"msgDropPiecesFolderAgain", "", [] { ::msgDropPiecesFolderAgain("take", "take (2)"); },
         expected::msgDropPiecesFolderAgain("take", "take (2)"), out, Manual::Drop},
        {"msgDropPiece", "", [] { ::msgDropPiece("take_002.wav", 20, 25); },
         expected::msgDropPiece("take_002.wav", "0:00:20～0:00:25"), out, Manual::Drop},
        {"msgDropProgress", "",
         [] {
             int shown = 50;
             ::msgDropProgress(45, 200, &shown);
         },
         "\r" + T("  切り分けています… 45%  全体の残り 約3分20秒") + "    ", out, Manual::None},
        {"msgDropProgressClear", "", [] { ::msgDropProgressClear(3); }, Bytes("\r   \r"), out,
         Manual::None},
        {"msgDropListedPiece", "", [] { ::msgDropListedPiece("take000.wav", "take.wav"); },
         expected::msgDropListedPiece("take000.wav", "take.wav"), out, Manual::Drop},
        {"msgDropCutHead", "", [] { ::msgDropCutHead(); }, expected::msgDropCutHead(), out,
         Manual::Drop},
        {"msgDropCutFolder", "", [] { ::msgDropCutFolder("/home/user/rec/take", 3); },
         expected::msgDropCutFolder("/home/user/rec/take", 3), out, Manual::Drop},
        {"msgDropFolderStart", "", [] { ::msgDropFolderStart(2, 2, kRecMemo); },
         expected::msgDropFolderStart(2, 2, kRecMemo), out, Manual::Drop},
        {"msgDropPiecesFolder", "", [] { ::msgDropPiecesFolder("take"); },
         expected::msgDropPiecesFolder("take"), out, Manual::Drop},
        {"msgDropSummary", "", [] { ::msgDropSummary(2, 1); }, expected::msgDropSummary(2, 1), out,
         Manual::Drop},
        {"msgDropFailedHead", "", [] { ::msgDropFailedHead(); }, expected::msgDropFailedHead(), out,
         Manual::Drop},
        {"msgDropFailedFile", "", [] { ::msgDropFailedFile(kRecMemo); },
         expected::msgDropFailedFile(kRecMemo), out, Manual::Drop},
        {"textDropWhyCannotOpen", "", [] { ::msgDropReason(::textDropWhyCannotOpen()); },
         expected::dropWhy("ファイルを開けません。ほかのソフトが使っていないか確かめてください。"),
         out, Manual::Drop},
        {"textDropWhyNotWav", "", [] { ::msgDropReason(::textDropWhyNotWav()); },
         expected::dropWhy(
             "WAV ファイルではありません (名前だけが .wav の、別の形式のファイルです)。"),
         out, Manual::Drop},
        {"textDropWhyEmptyFile", "", [] { ::msgDropReason(::textDropWhyEmptyFile()); },
         expected::dropWhy(
             "空のファイルです (0 バイト)。カードからのコピーが失敗したのかもしれません。") +
             expected::dropWhy("元のファイルをもう一度コピーしてから切り分けてください。"),
         out, Manual::Drop},
        {"textDropWhyDamaged", "", [] { ::msgDropReason(::textDropWhyDamaged()); },
         expected::dropWhy("ファイルが壊れています (形式の情報がないか、途中で切れています)。"),
         out, Manual::Drop},
        {"textDropWhyNoData", "", [] { ::msgDropReason(::textDropWhyNoData()); },
         expected::dropWhy("ファイルが壊れています (音のデータがありません)。"), out, Manual::Drop},
        {"textDropWhyFloat", "", [] { ::msgDropReason(::textDropWhyFloat(16)); },
         expected::dropWhy("16ビットの浮動小数点には対応していません。"), out, Manual::Drop},
        {"textDropWhyExtensible", "", [] { ::msgDropReason(::textDropWhyExtensible()); },
         expected::dropWhy("拡張形式の、扱えない種類のデータです。"), out, Manual::Drop},
        {"textDropWhyCompressed", "", [] { ::msgDropReason(::textDropWhyCompressed("IMA ADPCM")); },
         expected::dropWhy("圧縮された WAV ファイルです (IMA ADPCM)。"), out, Manual::Drop},
        {"textDropWhyCompressed", "Unknown",
         [] { ::msgDropReason(::textDropWhyCompressed(nullptr)); },
         expected::dropWhy("圧縮された WAV ファイルです。"), out, Manual::Drop},
        {"msgDropReason", "", [] { ::msgDropReason(::textDropExportPcm()); },
         expected::msgDropExportPcm(), out, Manual::Drop},
        {"msgDropLengthWhy", "", [] { ::msgDropLengthWhy(::textDropLengthZero()); },
         expected::msgDropLengthZero(), out, Manual::Drop},
        {"textDropExportPcm", "", [] { ::msgDropReason(::textDropExportPcm()); },
         expected::msgDropExportPcm(), out, Manual::Drop},
        {"textDropWhyBits", "", [] { ::msgDropReason(::textDropWhyBits(12)); },
         expected::dropWhy("12ビットには対応していません。"), out, Manual::Drop},
        {"textDropWhyInconsistent", "", [] { ::msgDropReason(::textDropWhyInconsistent()); },
         expected::dropWhy("形式の情報が食い違っています。ファイルが壊れています。"), out,
         Manual::Drop},
        // The longest length in the question's words, without the units that are zero.
        {"textDropWhyPieceTooLarge", "", [] { ::msgDropReason(::textDropWhyPieceTooLarge(11184)); },
         expected::dropWhy("この長さでは、切り分けたファイルが 4 GiB を超えます。") +
             expected::dropWhy("長さを 3時間6分24秒 以下にして、もう一度切り分けてください。"),
         out, Manual::Drop},
        {"textDropWhyPieceTooLarge", "Hours",
         [] { ::msgDropReason(::textDropWhyPieceTooLarge(7200)); },
         expected::dropWhy("この長さでは、切り分けたファイルが 4 GiB を超えます。") +
             expected::dropWhy("長さを 2時間 以下にして、もう一度切り分けてください。"),
         out, Manual::None},
        {"textDropWhyPieceTooLarge", "Seconds",
         [] { ::msgDropReason(::textDropWhyPieceTooLarge(7205)); },
         expected::dropWhy("この長さでは、切り分けたファイルが 4 GiB を超えます。") +
             expected::dropWhy("長さを 2時間5秒 以下にして、もう一度切り分けてください。"),
         out, Manual::None},
        {"textDropWhyRateTooLarge", "", [] { ::msgDropReason(::textDropWhyRateTooLarge()); },
         expected::dropWhy(
             "1秒あたりのデータが多すぎるため、1秒ずつに切り分けても 4 GiB を超えます。"),
         out, Manual::Drop},
        {"textDropWhyByteRate", "", [] { ::msgDropReason(::textDropWhyByteRate()); },
         expected::dropWhy("「バイト数 / 秒」の値が正しくないため、秒の区切りを決められません。"),
         out, Manual::Drop},
        {"textDropWhyReadFailed", "", [] { ::msgDropReason(::textDropWhyReadFailed()); },
         expected::dropWhy("読み込みに失敗しました。ディスクやカードを確かめてください。"), out,
         Manual::Drop},
        {"textDropWhyInputTakesOutput", "",
         [] { ::msgDropReason(::textDropWhyInputTakesOutput()); },
         expected::dropWhy("このプログラムの出力の行き先になっているため、切り分けません。"), out,
         Manual::None},
        {"textDropWhyEmpty", "", [] { ::msgDropReason(::textDropWhyEmpty()); },
         expected::dropWhy(
             "音のデータが 0 バイトです。録音が途中で止まったファイルかもしれません。"),
         out, Manual::Drop},
        {"textDropWhyUnderASecond", "", [] { ::msgDropReason(::textDropWhyUnderASecond()); },
         expected::dropWhy("音のデータが1秒に満たないため、切り分けるものがありません。"), out,
         Manual::Drop},
        {"textDropWhyFolderTaken", "", [] { ::msgDropReason(::textDropWhyFolderTaken("take")); },
         expected::dropWhy("フォルダを作れません: 同じ名前のファイル「take」があります。"), out,
         Manual::Drop},
        {"textDropWhyFolderDenied", "", [] { ::msgDropReason(::textDropWhyFolderDenied()); },
         expected::dropWhy("フォルダを作れません: この場所には書き込めません (読み取り専用など)。"),
         out, Manual::Drop},
        {"textDropWhyFolderFailed", "", [] { ::msgDropReason(::textDropWhyFolderFailed()); },
         expected::dropWhy("フォルダを作れません。ディスクの空きを確かめてください。"), out,
         Manual::Drop},
        {"textDropWhyPathTooLong", "", [] { ::msgDropReason(::textDropWhyPathTooLong()); },
         expected::dropWhy("フォルダのパスが長すぎます。浅いフォルダに移してください。"), out,
         Manual::Drop},
        {"textDropWhyNameTooLong", "", [] { ::msgDropReason(::textDropWhyNameTooLong()); },
         expected::dropWhy("ファイル名が長すぎます。短い名前に変えてください。"), out,
         Manual::Drop},
        {"textDropWhyDeviceName", "", [] { ::msgDropReason(::textDropWhyDeviceName()); },
         expected::dropWhy("この名前は Windows では使えません。ファイル名を変えてください。"), out,
         Manual::Drop},
        {"textDropWhyPieceOpen", "", [] { ::msgDropReason(::textDropWhyPieceOpen("take000.wav")); },
         expected::dropWhy("切り分けたファイル take000.wav を作れません。"), out, Manual::Drop},
        {"textDropWhyCopyFailed", "", [] { ::msgDropReason(::textDropWhyCopyFailed()); },
         expected::dropWhy("書き込みに失敗しました。ディスクの空きやカードを確かめてください。"),
         out, Manual::Drop},
        {"textDropWhyInputChanged", "", [] { ::msgDropReason(::textDropWhyInputChanged()); },
         expected::dropWhy(
             "切り分けている間にファイルが変わりました。もう一度切り分けてください。"),
         out, Manual::Drop},
        {"textDropWhyNoWavFiles", "", [] { ::msgDropReason(::textDropWhyNoWavFiles()); },
         expected::dropWhy("WAV ファイルがありません。"), out, Manual::Drop},
        {"msgDropNotToTheEnd", "", [] { ::msgDropNotToTheEnd(); }, expected::msgDropNotToTheEnd(),
         out, Manual::Drop},
        {"msgDropFinishedPieces", "", [] { ::msgDropFinishedPieces(2, "/home/user/rec/take"); },
         expected::msgDropFinishedPieces(2, "/home/user/rec/take"), out, Manual::Drop},
        {"msgDropNoFinishedPiece", "", [] { ::msgDropNoFinishedPiece(); },
         expected::msgDropNoFinishedPiece(), out, Manual::Drop},
        {"msgDropStopped", "", [] { ::msgDropStopped(); }, expected::msgDropStopped(), out,
         Manual::Drop},
        {"msgDropPressAKey", "", [] { ::msgDropPressAKey(); }, expected::msgDropPressAKey(), out,
         Manual::Drop},
        // The tool's too, after its usage where its window would close.
        {"msgDropPressAKey", "ByTheTool", [] { ::msgDropPressAKey(); },
         expected::msgDropPressAKey(), out, Manual::Tool},
        {"msgLineEnd", "", [] { ::msgLineEnd(); }, expected::msgLineEnd(), out, Manual::None},
    };
    return examples;
}

Bytes reportOut(const std::string& input, const Fmt& f) {
    return expected::msgPathLine(input) + expected::msgFmtReport(f) +
           expected::msgOtherChunkLength("LIST", 26);
}

Bytes reportErr(std::uint32_t dataBytes) {
    return expected::msgFmtLength(16) + expected::msgDataLength(dataBytes);
}

Bytes progressAtTen(const std::string& input, const std::string& base) {
    return expected::msgPieceDone(input, base + "000.wav", 0, 9, 10) +
           expected::msgPieceDone(input, base + "001.wav", 10, 19, 10) +
           expected::msgPieceDone(input, base + "002.wav", 20, 25, 5);
}

Bytes mergedCutFailingAtSecondPiece(const std::string& base) {
    const std::string input = base + ".wav";
    return expected::msgPathLine(input) + expected::msgFmtLength(16) +
           expected::msgFmtReport(kStereo16) + expected::msgOtherChunkLength("LIST", 26) +
           expected::msgDataLength(kTakeBytes) +
           expected::msgPieceDone(input, base + "000.wav", 0, 9, 10) +
           expected::msgCannotOpen(base + "001.wav");
}

Bytes dropList(const std::vector<std::string>& paths) {
    Bytes list = expected::msgDropFileCount(static_cast<int>(paths.size()));
    for (const auto& path : paths) {
        list += expected::msgDropListedFile(path);
    }
    return list;
}

Bytes dropSummary(int count, const std::vector<NotCut>& notCut,
                  const std::vector<std::pair<std::string, int>>& cuts) {
    Bytes summary = expected::msgDropSummary(count, count - static_cast<int>(notCut.size()));
    if (!cuts.empty()) {
        summary += expected::msgDropCutHead();
        for (const auto& [folder, pieces] : cuts) {
            summary += expected::msgDropCutFolder(folder, pieces);
        }
    }
    if (!notCut.empty()) {
        summary += expected::msgDropFailedHead();
        for (const NotCut& file : notCut) {
            summary += expected::msgDropFailedFile(file.path) + file.why + file.howFar;
        }
    }
    return summary;
}

Bytes dropHowFar(int finished, const std::string& folder) {
    return expected::msgDropNotToTheEnd() + (finished > 0
                                                 ? expected::msgDropFinishedPieces(finished, folder)
                                                 : expected::msgDropNoFinishedPiece());
}

Bytes dropPiecesAtTen(const std::string& base) {
    return expected::msgDropPiece(base + "_000.wav", "0:00:00～0:00:10") +
           expected::msgDropPiece(base + "_001.wav", "0:00:10～0:00:20") +
           expected::msgDropPiece(base + "_002.wav", "0:00:20～0:00:25");
}

Bytes dropTakeAtTen(const std::string& base, const std::string& folder) {
    return expected::msgDropTakeFacts("ステレオ、16ビット、8Hz、25秒") +
           expected::msgDropPiecesFolder(folder) + dropPiecesAtTen(base);
}
