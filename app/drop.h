// What the drop program (wavslice-drop.exe) does beside the Windows calls: gathering what was
// dropped, cutting each take into a folder of its own, and the summary that says why a file
// was not cut. The length a user types is read in app/length.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/length.h"
#include "platform/file.h"
#include "split/cut_face.h"
#include "wav/wav_info.h"

// --- What was dropped ------------------------------------------------------------------------
// One path dropped: a file, or a folder standing for the WAV files directly inside it.
struct DropItem {
    std::string path;
    bool folder = false;
    std::vector<std::string> files;  // a folder's WAV files, full paths, in name order
    // A folder's files that are pieces of another of its takes (named as that take followed
    // by three digits or more, with or without "_", and holding that take's bytes where their
    // number says), which are not cut again: their names and their takes'.
    std::vector<std::pair<std::string, std::string>> pieces;
};

// Whether `name` ends in ".wav", in any case.
bool dropIsWavName(const std::string& name);

// The order in which Explorer lists names: runs of digits by their value, letters in any case
// alike ("take2" before "Take10").
bool dropNameBefore(const std::string& a, const std::string& b);

// Whether a file named `name` is named as one of the pieces of a take named `take` (both
// with their extensions): the take's name followed by three digits or more, with or
// without "_".
bool dropIsPieceOf(const std::string& name, const std::string& take);

// What each of `paths` stands for. A folder that cannot be listed holds no WAV file.
std::vector<DropItem> dropGather(const std::vector<std::string>& paths);

// Prints the list of what was dropped, each folder with how many WAV files it holds and the
// pieces in it that are passed by.
void dropList(const std::vector<DropItem>& items);

// One turn of the run: a file to cut, or a dropped folder without a WAV file in it.
struct DropJob {
    std::string path;
    bool emptyFolder = false;
};

// The turns of `items` in order.
std::vector<DropJob> dropJobs(const std::vector<DropItem>& items);

// Every dropped file, held open from before the question until its own cut is over: on Windows
// nothing else may write into one meanwhile, and their identities are what no piece may be.
// Past what the run may hold open, a file keeps only its identity, which spares it as well.
struct DropHeld {
    std::vector<HeldFile> files;  // one for each job, empty where nothing is held
    std::vector<FileId> ids;
};

// Opens the files of `*jobs`, as many as the run may hold, and notes the identity of the
// others; a file dropped twice (by two names, or alone and in its folder) keeps only its
// first turn.
DropHeld dropHold(std::vector<DropJob>* jobs);

// Where standard output or error goes to a file of `jobs`, says so on the other stream and
// returns -1: the run would write into a dropped file. Returns 0 otherwise.
int dropRefuseOutputIntoTakes(const std::vector<DropJob>& jobs);

// --- One take --------------------------------------------------------------------------------
enum class DropWhy {
    Cut,
    Refused,       // the cut failed: `fault` says why
    Empty,         // the header says its data is 0 bytes
    UnderASecond,  // no whole second of data
    FolderTaken,   // a file has the pieces folder's name
    FolderDenied,
    FolderFailed,
    PathTooLong,
    NameTooLong,    // the name leaves no room for the pieces' or the folder's names
    DeviceName,     // Windows takes the name for a device (CON, NUL, ...)
    NoWavFiles,     // a dropped folder without a WAV file
    PieceTooLarge,  // a piece of this length would not fit a 32-bit RIFF
    RateTooLarge,   // not even a piece of one second would
};

struct DropOutcome {
    DropWhy why = DropWhy::Cut;
    CutFault fault = CutFault::None;
    // The format of a refused take.
    unsigned channels = 0;
    unsigned bitsPerSample = 0;
    unsigned formatTag = 0;
    // The folder or the piece that the reason names.
    std::string name;
    // The longest length whose pieces fit, for PieceTooLarge.
    std::int32_t longestSeconds = 0;
    // How many pieces were finished, and their folder by its full path; a take whose cut
    // began but did not reach its end (a copy failed, the take changed, a stop) is
    // `unfinished`.
    bool unfinished = false;
    int finished = 0;
    std::string piecesFolder;
};

// What stands between a piece's number and its take's name.
inline constexpr const char* kPieceSeparator = "_";

