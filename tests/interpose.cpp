// Preloaded into the tool by the end-to-end tests (LD_PRELOAD) to make one thing happen at an
// exact moment of a run, which no outside process could time, or to fail as a misbehaving
// file system does:
//   WAVSLICE_AT_OPEN=<name> WAVSLICE_RENAME=<from>:<to>
//       renames <from> to <to> just before the first open() of a path whose last component
//       is <name>, as a user's `mv` between two pieces would;
//   WAVSLICE_AT_OPEN=<name> WAVSLICE_OVERWRITE=<from>:<to>
//       the same, but writes <from>'s bytes into <to>, which keeps its inode, as
//       `cp from to` or an editor saving over <to> would;
//   WAVSLICE_KEEP_SECOND=1
//       with WAVSLICE_OVERWRITE: then sets <to>'s modification time to what it was plus a
//       millisecond, as a write within the same second as the last one leaves it;
//   WAVSLICE_AT_COPY=<n>
//       in place of WAVSLICE_AT_OPEN: just before the n-th call of copy_file_range();
//   WAVSLICE_AT_MKDIR=<name>
//       in place of WAVSLICE_AT_OPEN: just after mkdir() has made a folder whose last
//       component is <name>;
//   WAVSLICE_SYMLINK=<target>:<name>
//       with any of the moments above, after the rename: makes <name> a symbolic link to
//       <target>, as another program putting a link in a folder's place would;
//   WAVSLICE_AFTER_MKDIR=<ms>
//       every mkdir() that makes a folder then waits <ms> milliseconds, which widens the
//       window between making a folder and using it, for two runs to meet in;
//   WAVSLICE_FAIL_CLOSE=<name>
//       fclose() of a stream on a file whose last component is <name> closes it, then fails
//       with EIO, as NFS, SMB and FUSE report a write error that only the close sees;
//   WAVSLICE_STALE_SIZE=<name>
//       fstat() of a file whose last component is <name> reports its size as 0, as a FUSE
//       file system does for a while after another client has filled the file;
//   WAVSLICE_STALE_TIME=<name>
//       the first fstat() or statx() of a file whose last component is <name> reports its
//       modification time a second early, as a FUSE or network file system answers from its
//       attribute cache after another client touched the file; statx() with
//       AT_STATX_FORCE_SYNC asks the file system itself, and is never stale;
//   WAVSLICE_COPY=eintr|alternate|zero|partial
//       copy_file_range() always fails with EINTR; or fails so every other call, and copies
//       at most 6 bytes in the others; or copies nothing and returns 0, as on a file
//       system that serves data but reports its size as 0 (direct I/O); or copies at most 37
//       bytes, part of a frame, and returns 0 in the call after;
//   WAVSLICE_COPY_PAUSE=<ms>
//       every copy_file_range() call waits <ms> milliseconds first, as a slow card does, so
//       that what is shown while a piece is written stays long enough to be seen;
//   WAVSLICE_READ_FAILS=<name>:<offset>
//       a stream that fdopen() makes on a file whose last component is <name> reads the file
//       up to <offset>, and fails with EIO there, as a failing disk or card does;
//   WAVSLICE_SIGNAL_AT_COPY=<n>:<signal>
//       just before the n-th call of copy_file_range(), sends the process <signal> (INT, TERM,
//       HUP, KILL), as a user's Ctrl+C, a closed terminal or a kill would in the middle of a
//       piece; that call then copies half of what it is asked, as the kernel ends a copy
//       early when a signal arrives;
//   WAVSLICE_HANG_UP=<fd>
//       with WAVSLICE_SIGNAL_AT_COPY=<n>:HUP: closes descriptor <fd>, the master of the
//       pseudo-terminal that the program is on, in place of sending the signal, as a
//       terminal window closed: the kernel sends SIGHUP, and writes to the terminal fail;
//   WAVSLICE_TAKE_NAME=<name>
//       just before a renameat2() or link() to a path whose last component is <name>, creates
//       a file there holding "taken", as another program would at that moment;
//   WAVSLICE_NOREPLACE=unsupported
//       renameat2() with RENAME_NOREPLACE fails with EINVAL, as on a file system without it;
//   WAVSLICE_GETCWD=fails
//       getcwd() fails with EACCES, as where a folder above the current one may not be read,
//       or an emulator cannot say a path longer than PATH_MAX.
// Anything else passes straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <utility>

