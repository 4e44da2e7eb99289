// One take cut by the drop program inside the test process, and the limit that makes a disk
// full for it.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drop.h"
#include "app/drop_console.h"
#include "capture.h"
#include "support.h"

// Cuts `path` at `seconds` from a folder of its own, as a run of the program does: told to
// the drop console's face, and a take that was not cut followed by its reason.
inline Captured cutTake(const std::string& path, std::int32_t seconds, DropOutcome* outcome,
                        const std::vector<FileId>& spared = {}, bool details = false) {
    Captured c;
    TempDir start;
    inDirectory(start.path(), [&] {
        c = captureOutput([&] {
            DropConsole console;
            const CutFace face = dropConsoleFace(&console);
            *outcome = dropCutTake(path, seconds, spared, &face, details);
            if (outcome->why != DropWhy::Cut && outcome->fault != CutFault::Stopped) {
                dropExplain(*outcome);
            }
            return 0;
        });
    });
    return c;
}

// Files this process writes may not grow past `bytes` while it lives: a full disk for one
// piece, and a piece of 4 GiB that stops at once instead of filling the disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        // A write past the limit fails with EFBIG instead of ending the process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
