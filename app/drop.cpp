#include "app/drop.h"

#include <cstddef>

#include "app/cut.h"
#include "platform/file.h"
#include "platform/path.h"
#include "text/messages.h"

namespace {

// The digit that starts at `s + i` ('0'-'9' or U+FF10-U+FF19) and in `*length` its bytes;
// -1 for anything else.
int digitAt(const std::string& s, std::size_t i, std::size_t* length) {
    if (s[i] >= '0' && s[i] <= '9') {
        *length = 1;
        return s[i] - '0';
    }
    // U+FF10 is EF BC 90 in UTF-8, U+FF19 is EF BC 99.
    if (s.compare(i, 2, "\xEF\xBC") == 0 && i + 2 < s.size()) {
        const auto third = static_cast<unsigned char>(s[i + 2]);
        if (third >= 0x90 && third <= 0x99) {
            *length = 3;
            return third - 0x90;
        }
    }
    return -1;
}

// The bytes of the white space that starts at `s + i`: ASCII, or U+3000 (E3 80 80); 0 for
// anything else.
std::size_t spaceAt(const std::string& s, std::size_t i) {
    if (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')) {
        return 1;
    }
    return s.compare(i, 3, "\xE3\x80\x80") == 0 ? 3 : 0;
}

// Where the white space that starts at `s + i` ends.
std::size_t pastSpaces(const std::string& s, std::size_t i) {
    for (std::size_t n; i < s.size() && (n = spaceAt(s, i)) != 0;) {
        i += n;
    }
    return i;
}

}  // namespace

SecondsAnswer dropReadSeconds(const std::string& line, std::int32_t* seconds) {
    constexpr std::int64_t kMax = 2147483647;
    std::size_t i = pastSpaces(line, 0);
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (std::size_t n = 0; i < line.size();) {
        const int d = digitAt(line, i, &n);
        if (d < 0) {
            break;
        }
        // Past the limit the value only has to stay there.
        value = value > kMax ? value : value * 10 + d;
        ++digits;
        i += n;
    }
    i = pastSpaces(line, i);
    if (i < line.size()) {
        return SecondsAnswer::NotDigits;
    }
    if (digits == 0) {
        return SecondsAnswer::Empty;
    }
    if (value < 1 || value > kMax) {
        return SecondsAnswer::OutOfRange;
    }
    *seconds = static_cast<std::int32_t>(value);
    return SecondsAnswer::Accepted;
}

void dropExplainAnswer(SecondsAnswer answer) {
    switch (answer) {
        case SecondsAnswer::Empty:
            msgDropNoSeconds();
            break;
        case SecondsAnswer::NotDigits:
            msgDropNotDigits();
            break;
        case SecondsAnswer::OutOfRange:
            msgDropSecondsOutOfRange();
            break;
        case SecondsAnswer::Accepted:
            break;
    }
}

int dropCutInFolder(const std::string& path, std::int32_t pieceSeconds) {
    const std::string folder = pathFolder(path.c_str());
    if (!folder.empty()) {
        switch (fileEnterFolder(folder.c_str())) {
            case EnterFolder::Entered:
                break;
            case EnterFolder::TooLong:
                // Named without its last separator, as folders are shown.
                msgDropFolderTooLong(folder.substr(0, folder.size() - 1).c_str());
                return -1;
            case EnterFolder::Failed:
                // The file cannot be reached either; said as the tool says it.
                msgInputOpenFailed(path.c_str());
                return -1;
        }
    }
    return cutFile(path.c_str(), pieceSeconds);
}

int dropCutEach(const std::vector<std::string>& paths, std::int32_t pieceSeconds, CutOne cutOne) {
    const int count = static_cast<int>(paths.size());
    std::vector<const std::string*> failed;
    for (int i = 0; i < count; ++i) {
        const std::string& path = paths[static_cast<std::size_t>(i)];
        msgDropFileStart(i + 1, count, path.c_str());
        if (cutOne(path, pieceSeconds) != 0) {
            failed.push_back(&path);
        } else {
            // A cut ends on its last progress line, which is left open.
            msgLineEnd();
        }
    }
    msgDropSummary(count, count - static_cast<int>(failed.size()));
    if (failed.empty()) {
        return 0;
    }
    msgDropFailedHead();
    for (const std::string* path : failed) {
        msgDropFailedFile(path->c_str());
    }
    return -1;
}