namespace {

const char* lastComponent(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::_Exit(125);
}

// <from> and <to> of a "<from>:<to>" variable.
std::pair<std::string, std::string> fromTo(const char* value) {
    const std::string both = value;
    const auto colon = both.find(':');
    return {both.substr(0, colon), both.substr(colon + 1)};
}

// Writes the bytes of `from` over those of `to`, in place.
void overwrite(const std::string& from, const std::string& to) {
    using OpenFn = int (*)(const char*, int, ...);
    struct stat before {};
    if (stat(to.c_str(), &before) != 0) {
        fail("interpose: stat");
    }
    const int in = next<OpenFn>("open")(from.c_str(), O_RDONLY);
    const int out = next<OpenFn>("open")(to.c_str(), O_WRONLY | O_TRUNC);
    char buffer[4096];
    ssize_t n = 0;
    while (in >= 0 && out >= 0 && (n = read(in, buffer, sizeof buffer)) > 0) {
        if (write(out, buffer, static_cast<std::size_t>(n)) != n) {
            fail("interpose: write");
        }
    }
    if (in < 0 || out < 0 || n < 0) {
        fail("interpose: overwrite");
    }
    close(in);
    close(out);
    if (envIs("WAVSLICE_KEEP_SECOND", "1")) {
        timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        times[1].tv_nsec += 1000000;
        if (times[1].tv_nsec >= 1000000000 || utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
            fail("interpose: keep the second");
        }
    }
}

// The one rename or overwrite of a run.
void act() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (const char* rename = std::getenv("WAVSLICE_RENAME")) {
        const auto [from, to] = fromTo(rename);
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            fail("interpose: rename");
        }
    }
    if (const char* over = std::getenv("WAVSLICE_OVERWRITE")) {
        const auto [from, to] = fromTo(over);
        overwrite(from, to);
    }
    if (const char* linkSetting = std::getenv("WAVSLICE_SYMLINK")) {
        const auto [target, name] = fromTo(linkSetting);
        if (symlink(target.c_str(), name.c_str()) != 0) {
            fail("interpose: symlink");
        }
    }
}

void atOpen(const char* path) {
    if (envIs("WAVSLICE_AT_OPEN", lastComponent(path))) {
        act();
    }
}

// The last component of the file that `fd` is open on, or "".
std::string nameOf(int fd) {
    char target[4096];
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(entry.c_str(), target, sizeof target - 1);
    if (n <= 0) {
        return "";
    }
    target[n] = '\0';
    return lastComponent(target);
}

bool namedIn(const char* variable, int fd) {
    const char* name = std::getenv(variable);
    return name != nullptr && nameOf(fd) == name;
}

// A file read through pread() up to `failAt`, and failing with EIO there.
struct FailingFile {
    int fd;
    off64_t position;
    off64_t failAt;
};

ssize_t failingRead(void* cookie, char* buffer, std::size_t size) {
    auto* f = static_cast<FailingFile*>(cookie);
    if (f->position >= f->failAt) {
        errno = EIO;
        return -1;
    }
    const auto left = static_cast<std::size_t>(f->failAt - f->position);
    const ssize_t n = pread64(f->fd, buffer, size < left ? size : left, f->position);
    if (n > 0) {
        f->position += n;
    }
    return n;
}

