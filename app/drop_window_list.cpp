#include "app/drop_window_list.h"

#include "platform/path.h"
#include "text/messages.h"

namespace {

WindowTake takeOf(const std::string& path, const std::string& shown, bool emptyFolder) {
    WindowTake take;
    take.path = path;
    take.shown = shown;
    take.emptyFolder = emptyFolder;
    if (emptyFolder) {
        take.look.outcome.why = DropWhy::NoWavFiles;
    } else {
        take.look = dropLook(path);
    }
    if (take.look.outcome.why != DropWhy::Cut) {
        take.state = TakeState::NotCut;
        take.outcome = take.look.outcome;
    }
    return take;
}

WindowTake* listed(WindowList* list, const std::string& path) {
    for (WindowTake& take : list->takes) {
        if (take.path == path) {
            return &take;
        }
    }
    return nullptr;
}

// The reason's lines as one.
std::string oneLine(const std::string& lines) {
    std::string line = lines;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return line;
}

bool waiting(const WindowTake& take) {
    return take.state == TakeState::Waiting;
}

// The state of a list that no cut holds: ready while a take waits, else done, or empty.
void settle(WindowList* list) {
    bool any = false;
    for (const WindowTake& take : list->takes) {
        any = any || waiting(take);
    }
    if (any) {
        list->state = WindowState::Ready;
    } else {
        list->state = list->takes.empty() ? WindowState::Empty : WindowState::Done;
    }
}

}  // namespace

int windowAdd(WindowList* list, const std::vector<std::string>& paths) {
    int added = 0;
    for (const DropItem& item : dropGather(paths)) {
        const std::string parent = pathFolderHere(item.path.c_str());
        // Files of a folder are shown under its name: two folders of a recorder's may hold
        // takes of the same names.
        const std::string folder = item.path.substr(parent.size());
        std::vector<std::pair<std::string, std::string>> takes;
        // A file, or a folder without a WAV file: a row of its own.
        if (!item.folder || item.files.empty()) {
            takes.emplace_back(item.path, folder);
        } else {
            for (const std::string& file : item.files) {
                takes.emplace_back(file, file.substr(parent.size()));
            }
        }
        for (const auto& [path, shown] : takes) {
            const bool emptyFolder = item.folder && item.files.empty();
            WindowTake* earlier = listed(list, path);
            if (earlier == nullptr) {
                list->takes.push_back(takeOf(path, shown, emptyFolder));
                ++added;
            } else if (earlier->state != TakeState::Waiting) {
                // Dropped again once its turn is over: read anew, to be cut again (into a new
                // folder, as a second run of the console program would).
                *earlier = takeOf(path, earlier->shown, emptyFolder);
                ++added;
            }
        }
    }
    if (list->state == WindowState::Empty || list->state == WindowState::Done) {
        settle(list);
    }
    return added;
}

std::string windowAbout(const WindowTake& take) {
    if (take.state == TakeState::NotCut) {
        return oneLine(dropReason(take.outcome));
    }
    std::string about = dropTakeFacts(take.look.info);
    if (take.look.info.sizeUnwritten) {
        about += textWindowUnfinishedTake();
    }
    return about;
}

std::string windowPieces(const WindowTake& take, LengthAnswer answer, std::int32_t seconds,
                         bool cutting, int percent) {
    switch (take.state) {
        case TakeState::Cutting:
            return textWindowCutting(percent);
        case TakeState::Cut:
            return textWindowCut(take.outcome.finished);
        case TakeState::NotCut:
            return textWindowNotCut();
        case TakeState::Stopped:
            return textWindowStopped(take.outcome.finished);
        case TakeState::Waiting:
            break;
    }
    if (cutting) {
        return textWindowWaiting();
    }
    if (answer != LengthAnswer::Accepted) {
        return textWindowNoPieces();
    }
    DropOutcome why;
    const int pieces = dropPieceCount(take.look, seconds, &why);
    return pieces > 0 ? textWindowPieces(pieces) : textWindowTooLongForTake();
}

std::string windowLengthHint(const WindowList& list, LengthAnswer answer, std::int32_t seconds) {
    if (list.state != WindowState::Ready) {
        return std::string();
    }
    switch (answer) {
        case LengthAnswer::Accepted:
            break;
        case LengthAnswer::Empty:
            return textWindowAskLength();
        case LengthAnswer::NotALength:
            return textDropNotALength();
        case LengthAnswer::Zero:
            return textDropLengthZero();
        case LengthAnswer::TooLong:
            return textDropLengthTooLong();
        case LengthAnswer::NotWholeSeconds:
            return textDropLengthNotWholeSeconds();
    }
    int takes = 0;
    int pieces = 0;
    for (const WindowTake& take : list.takes) {
        DropOutcome why;
        const int count = waiting(take) ? dropPieceCount(take.look, seconds, &why) : 0;
        if (count > 0) {
            ++takes;
            pieces += count;
        } else if (waiting(take)) {
            // Said in its own row; the one reason that a shorter length mends.
            return oneLine(dropReason(why));
        }
    }
    // Nothing waits: the run's summary says the rest.
    return takes == 0 ? std::string() : textWindowLengthGives(seconds, takes, pieces);
}

bool windowCanStart(const WindowList& list, LengthAnswer answer) {
    return list.state == WindowState::Ready && answer == LengthAnswer::Accepted;
}

std::vector<DropJob> windowJobs(const WindowList& list, std::vector<int>* indexes) {
    std::vector<DropJob> jobs;
    indexes->clear();
    for (std::size_t i = 0; i < list.takes.size(); ++i) {
        const WindowTake& take = list.takes[i];
        if (waiting(take)) {
            DropJob job;
            job.path = take.path;
            job.emptyFolder = take.emptyFolder;
            jobs.push_back(job);
            indexes->push_back(static_cast<int>(i));
        }
    }
    return jobs;
}

std::uint64_t windowTakeBytes(const WindowTake& take) {
    const WavInfo& info = take.look.info;
    return info.bytesPerSecond == 0 ? 0
                                    : info.dataLength / info.bytesPerSecond * info.bytesPerSecond;
}

std::uint64_t windowRunBytes(const WindowList& list) {
    std::uint64_t bytes = 0;
    for (const WindowTake& take : list.takes) {
        bytes += waiting(take) ? windowTakeBytes(take) : 0;
    }
    return bytes;
}

void windowStarted(WindowList* list) {
    list->state = WindowState::Cutting;
}

void windowTakeBegun(WindowList* list, int index) {
    list->takes[static_cast<std::size_t>(index)].state = TakeState::Cutting;
}

void windowTakeOver(WindowList* list, int index, const DropOutcome& outcome) {
    WindowTake& take = list->takes[static_cast<std::size_t>(index)];
    take.outcome = outcome;
    if (outcome.fault == CutFault::Stopped) {
        take.state = TakeState::Stopped;
    } else {
        take.state = outcome.why == DropWhy::Cut ? TakeState::Cut : TakeState::NotCut;
    }
}

void windowStopping(WindowList* list) {
    if (list->state == WindowState::Cutting) {
        list->state = WindowState::Stopping;
    }
}

std::string windowFinished(WindowList* list, bool stopped) {
    int count = 0;
    int cut = 0;
    for (WindowTake& take : list->takes) {
        // A take the stop kept from beginning waits for the next run.
        if (!waiting(take) && !take.summed) {
            take.summed = true;
            ++count;
            cut += take.state == TakeState::Cut ? 1 : 0;
        }
    }
    settle(list);
    return stopped ? textWindowStoppedSummary(count, cut) : textWindowSummary(count, cut);
}
