#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "text/messages.h"
#include "wav/le_bytes.h"
#include "wav/wav_header.h"

namespace {

// A read that failed, not one that met the end of the file: a failing disk or card must not
// be taken for a recording cut short. Returns -1 after its message (where the read reports),
// or 0 at the end.
int failedRead(std::FILE* in, bool report) {
    if (std::ferror(in) == 0) {
        return 0;
    }
    if (report) {
        msgRiffReadFailed(tell64(in));
    }
    return -1;
}

// The size of what `in` reads: the file's, or the end of a stream in memory (fuzzing); -1
// where neither says. Keeps the stream's position.
std::int64_t streamSize(std::FILE* in) {
    FileVersion version;
    if (fileVersion(in, &version) == 0) {
        return version.size;
    }
    const std::int64_t at = tell64(in);
    if (at < 0 || std::fseek(in, 0, SEEK_END) != 0) {
        return -1;
    }
    const std::int64_t size = tell64(in);
    return seek64(in, at) == 0 ? size : -1;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kExtensibleFmtSize = 40;
// Far more than any linear format's "fmt " holds: of a longer one only these bytes are read,
// the walk passes the rest.
constexpr std::uint32_t kFmtMost = 1024;

// The subformat GUID of an extensible format, after its first two bytes (the format tag):
// the same for PCM and float.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format tag of what an extensible "fmt " payload holds; 0 where its subformat is no
// format tag's GUID.
std::uint16_t subformat(const std::vector<unsigned char>& payload) {
    if (payload.size() < kExtensibleFmtSize ||
        std::memcmp(payload.data() + 26, kGuidTail, sizeof kGuidTail) != 0) {
        return 0;
    }
    return le16(payload.data() + 24);
}

// Reads the 16 bytes and prints the six report lines. Returns 0, or -1 when the 16 bytes
// are not there (with a message only for a read error).
int fmtReport(std::FILE* in, WavFmt& fmt, std::vector<unsigned char>* payload, bool report) {
    payload->assign(kWavFmtSize, 0);
    if (std::fread(payload->data(), kWavFmtSize, 1, in) != 1) {
        failedRead(in, report);
        return -1;
    }
    fmt = wavFmtDecode(payload->data());
    if (!report) {
        return 0;
    }
    msgFmtReport(fmt.formatTag, fmt.channels, fmt.sampleRate, fmt.bytesPerSecond, fmt.blockAlign,
                 fmt.bitsPerSample);
    return 0;
}

// After the first 16 bytes of a "fmt " payload of `size` bytes, in `*payload`: reads the
// rest there, up to kFmtMost bytes in all, and judges it. ReadFailed or Damaged where the
// rest is not there.
CutFault takeFmtRest(std::FILE* in, std::uint32_t size, const WavFmt& fmt,
                     std::vector<unsigned char>* payload, bool report) {
    if (size < kWavFmtSize) {
        return CutFault::Inconsistent;
    }
    payload->resize(std::min(size, kFmtMost));
    const std::size_t rest = payload->size() - kWavFmtSize;
    if (rest > 0 && std::fread(payload->data() + kWavFmtSize, rest, 1, in) != 1) {
        if (failedRead(in, report) != 0) {
            return CutFault::ReadFailed;
        }
        return CutFault::Damaged;
    }
    return wavTakeFmtFault(fmt, *payload);
}

// What the pieces of a take of `tag`, its "fmt " payload `payload`, carry in their "fmt ":
// what the format defines, not what a writer added after it. Tag 1 gets the canonical header,
// as the tool's pieces do; float its 16 bytes, or 18 with an extension size of 0; extensible
// its 40 bytes, with an extension size of 22.
std::vector<unsigned char> pieceFmtOf(std::uint16_t tag, std::vector<unsigned char> payload) {
    constexpr std::size_t kFloatFmtSize = 18;
    if (tag == kFormatPcm) {
        return {};
    }
    const std::size_t defined = tag == kFormatExtensible          ? kExtensibleFmtSize
                                : payload.size() >= kFloatFmtSize ? kFloatFmtSize
                                                                  : kWavFmtSize;
    payload.resize(defined);
    if (defined > kWavFmtSize) {
        putLe16(payload.data() + kWavFmtSize, static_cast<std::uint16_t>(defined - kFloatFmtSize));
    }
    return payload;
}

// Reads a "fmt " payload into `info`. A "fmt " declaring fewer than 16 bytes is still read
// as 16; the walk then resumes where its declared size ends. A refused format's fields stay
// in `info` too, for the fault's explanation.
int fmtChunkRead(std::FILE* in, std::uint32_t size, WavRules rules, WavInfo& info) {
    WavFmt fmt{};
    std::vector<unsigned char> payload;
    const int status =
        rules == WavRules::Tool ? wavFmtRead(in, fmt) : fmtReport(in, fmt, &payload, info.report);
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
    info.frameSize = 0;
    info.pieceFmt.clear();
    info.fault = wavFmtFault(fmt);
    if (rules == WavRules::Tool || info.fault == CutFault::None) {
        return status;
    }
    // The rest of the payload, for the extensible fields and for the pieces to carry.
    info.fault = takeFmtRest(in, size, fmt, &payload, info.report);
    if (info.fault == CutFault::ReadFailed || info.fault == CutFault::Damaged) {
        return -1;
    }
    // An extensible format is explained by what it holds, where that is PCM or float.
    const std::uint16_t held = fmt.formatTag == kFormatExtensible ? subformat(payload) : 0;
    if (held == kFormatPcm || held == kFormatFloat) {
        info.formatTag = held;
    }
    if (info.fault != CutFault::None) {
        return -1;
    }
    info.frameSize = fmt.blockAlign;
    info.pieceFmt = pieceFmtOf(fmt.formatTag, std::move(payload));
    return 0;
}

enum class Walk { Next, End, Failed };

// Moves `in` to the header after a chunk of `size` bytes whose payload ends at `end`.
// Writers pad an odd payload with one zero byte. A chunk id never starts with zero, so any
// other byte there begins the next header, as in files written without the pad.
Walk toNextChunk(std::FILE* in, std::int64_t end, std::uint64_t size, bool report) {
    // A seek past the end of the file succeeds; the next header read then comes up short.
    if (seek64(in, end) != 0) {
        return Walk::End;
    }
    if (size % 2 == 0) {
        return Walk::Next;
    }
    const int pad = std::fgetc(in);
    if (failedRead(in, report) != 0) {
        return Walk::Failed;
    }
    if (pad == 0) {
        return Walk::Next;
    }
    // No pad byte: the next header starts at `end` after all.
    return seek64(in, end) == 0 ? Walk::Next : Walk::End;
}

// What the walk met: a "fmt " and a "data" chunk.
struct Met {
    bool fmt = false;
    bool data = false;
};

// An entry of the ds64 table: the real size of a chunk whose own size field says 0xFFFFFFFF.
struct Ds64Entry {
    FourCc id;
    std::uint64_t size;
    bool used;
};

// What the container says beyond its chunks.
struct Container {
    WavRules rules = WavRules::Tool;
    // Whether the walk prints its report and its refusals: always under the Tool rules.
    bool report = true;
    // RF64 or BW64: a "data" size of 0xFFFFFFFF stands for the ds64 chunk's, another chunk's
    // for the first unused entry of its id in the table.
    bool rf64 = false;
    std::uint64_t ds64Data = 0;
    std::vector<Ds64Entry> table;
    // The size of the file, for the Take rules; -1 where nothing says.
    std::int64_t fileSize = -1;
};

// The size of the "data" chunk of `size` under the Take rules, or, where its header was never
// finished, -1: 0 or 0xFFFFFFFF in a RIFF file (a recorder that lost power), a ds64 size of 0,
// or a size past the end of the file.
std::int64_t takeDataSize(const Container& c, std::uint32_t size, std::int64_t payload) {
    std::uint64_t full = size;
    if (c.rf64 && size == UINT32_MAX) {
        full = c.ds64Data;
    } else if (size == UINT32_MAX) {
        return -1;
    }
    if (full == 0 || (c.fileSize >= 0 && full > static_cast<std::uint64_t>(c.fileSize - payload))) {
        return -1;
    }
    return static_cast<std::int64_t>(full);
}

// The size of a chunk other than "data" whose size field says 0xFFFFFFFF in an RF64 file:
// the next entry of its id in the ds64 table; the field itself where the table has none.
std::uint64_t tableSize(Container* c, const ChunkHeader& chunk) {
    if (!c->rf64 || chunk.size != UINT32_MAX) {
        return chunk.size;
    }
    for (Ds64Entry& entry : c->table) {
        if (!entry.used && entry.id == chunk.id) {
            entry.used = true;
            return entry.size;
        }
    }
    return chunk.size;
}

// Metadata a recorder writes after the audio, when it stops.
bool isTrailingId(const unsigned char* b) {
    const char* const ids[] = {"LIST", "bext", "iXML", "id3 ", "cue ", "JUNK"};
    // Most bytes of a search are sound: one look at the first byte passes them.
    switch (b[0]) {
        case 'L':
        case 'b':
        case 'i':
        case 'c':
        case 'J':
            break;
        default:
            return false;
    }
    return std::any_of(std::begin(ids), std::end(ids),
                       [b](const char* id) { return std::memcmp(b, id, 4) == 0; });
}

// Where the audio of a "data" chunk whose size was never written ends, its payload at `from`
// in a file of `fileSize` bytes: where whole chunks of recorders' metadata begin that end
// exactly at the end of the file, each with its pad byte, one after the other; the end of
// the file where there are none. Only the last kTrailingMost bytes are searched: such chunks
// are small, and a take may be many GiB. Returns -1 after a read error's message.
//
// Of the chunks that end at the same place, the one that starts first wins: one that starts
// later lies inside its payload (a chunk within a LIST), while one that starts in the audio
// needs its id and its exact 32-bit size both to turn up there by chance.
std::int64_t audioEnd(std::FILE* in, std::int64_t from, std::int64_t fileSize, bool report) {
    constexpr std::int64_t kTrailingMost = 16 << 20;
    const std::int64_t start = std::max(from, fileSize - kTrailingMost);
    if (fileSize - start < static_cast<std::int64_t>(kChunkHeaderSize) || seek64(in, start) != 0) {
        return fileSize;
    }
    // Read a block at a time, each keeping the bytes of a header that the last one cut.
    const auto length = static_cast<std::uint64_t>(fileSize - start);
    std::vector<unsigned char> block(std::size_t{1} << 16);
    std::uint64_t base = 0;
    std::size_t held = 0;
    // Each candidate by where it ends, then where it starts, both from `start`.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> chunks;
    for (;;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::uint64_t>(block.size() - held, length - base - held));
        if (std::fread(block.data() + held, 1, want, in) != want) {
            // A file that has shrunk since its size was taken ends elsewhere: no chunk is sure.
            return failedRead(in, report) != 0 ? -1 : fileSize;
        }
        held += want;
        std::size_t at = 0;
        for (; at + kChunkHeaderSize <= held; ++at) {
            if (isTrailingId(block.data() + at)) {
                const std::uint64_t size = le32(block.data() + at + 4);
                const std::uint64_t end = base + at + kChunkHeaderSize + size + size % 2;
                // One that ends past the file is no chunk.
                if (end <= length) {
                    chunks.emplace_back(end, base + at);
                }
            }
        }
        if (base + held == length) {
            break;
        }
        std::memmove(block.data(), block.data() + at, held - at);
        base += at;
        held -= at;
    }
    std::sort(chunks.begin(), chunks.end());
    std::uint64_t end = length;
    for (;;) {
        const auto first =
            std::lower_bound(chunks.begin(), chunks.end(), std::make_pair(end, std::uint64_t{0}));
        if (first == chunks.end() || first->first != end) {
            return start + static_cast<std::int64_t>(end);
        }
        end = first->second;
    }
}

// Lists every chunk, also after "data"; the last "fmt " and "data" decide. Under the Take
// rules a "data" chunk whose size was never written ends the walk: what follows it is audio,
// not chunks. Returns 0 with what it met, or -1 after a message.
int chunksRead(std::FILE* in, Container& c, WavInfo& info, Met* met) {
    std::array<unsigned char, kChunkHeaderSize> cb{};
    while (std::fread(cb.data(), cb.size(), 1, in) == 1) {
        const ChunkHeader chunk = chunkHeaderDecode(cb.data());
        const std::int64_t payload = tell64(in);
        if (payload < 0) {
            break;
        }
        std::uint64_t size =
            chunkKind(chunk.id) == ChunkKind::Data ? chunk.size : tableSize(&c, chunk);
        switch (chunkKind(chunk.id)) {
            case ChunkKind::Fmt:
                if (c.report) {
                    msgFmtLength(chunk.size);
                }
                if (fmtChunkRead(in, chunk.size, c.rules, info) != 0) {
                    return -1;
                }
                met->fmt = true;
                break;
            case ChunkKind::Data: {
                if (c.report) {
                    msgDataLength(c.rf64 && chunk.size == UINT32_MAX ? c.ds64Data : chunk.size);
                }
                info.dataOffset = payload;
                met->data = true;
                const std::int64_t taken =
                    c.rules == WavRules::Take ? takeDataSize(c, chunk.size, payload) : chunk.size;
                if (taken < 0) {
                    const std::int64_t end = c.fileSize > payload
                                                 ? audioEnd(in, payload, c.fileSize, c.report)
                                                 : c.fileSize;
                    if (end < 0 && c.fileSize >= 0) {
                        info.fault = CutFault::ReadFailed;
                        return -1;
                    }
                    const std::int64_t toEnd = end > payload ? end - payload : 0;
                    if (c.report && end < c.fileSize) {
                        msgDataToChunks(static_cast<std::uint64_t>(toEnd));
                    } else if (c.report) {
                        msgDataToEnd(static_cast<std::uint64_t>(toEnd));
                    }
                    info.sizeUnwritten = true;
                    // Cut in whole seconds, which are whole frames, the data ends in whole
                    // frames whatever the last one holds.
                    info.dataLength = static_cast<std::uint64_t>(toEnd);
                    return 0;
                }
                size = static_cast<std::uint64_t>(taken);
                info.dataLength = size;
                break;
            }
            case ChunkKind::Other:
                if (c.report) {
                    msgOtherChunkLength(chunk.id.data(), size);
                }
                break;
        }
        // A size from the ds64 table may reach past any file: the walk ends there, as it does
        // past the end of this one.
        if (size > static_cast<std::uint64_t>(INT64_MAX - payload)) {
            break;
        }
        const Walk walk =
            toNextChunk(in, payload + static_cast<std::int64_t>(size), size, c.report);
        if (walk == Walk::Failed) {
            info.fault = CutFault::ReadFailed;
            return -1;
        }
        if (walk == Walk::End) {
            break;
        }
    }
    if (failedRead(in, c.report) != 0) {
        info.fault = CutFault::ReadFailed;
        return -1;
    }
    return 0;
}

// Reads the table of a ds64 chunk of `size` bytes, after its first 24, into `c->table`: as
// many entries as its length says, but no more than the chunk holds, nor than kTableMost
// (recorders list one or two chunks). A table cut short by the end of the file ends there.
// Returns -1 after a read error's message.
int ds64TableRead(std::FILE* in, std::uint32_t size, Container* c) {
    constexpr std::uint32_t kTableAt = 24;
    constexpr std::uint32_t kEntrySize = 12;
    constexpr std::uint32_t kTableMost = 1024;
    std::array<unsigned char, kEntrySize> b{};
    if (size < kTableAt + 4 || std::fread(b.data(), 4, 1, in) != 1) {
        return failedRead(in, c->report);
    }
    const std::uint32_t count =
        std::min({le32(b.data()), (size - kTableAt - 4) / kEntrySize, kTableMost});
    for (std::uint32_t i = 0; i < count; ++i) {
        if (std::fread(b.data(), b.size(), 1, in) != 1) {
            return failedRead(in, c->report);
        }
        c->table.push_back({{b[0], b[1], b[2], b[3]}, le64(b.data() + 4), false});
    }
    return 0;
}

// Reads the ds64 chunk that opens an RF64 file, reported as any other chunk, into `*c`. A file
// without one is walked as a RIFF file, its 32-bit sizes as they are. Returns 0, or -1 with
// `info.fault` set (a read error, a ds64 too short), for the caller to explain.
int ds64Read(std::FILE* in, Container* c, WavInfo& info) {
    // Its RIFF size, data size and sample count, 8 bytes each; a table may follow.
    constexpr std::uint32_t kDs64Least = 24;
    std::array<unsigned char, kChunkHeaderSize + kDs64Least> b{};
    const bool whole = std::fread(b.data(), b.size(), 1, in) == 1;
    if (!whole && failedRead(in, c->report) != 0) {
        info.fault = CutFault::ReadFailed;
        return -1;
    }
    const ChunkHeader chunk = chunkHeaderDecode(b.data());
    if (!whole || !fourCcIs(chunk.id, "ds64")) {
        c->rf64 = false;
        std::clearerr(in);
        if (seek64(in, kRiffHeaderSize) != 0) {
            info.fault = CutFault::ReadFailed;
            return -1;
        }
        return 0;
    }
    if (chunk.size < kDs64Least) {
        info.fault = CutFault::Damaged;
        return -1;
    }
    if (c->report) {
        msgOtherChunkLength(chunk.id.data(), chunk.size);
    }
    c->ds64Data = le64(b.data() + kChunkHeaderSize + 8);
    if (ds64TableRead(in, chunk.size, c) != 0) {
        info.fault = CutFault::ReadFailed;
        return -1;
    }
    const std::int64_t payload = static_cast<std::int64_t>(kRiffHeaderSize + kChunkHeaderSize);
    if (toNextChunk(in, payload + chunk.size, chunk.size, c->report) == Walk::Failed) {
        info.fault = CutFault::ReadFailed;
        return -1;
    }
    return 0;
}

}  // namespace