int failingSeek(void* cookie, off64_t* offset, int whence) {
    auto* f = static_cast<FailingFile*>(cookie);
    struct stat64 st {};
    const off64_t base = whence == SEEK_SET         ? 0
                         : whence == SEEK_CUR       ? f->position
                         : fstat64(f->fd, &st) == 0 ? st.st_size
                                                    : -1;
    if (base < 0 || base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    f->position = base + *offset;
    *offset = f->position;
    return 0;
}

int failingClose(void* cookie) {
    auto* f = static_cast<FailingFile*>(cookie);
    const int result = close(f->fd);
    delete f;
    return result;
}

using OpenFn = int (*)(const char*, int, ...);

int openVia(const char* name, const char* path, int flags, std::va_list modeArg) {
    const auto mode = (flags & O_CREAT) != 0 ? va_arg(modeArg, unsigned) : 0u;
    atOpen(path);
    return next<OpenFn>(name)(path, flags, mode);
}

}  // namespace

// The C library declares these with its reserved parameter names.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" int open(const char* path, int flags, ...) {
    std::va_list modeArg;
    va_start(modeArg, flags);
    const int fd = openVia("open", path, flags, modeArg);
    va_end(modeArg);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    std::va_list modeArg;
    va_start(modeArg, flags);
    const int fd = openVia("open64", path, flags, modeArg);
    va_end(modeArg);
    return fd;
}

extern "C" int fclose(std::FILE* f) {
    const bool failIt = fileno(f) >= 0 && namedIn("WAVSLICE_FAIL_CLOSE", fileno(f));
    const int result = next<int (*)(std::FILE*)>("fclose")(f);
    if (failIt) {
        errno = EIO;
        return EOF;
    }
    return result;
}

extern "C" std::FILE* fdopen(int fd, const char* mode) {
    const char* setting = std::getenv("WAVSLICE_READ_FAILS");
    if (setting != nullptr) {
        const auto [name, offset] = fromTo(setting);
        if (nameOf(fd) == name) {
            const cookie_io_functions_t io{failingRead, nullptr, failingSeek, failingClose};
            const off64_t failAt = std::strtoll(offset.c_str(), nullptr, 10);
            return fopencookie(new (std::nothrow) FailingFile{fd, 0, failAt}, mode, io);
        }
    }
    return next<std::FILE* (*)(int, const char*)>("fdopen")(fd, mode);
}

// Whether this is the first look at the file on `fd` that WAVSLICE_STALE_TIME names.
bool firstStaleLook(int fd) {
    static bool looked = false;
    if (looked || !namedIn("WAVSLICE_STALE_TIME", fd)) {
        return false;
    }
    looked = true;
    return true;
}

// fstat() or fstat64() by `symbol`, reporting a size of 0 where WAVSLICE_STALE_SIZE says so,
// and an early time where WAVSLICE_STALE_TIME does.
template <typename Stat>
int staleStat(const char* symbol, int fd, Stat* st) {
    const int result = next<int (*)(int, Stat*)>(symbol)(fd, st);
    if (result == 0 && S_ISREG(st->st_mode) && namedIn("WAVSLICE_STALE_SIZE", fd)) {
        st->st_size = 0;
    }
    if (result == 0 && firstStaleLook(fd)) {
        st->st_mtim.tv_sec -= 1;
    }
    return result;
}

extern "C" int fstat(int fd, struct stat* st) {
    return staleStat("fstat", fd, st);
}

extern "C" int fstat64(int fd, struct stat64* st) {
    return staleStat("fstat64", fd, st);
}

extern "C" int statx(int dirFd, const char* path, int flags, unsigned mask, struct statx* st) {
    using StatxFn = int (*)(int, const char*, int, unsigned, struct statx*);
    const int result = next<StatxFn>("statx")(dirFd, path, flags, mask, st);
    const bool ofFd = (flags & AT_EMPTY_PATH) != 0 && path[0] == '\0';
    if (result == 0 && ofFd && (flags & AT_STATX_FORCE_SYNC) == 0 && firstStaleLook(dirFd)) {
        st->stx_mtime.tv_sec -= 1;
    }
    return result;
}

