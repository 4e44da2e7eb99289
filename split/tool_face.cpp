#include "split/cut_face.h"
#include "text/messages.h"

namespace {

void toolPieceDone(void* context, const CutPiece& piece) {
    const auto* face = static_cast<const ToolFace*>(context);
    const auto first = static_cast<std::int32_t>(piece.firstSecond);
    const auto end = static_cast<std::int32_t>(piece.endSecond);
    // A full piece ends at the last second inside it, the shorter last one at the data's end.
    if (piece.remainder) {
        msgPieceDone(face->inputPath, piece.name, first, end, end - first);
    } else {
        msgPieceDone(face->inputPath, piece.name, first, end - 1, end - first);
    }
}

}  // namespace

void cutToolFault(void*, CutFault fault, const char* name) {
    switch (fault) {
        case CutFault::PieceLength:
            return msgPieceLengthRefused();
        case CutFault::PieceOpen:
        case CutFault::InputGone:
            return msgCannotOpen(name);
        case CutFault::HeaderFailed:
            return msgHeaderWriteFailed(name);
        case CutFault::CopyFailed:
        case CutFault::InputChanged:
            return msgDataWriteFailed();
        default:
            // The header's faults are said by its report, as the walk meets them; a stop by
            // the program that caught it.
            return;
    }
}

CutFace cutToolFace(ToolFace* state) {
    CutFace face;
    face.context = state;
    face.pieceDone = toolPieceDone;
    face.fault = cutToolFault;
    return face;
}
