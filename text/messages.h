// Every text the tool prints, one function each. This is the only file whose literals go
// through the build's console character set (UTF-8, or Shift-JIS for code page 932).
// Paths and names are echoed as the bytes the user gave. On Windows, where they travel as
// UTF-8, the literals are UTF-8 too, and each text takes its final form where it is
// written (consoleWrite): UTF-16 for a console, the build's character set for the rest.
//
// Messages to standard error flush standard output first and standard error after, so that
// both streams on one terminal, pipe or file keep the order in which the lines were printed.
#pragma once

#include <cstdint>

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
void msgPieceDoneLine(const char* inputPath, const char* pieceName, std::int32_t startSecond,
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
void msgDropAskSeconds();
void msgDropNoSeconds();
void msgDropNotALength();
void msgDropLengthZero();
void msgDropLengthTooLong();
void msgDropNoAnswer();
void msgDropFileStart(int index, int count, const char* name, const char* folder);
void msgDropFolderStart(int index, int count, const char* folder);
void msgDropPiecesFolder(const char* folder);
void msgDropSummary(int count, int cut);
void msgDropFailedHead();
void msgDropFailedFile(const char* path);
void msgDropWhyCannotOpen();
void msgDropWhyNotWav();
void msgDropWhyDamaged();
void msgDropWhyNoData();
void msgDropWhyFloat(unsigned bitsPerSample);
void msgDropWhyExtensible();
void msgDropWhyCompressed(unsigned formatTag);
void msgDropWhyBits(unsigned bitsPerSample);
void msgDropWhyByteRate();
void msgDropWhyInconsistent();
void msgDropWhyPieceTooLarge(std::int32_t longestSeconds);
void msgDropWhyRateTooLarge();
void msgDropWhyReadFailed();
void msgDropWhyInputTakesOutput();
void msgDropWhyEmpty();
void msgDropWhyUnderASecond();
void msgDropWhyFolderTaken(const char* name);
void msgDropWhyFolderDenied();
void msgDropWhyFolderFailed();
void msgDropWhyPathTooLong();
void msgDropWhyNameTooLong();
void msgDropWhyDeviceName();
void msgDropWhyPieceOpen(const char* piece);
void msgDropWhyCopyFailed();
void msgDropWhyInputChanged();
void msgDropWhyNoWavFiles();
void msgDropNotToTheEnd();
void msgDropFinishedPieces(int count, const char* folder);
void msgDropNoFinishedPiece();
void msgDropStopped();
void msgDropPressAKey();
void msgLineEnd();
