#include "app/overview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/file.h"

namespace {

// The most read at once: the window lives in a few MiB.
constexpr std::uint64_t kBufferMost = std::uint64_t{1} << 20;

// The widest total of seconds a picture is drawn for: seconds times pixels stay within 64 bits.
// No take comes near it; the header reader refuses more than 2^31 seconds.
constexpr std::uint64_t kSecondsMost = std::numeric_limits<std::uint32_t>::max();

// One read of a take: where its frames are, how its samples are held, and the peaks so far, as
// full-scale 32-bit values.
struct Reading {
    std::FILE* file = nullptr;
    std::int64_t dataOffset = 0;
    std::uint32_t frameBytes = 0;
    std::uint32_t container = 0;  // bytes of one sample
    std::uint16_t channels = 0;
    bool floating = false;
    std::uint64_t frames = 0;
    std::uint64_t columns = 0;
    const std::atomic<bool>* cancel = nullptr;
    std::vector<unsigned char> buffer;
    std::vector<std::int32_t> low;
    std::vector<std::int32_t> high;
};

std::uint64_t columnStart(const Reading& r, std::uint64_t column) {
    return column * r.frames / r.columns;
}

// A sample as a signed 32-bit value at the same scale whatever its container: integers by the
// top four bytes at most, with the valid bits at the top as WAV puts them; floats clamped to
// -1..1, NaN as silence.
std::int32_t sampleAt(const unsigned char* p, const Reading& r) {
    if (r.floating) {
        double x = 0;
        if (r.container == 4) {
            std::uint32_t bits = 0;
            for (unsigned i = 0; i < 4; ++i) {
                bits |= std::uint32_t{p[i]} << (8 * i);
            }
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            x = f;
        } else {
            std::uint64_t bits = 0;
            for (unsigned i = 0; i < 8; ++i) {
                bits |= std::uint64_t{p[i]} << (8 * i);
            }
            std::memcpy(&x, &bits, sizeof x);
        }
        x = x != x ? 0.0 : std::clamp(x, -1.0, 1.0);
        return static_cast<std::int32_t>(std::min(x * 2147483648.0, 2147483647.0));
    }
    if (r.container == 1) {
        return (static_cast<std::int32_t>(p[0]) - 128) * (1 << 24);
    }
    std::uint32_t top = 0;
    for (std::uint32_t i = 0; i < std::min(r.container, 4u); ++i) {
        top |= std::uint32_t{p[r.container - 1 - i]} << (24 - 8 * i);
    }
    // Two's complement: the sign bit flipped, then taken back off.
    const std::int64_t value = std::int64_t{top ^ 0x80000000u} - 0x80000000;
    return static_cast<std::int32_t>(value);
}

// A full-scale value as -127..127, rounded to the nearest step.
std::int8_t scaled(std::int32_t value) {
    constexpr std::int64_t kStep = std::int64_t{1} << 24;
    const std::int64_t v = value;
    const std::int64_t step = (v < 0 ? v - kStep / 2 : v + kStep / 2) / kStep;
    return static_cast<std::int8_t>(std::clamp<std::int64_t>(step, -127, 127));
}

// Reads `count` frames from frame `first`, which lies in column `column`, into the peaks.
int readFrames(Reading& r, std::uint64_t first, std::uint64_t count, std::uint64_t column) {
    if (seek64(r.file, r.dataOffset + static_cast<std::int64_t>(first * r.frameBytes)) != 0) {
        return -1;
    }
    std::uint64_t columnEnd = columnStart(r, column + 1);
    const std::uint64_t bufferFrames = r.buffer.size() / r.frameBytes;
    while (count > 0) {
        if (r.cancel != nullptr && r.cancel->load()) {
            return -1;
        }
        const auto n = static_cast<std::size_t>(std::min(count, bufferFrames));
        if (std::fread(r.buffer.data(), r.frameBytes, n, r.file) != n) {
            return -1;
        }
        for (std::size_t i = 0; i < n; ++i, ++first) {
            while (first >= columnEnd) {
                columnEnd = columnStart(r, ++column + 1);
            }
            const unsigned char* frame = r.buffer.data() + i * r.frameBytes;
            std::int32_t& low = r.low[static_cast<std::size_t>(column)];
            std::int32_t& high = r.high[static_cast<std::size_t>(column)];
            for (std::uint16_t c = 0; c < r.channels; ++c) {
                const std::int32_t v = sampleAt(frame + std::size_t{c} * r.container, r);
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        count -= n;
    }
    return 0;
}

// The whole read, into `*out`; the peaks go there only once all is read.
int readTake(Reading& r, std::uint64_t budget, Overview* out) {
    const std::uint64_t span = r.frames * r.frameBytes;
    // The stretch read of each column where the whole does not fit the budget: whole frames,
    // one at least.
    const std::uint64_t stretch =
        span <= budget ? r.frames : std::max<std::uint64_t>(1, budget / r.columns / r.frameBytes);
    const std::uint64_t bufferFrames =
        std::max<std::uint64_t>(1, std::min(stretch, kBufferMost / r.frameBytes));
    r.buffer.resize(static_cast<std::size_t>(bufferFrames * r.frameBytes));
    r.low.assign(static_cast<std::size_t>(r.columns), std::numeric_limits<std::int32_t>::max());
    r.high.assign(static_cast<std::size_t>(r.columns), std::numeric_limits<std::int32_t>::min());
    bool sampled = false;
    if (span <= budget) {
        if (readFrames(r, 0, r.frames, 0) != 0) {
            return -1;
        }
    } else {
        for (std::uint64_t c = 0; c < r.columns; ++c) {
            const std::uint64_t first = columnStart(r, c);
            const std::uint64_t length = columnStart(r, c + 1) - first;
            sampled = sampled || length > stretch;
            if (length > 0 && readFrames(r, first, std::min(length, stretch), c) != 0) {
                return -1;
            }
        }
    }
    out->sampled = sampled;
    for (std::size_t c = 0; c < r.low.size(); ++c) {
        const bool read = r.low[c] <= r.high[c];
        out->low.push_back(read ? scaled(r.low[c]) : std::int8_t{0});
        out->high.push_back(read ? scaled(r.high[c]) : std::int8_t{0});
    }
    return 0;
}

// Where second `second` of `total` falls in a picture `width` pixels wide.
int pixelOf(std::uint64_t second, std::uint64_t total, int width) {
    return static_cast<int>(second * static_cast<std::uint64_t>(width) / total);
}

}  // namespace

int overviewRead(const std::string& path, const WavInfo& info, int columns, std::uint64_t budget,
                 const std::atomic<bool>* cancel, Overview* out) {
    *out = Overview();
    Reading r;
    r.frameBytes = frameBytes(info);
    r.channels = info.channels;
    r.floating = info.formatTag == 3;
    if (columns < 1 || info.bytesPerSecond == 0 || r.channels == 0 || r.frameBytes == 0 ||
        r.frameBytes % r.channels != 0) {
        return -1;
    }
    r.container = r.frameBytes / r.channels;
    if ((info.formatTag != 1 && !r.floating) ||
        (r.floating && r.container != 4 && r.container != 8) || r.container > 8) {
        return -1;
    }
    FileId id;
    FileVersion version;
    const File file = fileOpenRead(path.c_str(), &id, &version);
    if (!file) {
        return -1;
    }
    r.file = file.get();
    r.dataOffset = info.dataOffset;
    r.frames = info.dataLength / info.bytesPerSecond * info.bytesPerSecond / r.frameBytes;
    r.columns = static_cast<std::uint64_t>(columns);
    r.cancel = cancel;
    if (readTake(r, budget, out) != 0) {
        *out = Overview();
        return -1;
    }
    return 0;
}

std::vector<int> overviewCuts(std::uint64_t totalSeconds, std::int32_t pieceSeconds, int width) {
    std::vector<int> cuts;
    if (totalSeconds == 0 || totalSeconds > kSecondsMost || pieceSeconds < 1 || width < 1) {
        return cuts;
    }
    const auto piece = static_cast<std::uint64_t>(pieceSeconds);
    const std::uint64_t perPixel = piece * static_cast<std::uint64_t>(width);
    for (std::uint64_t k = 1; k * piece < totalSeconds;) {
        const int x = pixelOf(k * piece, totalSeconds, width);
        if (x > 0) {
            cuts.push_back(x);
        }
        // The first cut right of this pixel: pieces narrower than a pixel make one mark.
        const std::uint64_t next =
            ((static_cast<std::uint64_t>(x) + 1) * totalSeconds + perPixel - 1) / perPixel;
        k = std::max(k + 1, next);
    }
    return cuts;
}

std::pair<int, int> overviewPiece(std::uint64_t totalSeconds, std::int32_t pieceSeconds, int width,
                                  std::int32_t index) {
    if (totalSeconds == 0 || totalSeconds > kSecondsMost || pieceSeconds < 1 || width < 1 ||
        index < 0) {
        return {0, 0};
    }
    const std::uint64_t first =
        static_cast<std::uint64_t>(index) * static_cast<std::uint64_t>(pieceSeconds);
    if (first >= totalSeconds) {
        return {0, 0};
    }
    const std::uint64_t end = first + static_cast<std::uint64_t>(pieceSeconds);
    return {pixelOf(first, totalSeconds, width),
            end >= totalSeconds ? width : pixelOf(end, totalSeconds, width)};
}
