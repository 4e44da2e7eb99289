// What tells one file from another while both exist, whatever names lead to them.
#pragma once

#include <cstdint>

// Device and inode number on POSIX; volume serial number and file index on Windows.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

inline bool sameFile(const FileId& a, const FileId& b) {
    return a.volume == b.volume && a.index == b.index;
}