// The name of the `n`th folder tried for the pieces of a take named `base`: "base", then
// "base (2)", "base (3)", ..., as Windows names copies.
std::string dropFolderName(const std::string& base, int n);

// Cuts the take at `path` (absolute) in a new folder beside it, named after it, telling `face`
// what happens, and printing the take's report (the tool's) with `details`; otherwise it
// prints nothing, and the outcome says why a take was not cut. No piece may be one of
// `spared`. The pieces are named <take>_000.wav, <take>_001.wav, ... The folder is one this run
// made: no folder there before, empty or not, nor a link, is ever used. What `wavslice NAME
// SECONDS` cuts, it cuts into the same pieces; any other linear take too (wavTakeRead). Each
// piece is written under an unfinished name until it is whole (WavInfo::unfinishedNames); a
// failure or a stop removes the piece in hand, and the folder when it holds no piece. Leaves
// the current directory where the take's folder is.
DropOutcome dropCutTake(const std::string& path, std::int32_t pieceSeconds,
                        const std::vector<FileId>& spared, const CutFace* face, bool details);

// The take read into `take` in plain words, as its faces say it: "ステレオ、24ビット、48kHz、
// 2時間0分0秒", "RF64、" before it where it applies.
std::string dropTakeFacts(const WavInfo& take);

// A take read for a list before any cut: its header, or why it cannot be cut at any length
// (the outcome's `why` is Cut where it can).
struct DropLook {
    DropOutcome outcome;
    WavInfo info;
};
DropLook dropLook(const std::string& path);

// How many pieces the take gives at `pieceSeconds`, as dropCutTake would cut it; 0 where it
// gives none, with `*why` saying why (the look's reason, or a length whose pieces would not
// fit a 32-bit RIFF).
int dropPieceCount(const DropLook& look, std::int32_t pieceSeconds, DropOutcome* why);

// Seconds left of a run `done` bytes into `total` after `elapsedSeconds`; -1 before its first
// second, when it would only jump about.
std::int64_t dropSecondsLeft(double elapsedSeconds, std::uint64_t done, std::uint64_t total);

// Why a file was not cut and what to do, a line each joined by line feeds; empty for a take
// that was cut or stopped.
std::string dropReason(const DropOutcome& outcome);

// Prints dropReason's lines under the file's name in the summary.
void dropExplain(const DropOutcome& outcome);

// --- The run ---------------------------------------------------------------------------------
using CutTake = DropOutcome (*)(const std::string& path, std::int32_t pieceSeconds,
                                const std::vector<FileId>& spared, const CutFace* face,
                                bool details);

// Who hears of each take of a run as it begins and once it is over; either may be null.
struct DropEach {
    void* context = nullptr;
    void (*begun)(void* context, int index, const DropJob& job) = nullptr;
    void (*over)(void* context, int index, const DropOutcome& outcome) = nullptr;
};

// Cuts each of `jobs` in turn with `cutTake`, no piece being one of `held`, telling `face` of
// each cut and `each` of each take; returning to `startFolder` and letting go of its file
// after each. A file that fails does not stop the next; a stop (stopRequested) starts no
// further take. The outcomes of the takes begun, in order.
std::vector<DropOutcome> dropCutEach(const std::vector<DropJob>& jobs, std::int32_t pieceSeconds,
                                     DropHeld& held, const HeldFolder& startFolder, CutTake cutTake,
                                     const CutFace* face, const DropEach& each, bool details);

// Cuts each of `jobs` with `cutTake`, no piece being one of `held`, announcing each with its
// number and its name, telling the drop console's face of its cut, saying right away why one
// was not cut, and returning to `startFolder` and letting go of its file after each; a file
// that fails does not stop the next, a stop (stopRequested) ends the run after saying what
// the take in hand left. Then prints how many were cut, where each one's pieces are and, for
// each that was not, why and how far its cut went. Returns 0 when every file gave its
// pieces, -1 otherwise.
int dropCutAll(const std::vector<DropJob>& jobs, std::int32_t pieceSeconds, DropHeld& held,
               const HeldFolder& startFolder, CutTake cutTake, bool details = false);
