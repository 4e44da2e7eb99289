// What tells one file from another while both exist, whatever names lead to them, and one
// state of a file from a later one.
#pragma once

#include <cstdint>
#include <vector>

// Device and inode number on POSIX; volume serial number and file index on Windows.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

inline bool sameFile(const FileId& a, const FileId& b) {
    return a.volume == b.volume && a.index == b.index;
}

inline bool anySameFile(const FileId& id, const std::vector<FileId>& ids) {
    for (const FileId& other : ids) {
        if (sameFile(id, other)) {
            return true;
        }
    }
    return false;
}

// What a write into a file changes: its size and its modification time, in the system's own
// units (nanoseconds on POSIX, 100 ns on Windows).
struct FileVersion {
    std::int64_t size = 0;
    std::int64_t modified = 0;
};

inline bool sameVersion(const FileVersion& a, const FileVersion& b) {
    return a.size == b.size && a.modified == b.modified;
}
