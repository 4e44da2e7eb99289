#include "support.h"

#include <iconv.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

Bytes le16s(std::uint16_t v) {
    return Bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

Bytes le32s(std::uint32_t v) {
    return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                 static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

Bytes le64s(std::uint64_t v) {
    return le32s(static_cast<std::uint32_t>(v)) + le32s(static_cast<std::uint32_t>(v >> 32));
}

Bytes chunkHeader(const Bytes& id, std::uint32_t size) {
    return id + le32s(size);
}

Bytes chunk(const Bytes& id, const Bytes& payload) {
    return chunkHeader(id, static_cast<std::uint32_t>(payload.size())) + payload;
}

Bytes riff(const Bytes& body, const Bytes& riffId, const Bytes& waveId) {
    return riffId + le32s(static_cast<std::uint32_t>(4 + body.size())) + waveId + body;
}

Bytes fmtPayload(const Fmt& f) {
    return le16s(f.formatTag) + le16s(f.channels) + le32s(f.sampleRate) + le32s(f.bytesPerSecond) +
           le16s(f.blockAlign) + le16s(f.bitsPerSample);
}

Bytes samples(std::size_t n, std::uint32_t seed) {
    Bytes b(n, '\0');
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (auto& c : b) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return b;
}

Bytes takeData(const Bytes& lead) {
    return lead + samples(kTakeBytes - lead.size());
}

Bytes simpleWav(const Fmt& f, const Bytes& data) {
    const Bytes list = "INFOISFT" + le32s(14) + "wavslice test" + Bytes(1, '\0');
    return riff(chunk("fmt ", fmtPayload(f)) + chunk("LIST", list) + chunk("data", data));
}

Bytes paddedWav(const Fmt& f, const Bytes& data) {
    return riff(chunk("fmt ", fmtPayload(f)) + chunk("inst", samples(7, 3)) + Bytes(1, '\0') +
                chunk("data", data));
}

Bytes pieceHeader(const Fmt& f, std::uint32_t dataLength) {
    const auto frame = static_cast<std::uint16_t>(f.bitsPerSample / 8 * f.channels);
    // Within 36 bytes of 4 GiB no RIFF size is exact; the largest stands in.
    const std::uint32_t riffSize = dataLength > 0xFFFFFFFFu - 36u ? 0xFFFFFFFFu : dataLength + 36;
    return "RIFF" + le32s(riffSize) + "WAVE" + "fmt " + le32s(16) + le16s(1) + le16s(f.channels) +
           le32s(f.sampleRate) + le32s(frame * f.sampleRate) + le16s(frame) +
           le16s(f.bitsPerSample) + "data" + le32s(dataLength);
}

bool writeSparse(const std::string& path, const std::vector<Region>& regions) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    for (const Region& r : regions) {
        if (fseeko(f, static_cast<off_t>(r.offset), SEEK_SET) != 0 ||
            std::fwrite(r.bytes.data(), 1, r.bytes.size(), f) != r.bytes.size()) {
            std::fclose(f);
            return false;
        }
    }
    struct stat st {};
    return std::fclose(f) == 0 && stat(path.c_str(), &st) == 0 && st.st_blocks * 512 < (1 << 24);
}

Bytes readFileAt(const std::string& path, std::uint64_t offset, std::size_t length) {
    Bytes bytes(length, '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return Bytes();
    }
    std::size_t got = 0;
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0) {
        got = std::fread(bytes.data(), 1, length, f);
    }
    std::fclose(f);
    bytes.resize(got);
    return bytes;
}

TempDir::TempDir(const std::string& under) {
    const fs::path base = under.empty() ? fs::temp_directory_path() : fs::path(under);
    std::string pattern = (base / "wavslice-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        throw std::runtime_error("cannot write " + path);
    }
}

File tempFileWith(const Bytes& bytes) {
    File f(std::tmpfile());
    if (f && (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
              std::fflush(f.get()) != 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)) {
        f.reset();
    }
    return f;
}

Bytes readStream(std::FILE* f) {
    Bytes b;
    char block[4096];
    std::fflush(f);
    std::rewind(f);
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
        b.append(block, n);
    }
    return b;
}

Bytes readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void recordInput(const std::string& path, WavInfo& info) {
    fileOpenRead(path.c_str(), &info.inputId, &info.inputVersion);
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string currentDirectory() {
    return fs::current_path().string();
}

void changeDirectory(const std::string& dir) {
    fs::current_path(dir);
}

#ifdef WAVSLICE_CP932
namespace {

Bytes converted(const char* to, const char* from, const Bytes& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert to ") + to);
    }
    std::string in = text;
    std::string out(in.size() * 4 + 4, '\0');
    char* inp = in.data();
    char* outp = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
        throw std::runtime_error(std::string("cannot convert to ") + to + ": " + text);
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace
#endif

Bytes T(const std::string& utf8) {
#ifdef WAVSLICE_CP932
    return converted("CP932", "UTF-8", utf8);
#else
    return utf8;
#endif
}

std::string utf8FromT(const Bytes& text) {
#ifdef WAVSLICE_CP932
    return converted("UTF-8", "CP932", text);
#else
    return text;
#endif
}
