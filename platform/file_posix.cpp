// Files on Linux and the other POSIX systems: descriptors opened without waiting, identities
// from fstat, and the kernel's own copy where Linux has one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/stop.h"

const char* const kNullDevice = "/dev/null";

namespace {

// The rest of openNonBlocking, for a descriptor opened with O_NONBLOCK: `fd`, or -1 after
// closing it.
int usableOnce(int fd, struct stat* st) {
    const int status = fcntl(fd, F_GETFL);
    if (fstat(fd, st) != 0 || S_ISFIFO(st->st_mode) || S_ISDIR(st->st_mode) || status == -1 ||
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Opens `path` without ever waiting: a FIFO without a peer would hold open() forever.
// Refuses what the tool cannot use (a FIFO, a directory), then clears the flag again, so
// reads and writes wait as usual. Returns the descriptor, with `*st` filled, or -1.
int openNonBlocking(const char* path, int flags, struct stat* st) {
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd < 0 ? -1 : usableOnce(fd, st);
}

FileId statId(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A folder opened only to be walked through or returned to: it need not be readable.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Past PATH_MAX a path is taken a folder at a time: the folder that holds the last component
// of `path`, opened, and that component in `*name`; -1 where a folder on the way cannot be.
int deepParent(const char* path, std::string* name) {
    std::string parent = path;
    while (parent.size() > 1 && parent.back() == '/') {
        parent.pop_back();
    }
    const std::size_t slash = parent.rfind('/');
    *name = parent.substr(slash == std::string::npos ? 0 : slash + 1);
    parent.resize(slash == std::string::npos ? 0 : slash);
    int dir = open(path[0] == '/' ? "/" : ".", kFolderOnly);
    for (std::size_t from = 0; dir >= 0 && from < parent.size();) {
        std::size_t end = parent.find('/', from);
        end = end == std::string::npos ? parent.size() : end;
        const std::string part = parent.substr(from, end - from);
        if (!part.empty()) {
            const int next = openat(dir, part.c_str(), kFolderOnly);
            close(dir);
            dir = next;
        }
        from = end + 1;
    }
    return dir;
}

// open() that takes a path past PATH_MAX too.
int openAnyLength(const char* path, int flags) {
    const int fd = open(path, flags);
    if (fd >= 0 || errno != ENAMETOOLONG) {
        return fd;
    }
    std::string name;
    const int dir = deepParent(path, &name);
    if (dir < 0) {
        return -1;
    }
    const int deep = openat(dir, name.c_str(), flags);
    close(dir);
    return deep;
}

// stat() that takes a path past PATH_MAX too.
int statAnyLength(const char* path, struct stat* st) {
    if (stat(path, st) == 0) {
        return 0;
    }
    std::string name;
    const int dir = errno == ENAMETOOLONG ? deepParent(path, &name) : -1;
    if (dir < 0) {
        return -1;
    }
    const int result = fstatat(dir, name.c_str(), st, 0);
    close(dir);
    return result;
}

FileVersion versionOf(std::int64_t size, std::int64_t seconds, std::int64_t nanoseconds) {
    constexpr std::int64_t kNanoseconds = 1000000000;
    return {size, seconds * kNanoseconds + nanoseconds};
}

// The size and time of the file open on `fd`, asked of the file system itself: a network or
// FUSE file system answers fstat from a cache that another client's write or touch has made
// stale, and a fresh answer later would then read as a write during the run. Returns 0 or -1.
int freshVersion(int fd, FileVersion* version) {
#ifdef __linux__
    struct statx stx {};
    if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &stx) == 0 &&
        (stx.stx_mask & (STATX_SIZE | STATX_MTIME)) == (STATX_SIZE | STATX_MTIME)) {
        *version = versionOf(static_cast<std::int64_t>(stx.stx_size), stx.stx_mtime.tv_sec,
                             stx.stx_mtime.tv_nsec);
        return 0;
    }
    // A kernel older than statx, or a file system that cannot tell these, has only fstat.
#endif
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return -1;
    }
    *version =
        versionOf(static_cast<std::int64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return 0;
}

File streamOf(int fd, const char* mode) {
    File f(fdopen(fd, mode));
    if (!f) {
        close(fd);
    }
    return f;
}

}  // namespace

StandardStreams fileStandardStreamsTo(const FileId& id) {
    StandardStreams to;
    struct stat st {};
    to.output = fstat(1, &st) == 0 && sameFile(statId(st), id);
    to.error = fstat(2, &st) == 0 && sameFile(statId(st), id);
    return to;
}

int fileIdentify(const char* path, FileId* id) {
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    *id = statId(st);
    return 0;
}

File fileOpenRead(const char* path, FileId* id, FileVersion* version) {
    struct stat st {};
    const int fd = openNonBlocking(path, O_RDONLY, &st);
    if (fd < 0) {
        return File();
    }
    File f = streamOf(fd, "rb");
    if (!f || seek64(f.get(), 0) != 0 || freshVersion(fd, version) != 0) {
        return File();
    }
    *id = statId(st);
    return f;
}

File fileOpenWriteSparing(const char* path, const FileId& spared,
                          const std::vector<FileId>& alsoSpared) {
    struct stat piece {};
    // A file this open creates is empty and can be no other file: it needs neither the check
    // nor the cut below, which costs a journal transaction on ext4 even for an empty file.
    int fd = openNonBlocking(path, O_WRONLY | O_CREAT | O_EXCL, &piece);
    if (fd >= 0) {
        return streamOf(fd, "wb");
    }
    // Opened without truncating, so the check below sees the file before anything is lost.
    fd = openNonBlocking(path, O_WRONLY | O_CREAT, &piece);
    if (fd < 0) {
        return File();
    }
    // A device has nothing to cut, as O_TRUNC would leave it alone too. A file that exists is
    // cut whatever size it reports: a file system may report a stale 0 (FUSE keeps sizes for
    // a while), and the old bytes would stay behind the piece.
    // Messages written into a piece would land among its samples.
    const FileId opened = statId(piece);
    const StandardStreams streams = fileStandardStreamsTo(opened);
    if (sameFile(opened, spared) || anySameFile(opened, alsoSpared) || streams.output ||
        streams.error || (S_ISREG(piece.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return File();
    }
    return streamOf(fd, "wb");
}

// The descriptor travels as the pointer's value, one up, so that descriptor 0 is not null.
void FileHolder::operator()(void* handle) const noexcept {
    close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1));
}

HeldFile fileHold(const char* path, FileId* id) {
    struct stat st {};
    // As openNonBlocking opens, at any length.
    int fd = openAnyLength(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fd = fd < 0 ? -1 : usableOnce(fd, &st);
    if (fd < 0) {
        return HeldFile();
    }
    *id = statId(st);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return HeldFile(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1));
}

int fileVersion(std::FILE* f, FileVersion* version) {
    return freshVersion(fileno(f), version);
}

EnterFolder fileEnterFolder(const char* folder) {
    if (chdir(folder) == 0) {
        return EnterFolder::Entered;
    }
    if (errno != ENAMETOOLONG) {
        return EnterFolder::Failed;
    }
    // Past PATH_MAX the folder is reached a folder at a time, and entered in one step: the run
    // stays where it was unless it gets there.
    const int fd = openAnyLength(folder, kFolderOnly);
    const bool entered = fd >= 0 && fchdir(fd) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return entered ? EnterFolder::Entered : EnterFolder::Failed;
}

std::string fileCurrentFolder() {
    // The buffer grows until the path fits: a folder may lie deeper than PATH_MAX.
    for (std::size_t size = PATH_MAX;; size *= 2) {
        std::string path(size, '\0');
        if (getcwd(path.data(), path.size()) != nullptr) {
            path.resize(std::strlen(path.c_str()));
            return path;
        }
        if (errno != ERANGE && errno != ENAMETOOLONG) {
            return std::string();
        }
        if (size > (std::size_t{1} << 24)) {
            return std::string();
        }
    }
}

void FolderHolder::operator()(void* folder) const noexcept {
    close(static_cast<int>(reinterpret_cast<std::intptr_t>(folder) - 1));
}

HeldFolder fileHoldFolder(const char* path) {
    // Held without reading it: a folder one may enter but not list is still returned to.
    const int fd = openAnyLength(path, kFolderOnly);
    if (fd < 0) {
        return HeldFolder();
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return HeldFolder(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1));
}

int fileReturnToFolder(const HeldFolder& folder) {
    if (!folder) {
        return -1;
    }
    return fchdir(static_cast<int>(reinterpret_cast<std::intptr_t>(folder.get()) - 1));
}

// Links stay as they were given: the names shown are the user's.
std::string fileAbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    const std::string current = fileCurrentFolder();
    if (current.empty()) {
        return path;
    }
    return current + (current.back() == '/' ? "" : "/") + path;
}

