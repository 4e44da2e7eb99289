#include "takes.h"

#include <stdexcept>

#include "texts.h"

namespace {

constexpr std::uint32_t kRate = 8;
constexpr std::uint32_t kSeconds = 25;

// The subformat GUID of an extensible format, after its first two bytes.
const Bytes kGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

Fmt linear(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits) {
    const auto frame = static_cast<std::uint16_t>(channels * bits / 8);
    return Fmt{tag, channels, kRate, kRate * frame, frame, bits};
}

// A 40-byte extensible "fmt " of `f`, whose tag is 0xFFFE, with `subformat` (1 PCM, 3 float).
Bytes extensible(const Fmt& f, std::uint16_t validBits, std::uint16_t subformat,
                 const Bytes& tail = kGuidTail) {
    return fmtPayload(f) + le16s(22) + le16s(validBits) + le32s(0x3F) + le16s(subformat) + tail;
}

// 25 whole seconds, 3 frames more, and `extra` bytes of a frame cut short.
Bytes takeSamples(const Fmt& f, std::size_t extra = 0) {
    return samples(std::size_t{f.blockAlign} * (kRate * kSeconds + 3) + extra, f.channels + 7u);
}

struct Layout {
    Bytes riffId = "RIFF";
    bool ds64 = true;            // RF64 and BW64: with their ds64 chunk
    std::uint64_t ds64Data = 0;  // RF64 and BW64: the ds64 chunk's data size
    bool sizeWritten = true;     // false: the data chunk's size field is `dataSize`
    std::uint32_t dataSize = 0;
    Bytes after;  // chunks after the data
};

// "fmt " with `fmt`, "LIST", then "data" with `data`, in the container `layout` says.
Bytes takeFile(const Bytes& fmt, const Bytes& data, const Layout& layout, std::uint64_t* dataAt) {
    Bytes body = "WAVE";
    if (layout.riffId != "RIFF" && layout.ds64) {
        body += chunk("ds64", le64s(0xFFFFFFFFull) + le64s(layout.ds64Data) + le64s(0) + le32s(0));
    }
    body += chunk("fmt ", fmt) + chunk("LIST", "INFOISFT" + le32s(4) + "rec!");
    const std::uint32_t size =
        layout.sizeWritten ? static_cast<std::uint32_t>(data.size()) : layout.dataSize;
    body += chunkHeader("data", size);
    *dataAt = 8 + body.size();
    body += data + layout.after;
    const std::uint32_t riffSize = layout.riffId == "RIFF" || !layout.ds64
                                       ? static_cast<std::uint32_t>(body.size())
                                       : 0xFFFFFFFFu;
    return layout.riffId + le32s(riffSize) + body;
}

// A take the drop program cuts; `toolErrEnd` says what the tool prints last.
TakeKind cut(const std::string& name, const Fmt& f, const Bytes& fmt, const Bytes& data,
             const Layout& layout, int toolStatus, const Bytes& toolErrEnd) {
    TakeKind k;
    k.name = name;
    k.fmt = f;
    k.pieceFmt = f.formatTag == 1 ? Bytes() : fmt;
    k.file = takeFile(fmt, data, layout, &k.dataAt);
    k.dataBytes = data.size() - data.size() % f.blockAlign;
    k.toEnd = !layout.sizeWritten ||
              (layout.riffId != "RIFF" && layout.ds64 && layout.ds64Data > data.size());
    k.toolStatus = toolStatus;
    k.toolErrEnd = toolErrEnd;
    return k;
}

TakeKind refused(const std::string& name, const Fmt& f, const Bytes& fmt, CutFault fault,
                 const std::string& reason, const Bytes& toolErrEnd) {
    TakeKind k;
    k.name = name;
    k.fmt = f;
    k.fault = fault;
    // A format that a recorder or an editor can write as PCM instead says how.
    const bool export_ = fault == CutFault::NotPcm || fault == CutFault::NotBits8or16;
    k.reason = expected::dropWhy(reason) + (export_ ? expected::msgDropExportPcm() : Bytes());
    k.file = takeFile(fmt, samples(std::size_t{kRate} * kSeconds * 4), Layout(), &k.dataAt);
    k.toolErrEnd = toolErrEnd;
    return k;
}

}  // namespace

