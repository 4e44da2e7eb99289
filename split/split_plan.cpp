#include <algorithm>
#include <cstdio>

#include "platform/path.h"
#include "split/cut_face.h"
#include "split/splitter.h"

namespace {

// The piece about to be written from `info`'s piece fields, its data beginning `done` bytes
// into the take's.
CutPiece pieceOf(const std::string& name, std::int32_t index, const WavInfo& info,
                 std::uint64_t done, bool remainder) {
    CutPiece piece;
    piece.name = name.c_str();
    piece.index = index;
    piece.firstSecond = info.startSecond;
    piece.endSecond = remainder ? info.endSecond : info.endSecond + 1;
    const std::uint32_t frame = std::max<std::uint32_t>(frameBytes(info), 1);
    piece.firstFrame = done / frame;
    piece.endFrame = (done + info.dataLength) / frame;
    piece.bytes = info.dataLength;
    piece.remainder = remainder;
    return piece;
}

int splitTold(const char* inputPath, const std::string& baseName, WavInfo& info,
              std::int32_t pieceSeconds);

// Writes the piece and tells the face of its beginning and its end.
int writeTold(const char* inputPath, const CutPiece& piece, WavInfo& info) {
    const CutFace* face = info.face;
    if (face != nullptr && face->pieceBegun != nullptr) {
        face->pieceBegun(face->context, piece);
    }
    if (wavPieceWrite(inputPath, piece.name, info) != 0) {
        return -1;
    }
    if (face != nullptr && face->pieceDone != nullptr) {
        face->pieceDone(face->context, piece);
    }
    return 0;
}

}  // namespace

std::string wavPieceName(const std::string& baseName, std::int32_t index) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", index);
    return baseName + number + ".wav";
}

int wavSplit(const char* inputPath, WavInfo& info, std::int32_t pieceSeconds) {
    return wavSplitNamed(inputPath, pathBaseName(inputPath), info, pieceSeconds);
}

int wavSplitNamed(const char* inputPath, const std::string& baseName, WavInfo& info,
                  std::int32_t pieceSeconds) {
    if (info.face != nullptr) {
        return splitTold(inputPath, baseName, info, pieceSeconds);
    }
    ToolFace tool;
    tool.inputPath = inputPath;
    const CutFace face = cutToolFace(&tool);
    info.face = &face;
    const int status = splitTold(inputPath, baseName, info, pieceSeconds);
    info.face = nullptr;
    return status;
}

namespace {

int splitTold(const char* inputPath, const std::string& baseName, WavInfo& info,
              std::int32_t pieceSeconds) {
    if (pieceSeconds < 1) {
        info.fault = CutFault::PieceLength;
        cutTellFault(info.face, info.fault, nullptr);
        return -1;
    }

    // The reader accepts only a non-zero byte rate, so these divisions are safe, and no more
    // seconds than 32 bits number.
    const std::uint64_t totalSeconds = info.dataLength / info.bytesPerSecond;
    const auto fullPieces =
        static_cast<std::int32_t>(totalSeconds / static_cast<std::uint64_t>(pieceSeconds));
    // A full piece lies within the data.
    const std::uint64_t pieceBytes = static_cast<std::uint64_t>(pieceSeconds) * info.bytesPerSecond;

    info.startSecond = 0;
    info.endSecond = 0;
    std::uint64_t done = 0;
    for (std::int32_t i = 0; i < fullPieces; ++i) {
        info.dataLength = pieceBytes;
        // For a full piece the end second is the last second inside it.
        info.endSecond = info.startSecond + pieceSeconds - 1;
        const std::string name = wavPieceName(baseName, i);
        if (writeTold(inputPath, pieceOf(name, i, info, done, false), info) != 0) {
            return -1;
        }
        done += pieceBytes;
        info.dataOffset += static_cast<std::int64_t>(pieceBytes);
        info.startSecond += pieceSeconds;
    }

    // startSecond now counts the seconds already written; whatever whole seconds remain,
    // even a single one, make the final piece.
    if (static_cast<std::int64_t>(totalSeconds) <= info.startSecond) {
        return 0;
    }
    const std::string name = wavPieceName(baseName, fullPieces);
    // For the final piece the end second is the end of the data itself.
    info.endSecond = static_cast<std::int32_t>(totalSeconds);
    info.dataLength =
        static_cast<std::uint64_t>(info.endSecond - info.startSecond) * info.bytesPerSecond;
    return writeTold(inputPath, pieceOf(name, fullPieces, info, done, true), info);
}

}  // namespace
