#include "app/drop_console.h"

#include "app/drop.h"
#include "text/messages.h"

namespace {

using Clock = std::chrono::steady_clock;

// A few redraws a second: a console that scrolls is slower than the copy.
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

DropConsole* consoleOf(void* context) {
    return static_cast<DropConsole*>(context);
}

void takeRead(void* context, const WavInfo& take) {
    DropConsole* c = consoleOf(context);
    const std::uint64_t seconds = take.dataLength / take.bytesPerSecond;
    c->bytesPerSecond = take.bytesPerSecond;
    c->takeBytes = seconds * take.bytesPerSecond;
    c->pieceFirst = 0;
    msgDropTakeFacts(dropTakeFacts(take));
    if (take.sizeUnwritten) {
        msgDropTakeUnfinished();
    }
}

void folderMade(void*, const char* folder, const char* earlier) {
    if (earlier != nullptr) {
        msgDropPiecesFolderAgain(earlier, folder);
    } else {
        msgDropPiecesFolder(folder);
    }
}

void pieceBegun(void* context, const CutPiece& piece) {
    DropConsole* c = consoleOf(context);
    c->pieceFirst = static_cast<std::uint64_t>(piece.firstSecond) * c->bytesPerSecond;
}

void copied(void* context, std::uint64_t bytes) {
    DropConsole* c = consoleOf(context);
    const Clock::time_point now = Clock::now();
    if (!c->progress || c->takeBytes == 0 || now - c->drawn < kRedrawEvery) {
        return;
    }
    c->drawn = now;
    const std::uint64_t takeDone = c->pieceFirst + bytes;
    const auto percent = static_cast<int>(takeDone * 100 / c->takeBytes);
    const auto elapsed = std::chrono::duration<double>(now - c->started);
    msgDropProgress(percent, dropSecondsLeft(elapsed.count(), c->runDone + takeDone, c->runBytes),
                    &c->shown);
}

void pieceDone(void* context, const CutPiece& piece) {
    DropConsole* c = consoleOf(context);
    dropConsoleClear(c);
    msgDropPiece(piece.name, piece.firstSecond, piece.endSecond);
}

void fault(void* context, CutFault, const char*) {
    // The run says why under the take, in its own words, once the take is over.
    dropConsoleClear(consoleOf(context));
}

}  // namespace

CutFace dropConsoleFace(DropConsole* console) {
    CutFace face;
    face.context = console;
    face.takeRead = takeRead;
    face.folderMade = folderMade;
    face.pieceBegun = pieceBegun;
    face.copied = copied;
    face.pieceDone = pieceDone;
    face.fault = fault;
    return face;
}

void dropConsoleClear(DropConsole* console) {
    if (console->shown > 0) {
        msgDropProgressClear(console->shown);
        console->shown = 0;
    }
}
