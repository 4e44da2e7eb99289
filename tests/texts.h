// The tool's texts as the tests expect them, in this build's character set: one spelling
// for the unit, end-to-end and Windows tests alike. Each message is spelled out here under
// the name of the function that prints it (text/messages.h), and everyMessage() lists one
// example of each, for the tests that compare the two and for the manual check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

namespace expected {

// --- The command line and the header reader ------------------------------------------------
Bytes printUsage();
// After the usage, on a console that closes with the program.
Bytes msgUsageFromAPrompt();
Bytes msgInputOpenFailed(const std::string& path);
// The report's first lines: an empty one, then the input's path.
Bytes msgPathLine(const std::string& input);
Bytes msgRiffReadFailed(std::int64_t position);
Bytes msgReadError();
Bytes msgInputTakesOutput(const std::string& path);
Bytes msgInputTakesErrors(const std::string& path);
Bytes msgNoWave();
Bytes msgNotRiff();
Bytes msgFmtLength(std::uint32_t size);
Bytes msgDataLength(std::uint64_t size);
Bytes msgDataToEnd(std::uint64_t bytes);
Bytes msgDataToChunks(std::uint64_t bytes);
// `name`: the chunk's id as printed, every byte outside printable ASCII shown as '?'.
Bytes msgOtherChunkLength(const Bytes& name, std::uint32_t size);
// The six lines on a "fmt " payload.
Bytes msgFmtReport(const Fmt& f);
Bytes msgNotStereo(unsigned channels);
// `hexTag`: the format tag as four upper-case hexadecimal digits.
Bytes msgNotPcm(const std::string& hexTag);
Bytes msgNotBits8or16(unsigned bitsPerSample);
Bytes msgByteRateNotWholeFrames(std::uint32_t bytesPerSecond);
Bytes msgNoFmtChunk();
Bytes msgNoDataChunk();

// --- The splitter ----------------------------------------------------------------------------
Bytes msgPieceLengthRefused();
Bytes msgPieceDone(const std::string& input, const std::string& piece, int first, int end,
                   int seconds);
// A piece, or the input for a piece, cannot be opened.
Bytes msgCannotOpen(const std::string& name);
Bytes msgHeaderWriteFailed(const std::string& pieceName);
Bytes msgDataWriteFailed();

// --- The drop program ------------------------------------------------------------------------
// Paths as printed.
Bytes msgDropTitle();
Bytes msgDropHowTo();
Bytes msgDropHowToLinux();
Bytes msgDropFileCount(int count);
Bytes msgDropListedFile(const std::string& path);
Bytes msgDropListedFolder(const std::string& path, int wavFiles);
// The question, which ends on the line where the answer is typed.
Bytes msgDropAskSeconds();
Bytes msgDropNoSeconds();
Bytes msgDropNotALength();
Bytes msgDropLengthZero();
Bytes msgDropLengthTooLong();
Bytes msgDropLengthNotWholeSeconds();
Bytes msgDropNoAnswer();
Bytes msgDropFileStart(int index, int count, const std::string& name);
Bytes msgDropFolderStart(int index, int count, const std::string& folder);
// A take's line in plain words, from its UTF-8 text.
Bytes msgDropTakeFacts(const std::string& facts);
Bytes msgDropTakeUnfinished();
Bytes msgDropPiecesFolder(const std::string& folder);
Bytes msgDropPiecesFolderAgain(const std::string& earlier, const std::string& folder);
// A piece's line, its range as the UTF-8 text "0:00:10～0:00:20".
Bytes msgDropPiece(const std::string& name, const std::string& range);
Bytes msgDropListedPiece(const std::string& name, const std::string& take);
Bytes msgDropCutHead();
Bytes msgDropCutFolder(const std::string& folder, int pieces);
Bytes msgDropExportPcm();
Bytes msgDropSummary(int count, int cut);
Bytes msgDropFailedHead();
Bytes msgDropFailedFile(const std::string& path);
// A reason under a file's name (msgDropWhy...), from its UTF-8 text.
Bytes dropWhy(const std::string& text);
Bytes msgDropNotToTheEnd();
Bytes msgDropFinishedPieces(int count, const std::string& folder);
Bytes msgDropNoFinishedPiece();
Bytes msgDropStopped();
Bytes msgDropPressAKey();
Bytes msgLineEnd();

}  // namespace expected

// --- Every message, once -----------------------------------------------------------------------
enum class Stream { Out, Err };

// Which program's manual pages, English and Japanese, quote an example in their
// diagnostics: the tool's (wavslice.1) or the drop program's (wavslice-drop.1). None for an
// example that no page shows, where another example of its message stands for it.
enum class Manual { None, Tool, Drop };

// One example of a message: the product's function called with some values, and what it
// must print then, on which stream. `name` is the function's name, as text/messages.h
// declares it.
struct MessageExample {
    const char* name;
    const char* example;
    std::function<void()> print;
    Bytes text;
    Stream stream;
    Manual manual;
};
WAVSLICE_PRINT_BY_NAME(MessageExample)

// A new message joins here, or the test that compares this list with text/messages.h fails.
const std::vector<MessageExample>& everyMessage();

// --- Runs of the tool --------------------------------------------------------------------------
// What the report prints on standard output and standard error for a simpleWav file.
Bytes reportOut(const std::string& input, const Fmt& f);
Bytes reportErr(std::uint32_t dataBytes);
// The three lines of a 25-second take cut at 10 seconds into pieces named after `base`.
Bytes progressAtTen(const std::string& input, const std::string& base);
// Both streams in one file, in the order printed, of that cut of the take (takeData) named
// `base`.wav (as printed) when the second piece cannot be created.
Bytes mergedCutFailingAtSecondPiece(const std::string& base);

// --- Runs of the drop program ----------------------------------------------------------------
// The list of the files given, as shown before the question.
Bytes dropList(const std::vector<std::string>& paths);
// A file that was not cut, with its reason (a dropWhy) and, where its cut began, how far it
// went (dropHowFar).
struct NotCut {
    std::string path;
    Bytes why;
    Bytes howFar;
};
// The lines under a take whose cut did not reach its end, with `finished` pieces in `folder`.
Bytes dropHowFar(int finished, const std::string& folder);
// The summary: how many of `count` files were cut, where the pieces of those that were are
// (their folders and how many pieces each holds), and the ones that were not.
Bytes dropSummary(int count, const std::vector<NotCut>& notCut,
                  const std::vector<std::pair<std::string, int>>& cuts = {});
// The piece lines of the drop program for the 25-second take at 10 seconds, the pieces
// named after `base`.
Bytes dropPiecesAtTen(const std::string& base);
// The lines under that take's name: what it is, its pieces' folder and the pieces.
Bytes dropTakeAtTen(const std::string& base, const std::string& folder);