bool fileIsFolder(const char* path) {
    struct stat st {};
    return statAnyLength(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int fileFolderEntries(const char* folder, std::vector<FolderEntry>* entries) {
    const int fd = openAnyLength(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    // cppcheck-suppress readdirCalled ; one thread, and readdir_r is deprecated
    while (const dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") {
            continue;
        }
        // Looked up from the folder itself, which a path of any length reaches.
        struct stat st {};
        const bool isFolder =
            fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        entries->push_back({entryName, isFolder});
    }
    closedir(dir);
    return 0;
}

MakeFolder fileMakeFolder(const char* path) {
    if (mkdir(path, 0777) == 0) {
        return MakeFolder::Made;
    }
    switch (errno) {
        case EEXIST:
            return fileMakeFolderFound(path);
        case EACCES:
        case EPERM:
        case EROFS:
            return MakeFolder::Denied;
        case ENAMETOOLONG:
            return MakeFolder::TooLong;
        default:
            return MakeFolder::Failed;
    }
}

EnterMade fileEnterMadeFolder(const char* name) {
    // Opened without following a link, and checked to hang from the current directory, so
    // that its "..", through which the take is read, is the take's folder.
    const int fd = open(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP || errno == ENOTDIR || errno == ENOENT ? EnterMade::NotOurs
                                                                     : EnterMade::Failed;
    }
    struct stat here {};
    struct stat parent {};
    const bool ours = stat(".", &here) == 0 &&
                      fstatat(fd, "..", &parent, AT_SYMLINK_NOFOLLOW) == 0 &&
                      sameFile(statId(here), statId(parent));
    const bool entered = ours && fchdir(fd) == 0;
    close(fd);
    return entered ? EnterMade::Entered : ours ? EnterMade::Failed : EnterMade::NotOurs;
}

bool fileNameFits(const std::string& name) {
    return name.size() <= NAME_MAX;
}

std::size_t fileHoldMost() {
    // What a cut opens at once (the take, a piece, folders) and what the C library may, with
    // room to spare.
    constexpr rlim_t kForTheWork = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        const rlimit raised{limit.rlim_max, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    if (limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    return limit.rlim_cur > kForTheWork ? static_cast<std::size_t>(limit.rlim_cur - kForTheWork)
                                        : 0;
}

void fileRemoveEmptyFolder(const char* folder) {
    // rmdir removes only an empty folder.
    rmdir(folder);
}

int fileKeepStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The descriptors below are open, so this one is the lowest free and open takes it.
        const int opened = open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0) {
                close(opened);
            }
            return -1;
        }
    }
    return 0;
}

