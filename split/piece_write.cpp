#include "platform/file.h"
#include "split/splitter.h"
#include "text/messages.h"

namespace {

// The copy of a piece's data and the checks around it; CutFault::None once the piece is whole
// and closed.
CutFault copyChecked(std::FILE* in, File& out, const WavInfo& info, FileVersion version) {
    if (!sameVersion(version, info.inputVersion)) {
        return CutFault::InputChanged;
    }
    if (wavDataWrite(in, out.get(), info) != 0) {
        return CutFault::CopyFailed;
    }
    if (fileVersion(in, &version) != 0 || !sameVersion(version, info.inputVersion)) {
        return CutFault::InputChanged;
    }
    return fileClose(out) != 0 ? CutFault::CopyFailed : CutFault::None;
}

}  // namespace

int wavPieceWrite(const char* inputPath, const char* pieceName, WavInfo& info) {
    // A piece name that leads to the input itself (a link, or the input renamed since the
    // header was read), or to a file spared with it, must not truncate it.
    File out = fileOpenWriteSparing(pieceName, info.inputId, info.spared);
    if (!out) {
        info.fault = CutFault::PieceOpen;
        msgCannotOpen(pieceName);
        return -1;
    }
    if (wavHeaderWrite(out.get(), info) != static_cast<std::int64_t>(wavPieceHeaderSize(info))) {
        info.fault = CutFault::CopyFailed;
        msgHeaderWriteFailed(pieceName);
        return -1;
    }
    // The header goes out before the input is opened: a piece whose copy fails stays on
    // disk with its full header and whatever data reached it. The input is opened anew for
    // each piece and must still be the file the header was read from, not another one put
    // in its place since.
    FileId id;
    FileVersion version;
    const File in = fileOpenRead(inputPath, &id, &version);
    if (!in || !sameFile(id, info.inputId)) {
        info.fault = CutFault::InputChanged;
        msgCannotOpen(inputPath);
        return -1;
    }
    // The input written into since its header was read, before or during this copy (a `cp`
    // over it, an editor saving it), would put another file's bytes under this header. A
    // write error that only the close reports (NFS, SMB, FUSE) fails the piece as well.
    info.fault = copyChecked(in.get(), out, info, version);
    if (info.fault == CutFault::None) {
        return 0;
    }
    msgDataWriteFailed();
    return -1;
}

int wavDataWrite(std::FILE* in, std::FILE* out, const WavInfo& info) {
    if (seek64(in, info.dataOffset) != 0) {
        return -1;
    }
    return wavFrameCopy(in, out, info);
}
