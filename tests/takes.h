// Takes of every kind a recorder or an editor writes, for the drop program: formats the tool
// refuses but the drop program cuts, data sizes never written, RF64, and formats that both
// refuse. Each is tiny: 8 frames a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support.h"
#include "wav/wav_info.h"

struct TakeKind {
    std::string name;
    Bytes file;
    // Why the drop program refuses it, and how it says so; CutFault::None where it cuts it.
    CutFault fault = CutFault::None;
    Bytes reason;
    // What the pieces hold: the "fmt " payload they carry after the canonical header's fields
    // (tag 1: empty, the pieces get the 44-byte header) or byte for byte, the input's data from
    // `dataAt`, `dataBytes` of it in whole frames, cut at `bytesPerSecond`.
    Fmt fmt{};
    Bytes pieceFmt;
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;
    // The data ran to the end of the file (its size was never written): the report says so.
    bool toEnd = false;
    // What the tool makes of it: its status and the end of its standard error.
    int toolStatus = 255;
    Bytes toolErrEnd;
};

WAVSLICE_PRINT_BY_NAME(TakeKind)

std::vector<TakeKind> takeKinds();

// The kind of that name among takeKinds().
const TakeKind& takeKind(const std::string& name);

// The piece of `kind` that holds `length` of its data bytes from `start`, header included, as
// readers expect it: the canonical 44 bytes for tag 1, else its "fmt ", a "fact" chunk with
// the frame count, and "data".
Bytes takePiece(const TakeKind& kind, std::uint64_t start, std::uint64_t length);

// The names and bytes of all the pieces of `kind` cut at `seconds`, named after `base`.
std::vector<std::pair<std::string, Bytes>> takePieces(const TakeKind& kind, std::int32_t seconds,
                                                      const std::string& base);
