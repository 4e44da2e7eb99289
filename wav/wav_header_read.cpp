#include <array>
#include <utility>

#include "platform/file.h"
#include "text/messages.h"
#include "wav/wav_header.h"

namespace {

// A read that failed, not one that met the end of the file: a failing disk or card must not
// be taken for a recording cut short. Returns -1 after its message, or 0 at the end.
int failedRead(std::FILE* in) {
    if (std::ferror(in) == 0) {
        return 0;
    }
    msgRiffReadFailed(tell64(in));
    return -1;
}

// Reads a "fmt " payload into `info`. A "fmt " declaring fewer than 16 bytes is still read
// as 16; the walk then resumes where its declared size ends. A refused format's fields stay
// in `info` too, for the fault's explanation.
int fmtChunkRead(std::FILE* in, WavInfo& info) {
    WavFmt fmt{};
    const int status = wavFmtRead(in, fmt);
    // Only a payload cut short, or a read error, stops the read before its end.
    if (status != 0 && (std::feof(in) != 0 || std::ferror(in) != 0)) {
        info.fault = std::ferror(in) != 0 ? CutFault::ReadFailed : CutFault::Damaged;
        return -1;
    }
    info.sampleRate = fmt.sampleRate;
    info.bitsPerSample = fmt.bitsPerSample;
    info.channels = fmt.channels;
    info.bytesPerSecond = fmt.bytesPerSecond;
    info.formatTag = fmt.formatTag;
    info.fault = wavFmtFault(fmt);
    return status;
}

enum class Walk { Next, End, Failed };

// Moves `in` to the header after a chunk of `size` bytes whose payload ends at `end`.
// Writers pad an odd payload with one zero byte. A chunk id never starts with zero, so any
// other byte there begins the next header, as in files written without the pad.
Walk toNextChunk(std::FILE* in, std::int64_t end, std::uint32_t size) {
    // A seek past the end of the file succeeds; the next header read then comes up short.
    if (seek64(in, end) != 0) {
        return Walk::End;
    }
    if (size % 2 == 0) {
        return Walk::Next;
    }
    const int pad = std::fgetc(in);
    if (failedRead(in) != 0) {
        return Walk::Failed;
    }
    if (pad == 0) {
        return Walk::Next;
    }
    // No pad byte: the next header starts at `end` after all.
    return seek64(in, end) == 0 ? Walk::Next : Walk::End;
}

// Whether the walk met a "fmt " and a "data" chunk.
struct Met {
    bool fmt = false;
    bool data = false;
};

// Lists every chunk, also after "data"; the last "fmt " and "data" decide. Returns 0 with
// what it met, or -1 after a message.
int chunksRead(std::FILE* in, WavInfo& info, Met* met) {
    std::array<unsigned char, kChunkHeaderSize> cb{};
    while (std::fread(cb.data(), cb.size(), 1, in) == 1) {
        const ChunkHeader chunk = chunkHeaderDecode(cb.data());
        const std::int64_t payload = tell64(in);
        if (payload < 0) {
            break;
        }
        switch (chunkKind(chunk.id)) {
            case ChunkKind::Fmt:
                msgFmtLength(chunk.size);
                if (fmtChunkRead(in, info) != 0) {
                    return -1;
                }
                met->fmt = true;
                break;
            case ChunkKind::Data:
                info.dataLength = chunk.size;
                msgDataLength(chunk.size);
                info.dataOffset = payload;
                met->data = true;
                break;
            case ChunkKind::Other:
                msgOtherChunkLength(chunk.id.data(), chunk.size);
                break;
        }
        const Walk walk =
            toNextChunk(in, payload + static_cast<std::int64_t>(chunk.size), chunk.size);
        if (walk == Walk::Failed) {
            info.fault = CutFault::ReadFailed;
            return -1;
        }
        if (walk == Walk::End) {
            break;
        }
    }
    if (failedRead(in) != 0) {
        info.fault = CutFault::ReadFailed;
        return -1;
    }
    return 0;
}

}  // namespace

int wavFmtRead(std::FILE* in, WavFmt& fmt) {
    std::array<unsigned char, kWavFmtSize> b{};
    if (std::fread(b.data(), b.size(), 1, in) != 1) {
        // A payload cut short by the end of the file fails without a message, a read error
        // with one.
        failedRead(in);
        return -1;
    }
    fmt = wavFmtDecode(b.data());
    msgFmtReport(fmt.formatTag, fmt.channels, fmt.sampleRate, fmt.bytesPerSecond, fmt.blockAlign,
                 fmt.bitsPerSample);

    switch (wavFmtFault(fmt)) {
        case CutFault::NotStereo:
            msgNotStereo(fmt.channels);
            return -1;
        case CutFault::NotPcm:
            msgNotPcm(fmt.formatTag);
            return -1;
        case CutFault::NotBits8or16:
            msgNotBits8or16(fmt.bitsPerSample);
            return -1;
        case CutFault::ByteRate:
            msgByteRateNotWholeFrames(fmt.bytesPerSecond);
            return -1;
        default:
            return 0;
    }
}

CutFault wavFmtFault(const WavFmt& fmt) {
    if (fmt.channels != 2) {
        return CutFault::NotStereo;
    }
    if (fmt.formatTag != 1) {
        return CutFault::NotPcm;
    }
    if (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16) {
        return CutFault::NotBits8or16;
    }
    // The splitter divides by the byte rate and starts every piece at a multiple of it, so
    // a zero rate, or one that is not whole frames, cannot be cut exactly.
    if (fmt.bytesPerSecond == 0 ||
        fmt.bytesPerSecond % frameBytes(fmt.bitsPerSample, fmt.channels) != 0) {
        return CutFault::ByteRate;
    }
    return CutFault::None;
}

int wavHeaderRead(const char* path, WavInfo& info, File& input) {
    File file = fileOpenRead(path, &info.inputId, &info.inputVersion);
    if (!file) {
        info.fault = CutFault::InputOpen;
        msgInputOpenFailed(path);
        return -1;
    }
    if (wavHeaderReadStream(file.get(), path, info) != 0) {
        return -1;
    }
    input = std::move(file);
    return 0;
}

int wavHeaderReadStream(std::FILE* in, const char* path, WavInfo& info) {
    msgPathLine(path);

    std::array<unsigned char, kRiffHeaderSize> rb{};
    if (std::fread(rb.data(), rb.size(), 1, in) != 1) {
        info.fault = std::ferror(in) != 0 ? CutFault::ReadFailed : CutFault::NotWav;
        msgRiffReadFailed(tell64(in));
        return -1;
    }
    const RiffHeader riff = riffHeaderDecode(rb.data());
    // "WAVE" is judged before "RIFF": a file that fails both hears only about "WAVE".
    if (!fourCcIs(riff.waveId, "WAVE")) {
        info.fault = CutFault::NotWav;
        msgNoWave();
        return -1;
    }
    if (!fourCcIs(riff.riffId, "RIFF")) {
        info.fault = CutFault::NotWav;
        msgNotRiff();
        return -1;
    }

    Met met;
    if (chunksRead(in, info, &met) != 0) {
        return -1;
    }
    if (!met.fmt) {
        info.fault = CutFault::NoFmt;
        msgNoFmtChunk();
        return -1;
    }
    if (!met.data) {
        info.fault = CutFault::NoData;
        msgNoDataChunk();
        return -1;
    }
    return 0;
}