std::vector<TakeKind> takeKinds() {
    using expected::msgNotBits8or16;
    using expected::msgNotPcm;
    using expected::msgNotStereo;
    std::vector<TakeKind> kinds;
    const Layout plain;

    // Plain PCM of every channel count and depth.
    for (const auto& [channels, bits] : std::vector<std::pair<std::uint16_t, std::uint16_t>>{
             {1, 8}, {1, 16}, {1, 24}, {1, 32}, {2, 24}, {2, 32}, {2, 64}}) {
        const Fmt f = linear(1, channels, bits);
        const Bytes toolErr = channels != 2 ? msgNotStereo(channels) : msgNotBits8or16(bits);
        kinds.push_back(cut((channels == 1 ? "Mono" : "Stereo") + std::to_string(bits), f,
                            fmtPayload(f), takeSamples(f), plain, 255, toolErr));
    }
    // Float, plain with and without the extension size, and extensible.
    {
        const Fmt f = linear(3, 2, 32);
        kinds.push_back(cut("Float32", f, fmtPayload(f) + le16s(0), takeSamples(f), plain, 255,
                            msgNotPcm("0003")));
        const Fmt mono = linear(3, 1, 64);
        kinds.push_back(cut("Float64Mono", mono, fmtPayload(mono), takeSamples(mono), plain, 255,
                            msgNotStereo(1)));
    }
    {
        const Fmt six = linear(0xFFFE, 6, 24);
        kinds.push_back(cut("Extensible6Channels24", six, extensible(six, 24, 1), takeSamples(six),
                            plain, 255, msgNotStereo(6)));
        const Fmt stereo = linear(0xFFFE, 2, 16);
        kinds.push_back(cut("ExtensiblePcm16", stereo, extensible(stereo, 16, 1),
                            takeSamples(stereo), plain, 255, msgNotPcm("FFFE")));
        const Fmt in24 = linear(0xFFFE, 2, 24);
        kinds.push_back(cut("Valid20In24", in24, extensible(in24, 20, 1), takeSamples(in24), plain,
                            255, msgNotPcm("FFFE")));
    }
    // RF64 and BW64: the ds64 chunk's size stands for the data chunk's; chunks after the data
    // are chunks.
    {
        const Fmt f = linear(1, 2, 16);
        const Bytes data = takeSamples(f);
        Layout rf64;
        rf64.riffId = "RF64";
        rf64.ds64Data = data.size();
        rf64.sizeWritten = false;
        rf64.dataSize = 0xFFFFFFFFu;
        rf64.after = chunk("JUNK", Bytes(6, 'j'));
        kinds.push_back(cut("RF64", f, fmtPayload(f), data, rf64, 255, expected::msgNotRiff()));
        kinds.back().toEnd = false;

        const Fmt fl = linear(0xFFFE, 2, 32);
        const Bytes floats = takeSamples(fl);
        Layout bw64 = rf64;
        bw64.riffId = "BW64";
        bw64.ds64Data = floats.size();
        kinds.push_back(
            cut("BW64Float", fl, extensible(fl, 32, 3), floats, bw64, 255, expected::msgNotRiff()));
        kinds.back().toEnd = false;

        // A ds64 that claims more than the file holds: the data runs to its end.
        Layout lies = rf64;
        lies.ds64Data = 1ull << 40;
        lies.after.clear();
        kinds.push_back(cut("Ds64PastTheEnd", f, fmtPayload(f), takeSamples(f, 3), lies, 255,
                            expected::msgNotRiff()));
    }
    // Data sizes never written, or past the end of the file: the data runs to the end of the
    // file, in whole frames.
    {
        const Fmt f = linear(1, 2, 16);
        Layout zero;
        zero.sizeWritten = false;
        // The tool reads 0 bytes: no whole second, nothing cut.
        kinds.push_back(cut("DataSizeZero", f, fmtPayload(f), takeSamples(f, 2), zero, 0,
                            expected::msgDataLength(0)));
        Layout ones = zero;
        ones.dataSize = 0xFFFFFFFFu;
        // The tool cuts what is there and fails at the first piece the file cannot fill.
        kinds.push_back(cut("DataSizeAllOnes", f, fmtPayload(f), takeSamples(f, 2), ones, 255,
                            expected::msgDataWriteFailed()));
        const Fmt mono = linear(1, 1, 24);
        Layout past = zero;
        past.dataSize = 100000;
        kinds.push_back(cut("DataPastTheEnd", mono, fmtPayload(mono), takeSamples(mono, 1), past,
                            255, msgNotStereo(1)));
    }
    // Samples in containers wider than their bits, as the block size says.
    {
        const Fmt in3{1, 1, kRate, 3 * kRate, 3, 20};
        kinds.push_back(cut("Pcm20InThreeBytes", in3, fmtPayload(in3), takeSamples(in3), plain, 255,
                            msgNotStereo(1)));
        const Fmt in4{1, 2, kRate, 8 * kRate, 8, 24};
        kinds.push_back(cut("Pcm24InFourBytes", in4, fmtPayload(in4), takeSamples(in4), plain, 255,
                            msgNotBits8or16(24)));
    }
    // RF64 without its ds64 chunk: its 32-bit sizes are real ones.
    {
        const Fmt f = linear(1, 2, 24);
        Layout noDs64;
        noDs64.riffId = "RF64";
        noDs64.ds64 = false;
        kinds.push_back(cut("RF64WithoutDs64", f, fmtPayload(f), takeSamples(f), noDs64, 255,
                            expected::msgNotRiff()));
    }
    // What the tool cuts, the drop program cuts into the same pieces.
    {
        const Fmt f = linear(1, 2, 16);
        kinds.push_back(cut("ToolsOwn", f, fmtPayload(f), takeSamples(f), plain, 0, Bytes()));
    }
    // Formats that both refuse, and what the drop program says of each.
    {
        const std::string compressed = "圧縮された WAV ファイルです (";
        const std::string toPcm = ")。";
        const std::string inconsistent = "形式の情報が食い違っています。ファイルが壊れています。";
        const Fmt adpcm{2, 2, kRate, 4100, 2048, 4};
        kinds.push_back(refused("Adpcm", adpcm, fmtPayload(adpcm) + le16s(0), CutFault::NotPcm,
                                compressed + "ADPCM" + toPcm, msgNotPcm("0002")));
        const Fmt mp3{0x55, 2, kRate, 16000, 1, 0};
        kinds.push_back(refused("Mp3", mp3, fmtPayload(mp3) + le16s(0), CutFault::NotPcm,
                                compressed + "MP3" + toPcm, msgNotPcm("0055")));
        const Fmt ext = linear(0xFFFE, 2, 16);
        const std::string extensibleWhy = "拡張形式の、扱えない種類のデータです。";
        kinds.push_back(refused("ExtensibleUnknownGuid", ext,
                                extensible(ext, 16, 1, Bytes(14, '\x5A')), CutFault::NotPcm,
                                extensibleWhy, msgNotPcm("FFFE")));
        // The GUID of MPEG audio: a format tag's, but not one that is cut.
        kinds.push_back(refused("ExtensibleMpeg", ext, extensible(ext, 16, 0x50), CutFault::NotPcm,
                                extensibleWhy, msgNotPcm("FFFE")));
        Fmt zeroAlign = linear(1, 1, 16);
        zeroAlign.blockAlign = 0;
        kinds.push_back(refused("BlockAlignZero", zeroAlign, fmtPayload(zeroAlign),
                                CutFault::Inconsistent, inconsistent, msgNotStereo(1)));
        const Fmt float16 = linear(3, 2, 16);
        kinds.push_back(refused("Float16", float16, fmtPayload(float16), CutFault::NotBits8or16,
                                "16ビットの浮動小数点には対応していません。", msgNotPcm("0003")));
        const Fmt extFloat16 = linear(0xFFFE, 2, 16);
        kinds.push_back(refused("ExtensibleFloat16", extFloat16, extensible(extFloat16, 16, 3),
                                CutFault::NotBits8or16,
                                "16ビットの浮動小数点には対応していません。", msgNotPcm("FFFE")));
        Fmt rate = linear(1, 1, 16);
        rate.bytesPerSecond = 100;
        kinds.push_back(
            refused("ByteRateWrong", rate, fmtPayload(rate), CutFault::ByteRate,
                    "「バイト数 / 秒」の値が正しくないため、秒の区切りを決められません。",
                    msgNotStereo(1)));
        const Fmt ext24 = linear(0xFFFE, 2, 24);
        kinds.push_back(refused("ValidBitsPastContainer", ext24, extensible(ext24, 32, 1),
                                CutFault::Inconsistent, inconsistent, msgNotPcm("FFFE")));
        const Fmt in2{1, 2, kRate, 4 * kRate, 4, 20};
        kinds.push_back(refused("Bits20InTwoBytes", in2, fmtPayload(in2), CutFault::Inconsistent,
                                inconsistent, msgNotBits8or16(20)));
        const Fmt in5{1, 2, kRate, 10 * kRate, 10, 36};
        kinds.push_back(refused("Bits36InFiveBytes", in5, fmtPayload(in5), CutFault::NotBits8or16,
                                "36ビットには対応していません。", msgNotBits8or16(36)));
    }
    return kinds;
}

