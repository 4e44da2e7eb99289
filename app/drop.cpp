#include "app/drop.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "app/drop_console.h"
#include "platform/console.h"
#include "platform/path.h"
#include "platform/stop.h"
#include "platform/utf16.h"
#include "split/splitter.h"
#include "text/messages.h"
#include "wav/wav_header.h"

namespace {

// --- One take ------------------------------------------------------------------------------

bool endsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The folder part of a path as shown: without its last separator, unless it is a root.
std::string folderShown(const std::string& folder) {
    if (folder.size() > 1 && endsWithSeparator(folder) && folder[folder.size() - 2] != ':') {
        return folder.substr(0, folder.size() - 1);
    }
    return folder;
}

// The kind of a compressed format by its tag, where it is one recorders and players know;
// null otherwise.
const char* compressionName(unsigned tag) {
    switch (tag) {
        case 0x0002:
            return "ADPCM";
        case 0x0006:
            return "A-law";
        case 0x0007:
            return "μ-law";
        case 0x0011:
            return "IMA ADPCM";
        case 0x0031:
            return "GSM 6.10";
        case 0x0050:
            return "MPEG";
        case 0x0055:
            return "MP3";
        case 0x00FF:
        case 0x1610:
            return "AAC";
        case 0xF1AC:
            return "FLAC";
        default:
            return nullptr;
    }
}

DropOutcome refused(const WavInfo& info) {
    DropOutcome outcome;
    outcome.why = DropWhy::Refused;
    outcome.fault = info.fault;
    outcome.channels = info.channels;
    outcome.bitsPerSample = info.bitsPerSample;
    outcome.formatTag = info.formatTag;
    return outcome;
}

DropOutcome failed(DropWhy why, const std::string& name = std::string()) {
    DropOutcome outcome;
    outcome.why = why;
    outcome.name = name;
    return outcome;
}

// Whether `wavslice` itself cuts the take read into `info`: stereo 8- or 16-bit PCM (tag 1,
// its frames as its bits say) in a plain RIFF.
bool toolCuts(const WavInfo& info) {
    return !info.rf64 && info.formatTag == 1 && info.pieceFmt.empty() && info.frameSize == 0 &&
           info.channels == 2 && (info.bitsPerSample == 8 || info.bitsPerSample == 16);
}

// Where the largest piece of `pieceSeconds` would not fit a 32-bit RIFF, the longest length
// whose pieces do, 0 where not even one second does; -1 where they fit. A take the tool cuts
// keeps the tool's pieces, whose RIFF size stops at its largest value.
std::int32_t longestFitting(const WavInfo& info, std::uint64_t totalSeconds,
                            std::int32_t pieceSeconds) {
    if (toolCuts(info) && info.dataLength <= UINT32_MAX) {
        return -1;
    }
    const std::uint64_t seconds = std::min(totalSeconds, static_cast<std::uint64_t>(pieceSeconds));
    const std::uint64_t most = wavPieceDataMost(info);
    if (seconds * info.bytesPerSecond <= most) {
        return -1;
    }
    return static_cast<std::int32_t>(most / info.bytesPerSecond);
}

// What the take read into `info` gives at `pieceSeconds`: how many pieces, or 0 with `*why`
// saying why it gives none (not a whole second of data, a piece too large for a 32-bit RIFF).
// With no length (0) it only says whether the take has a whole second.
int piecesOf(const WavInfo& info, std::int32_t pieceSeconds, DropOutcome* why) {
    const std::uint64_t totalSeconds = info.dataLength / info.bytesPerSecond;
    if (totalSeconds == 0) {
        *why = failed(info.dataLength == 0 ? DropWhy::Empty : DropWhy::UnderASecond);
        return 0;
    }
    if (pieceSeconds <= 0) {
        return 0;
    }
    const std::int32_t longest = longestFitting(info, totalSeconds, pieceSeconds);
    if (longest >= 0) {
        why->why = longest == 0 ? DropWhy::RateTooLarge : DropWhy::PieceTooLarge;
        why->longestSeconds = longest;
        return 0;
    }
    return static_cast<int>((totalSeconds - 1) / static_cast<std::uint64_t>(pieceSeconds) + 1);
}

// Makes the folder for the pieces of a take named `base` in the current directory and enters
// it: the first name that no folder, link or file has, made by this run itself, so that no
// two runs ever share one. `isTheTake` says that a file named `base` is the take itself (a
// name without extension), which only makes it pass on. Sets `*name`; DropWhy::Cut once the
// run is in it.
DropWhy makePiecesFolder(const std::string& base, bool isTheTake, std::string* name,
                         bool* earlier) {
    // Far more cuts of one take than anyone makes; past them something else is wrong.
    constexpr int kMostCopies = 9999;
    for (int n = 1; n <= kMostCopies; ++n) {
        *name = dropFolderName(base, n);
        if (!fileNameFits(*name)) {
            return DropWhy::NameTooLong;
        }
        switch (fileMakeFolder(name->c_str())) {
            case MakeFolder::Made:
                switch (fileEnterMadeFolder(name->c_str())) {
                    case EnterMade::Entered:
                        return DropWhy::Cut;
                    case EnterMade::NotOurs:
                        // Replaced since it was made: whatever has the name now is passed by.
                        break;
                    case EnterMade::TooLong:
                        fileRemoveEmptyFolder(name->c_str());
                        return DropWhy::PathTooLong;
                    case EnterMade::Failed:
                        fileRemoveEmptyFolder(name->c_str());
                        return DropWhy::FolderFailed;
                }
                break;
            case MakeFolder::Exists:
                // A folder of the take's own name is most likely an earlier cut's.
                *earlier = *earlier || n == 1;
                break;
            case MakeFolder::TakenByFile:
                // The take's own name taken by a file is the user's to sort out; a copy's
                // name is only passed by.
                if (n == 1 && !isTheTake) {
                    return DropWhy::FolderTaken;
                }
                break;
            case MakeFolder::Denied:
                return DropWhy::FolderDenied;
            case MakeFolder::TooLong:
                // One name in the current folder: the name itself is too long.
                return DropWhy::NameTooLong;
            case MakeFolder::Failed:
                return DropWhy::FolderFailed;
        }
    }
    return DropWhy::FolderFailed;
}

}  // namespace