int fileClose(File& f) {
    return std::fclose(f.release()) == 0 ? 0 : -1;
}

int seek64(std::FILE* f, std::int64_t position) {
    return fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0 ? 0 : -1;
}

std::int64_t tell64(std::FILE* f) {
    return static_cast<std::int64_t>(ftello(f));
}

int fileTruncate(std::FILE* f, std::int64_t size) {
    return ftruncate(fileno(f), static_cast<off_t>(size)) == 0 ? 0 : -1;
}

#ifdef __linux__
int fileKernelCopy(std::FILE* in, std::FILE* out, std::uint64_t length, std::uint64_t* copied) {
    *copied = 0;
    const int inFd = fileno(in);
    const int outFd = fileno(out);
    off_t inOffset = ftello(in);
    struct stat inStat {};
    struct stat outStat {};
    // Only between regular files: a device or a pipe may not say where its data ends.
    if (inFd < 0 || outFd < 0 || inOffset < 0 || fstat(inFd, &inStat) != 0 ||
        fstat(outFd, &outStat) != 0 || !S_ISREG(inStat.st_mode) || !S_ISREG(outStat.st_mode)) {
        return 0;
    }
    // At most 1 GiB a call keeps each call's count well inside ssize_t everywhere, and so
    // inside the size_t that copy_file_range takes, 32-bit targets included.
    constexpr std::size_t kMaxCall = std::size_t{1} << 30;
    // A call interrupted without a stop comes from the file system itself; one that never
    // stops interrupting must not hold the run forever.
    constexpr int kMaxInterruptions = 16;
    int interruptions = 0;
    while (*copied < length) {
        // A stop's signal ends a call early, with what it copied so far or EINTR.
        if (stopRequested() != Stop::None) {
            return -1;
        }
        const std::uint64_t left = length - *copied;
        const std::size_t want = left < kMaxCall ? static_cast<std::size_t>(left) : kMaxCall;
        // `in` is read at an explicit offset, so its own position stays where it was.
        const ssize_t n = copy_file_range(inFd, &inOffset, outFd, nullptr, want, 0);
        if (n > 0) {
            *copied += static_cast<std::uint64_t>(n);
            interruptions = 0;
            continue;
        }
        if (n < 0 && errno == EINTR && ++interruptions < kMaxInterruptions) {
            continue;
        }
        // 0 is the input's end, or a file system that does not know its size (a stream
        // served with direct I/O): either way the read copy goes on from here and tells.
        const bool unsupported = errno == ENOSYS || errno == EXDEV || errno == EINVAL ||
                                 errno == EOPNOTSUPP || errno == EBADF || errno == EPERM;
        return n == 0 || (*copied == 0 && unsupported) ? 0 : -1;
    }
    return 0;
}
#else
// Other systems have no call that copies between two open files: the read copy does it all.
int fileKernelCopy(std::FILE*, std::FILE*, std::uint64_t, std::uint64_t* copied) {
    *copied = 0;
    return 0;
}
#endif

File fileCreateNew(const char* path) {
    struct stat st {};
    const int fd = openNonBlocking(path, O_WRONLY | O_CREAT | O_EXCL, &st);
    return fd < 0 ? File() : streamOf(fd, "wb");
}

int fileSync(std::FILE* f) {
    if (std::fflush(f) != 0) {
        return -1;
    }
#if defined(__linux__)
    return fdatasync(fileno(f)) == 0 ? 0 : -1;
#else
    return fsync(fileno(f)) == 0 ? 0 : -1;
#endif
}

int fileRenameNew(const char* from, const char* to) {
#ifdef __linux__
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only a file system without the flag (some FUSE and network ones) goes on to the link.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return -1;
    }
#endif
    // A link never replaces a name either; the unfinished name then goes.
    if (link(from, to) != 0) {
        return -1;
    }
    unlink(from);
    return 0;
}

void fileRemove(const char* path) {
    unlink(path);
}