Bytes takePiece(const TakeKind& kind, std::uint64_t start, std::uint64_t length) {
    const Bytes data = kind.file.substr(static_cast<std::size_t>(kind.dataAt + start),
                                        static_cast<std::size_t>(length));
    const auto size = static_cast<std::uint32_t>(length);
    if (kind.pieceFmt.empty()) {
        // The canonical header, with the input's block size.
        const Fmt& f = kind.fmt;
        return "RIFF" + le32s(size + 36) + "WAVE" + "fmt " + le32s(16) + le16s(1) +
               le16s(f.channels) + le32s(f.sampleRate) + le32s(f.sampleRate * f.blockAlign) +
               le16s(f.blockAlign) + le16s(f.bitsPerSample) + "data" + le32s(size) + data;
    }
    const Bytes chunks =
        chunk("fmt ", kind.pieceFmt) + (kind.pieceFmt.size() % 2 != 0 ? Bytes(1, '\0') : Bytes()) +
        chunk("fact", le32s(size / kind.fmt.blockAlign)) + chunkHeader("data", size);
    return "RIFF" + le32s(static_cast<std::uint32_t>(4 + chunks.size()) + size) + "WAVE" + chunks +
           data;
}

std::vector<std::pair<std::string, Bytes>> takePieces(const TakeKind& kind, std::int32_t seconds,
                                                      const std::string& base) {
    const std::uint64_t perSecond = kind.fmt.bytesPerSecond;
    const std::uint64_t total = kind.dataBytes / perSecond;
    const std::uint64_t length = perSecond * static_cast<std::uint64_t>(seconds);
    std::vector<std::pair<std::string, Bytes>> pieces;
    for (std::uint64_t start = 0; start < total * perSecond; start += length) {
        char number[16];
        std::snprintf(number, sizeof number, "%03zu", pieces.size());
        pieces.emplace_back(base + number + ".wav",
                            takePiece(kind, start, std::min(length, total * perSecond - start)));
    }
    return pieces;
}

const TakeKind& takeKind(const std::string& name) {
    static const std::vector<TakeKind> kinds = takeKinds();
    for (const TakeKind& k : kinds) {
        if (k.name == name) {
            return k;
        }
    }
    throw std::runtime_error("no take kind " + name);
}
