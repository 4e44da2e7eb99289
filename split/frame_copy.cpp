#include <algorithm>
#include <memory>

#include "platform/file.h"
#include "platform/stop.h"
#include "split/cut_face.h"
#include "split/splitter.h"

namespace {

// Large enough that the copy runs at file-system speed, small enough to stay constant.
constexpr std::uint32_t kCopyBlockBytes = 1u << 20;
// A kernel copy call moves this much before the face hears how far the piece is: large enough
// that the calls cost nothing beside the bytes, small enough that progress moves on a card.
constexpr std::uint64_t kKernelStepBytes = std::uint64_t{64} << 20;

// The copy through this process, one block at a time, `done` bytes of the piece already there.
int blockCopy(std::FILE* in, std::FILE* out, const WavInfo& info, std::uint64_t done,
              std::uint64_t remaining) {
    const std::uint32_t frame = frameBytes(info);
    const std::uint64_t block = std::max(frame, kCopyBlockBytes / frame * frame);
    const std::unique_ptr<unsigned char[]> buffer(
        new unsigned char[static_cast<std::size_t>(std::min(block, remaining))]);

    while (remaining > 0) {
        if (stopRequested() != Stop::None) {
            return -1;
        }
        const auto want = static_cast<std::size_t>(std::min(block, remaining));
        const std::size_t got = std::fread(buffer.get(), 1, want, in);
        // Only whole frames reach the piece, as a frame-by-frame copy would leave it.
        const std::size_t whole = got - got % frame;
        if (whole > 0 && std::fwrite(buffer.get(), 1, whole, out) != whole) {
            return -1;
        }
        if (got != want) {
            return -1;
        }
        remaining -= want;
        done += want;
        cutTellCopied(info.face, done);
    }
    // A write error that the stream still holds must fail the piece, not its close.
    return std::fflush(out) == 0 ? 0 : -1;
}

}  // namespace

int wavFrameCopy(std::FILE* in, std::FILE* out, const WavInfo& info) {
    const std::uint32_t frame = frameBytes(info);
    if (frame == 0) {
        return -1;
    }
    const std::uint64_t remaining = info.dataLength / frame * frame;

    // Where it can, the kernel moves the bytes itself, at the speed of a plain file copy.
    // The header must reach the file first. The kernel copy leaves `in` where it was: each
    // step starts it anew from where the last ended.
    if (std::fflush(out) != 0) {
        return -1;
    }
    const std::int64_t start = tell64(out);
    const std::int64_t from = tell64(in);
    if (start < 0 || from < 0) {
        return -1;
    }
    std::uint64_t copied = 0;
    while (copied < remaining) {
        const std::uint64_t step = std::min(kKernelStepBytes, remaining - copied);
        std::uint64_t got = 0;
        if (seek64(in, from + static_cast<std::int64_t>(copied)) != 0 ||
            fileKernelCopy(in, out, step, &got) != 0) {
            return -1;
        }
        copied += got;
        if (got != step) {
            break;
        }
        cutTellCopied(info.face, copied);
    }
    if (copied == remaining) {
        return 0;
    }
    // What the kernel did not copy (all of it, where it cannot) goes through this process,
    // from the last whole frame: only a real end of the input or a read error fails the piece.
    const std::uint64_t whole = copied - copied % frame;
    if (whole != copied && fileTruncate(out, start + static_cast<std::int64_t>(whole)) != 0) {
        return -1;
    }
    if (seek64(in, from + static_cast<std::int64_t>(whole)) != 0 ||
        seek64(out, start + static_cast<std::int64_t>(whole)) != 0) {
        return -1;
    }
    return blockCopy(in, out, info, whole, remaining - whole);
}
