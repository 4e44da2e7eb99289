// What a cut tells whoever shows it: the tool's lines, the drop program's console, a window.
// One cut, many faces: each face says the same events in its own words.
#pragma once

#include <cstdint>

#include "wav/wav_info.h"

// One piece, as it is begun and once it is whole under its own name.
struct CutPiece {
    const char* name = "";
    std::int32_t index = 0;
    // Its range in seconds of the take's data, the end not included, and in frames.
    std::int64_t firstSecond = 0;
    std::int64_t endSecond = 0;
    std::uint64_t firstFrame = 0;
    std::uint64_t endFrame = 0;
    // Its data in bytes.
    std::uint64_t bytes = 0;
    // The shorter last piece, of the whole seconds left over.
    bool remainder = false;
};

// Every member may be left null; `context` is handed back to each.
struct CutFace {
    void* context = nullptr;
    // The take's header read and accepted: its format, container and length are in `take`.
    void (*takeRead)(void* context, const WavInfo& take) = nullptr;
    // The folder the pieces go into (the drop program's), and the one passed by because an
    // earlier cut has it (null where none was).
    void (*folderMade)(void* context, const char* folder, const char* earlier) = nullptr;
    void (*pieceBegun)(void* context, const CutPiece& piece) = nullptr;
    // Bytes of the piece in hand copied so far; called between large steps of the copy.
    void (*copied)(void* context, std::uint64_t bytes) = nullptr;
    void (*pieceDone)(void* context, const CutPiece& piece) = nullptr;
    // A fault of the cut, once, with the file it concerns (null where it names none).
    void (*fault)(void* context, CutFault fault, const char* name) = nullptr;
};

// The tool's own words, which a cut speaks where no other face listens: a line for each
// piece, naming it after `inputPath`, and the splitter's faults.
struct ToolFace {
    const char* inputPath = "";
};
CutFace cutToolFace(ToolFace* state);
void cutToolFault(void* context, CutFault fault, const char* name);

// Tells `face` of a fault, the tool's words where no face is given.
inline void cutTellFault(const CutFace* face, CutFault fault, const char* name) {
    if (face == nullptr) {
        cutToolFault(nullptr, fault, name);
    } else if (face->fault != nullptr) {
        face->fault(face->context, fault, name);
    }
}

inline void cutTellCopied(const CutFace* face, std::uint64_t bytes) {
    if (face != nullptr && face->copied != nullptr) {
        face->copied(face->context, bytes);
    }
}
