// A take's waveform as the drop window draws it: the peaks of each pixel column, read within a
// budget of bytes, and where the cuts fall in that picture.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wav/wav_info.h"

// A take's waveform in columns: for each, the lowest and highest sample over all channels,
// scaled to -127..127 (8-bit takes are unsigned on disk: 128 is silence).
struct Overview {
    std::vector<std::int8_t> low;
    std::vector<std::int8_t> high;
    bool sampled = false;  // true where only part of each column was read (the budget)
};

// Reads the data of the take described by `info` (its header already read: dataOffset,
// dataLength, format) from `path` into `columns` columns. The picture spans the take's whole
// seconds, as the pieces do; columns without a frame are 0. Where that data fits `budget`
// bytes, every byte is read; otherwise an equal stretch of whole frames at the start of each
// column, so that one read of a take of many GiB costs the budget, not the take. Returns 0,
// or -1 with `*out` empty: the file cannot be opened or read, the format is none this knows,
// or `*cancel` (checked before each read; may be null) became true.
int overviewRead(const std::string& path, const WavInfo& info, int columns, std::uint64_t budget,
                 const std::atomic<bool>* cancel, Overview* out);

// Where the cuts fall in a picture `width` pixels wide of a take of `totalSeconds` whole
// seconds, cut every `pieceSeconds`: the x of each cut between two pieces, neither 0 nor the
// end, in order, each x once where pieces are narrower than a pixel.
std::vector<int> overviewCuts(std::uint64_t totalSeconds, std::int32_t pieceSeconds, int width);

// The x range [first, end) of piece `index` in that picture, for its number; empty for a piece
// the take does not have.
std::pair<int, int> overviewPiece(std::uint64_t totalSeconds, std::int32_t pieceSeconds, int width,
                                  std::int32_t index);
