// Cutting the input's sample data into numbered WAV pieces of whole seconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "wav/wav_header.h"

// Cuts the data that wavHeaderRead found into pieces of `pieceSeconds` plus one shorter
// final piece for the whole seconds left over, named <base>000.wav, <base>001.wav, ... in
// the current directory, telling `info.face` of each piece, of its copy and of a failure
// (the tool's lines where no face is given). A trailing fraction of a second is dropped.
// Rewrites the piece fields of `info`. Returns 0, or -1 after the first failure, told once.
[[nodiscard]] int wavSplit(const char* inputPath, WavInfo& info, std::int32_t pieceSeconds);

// The same, the pieces named after `baseName` rather than after `inputPath`.
[[nodiscard]] int wavSplitNamed(const char* inputPath, const std::string& baseName, WavInfo& info,
                                std::int32_t pieceSeconds);

// The output name of piece `index`: `baseName`, the index zero-padded to three digits (more
// when it needs them) and ".wav".
std::string wavPieceName(const std::string& baseName, std::int32_t index);

// What a piece's name ends with while it is written under its unfinished name.
inline constexpr const char* kUnfinishedSuffix = ".part";

// Creates `pieceName`, writes its header and copies the piece's frames from `inputPath`.
// Returns 0, or -1 after telling its one fault to `info.face` (the tool's words where no
// face is given); a piece that fails stays on disk as far as it got.
// With `info.unfinishedNames`, the piece is written as `pieceName` plus ".part", a new file,
// and renamed once it is whole and on the disk, never over a file; a piece that fails, or a
// stop (Stopped, which the tool's words leave unsaid), removes it.
// A piece name that leads to the input's own file (`info.inputId`), or to one of
// `info.spared`, fails as one that cannot be opened, and that file keeps every byte; an input path
// that no longer leads to that file fails as an input that cannot be opened. The piece counts as
// written only once it is closed without error. Sets `info.fault` on a failure.
[[nodiscard]] int wavPieceWrite(const char* inputPath, const char* pieceName, WavInfo& info);

// Positions `in` at the piece's first byte and copies the piece. Returns 0 or -1; prints
// nothing.
[[nodiscard]] int wavDataWrite(std::FILE* in, std::FILE* out, const WavInfo& info);

// Copies the piece's whole frames from `in` to `out` and flushes `out`. On a short read the
// whole frames that were there reach `out`, then it fails; a stop fails it between two steps.
// Returns 0 or -1; prints nothing.
[[nodiscard]] int wavFrameCopy(std::FILE* in, std::FILE* out, const WavInfo& info);
