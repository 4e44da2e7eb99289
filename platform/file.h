// Binary file streams with one owner each, and 64-bit positions on every platform. Each
// system has a file of its own behind this header: file_posix.cpp, file_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_id.h"

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A file held open without a stream, only so that it stays the file it is: a run may hold
// hundreds, past the C runtime's streams (512 on Windows).
struct FileHolder {
    void operator()(void* handle) const noexcept;
};
using HeldFile = std::unique_ptr<void, FileHolder>;

// Holds the existing file `path` open for reading and puts its identity in `*id`. On Windows
// no other program may write into it, or replace it, while it is held. Null on failure and
// for what is not a file.
HeldFile fileHold(const char* path, FileId* id);

// Which of standard output and error go to the file `id`.
struct StandardStreams {
    bool output = false;
    bool error = false;
};
StandardStreams fileStandardStreamsTo(const FileId& id);

// The identity of the regular file that `path` leads to, found without reading it, so also
// while another program holds it open for writing. Returns 0, or -1 where there is none.
[[nodiscard]] int fileIdentify(const char* path, FileId* id);

// Opens an existing file for binary reading and puts its identity in `*id` and its version in
// `*version`; null on failure, for a directory, and for a file that cannot be positioned (a
// pipe, a FIFO, a terminal), since every piece seeks the input afresh. Never waits for a
// FIFO's writer. On Windows no other program may write into the file while it is open, and
// one that already holds it open for writing makes the open fail.
File fileOpenRead(const char* path, FileId* id, FileVersion* version);

// Creates or truncates `path` for binary writing; null on failure and for a FIFO, whose open
// is not waited for. Where the file opened is the file `spared` (the input, reached through a
// link or renamed since), one of `alsoSpared`, or the file standard output or error goes to,
// it is left untouched and the result is null: the check is made on the file opened, before
// it is truncated.
File fileOpenWriteSparing(const char* path, const FileId& spared,
                          const std::vector<FileId>& alsoSpared);

// The size and modification time of the open file `f`. Returns 0 or -1.
[[nodiscard]] int fileVersion(std::FILE* f, FileVersion* version);

// Closes the stream and says whether everything written reached the file: some file systems
// (NFS, SMB, FUSE, quotas) report a write error only here. Returns 0 or -1; `f` is empty after.
[[nodiscard]] int fileClose(File& f);

#ifdef _WIN32
// The absolute form of `path`, as Windows makes it (GetFullPathNameW); `path` itself when
// Windows cannot make one.
std::wstring fileFullPath(const std::wstring& path);
#endif

// `path` made absolute against the current directory, before another becomes current; as it is
// where that cannot be done.
std::string fileAbsolutePath(const std::string& path);

enum class EnterFolder { Entered, TooLong, Failed };

// Makes `folder` the current directory, at any length on POSIX. TooLong where the system keeps
// the current directory shorter than that (Windows below 260 UTF-16 units, unless long paths
// are enabled).
EnterFolder fileEnterFolder(const char* folder);

// The current directory, at any length; empty when the system cannot say.
std::string fileCurrentFolder();

// A folder held to come back to, whatever its path's length and whether or not the system can
// say its path: paths given relative to it stay good after other folders became current.
struct FolderHolder {
    void operator()(void* folder) const noexcept;
};
using HeldFolder = std::unique_ptr<void, FolderHolder>;

// Holds the folder `path` ("." for the current one); null where it cannot be held.
HeldFolder fileHoldFolder(const char* path);

// Makes `folder` the current directory again. Returns 0 or -1.
[[nodiscard]] int fileReturnToFolder(const HeldFolder& folder);

// Whether `path` leads to a folder.
bool fileIsFolder(const char* path);

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// What `folder` holds directly, in no particular order, without "." and "..". Returns 0 or -1.
[[nodiscard]] int fileFolderEntries(const char* folder, std::vector<FolderEntry>* entries);

enum class MakeFolder { Made, Exists, TakenByFile, Denied, TooLong, Failed };

// Creates the folder `path`, by a call that fails where the name exists, or says what stands
// in the way: a folder or a link to one (Exists), a file, a place that takes no writing, a
// name the system cannot take.
MakeFolder fileMakeFolder(const char* path);

// What fileMakeFolder found at `path`, which exists already: a folder (Exists) or a file.
MakeFolder fileMakeFolderFound(const char* path);

enum class EnterMade { Entered, NotOurs, TooLong, Failed };

// Makes `name`, a folder just made in the current directory, the current one, without
// following a link put in its place since and only where its parent is still the current
// directory; NotOurs where something else now has the name, TooLong as for fileEnterFolder.
EnterMade fileEnterMadeFolder(const char* name);

// Whether `name` is short enough for a name in a folder (NAME_MAX bytes on POSIX, 255 UTF-16
// units on Windows).
bool fileNameFits(const std::string& name);

// How many files a run may hold open beside what it needs for its work, after raising its own
// limit as far as the system lets it.
std::size_t fileHoldMost();

// Removes `folder` if it holds nothing; leaves it otherwise.
void fileRemoveEmptyFolder(const char* folder);

// The system's null device, by the name its messages use ("/dev/null", "NUL").
extern const char* const kNullDevice;

// Makes sure standard input, output and error are open, on the null device where one was
// closed, so that no file the tool opens later can take their place. Returns 0 or -1.
[[nodiscard]] int fileKeepStandardStreams();

// Absolute seek from the start of the file. Returns 0 or -1.
[[nodiscard]] int seek64(std::FILE* f, std::int64_t position);

// Current position, or -1 when the stream has none.
std::int64_t tell64(std::FILE* f);

// Cuts the file of a flushed stream to `size` bytes. Returns 0 or -1.
[[nodiscard]] int fileTruncate(std::FILE* f, std::int64_t size);

// Appends up to `length` bytes of `in`, read from its current position, to `out` without
// passing them through this process. `out` must hold no buffered bytes. `in` keeps its
// position. Returns 0 with `*copied` bytes copied, which may be fewer than asked, or none:
// the kernel cannot copy between these files, the input ended, or its file system does not
// tell its size. Returns -1 on a read or write error, after `*copied` bytes.
[[nodiscard]] int fileKernelCopy(std::FILE* in, std::FILE* out, std::uint64_t length,
                                 std::uint64_t* copied);

// --- A file under an unfinished name, which gets its own name only once it is whole ---------

// Creates `path` for binary writing where nothing has that name yet; null where something has
// (never truncating it), and on failure.
File fileCreateNew(const char* path);

// Makes what was written to the stream `f` reach the disk, the data before its name: a power
// cut after this leaves it whole. Returns 0 or -1.
[[nodiscard]] int fileSync(std::FILE* f);

// Gives the closed file `from` the name `to`, which must be free: a file of that name, even
// one made meanwhile, is never replaced, and the rename fails. Returns 0 or -1.
[[nodiscard]] int fileRenameNew(const char* from, const char* to);

// Removes the file `path`, if it can.
void fileRemove(const char* path);