extern "C" char* getcwd(char* buffer, std::size_t size) {
    if (envIs("WAVSLICE_GETCWD", "fails")) {
        errno = EACCES;
        return nullptr;
    }
    return next<char* (*)(char*, std::size_t)>("getcwd")(buffer, size);
}

extern "C" int mkdir(const char* path, mode_t mode) {
    const int result = next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
    if (result != 0) {
        return result;
    }
    const int saved = errno;
    if (const char* ms = std::getenv("WAVSLICE_AFTER_MKDIR")) {
        const long wait = std::strtol(ms, nullptr, 10);
        const timespec pause{wait / 1000, (wait % 1000) * 1000000};
        nanosleep(&pause, nullptr);
    }
    if (envIs("WAVSLICE_AT_MKDIR", lastComponent(path))) {
        act();
    }
    errno = saved;
    return result;
}

extern "C" ssize_t copy_file_range(int inFd, off64_t* inOffset, int outFd, off64_t* outOffset,
                                   std::size_t length, unsigned flags) {
    using CopyFn = ssize_t (*)(int, off64_t*, int, off64_t*, std::size_t, unsigned);
    static int calls = 0;
    if (envIs("WAVSLICE_AT_COPY", std::to_string(++calls).c_str())) {
        act();
    }
    if (const char* at = std::getenv("WAVSLICE_SIGNAL_AT_COPY")) {
        const auto [n, name] = fromTo(at);
        if (n == std::to_string(calls)) {
            const int signal = name == "INT"    ? SIGINT
                               : name == "TERM" ? SIGTERM
                               : name == "HUP"  ? SIGHUP
                                                : SIGKILL;
            const char* master = std::getenv("WAVSLICE_HANG_UP");
            if (master != nullptr && signal == SIGHUP) {
                close(static_cast<int>(std::strtol(master, nullptr, 10)));
            } else {
                kill(getpid(), signal);
            }
            length /= 2;
        }
    }
    if (const char* ms = std::getenv("WAVSLICE_COPY_PAUSE")) {
        const long pause = std::strtol(ms, nullptr, 10);
        const timespec wait{pause / 1000, pause % 1000 * 1000000};
        nanosleep(&wait, nullptr);
    }
    if (envIs("WAVSLICE_COPY", "eintr")) {
        errno = EINTR;
        return -1;
    }
    if (envIs("WAVSLICE_COPY", "alternate")) {
        static bool interrupt = false;
        interrupt = !interrupt;
        if (interrupt) {
            errno = EINTR;
            return -1;
        }
        length = length < 6 ? length : 6;
    }
    if (envIs("WAVSLICE_COPY", "partial")) {
        static bool copied = false;
        copied = !copied;
        length = !copied ? 0 : length < 37 ? length : 37;
    }
    if (envIs("WAVSLICE_COPY", "zero") || length == 0) {
        return 0;
    }
    return next<CopyFn>("copy_file_range")(inFd, inOffset, outFd, outOffset, length, flags);
}

namespace {

// Makes the file WAVSLICE_TAKE_NAME names where `to` is that name, once.
void takeName(const char* to) {
    static bool taken = false;
    if (!taken && envIs("WAVSLICE_TAKE_NAME", lastComponent(to))) {
        taken = true;
        const int fd = next<OpenFn>("open")(to, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || write(fd, "taken", 5) != 5) {
            fail("interpose: take the name");
        }
        close(fd);
    }
}

}  // namespace

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    takeName(to);
    if ((flags & RENAME_NOREPLACE) != 0 && envIs("WAVSLICE_NOREPLACE", "unsupported")) {
        errno = EINVAL;
        return -1;
    }
    using RenameFn = int (*)(int, const char*, int, const char*, unsigned);
    return next<RenameFn>("renameat2")(fromDir, from, toDir, to, flags);
}

extern "C" int link(const char* from, const char* to) {
    takeName(to);
    return next<int (*)(const char*, const char*)>("link")(from, to);
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
