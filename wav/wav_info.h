// The one record of a run: the input's format, where its data lies, the piece in hand, and
// which file the input is. Some fields change meaning during the run, by design: the header
// reader leaves the input's "data" length and offset in them, and the split plan then puts
// each piece's there in turn, so that the piece writer takes the one record.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file_id.h"

struct CutFace;

// Why a cut stopped, beside the message that said so: for a caller that explains it again
// in words of its own (the drop program's summary).
enum class CutFault {
    None,
    InputOpen,      // the input cannot be opened
    InputIsOutput,  // standard output or error goes to the input
    ReadFailed,     // a read error of the disk or card
    EmptyFile,      // not a byte in the file
    NotWav,         // no RIFF "WAVE" header
    Damaged,        // a "fmt " payload cut short
    NoFmt,          // no "fmt " chunk
    NoData,         // no "data" chunk
    NotStereo,      // the format's fields are in `channels`, `bitsPerSample`, `formatTag`
    NotPcm,
    NotBits8or16,
    ByteRate,
    Inconsistent,  // fields that contradict one another (a take read by the drop program)
    PieceLength,   // the piece length refused
    PieceOpen,     // a piece cannot be created, or its name was taken meanwhile
    HeaderFailed,  // a piece's header did not reach it
    CopyFailed,    // a piece's data did not reach it whole
    InputGone,     // the input cannot be opened anew as the file its header was read from
    InputChanged,  // the input written into since its header was read
    Stopped,       // a stop asked for (stopCatch), which only the drop program catches
};

struct WavInfo {
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    // The input's "data" payload size; from the start of splitting, the current piece's. An
    // RF64 take's data passes 4 GiB; a piece's never does.
    std::uint64_t dataLength = 0;
    std::uint16_t channels = 0;
    // The declared rate: it, not sampleRate x blockAlign, turns seconds into bytes.
    std::uint32_t bytesPerSecond = 0;
    // The input position of the "data" payload; during splitting, of the current piece.
    std::int64_t dataOffset = 0;
    std::int32_t startSecond = 0;
    std::int32_t endSecond = 0;
    // The file the header was read from, and its state then. Every piece is checked against
    // them, not against the input's name, which may lead elsewhere by then, and the file must
    // not have been written since.
    FileId inputId;
    FileVersion inputVersion;
    // The format tag of the last "fmt " read, accepted or not, for the fault's explanation;
    // an extensible format's is its subformat's, where that is PCM or float.
    std::uint16_t formatTag = 0;
    // Bytes of one frame where the bits do not say it (20 bits in 3 bytes, 24 in 4), as the
    // input's block size says; 0 where they do, and for every input the tool cuts.
    std::uint16_t frameSize = 0;
    // The "fmt " payload that pieces carry, followed by a "fact" chunk, in place of the
    // canonical 16 bytes: a take of a format other than tag 1 (float, extensible). Empty for
    // every input the tool cuts.
    std::vector<unsigned char> pieceFmt;
    // An RF64 or BW64 take, with or without its ds64 chunk: one the tool never cuts.
    bool rf64 = false;
    // A take whose "data" size was never written (a recording cut short): its data runs to
    // the end of the file, or to the recorder's chunks after it.
    bool sizeUnwritten = false;

    // A caller that cuts many files sets these; the tool leaves them as they are.
    // Other files that no piece may be, as it may not be the input.
    std::vector<FileId> spared;
    // The header's report and its refusals, printed as the walk meets them: the tool's, and
    // the drop program's details. Without it the face says what it makes of the take.
    bool report = true;
    // Whoever is told of each piece, the copy's progress and each fault; none, the tool's words.
    const CutFace* face = nullptr;
    // Each piece is written under its name and ".part", made on disk, and only then renamed,
    // never over a file: a piece under its own name is always whole.
    bool unfinishedNames = false;

    // Set on the way to a failure, beside its message.
    CutFault fault = CutFault::None;
};

// Bytes of one sample frame.
inline std::uint32_t frameBytes(std::uint16_t bitsPerSample, std::uint16_t channels) {
    return static_cast<std::uint32_t>(bitsPerSample / 8u) * channels;
}

inline std::uint32_t frameBytes(const WavInfo& info) {
    return info.frameSize != 0 ? info.frameSize : frameBytes(info.bitsPerSample, info.channels);
}