int wavFmtRead(std::FILE* in, WavFmt& fmt) {
    std::vector<unsigned char> payload;
    if (fmtReport(in, fmt, &payload, true) != 0) {
        // A payload cut short by the end of the file fails without a message, a read error
        // with one.
        return -1;
    }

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

bool wavInputTakesOutput(const char* path, const FileId& id) {
    const StandardStreams streams = fileStandardStreamsTo(id);
    if (streams.output && !streams.error) {
        msgInputTakesOutput(path);
    } else if (streams.error && !streams.output) {
        msgInputTakesErrors(path);
    }
    return streams.output || streams.error;
}

namespace {

int headerRead(const char* path, WavRules rules, WavInfo& info, File& input) {
    File file = fileOpenRead(path, &info.inputId, &info.inputVersion);
    const bool report = rules == WavRules::Tool || info.report;
    // The report would grow the input and be read back as chunks. An input that cannot be
    // opened is looked up by its path, so that its failure is not said into it either (Windows
    // refuses an input that a shell holds open for appending).
    FileId at = info.inputId;
    if (file || fileIdentify(path, &at) == 0) {
        const StandardStreams streams = fileStandardStreamsTo(at);
        if (streams.output || streams.error) {
            info.fault = CutFault::InputIsOutput;
            if (report) {
                wavInputTakesOutput(path, at);
            }
            return -1;
        }
    }
    if (!file) {
        info.fault = CutFault::InputOpen;
        if (report) {
            msgInputOpenFailed(path);
        }
        return -1;
    }
    if (wavHeaderReadStream(file.get(), path, info, rules) != 0) {
        return -1;
    }
    input = std::move(file);
    return 0;
}

}  // namespace

CutFault wavTakeFmtFault(const WavFmt& fmt, const std::vector<unsigned char>& payload) {
    if (wavFmtFault(fmt) == CutFault::None) {
        return CutFault::None;
    }
    std::uint16_t kind = fmt.formatTag;
    if (kind == kFormatExtensible) {
        if (payload.size() < kExtensibleFmtSize) {
            return CutFault::Inconsistent;
        }
        kind = subformat(payload);
        if (le16(payload.data() + 18) > fmt.bitsPerSample) {
            return CutFault::Inconsistent;
        }
    }
    if (kind != kFormatPcm && kind != kFormatFloat) {
        return CutFault::NotPcm;
    }
    const std::uint16_t bits = fmt.bitsPerSample;
    if (kind == kFormatFloat && bits != 32 && bits != 64) {
        return CutFault::NotBits8or16;
    }
    // Each sample sits in a container of whole bytes, the block size shared out among the
    // channels: 20 bits in 3 bytes, 24 in 4.
    if (fmt.channels == 0 || fmt.blockAlign == 0 || fmt.blockAlign % fmt.channels != 0) {
        return CutFault::Inconsistent;
    }
    const unsigned container = fmt.blockAlign / fmt.channels;
    if (bits == 0 || bits > container * 8 || (kind == kFormatFloat && bits != container * 8)) {
        return CutFault::Inconsistent;
    }
    if (container != 1 && container != 2 && container != 3 && container != 4 && container != 8) {
        return CutFault::NotBits8or16;
    }
    // Seconds become bytes through the declared rate, which must then be the true one.
    if (fmt.sampleRate == 0 ||
        fmt.bytesPerSecond != static_cast<std::uint64_t>(fmt.sampleRate) * fmt.blockAlign) {
        return CutFault::ByteRate;
    }
    return CutFault::None;
}

int wavHeaderRead(const char* path, WavInfo& info, File& input) {
    return headerRead(path, WavRules::Tool, info, input);
}

int wavTakeRead(const char* path, WavInfo& info, File& input) {
    return headerRead(path, WavRules::Take, info, input);
}

int wavHeaderReadStream(std::FILE* in, const char* path, WavInfo& info, WavRules rules) {
    Container c;
    c.rules = rules;
    c.report = rules == WavRules::Tool || info.report;
    if (c.report) {
        msgPathLine(path);
    }

    std::array<unsigned char, kRiffHeaderSize> rb{};
    const std::size_t got = std::fread(rb.data(), 1, rb.size(), in);
    if (got != rb.size()) {
        info.fault = std::ferror(in) != 0 ? CutFault::ReadFailed
                     : got == 0           ? CutFault::EmptyFile
                                          : CutFault::NotWav;
        // A file shorter than its header, an empty one above all, prints the position alone.
        if (c.report) {
            msgRiffReadFailed(tell64(in));
        }
        if (c.report && info.fault == CutFault::ReadFailed) {
            msgReadError();
        }
        return -1;
    }
    const RiffHeader riff = riffHeaderDecode(rb.data());
    // "WAVE" is judged before "RIFF": a file that fails both hears only about "WAVE".
    if (!fourCcIs(riff.waveId, "WAVE")) {
        info.fault = CutFault::NotWav;
        if (c.report) {
            msgNoWave();
        }
        return -1;
    }
    c.rf64 =
        rules == WavRules::Take && (fourCcIs(riff.riffId, "RF64") || fourCcIs(riff.riffId, "BW64"));
    if (!fourCcIs(riff.riffId, "RIFF") && !c.rf64) {
        info.fault = CutFault::NotWav;
        if (c.report) {
            msgNotRiff();
        }
        return -1;
    }
    if (rules == WavRules::Take) {
        c.fileSize = streamSize(in);
    }
    info.rf64 = !fourCcIs(riff.riffId, "RIFF");
    if (c.rf64 && ds64Read(in, &c, info) != 0) {
        return -1;
    }

    Met met;
    if (chunksRead(in, c, info, &met) != 0) {
        return -1;
    }
    if (!met.fmt) {
        info.fault = CutFault::NoFmt;
        if (c.report) {
            msgNoFmtChunk();
        }
        return -1;
    }
    if (!met.data) {
        info.fault = CutFault::NoData;
        if (c.report) {
            msgNoDataChunk();
        }
        return -1;
    }
    if (rules == WavRules::Tool) {
        return 0;
    }
    // Every second of a take is numbered in 32 bits; a rate that gives more is no recording.
    if (info.dataLength / info.bytesPerSecond > static_cast<std::uint64_t>(INT32_MAX)) {
        info.fault = CutFault::ByteRate;
        return -1;
    }
    return 0;
}
