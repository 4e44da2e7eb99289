#include <string>

#include "platform/file.h"
#include "platform/stop.h"
#include "split/cut_face.h"
#include "split/splitter.h"

namespace {

// The copy of a piece's data and the checks around it; CutFault::None once the piece is whole
// and closed. Under an unfinished name, it is on the disk before it is closed.
CutFault copyChecked(std::FILE* in, File& out, const WavInfo& info, FileVersion version) {
    if (!sameVersion(version, info.inputVersion)) {
        return CutFault::InputChanged;
    }
    if (wavDataWrite(in, out.get(), info) != 0) {
        return stopRequested() != Stop::None ? CutFault::Stopped : CutFault::CopyFailed;
    }
    if (fileVersion(in, &version) != 0 || !sameVersion(version, info.inputVersion)) {
        return CutFault::InputChanged;
    }
    if (info.unfinishedNames && fileSync(out.get()) != 0) {
        return CutFault::CopyFailed;
    }
    return fileClose(out) != 0 ? CutFault::CopyFailed : CutFault::None;
}

// Notes the piece's fault and tells it; -1.
int failed(WavInfo& info, CutFault fault, const char* name) {
    info.fault = fault;
    cutTellFault(info.face, fault, name);
    return -1;
}

// A piece that failed under its unfinished name goes: only whole pieces stay.
void removeUnfinished(File& out, const std::string& name, const WavInfo& info) {
    if (info.unfinishedNames) {
        out.reset();
        fileRemove(name.c_str());
    }
}

}  // namespace

int wavPieceWrite(const char* inputPath, const char* pieceName, WavInfo& info) {
    // A stop noted since the last piece starts no other.
    if (stopRequested() != Stop::None) {
        return failed(info, CutFault::Stopped, nullptr);
    }
    // A piece name that leads to the input itself (a link, or the input renamed since the
    // header was read), or to a file spared with it, must not truncate it. An unfinished name
    // is only ever a new file.
    const std::string written =
        info.unfinishedNames ? std::string(pieceName) + kUnfinishedSuffix : pieceName;
    File out = info.unfinishedNames ? fileCreateNew(written.c_str())
                                    : fileOpenWriteSparing(pieceName, info.inputId, info.spared);
    if (!out) {
        return failed(info, CutFault::PieceOpen, written.c_str());
    }
    if (wavHeaderWrite(out.get(), info) != static_cast<std::int64_t>(wavPieceHeaderSize(info))) {
        removeUnfinished(out, written, info);
        return failed(info, CutFault::HeaderFailed, written.c_str());
    }
    // The header goes out before the input is opened: a piece whose copy fails stays on
    // disk with its full header and whatever data reached it, unless it has an unfinished
    // name. The input is opened anew for each piece and must still be the file the header
    // was read from, not another one put in its place since.
    FileId id;
    FileVersion version;
    const File in = fileOpenRead(inputPath, &id, &version);
    if (!in || !sameFile(id, info.inputId)) {
        removeUnfinished(out, written, info);
        return failed(info, CutFault::InputGone, inputPath);
    }
    // The input written into since its header was read, before or during this copy (a `cp`
    // over it, an editor saving it), would put another file's bytes under this header. A
    // write error that only the close reports (NFS, SMB, FUSE) fails the piece as well.
    const CutFault fault = copyChecked(in.get(), out, info, version);
    if (fault != CutFault::None) {
        removeUnfinished(out, written, info);
        return failed(info, fault, nullptr);
    }
    if (info.unfinishedNames && fileRenameNew(written.c_str(), pieceName) != 0) {
        // Its own name taken meanwhile: that file stays as it is.
        removeUnfinished(out, written, info);
        return failed(info, CutFault::PieceOpen, pieceName);
    }
    info.fault = CutFault::None;
    return 0;
}

int wavDataWrite(std::FILE* in, std::FILE* out, const WavInfo& info) {
    if (seek64(in, info.dataOffset) != 0) {
        return -1;
    }
    return wavFrameCopy(in, out, info);
}
