// The tool's texts as the tests expect them, in this build's character set: one spelling
// for the unit, end-to-end and Windows tests alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support.h"

// --- Messages --------------------------------------------------------------------------------
Bytes usageText();
// The header reader's: the input cannot be opened.
Bytes inputOpenFailedText(const std::string& path);
// The piece writer's: a piece, or the input for a piece, cannot be opened.
Bytes cannotOpenText(const std::string& name);
Bytes headerWriteFailedText(const std::string& pieceName);
Bytes copyFailedText();
Bytes refusedLengthText();
Bytes readFailedText(std::int64_t position);
Bytes noWaveText();
Bytes notRiffText();
Bytes noFmtChunkText();
Bytes noDataChunkText();
Bytes notStereoText(unsigned channels);
Bytes notPcmText(const std::string& hexTag);
Bytes notBits8or16Text(unsigned bitsPerSample);
Bytes byteRateNotWholeFramesText(std::uint32_t bytesPerSecond);

// --- The report --------------------------------------------------------------------------------
// The report's first lines: an empty one, then the input's path.
Bytes pathLine(const std::string& input);
Bytes fmtLengthLine(std::uint32_t size);
Bytes dataLengthLine(std::uint32_t size);
// `name`: the chunk's id as printed, every byte outside printable ASCII shown as '?'.
Bytes otherLengthLine(const Bytes& name, std::uint32_t size);
// The six lines on a "fmt " payload.
Bytes fmtReport(const Fmt& f);
// What the report prints on standard output and standard error for a simpleWav file.
Bytes reportOut(const std::string& input, const Fmt& f);
Bytes reportErr(std::uint32_t dataBytes);

// --- Progress ------------------------------------------------------------------------------------
Bytes progress(const std::string& input, const std::string& piece, int first, int end, int seconds);
// The three lines of a 25-second take cut at 10 seconds into pieces named after `base`.
Bytes progressAtTen(const std::string& input, const std::string& base);
// Both streams in one file, in the order printed, of that cut of the take (takeData) named
// `base`.wav (as printed) when the second piece cannot be created.
Bytes mergedCutFailingAtSecondPiece(const std::string& base);

// --- The drop program ------------------------------------------------------------------------
// Paths as printed.
Bytes dropTitleText();
Bytes dropHowToText();
// The list of the files given, as shown before the question.
Bytes dropListText(const std::vector<std::string>& paths);
// The question, which ends on the line where the answer is typed.
Bytes dropAskText();
Bytes dropNoSecondsText();
Bytes dropNotDigitsText();
Bytes dropOutOfRangeText();
Bytes dropNoAnswerText();
Bytes dropFileStartText(int index, int count, const std::string& path);
Bytes dropFolderTooLongText(const std::string& folder);
// The summary: how many of `count` files were cut, and the ones that were not.
Bytes dropSummaryText(int count, const std::vector<std::string>& failed);
Bytes dropPressAKeyText();