bool dropIsWavName(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return extension == ".wav";
}

bool dropNameBefore(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Runs of digits by value: without leading zeros, the shorter is the smaller.
            while (i < a.size() && a[i] == '0') {
                ++i;
            }
            while (j < b.size() && b[j] == '0') {
                ++j;
            }
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && digit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && digit(b[ej])) {
                ++ej;
            }
            if (ei - i != ej - j) {
                return ei - i < ej - j;
            }
            const int order = a.compare(i, ei - i, b, j, ej - j);
            if (order != 0) {
                return order < 0;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (lower(a[i]) != lower(b[j])) {
            return lower(a[i]) < lower(b[j]);
        }
        ++i;
        ++j;
    }
    // A name that ran out first comes first; names alike but for case or leading zeros, in
    // any fixed order.
    const bool aEnded = i == a.size();
    if (aEnded != (j == b.size())) {
        return aEnded;
    }
    return a < b;
}

namespace {

// The number of the piece of `take` that `name` reads as (the take's name, "_" or nothing,
// three digits or more, any extension), with the name its first piece then has; -1 where
// it reads as none.
std::int64_t pieceNumber(const std::string& name, const std::string& take, std::string* first) {
    const std::size_t nameDot = name.rfind('.');
    const std::string stem = name.substr(0, nameDot);
    const std::string takeStem = take.substr(0, take.rfind('.'));
    if (stem.size() <= takeStem.size() || stem.compare(0, takeStem.size(), takeStem) != 0) {
        return -1;
    }
    std::size_t at = takeStem.size();
    if (stem[at] == '_') {
        ++at;
    }
    constexpr std::size_t kLeastDigits = 3;
    constexpr std::size_t kMostDigits = 9;
    const std::size_t digits = stem.size() - at;
    if (digits < kLeastDigits || digits > kMostDigits ||
        !std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(at), stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    *first =
        stem.substr(0, at) + "000" + (nameDot == std::string::npos ? "" : name.substr(nameDot));
    return std::stoll(stem.substr(at));
}

// The take at `path` read without a word, open in `*file`; false where it is no take.
bool quietRead(const std::string& path, WavInfo* info, File* file) {
    info->report = false;
    return wavTakeRead(path.c_str(), *info, *file) == 0 && info->dataLength > 0;
}

// Whether `n` bytes at `atA` in `a` are those at `atB` in `b`.
bool sameBytes(std::FILE* a, std::int64_t atA, std::FILE* b, std::int64_t atB, std::size_t n) {
    std::vector<unsigned char> x(n);
    std::vector<unsigned char> y(n);
    return seek64(a, atA) == 0 && seek64(b, atB) == 0 && std::fread(x.data(), 1, n, a) == n &&
           std::fread(y.data(), 1, n, b) == n && x == y;
}

// Whether `name` in `folder` is piece number `index` of the take `take` there, as a cut left
// it: a take of its format, shorter than the take, whose data begins with the take's bytes
// where that piece begins, the length of the first piece `first` times its number. Names
// alone would take a recorder's "t1000" for a piece of its "t1"; a file the length of the
// whole take is a copy of it at most, and cutting it again harms nothing.
bool holdsPiece(const std::string& folder, const std::string& name, const std::string& take,
                std::int64_t index, const std::string& first) {
    WavInfo whole;
    WavInfo piece;
    WavInfo start;
    File wholeFile;
    File pieceFile;
    File startFile;
    if (!quietRead(folder + take, &whole, &wholeFile) ||
        !quietRead(folder + name, &piece, &pieceFile) ||
        (index > 0 && !quietRead(folder + first, &start, &startFile))) {
        return false;
    }
    if (piece.channels != whole.channels || piece.sampleRate != whole.sampleRate ||
        piece.bitsPerSample != whole.bitsPerSample || piece.formatTag != whole.formatTag) {
        return false;
    }
    const std::uint64_t offset =
        index > 0 ? start.dataLength * static_cast<std::uint64_t>(index) : 0;
    if (offset / (index > 0 ? static_cast<std::uint64_t>(index) : 1) != start.dataLength ||
        offset > whole.dataLength || piece.dataLength > whole.dataLength - offset ||
        piece.dataLength == whole.dataLength) {
        return false;
    }
    // A few KiB tell a piece from another recording.
    constexpr std::uint64_t kCompared = 4096;
    return sameBytes(pieceFile.get(), piece.dataOffset, wholeFile.get(),
                     whole.dataOffset + static_cast<std::int64_t>(offset),
                     static_cast<std::size_t>(std::min(kCompared, piece.dataLength)));
}

// `names` in `folder` without those that are pieces of another of them, which go to `*pieces`
// with the take's name.
std::vector<std::string> withoutPieces(const std::string& folder,
                                       const std::vector<std::string>& names,
                                       std::vector<std::pair<std::string, std::string>>* pieces) {
    std::vector<std::string> takes;
    for (const std::string& name : names) {
        const auto take = std::find_if(names.begin(), names.end(), [&](const std::string& t) {
            std::string first;
            const std::int64_t index = pieceNumber(name, t, &first);
            return index >= 0 && holdsPiece(folder, name, t, index, first);
        });
        if (take != names.end()) {
            pieces->emplace_back(name, *take);
        } else {
            takes.push_back(name);
        }
    }
    return takes;
}

}  // namespace

bool dropIsPieceOf(const std::string& name, const std::string& take) {
    std::string first;
    return pieceNumber(name, take, &first) >= 0;
}

std::vector<DropItem> dropGather(const std::vector<std::string>& paths) {
    std::vector<DropItem> items;
    for (const std::string& path : paths) {
        DropItem item;
        item.path = path;
        item.folder = fileIsFolder(path.c_str());
        std::vector<FolderEntry> entries;
        if (item.folder && fileFolderEntries(path.c_str(), &entries) == 0) {
            std::vector<std::string> names;
            for (const FolderEntry& entry : entries) {
                if (!entry.folder && dropIsWavName(entry.name)) {
                    names.push_back(entry.name);
                }
            }
            std::sort(names.begin(), names.end(), dropNameBefore);
            std::string folder = path;
            if (!endsWithSeparator(folder)) {
                folder += kPathSeparator;
            }
            names = withoutPieces(folder, names, &item.pieces);
            for (const std::string& name : names) {
                item.files.push_back(folder + name);
            }
        }
        items.push_back(item);
    }
    return items;
}

void dropList(const std::vector<DropItem>& items) {
    msgDropFileCount(static_cast<int>(items.size()));
    for (const DropItem& item : items) {
        if (item.folder) {
            msgDropListedFolder(item.path.c_str(), static_cast<int>(item.files.size()));
            for (const auto& [piece, take] : item.pieces) {
                msgDropListedPiece(piece.c_str(), take.c_str());
            }
        } else {
            msgDropListedFile(item.path.c_str());
        }
    }
}

std::vector<DropJob> dropJobs(const std::vector<DropItem>& items) {
    std::vector<DropJob> jobs;
    for (const DropItem& item : items) {
        if (!item.folder) {
            jobs.push_back({item.path, false});
        } else if (item.files.empty()) {
            jobs.push_back({item.path, true});
        }
        for (const std::string& file : item.files) {
            jobs.push_back({file, false});
        }
    }
    return jobs;
}

DropHeld dropHold(std::vector<DropJob>* jobs) {
    DropHeld held;
    std::vector<DropJob> kept;
    // Past what the run may hold, or where a file cannot be held, its identity alone still
    // spares it and tells it dropped twice.
    const std::size_t most = fileHoldMost();
    std::size_t holding = 0;
    for (DropJob& job : *jobs) {
        FileId id;
        HeldFile file;
        bool known = false;
        if (!job.emptyFolder) {
            file = holding < most ? fileHold(job.path.c_str(), &id) : HeldFile();
            if (file) {
                ++holding;
            }
            known = file || fileIdentify(job.path.c_str(), &id) == 0;
        }
        if (known) {
            if (anySameFile(id, held.ids)) {
                continue;
            }
            held.ids.push_back(id);
        }
        // A file that cannot be opened now keeps its turn, to say why.
        held.files.push_back(std::move(file));
        kept.push_back(std::move(job));
    }
    *jobs = std::move(kept);
    return held;
}

int dropRefuseOutputIntoTakes(const std::vector<DropJob>& jobs) {
    for (const DropJob& job : jobs) {
        FileId id;
        if (!job.emptyFolder && fileIdentify(job.path.c_str(), &id) == 0 &&
            wavInputTakesOutput(job.path.c_str(), id)) {
            return -1;
        }
    }
    return 0;
}

std::string dropFolderName(const std::string& base, int n) {
    return n == 1 ? base : base + " (" + std::to_string(n) + ")";
}

DropOutcome dropCutTake(const std::string& path, std::int32_t pieceSeconds,
                        const std::vector<FileId>& spared, const CutFace* face, bool details) {
    const std::string folder = pathFolderHere(path.c_str());
    const std::string name = path.substr(folder.size());
    // Opened, such a name would be the device (a console waits for keys).
    if (kDeviceNames && pathIsDeviceName(name)) {
        return failed(DropWhy::DeviceName);
    }
    if (!folder.empty()) {
        switch (fileEnterFolder(folder.c_str())) {
            case EnterFolder::Entered:
                break;
            case EnterFolder::TooLong:
                return failed(DropWhy::PathTooLong);
            case EnterFolder::Failed: {
                // The file cannot be reached either.
                if (details) {
                    msgInputOpenFailed(path.c_str());
                }
                DropOutcome outcome;
                outcome.why = DropWhy::Refused;
                outcome.fault = CutFault::InputOpen;
                return outcome;
            }
        }
    }

    // Read from the take's own folder, the report names the take as its block does.
    WavInfo info;
    info.spared = spared;
    info.report = details;
    info.face = face;
    info.unfinishedNames = true;
    File input;
    if (wavTakeRead(name.c_str(), info, input) != 0) {
        return refused(info);
    }
    if (face != nullptr && face->takeRead != nullptr) {
        face->takeRead(face->context, info);
    }
    // A take that gives no piece gets no folder.
    DropOutcome none;
    const int count = piecesOf(info, pieceSeconds, &none);
    if (count == 0) {
        return none;
    }

    // The folder and the pieces are named from the whole name, split as this system splits;
    // the pieces' numbers stand apart from a name that ends in digits, as recorders' do.
    const std::string base = pathBaseNameHere(name.c_str());
    const std::string folderBase = base.empty() ? name : base;
    const std::string pieceBase = base + kPieceSeparator;
    // The last piece has the longest name, and it is written under a longer one still.
    const std::int32_t lastPiece = count - 1;
    if (!fileNameFits(wavPieceName(pieceBase, lastPiece) + kUnfinishedSuffix)) {
        return failed(DropWhy::NameTooLong);
    }
    std::string pieces;
    bool earlier = false;
    const DropWhy made = makePiecesFolder(folderBase, folderBase == name, &pieces, &earlier);
    if (made != DropWhy::Cut) {
        return failed(made, made == DropWhy::FolderTaken ? pieces : std::string());
    }
    if (face != nullptr && face->folderMade != nullptr) {
        const std::string first = dropFolderName(folderBase, 1);
        face->folderMade(face->context, pieces.c_str(), earlier ? first.c_str() : nullptr);
    }

    // Seen from the pieces' folder, the take is one level up. That ".." is the take's folder:
    // the pieces' folder was entered only as the one made there.
    const std::string fromPieces = std::string("..") + kPathSeparator + name;
    const int status = wavSplitNamed(fromPieces.c_str(), pieceBase, info, pieceSeconds);
    DropOutcome outcome = status == 0 ? DropOutcome() : refused(info);
    outcome.piecesFolder = folder + pieces;
    if (status == 0) {
        outcome.finished = count;
        return outcome;
    }
    // The pieces before the one in hand are whole; that one is gone with its unfinished name.
    outcome.unfinished = true;
    outcome.finished = info.startSecond / pieceSeconds;
    if (info.fault == CutFault::PieceOpen) {
        outcome.name = wavPieceName(pieceBase, outcome.finished);
    }
    // A folder that got no piece is not left behind.
    if (fileEnterFolder("..") == EnterFolder::Entered) {
        fileRemoveEmptyFolder(pieces.c_str());
    }
    return outcome;
}

std::string dropTakeFacts(const WavInfo& take) {
    constexpr std::uint16_t kFloat = 3;
    return textTakeFacts(take.rf64, take.channels, take.bitsPerSample, take.formatTag == kFloat,
                         take.sampleRate, take.dataLength / take.bytesPerSecond);
}

DropLook dropLook(const std::string& path) {
    DropLook look;
    const std::string folder = pathFolderHere(path.c_str());
    if (kDeviceNames && pathIsDeviceName(path.substr(folder.size()))) {
        look.outcome = failed(DropWhy::DeviceName);
        return look;
    }
    File input;
    look.info.report = false;
    if (wavTakeRead(path.c_str(), look.info, input) != 0) {
        look.outcome = refused(look.info);
    } else {
        piecesOf(look.info, 0, &look.outcome);
    }
    return look;
}

int dropPieceCount(const DropLook& look, std::int32_t pieceSeconds, DropOutcome* why) {
    *why = look.outcome;
    return look.outcome.why != DropWhy::Cut ? 0 : piecesOf(look.info, pieceSeconds, why);
}

std::int64_t dropSecondsLeft(double elapsedSeconds, std::uint64_t done, std::uint64_t total) {
    if (elapsedSeconds < 1.0 || done == 0 || done > total) {
        return -1;
    }
    return static_cast<std::int64_t>(elapsedSeconds * static_cast<double>(total - done) /
                                     static_cast<double>(done)) +
           1;
}

std::string dropReason(const DropOutcome& o) {
    switch (o.why) {
        case DropWhy::Cut:
            return std::string();
        case DropWhy::Empty:
            return textDropWhyEmpty();
        case DropWhy::UnderASecond:
            return textDropWhyUnderASecond();
        case DropWhy::FolderTaken:
            return textDropWhyFolderTaken(o.name.c_str());
        case DropWhy::FolderDenied:
            return textDropWhyFolderDenied();
        case DropWhy::FolderFailed:
            return textDropWhyFolderFailed();
        case DropWhy::PathTooLong:
            return textDropWhyPathTooLong();
        case DropWhy::NameTooLong:
            return textDropWhyNameTooLong();
        case DropWhy::DeviceName:
            return textDropWhyDeviceName();
        case DropWhy::NoWavFiles:
            return textDropWhyNoWavFiles();
        case DropWhy::PieceTooLarge:
            return textDropWhyPieceTooLarge(o.longestSeconds);
        case DropWhy::RateTooLarge:
            return textDropWhyRateTooLarge();
        case DropWhy::Refused:
            break;
    }
    constexpr unsigned kFloat = 3;
    constexpr unsigned kExtensible = 0xFFFE;
    switch (o.fault) {
        case CutFault::None:
        case CutFault::InputOpen:
            return textDropWhyCannotOpen();
        case CutFault::InputIsOutput:
            return textDropWhyInputTakesOutput();
        case CutFault::ReadFailed:
            return textDropWhyReadFailed();
        case CutFault::EmptyFile:
            return textDropWhyEmptyFile();
        case CutFault::NotWav:
            return textDropWhyNotWav();
        case CutFault::Damaged:
        case CutFault::NoFmt:
            return textDropWhyDamaged();
        case CutFault::NoData:
            return textDropWhyNoData();
        // Every channel count from 1 is cut; 0 is a broken header.
        case CutFault::NotStereo:
        case CutFault::Inconsistent:
            return textDropWhyInconsistent();
        // What a recorder or an editor can write instead comes first; the readme gives a
        // command line as the second way.
        case CutFault::NotPcm:
            return (o.formatTag == kExtensible
                        ? textDropWhyExtensible()
                        : textDropWhyCompressed(compressionName(o.formatTag))) +
                   "\n" + textDropExportPcm();
        case CutFault::NotBits8or16:
            return (o.formatTag == kFloat ? textDropWhyFloat(o.bitsPerSample)
                                          : textDropWhyBits(o.bitsPerSample)) +
                   "\n" + textDropExportPcm();
        case CutFault::ByteRate:
            return textDropWhyByteRate();
        case CutFault::PieceOpen:
            return textDropWhyPieceOpen(o.name.c_str());
        // The answer is never shorter than a second; a piece length refused would be a copy
        // that never started.
        case CutFault::PieceLength:
        case CutFault::HeaderFailed:
        case CutFault::CopyFailed:
            return textDropWhyCopyFailed();
        case CutFault::InputGone:
        case CutFault::InputChanged:
            return textDropWhyInputChanged();
        // Said once, by the stop's own lines.
        case CutFault::Stopped:
            break;
    }
    return std::string();
}

void dropExplain(const DropOutcome& outcome) {
    const std::string reason = dropReason(outcome);
    if (!reason.empty()) {
        msgDropReason(reason);
    }
}

namespace {

// How far a take's cut went, under its reason.
void explainHowFar(const DropOutcome& outcome) {
    if (!outcome.unfinished) {
        return;
    }
    msgDropNotToTheEnd();
    if (outcome.finished > 0) {
        msgDropFinishedPieces(outcome.finished, outcome.piecesFolder.c_str());
    } else {
        msgDropNoFinishedPiece();
    }
}

}  // namespace

namespace {

// The size of the file at `path`, 0 where it cannot be told: only the time left counts it.
std::uint64_t sizeOf(const std::string& path) {
    FileId id;
    FileVersion version;
    const File file = fileOpenRead(path.c_str(), &id, &version);
    return file && version.size > 0 ? static_cast<std::uint64_t>(version.size) : 0;
}

}  // namespace

std::vector<DropOutcome> dropCutEach(const std::vector<DropJob>& jobs, std::int32_t pieceSeconds,
                                     DropHeld& held, const HeldFolder& startFolder, CutTake cutTake,
                                     const CutFace* face, const DropEach& each, bool details) {
    std::vector<DropOutcome> outcomes;
    // A stop starts no further take.
    for (std::size_t i = 0; i < jobs.size() && stopRequested() == Stop::None; ++i) {
        const DropJob& job = jobs[i];
        if (each.begun != nullptr) {
            each.begun(each.context, static_cast<int>(i), job);
        }
        DropOutcome outcome;
        if (job.emptyFolder) {
            outcome.why = DropWhy::NoWavFiles;
        } else {
            outcome = cutTake(job.path, pieceSeconds, held.ids, face, details);
        }
        // Back where it started, and the take let go, so that no folder of a take stays busy
        // (a card that cannot be ejected, a folder that cannot be renamed) during the other
        // cuts or while the window waits. Its identity stays spared.
        // Should the return fail, the next take enters its own folder all the same.
        static_cast<void>(fileReturnToFolder(startFolder));
        if (i < held.files.size()) {
            held.files[i].reset();
        }
        if (each.over != nullptr) {
            each.over(each.context, static_cast<int>(i), outcome);
        }
        outcomes.push_back(outcome);
    }
    return outcomes;
}

namespace {

// The drop console's run: each take announced by its number, and why one was not cut said
// under it right away.
struct ConsoleRun {
    DropConsole console;
    const std::vector<DropJob>* jobs = nullptr;
    std::vector<std::uint64_t> sizes;
};

void consoleTakeBegun(void* context, int index, const DropJob& job) {
    const auto* run = static_cast<ConsoleRun*>(context);
    const int count = static_cast<int>(run->jobs->size());
    if (job.emptyFolder) {
        msgDropFolderStart(index + 1, count, job.path.c_str());
    } else {
        const std::string folder = pathFolderHere(job.path.c_str());
        msgDropFileStart(index + 1, count, job.path.substr(folder.size()).c_str());
    }
}

void consoleTakeOver(void* context, int index, const DropOutcome& outcome) {
    auto* run = static_cast<ConsoleRun*>(context);
    dropConsoleClear(&run->console);
    run->console.runDone += run->sizes[static_cast<std::size_t>(index)];
    if (outcome.fault != CutFault::Stopped && outcome.why != DropWhy::Cut) {
        // Said under the take as it happens, and again in the summary.
        dropExplain(outcome);
    }
}

}  // namespace

int dropCutAll(const std::vector<DropJob>& jobs, std::int32_t pieceSeconds, DropHeld& held,
               const HeldFolder& startFolder, CutTake cutTake, bool details) {
    const int count = static_cast<int>(jobs.size());
    ConsoleRun run;
    run.jobs = &jobs;
    run.console.progress = consoleIs(stdout);
    for (const DropJob& job : jobs) {
        run.sizes.push_back(job.emptyFolder || !run.console.progress ? 0 : sizeOf(job.path));
        run.console.runBytes += run.sizes.back();
    }
    run.console.started = std::chrono::steady_clock::now();
    const CutFace face = dropConsoleFace(&run.console);
    const DropEach each{&run, consoleTakeBegun, consoleTakeOver};
    const std::vector<DropOutcome> outcomes =
        dropCutEach(jobs, pieceSeconds, held, startFolder, cutTake, &face, each, details);
    std::vector<std::pair<const DropJob*, DropOutcome>> notCut;
    std::vector<DropOutcome> cuts;
    std::pair<const DropJob*, DropOutcome> stopped{nullptr, DropOutcome()};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const DropOutcome& outcome = outcomes[i];
        if (outcome.fault == CutFault::Stopped) {
            stopped = {&jobs[i], outcome};
        } else if (outcome.why != DropWhy::Cut) {
            notCut.emplace_back(&jobs[i], outcome);
        } else {
            cuts.push_back(outcome);
        }
    }
    const bool stop = stopRequested() != Stop::None;
    if (stop) {
        msgDropStopped();
        if (stopped.first != nullptr) {
            msgDropFailedFile(stopped.first->path.c_str());
            explainHowFar(stopped.second);
        }
    }
    msgDropSummary(count, static_cast<int>(cuts.size()));
    if (!cuts.empty()) {
        msgDropCutHead();
        for (const DropOutcome& cut : cuts) {
            msgDropCutFolder(folderShown(cut.piecesFolder).c_str(), cut.finished);
        }
    }
    if (notCut.empty()) {
        return stop ? -1 : 0;
    }
    msgDropFailedHead();
    for (const auto& [job, outcome] : notCut) {
        msgDropFailedFile(job->path.c_str());
        dropExplain(outcome);
        explainHowFar(outcome);
    }
    return -1;
}
