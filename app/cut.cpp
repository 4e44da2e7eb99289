#include "app/cut.h"

#include "platform/file.h"
#include "split/splitter.h"
#include "wav/wav_header.h"

int cutFile(const char* inputPath, std::int32_t pieceSeconds) {
    WavInfo info;
    // Open until the last piece is written, so that no other file can take its identity.
    File input;
    if (wavHeaderRead(inputPath, info, input) != 0) {
        return -1;
    }
    return wavSplit(inputPath, info, pieceSeconds) != 0 ? -1 : 0;
}
