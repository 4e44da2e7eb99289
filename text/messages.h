// Every text the tool prints, one function each. This is the only file whose literals go
// through the build's console character set (UTF-8, or Shift-JIS for code page 932).
// Paths and names are echoed as the bytes the user gave. On Windows, where they travel as
// UTF-8, the literals are UTF-8 too, and each text takes its final form where it is
// written (consoleWrite): UTF-16 for a console, the build's character set for the rest.
//
// Messages to standard error flush standard output first and standard error after, so that
// both streams on one terminal, pipe or file keep the order in which the lines were printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Columns of a UTF-8 text on a terminal or a Japanese console: two for a wide character.
std::size_t textColumns(const std::string& text);
// `text` in at most `columns` columns, its middle given up for "…" where it does not fit.
std::string textShortened(const std::string& text, std::size_t columns);
// "ステレオ、24ビット、48kHz、2時間0分0秒": a take in plain words, "RF64、" before it where
// it applies.
std::string textTakeFacts(bool rf64, unsigned channels, unsigned bitsPerSample, bool floating,
                          std::uint32_t sampleRate, std::uint64_t seconds);
// "2時間0分0秒", "10分30秒", "45秒".
std::string textDuration(std::uint64_t seconds);

// Command line
void printUsage();
// After the usage, where the window closes with the program (started from Explorer).
void msgUsageFromAPrompt();

// Header reader
void msgInputOpenFailed(const char* path);
void msgPathLine(const char* path);
void msgRiffReadFailed(std::int64_t position);
void msgReadError();
void msgInputTakesOutput(const char* path);
void msgInputTakesErrors(const char* path);
void msgNoWave();
void msgNotRiff();
void msgFmtLength(std::uint32_t size);
void msgDataLength(std::uint64_t size);
void msgDataToEnd(std::uint64_t bytes);
void msgDataToChunks(std::uint64_t bytes);
void msgOtherChunkLength(const unsigned char id[4], std::uint64_t size);
void msgFmtReport(unsigned formatTag, unsigned channels, std::uint32_t sampleRate,
                  std::uint32_t bytesPerSecond, unsigned blockAlign, unsigned bitsPerSample);
void msgNotStereo(unsigned channels);
void msgNotPcm(unsigned formatTag);
void msgNotBits8or16(unsigned bitsPerSample);
void msgByteRateNotWholeFrames(std::uint32_t bytesPerSecond);
void msgNoFmtChunk();
void msgNoDataChunk();

// Splitter
void msgPieceLengthRefused();
void msgPieceDone(const char* inputPath, const char* pieceName, std::int32_t startSecond,
                  std::int32_t endSecond, std::int32_t seconds);
void msgCannotOpen(const char* path);
void msgHeaderWriteFailed(const char* pieceName);
void msgDataWriteFailed();

// Drop program
void msgDropTitle(const char* version);
void msgDropHowTo();
void msgDropHowToLinux();
void msgDropFileCount(int count);
void msgDropListedFile(const char* path);
void msgDropListedFolder(const char* path, int wavFiles);
void msgDropListedPiece(const char* name, const char* take);
void msgDropAskSeconds();
// Why an answer is not a length, on a line of its own.
void msgDropLengthWhy(const std::string& text);
std::string textDropNoSeconds();
std::string textDropNotALength();
std::string textDropLengthZero();
std::string textDropLengthTooLong();
std::string textDropLengthNotWholeSeconds();
void msgDropNoAnswer();
void msgDropFileStart(int index, int count, const char* name);
void msgDropFolderStart(int index, int count, const char* folder);
void msgDropTakeFacts(const std::string& facts);
void msgDropTakeUnfinished();
void msgDropPiecesFolder(const char* folder);
void msgDropPiecesFolderAgain(const char* earlier, const char* folder);
void msgDropPiece(const char* name, std::int64_t firstSecond, std::int64_t endSecond);
// Redraws the progress line over one of `*shownColumns`, which become its own. A time left
// below 0 is not known yet.
void msgDropProgress(int percent, std::int64_t secondsLeft, int* shownColumns);
void msgDropProgressClear(int shownColumns);
void msgDropCutHead();
void msgDropCutFolder(const char* folder, int pieces);
void msgDropSummary(int count, int cut);
void msgDropFailedHead();
void msgDropFailedFile(const char* path);
// A reason and its remedy, a line each under the file's name.
void msgDropReason(const std::string& lines);
// The reasons, each of one line or more, joined by line feeds.
std::string textDropWhyCannotOpen();
std::string textDropWhyNotWav();
std::string textDropWhyEmptyFile();
std::string textDropWhyDamaged();
std::string textDropWhyNoData();
std::string textDropWhyFloat(unsigned bitsPerSample);
std::string textDropWhyExtensible();
// `kind` null where it is not known.
std::string textDropWhyCompressed(const char* kind);
std::string textDropExportPcm();
std::string textDropWhyBits(unsigned bitsPerSample);
std::string textDropWhyByteRate();
std::string textDropWhyInconsistent();
std::string textDropWhyPieceTooLarge(std::int32_t longestSeconds);
std::string textDropWhyRateTooLarge();
std::string textDropWhyReadFailed();
std::string textDropWhyInputTakesOutput();
std::string textDropWhyEmpty();
std::string textDropWhyUnderASecond();
std::string textDropWhyFolderTaken(const char* name);
std::string textDropWhyFolderDenied();
std::string textDropWhyFolderFailed();
std::string textDropWhyPathTooLong();
std::string textDropWhyNameTooLong();
std::string textDropWhyDeviceName();
std::string textDropWhyPieceOpen(const char* piece);
std::string textDropWhyCopyFailed();
std::string textDropWhyInputChanged();
std::string textDropWhyNoWavFiles();
void msgDropNotToTheEnd();
void msgDropFinishedPieces(int count, const char* folder);
void msgDropNoFinishedPiece();
void msgDropStopped();
void msgDropPressAKey();
void msgLineEnd();

// Drop window: its words, each a text the window shows (UTF-8 on Windows, like every other).
std::string textWindowTitle(const char* version);
std::string textWindowDropHere();
std::string textWindowColumnName();
std::string textWindowColumnAbout();
std::string textWindowColumnPieces();
std::string textWindowLengthLabel();
std::string textWindowStart();
std::string textWindowCancel();
std::string textWindowAdd();
std::string textWindowOpen();
std::string textWindowAddFilter();
// The usual lengths offered in the length box.
std::string textWindowChoice(int index);
int textWindowChoices();
std::string textWindowAskLength();
std::string textWindowLengthGives(std::int32_t seconds, int takes, int pieces);
std::string textWindowPieces(int pieces);
std::string textWindowNoPieces();
std::string textWindowTooLongForTake();
std::string textWindowWaiting();
std::string textWindowCutting(int percent);
std::string textWindowCut(int pieces);
std::string textWindowNotCut();
std::string textWindowStopped(int pieces);
std::string textWindowUnfinishedTake();
std::string textWindowWriting(const char* piece, std::int64_t firstSecond, std::int64_t endSecond,
                              std::int64_t secondsLeft);
std::string textWindowStopping();
std::string textWindowSummary(int count, int cut);
std::string textWindowStoppedSummary(int count, int cut);
std::string textWindowAskClose();
std::string textWindowNotOpened(const char* folder);
// A length in the words the length box takes: "1時間30分", "10分", "45秒".
std::string textLength(std::int64_t seconds);
