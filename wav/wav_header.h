// Reading, reporting and judging the input's header, and writing a piece's header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/file.h"
#include "wav/wav_info.h"
#include "wav/wav_layout.h"

// Opens `path`, checks the RIFF "WAVE" header, walks every chunk in file order printing
// what it finds, and fills the format and data fields of `info` and the input's identity.
// Returns 0 once the walk has ended having met an accepted "fmt " and a "data" chunk, with
// `input` still open on the file read; -1 after the message of whatever failed (an
// unreadable "fmt " payload fails silently). Kept open while the pieces are cut, `input`
// keeps `info.inputId` its own: the number of a file deleted is soon given to a new one.
[[nodiscard]] int wavHeaderRead(const char* path, WavInfo& info, File& input);

// Which inputs a header read accepts.
enum class WavRules {
    // The tool's: 8- or 16-bit stereo PCM in a RIFF file, refused otherwise with its messages.
    Tool,
    // Every linear take a recorder makes, for the drop program: RIFF, RF64 or BW64; PCM or
    // float, plain or extensible, of any channel count; a "data" size never written (0,
    // 0xFFFFFFFF, past the end of the file) read as data up to the end of the file. What the
    // tool accepts is read as the tool reads it. A refused format prints no refusal lines:
    // `info.fault` says why, for the caller to explain. With `info.report` false nothing at
    // all is printed, the report included: the caller's face says the take in its words.
    Take,
};

// Whether standard output or error goes to the file `id`, which `path` leads to. If so, says
// so on the other stream (on neither where both go there).
bool wavInputTakesOutput(const char* path, const FileId& id);

// wavHeaderRead under the Take rules.
[[nodiscard]] int wavTakeRead(const char* path, WavInfo& info, File& input);

// The same walk over `in`, already open at its first byte; `path` is only printed. The
// caller keeps and closes the stream.
[[nodiscard]] int wavHeaderReadStream(std::FILE* in, const char* path, WavInfo& info,
                                      WavRules rules = WavRules::Tool);

// Reads the first 16 bytes of a "fmt " payload from `in` into `fmt`, prints the six report
// lines, and accepts only uncompressed 8- or 16-bit stereo PCM whose byte rate is a
// non-zero whole number of frames. Returns 0 or -1 (after a refusal's two messages, or
// silently when the 16 bytes are not there).
[[nodiscard]] int wavFmtRead(std::FILE* in, WavFmt& fmt);

// Which of those refusals `fmt` meets, in the order they are judged; CutFault::None for a
// format that is cut.
CutFault wavFmtFault(const WavFmt& fmt);

// Why the Take rules refuse the "fmt " payload `payload` (all of it, at least 16 bytes),
// decoded as `fmt`; CutFault::None for a format they cut. What the tool cuts, they cut.
CutFault wavTakeFmtFault(const WavFmt& fmt, const std::vector<unsigned char>& payload);

// Writes the piece header for `info` (wavPieceHeaderEncode) at the stream's position, flushes
// it to the file and returns the position reached: the header's size on a freshly created
// stream when all went out, -1 when the write or the flush failed. Prints nothing.
[[nodiscard]] std::int64_t wavHeaderWrite(std::FILE* out, const WavInfo& info);
