// Test support: RIFF byte fixtures, scratch directories, file helpers and the console's
// character set.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "wav/wav_layout.h"

using Bytes = std::string;

// --- Byte fixtures -----------------------------------------------------------------------
Bytes le16s(std::uint16_t v);
Bytes le32s(std::uint32_t v);
Bytes le64s(std::uint64_t v);
// A chunk header declaring `size`, whatever follows it.
Bytes chunkHeader(const Bytes& id, std::uint32_t size);
// A chunk: header with the payload's true size, then the payload, no pad byte.
Bytes chunk(const Bytes& id, const Bytes& payload);
// The 12-byte RIFF header (size field = 4 + body size) followed by the body.
Bytes riff(const Bytes& body, const Bytes& riffId = "RIFF", const Bytes& waveId = "WAVE");

using Fmt = WavFmt;
// 8 Hz, 16-bit stereo: 32 bytes a second keeps fixtures tiny.
constexpr Fmt kStereo16{1, 2, 8, 32, 4, 16};
constexpr Fmt kStereo8{1, 2, 8, 16, 2, 8};
// The 16-byte "fmt " payload.
Bytes fmtPayload(const Fmt& f);
// `n` bytes of sample data that never repeat with a short period, so a piece taken from
// the wrong offset cannot match by chance.
Bytes samples(std::size_t n, std::uint32_t seed = 1);
// A file holding "fmt " (16 bytes), "LIST" (26 bytes) and "data" with `data`, which starts
// at byte kSimpleWavDataAt.
Bytes simpleWav(const Fmt& f, const Bytes& data);
constexpr std::size_t kSimpleWavDataAt = 78;
// A file holding "fmt " (16 bytes), "inst" (7 bytes) followed by the zero byte that pads it,
// as RIFF writers put it, and "data" with `data`.
Bytes paddedWav(const Fmt& f, const Bytes& data);
// The 44-byte header of a piece holding `dataLength` bytes, spelled out independently of
// the tool's writer.
Bytes pieceHeader(const Fmt& f, std::uint32_t dataLength);

// The take that most runs cut, written by simpleWav: 812 bytes of kStereo16 data, 25.375
// seconds at 32 bytes a second. Cut at 10 seconds it gives pieces of 320, 320 and 160 bytes,
// the last one reported as 20 - 25; in one piece, its 25 whole seconds are 800 bytes.
constexpr std::uint32_t kTakeBytes = 812;
constexpr std::uint32_t kTakeTenSeconds = 320;
constexpr std::uint32_t kTakeLastPiece = 160;
constexpr std::uint32_t kTakeWholeSeconds = 800;
// The take's data: `lead`, then samples up to kTakeBytes.
Bytes takeData(const Bytes& lead = "");

// For INSTANTIATE_TEST_SUITE_P: each case of a table by its `name`.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};
inline constexpr CaseName caseName{};

// What gtest prints of a failing case: its name, which says enough, where the bytes of the
// record would not. gtest looks for PrintTo beside the case's type, and a template there
// would tie with gtest's own, so each table's type gets its own from this line.
#define WAVSLICE_PRINT_BY_NAME(Case)                                        \
    [[maybe_unused]] inline void PrintTo(const Case& c, std::ostream* os) { \
        *os << c.name;                                                      \
    }

// --- Files ---------------------------------------------------------------------------------
class TempDir {
public:
    // A new directory in the system's temporary directory, or in `under`.
    explicit TempDir(const std::string& under = "");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeFile(const std::string& path, const Bytes& bytes);

struct Region {
    std::uint64_t offset;
    Bytes bytes;
};

// Writes only `regions`; the gaps are holes. False where the file system cannot make them.
bool writeSparse(const std::string& path, const std::vector<Region>& regions);
// `length` bytes of the file at `path` from `offset`, fewer where it ends.
Bytes readFileAt(const std::string& path, std::uint64_t offset, std::size_t length);
// An anonymous temporary file holding `bytes`, read from its start; null when none can be made.
File tempFileWith(const Bytes& bytes);
// What `f` holds, read from its start.
Bytes readStream(std::FILE* f);
Bytes readFile(const std::string& path);
// Records the identity and version of the file at `path` in `info`, as the header reader
// does; zero ones when it cannot be opened.
void recordInput(const std::string& path, WavInfo& info);
// Names in a directory, sorted, without "." and "..".
std::vector<std::string> listDir(const std::string& dir);

std::string currentDirectory();
void changeDirectory(const std::string& dir);

// Runs `f` with the working directory set to `dir`, then restores it.
template <typename F>
void inDirectory(const std::string& dir, F f) {
    const std::string previous = currentDirectory();
    changeDirectory(dir);
    f();
    changeDirectory(previous);
}

// --- Texts -----------------------------------------------------------------------------------
// The console bytes of a UTF-8 text in this build's character set (Shift-JIS in the CP932
// build). Converted at run time with iconv, independently of the compiler's conversion.
Bytes T(const std::string& utf8);
// The other way: what a text in this build's character set reads as in UTF-8.
std::string utf8FromT(const Bytes& text);
