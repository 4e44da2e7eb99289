// Preloaded into the tool by the end-to-end tests (LD_PRELOAD) to make one thing happen at an
// exact moment of a run, which no outside process could time:
//   WAVSLICE_AT_OPEN=<name> WAVSLICE_RENAME=<from>:<to>
//       renames <from> to <to> just before the first open() of a path whose last component
//       is <name>, as a user's `mv` between two pieces would;
//   WAVSLICE_FAIL_CLOSE=<name>
//       fclose() of a stream on a file whose last component is <name> closes it, then fails
//       with EIO, as NFS, SMB and FUSE report a write error that only the close sees.
// Anything else passes straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* lastComponent(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

void atOpen(const char* path) {
    static bool done = false;
    const char* rename = std::getenv("WAVSLICE_RENAME");
    if (done || rename == nullptr || !envIs("WAVSLICE_AT_OPEN", lastComponent(path))) {
        return;
    }
    done = true;
    const std::string fromTo = rename;
    const auto colon = fromTo.find(':');
    if (std::rename(fromTo.substr(0, colon).c_str(), fromTo.substr(colon + 1).c_str()) != 0) {
        std::perror("interpose: rename");
        std::_Exit(125);
    }
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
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
    bool fail = false;
    if (const char* name = std::getenv("WAVSLICE_FAIL_CLOSE")) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fileno(f));
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            fail = std::strcmp(lastComponent(target), name) == 0;
        }
    }
    const int result = next<int (*)(std::FILE*)>("fclose")(f);
    if (fail) {
        errno = EIO;
        return EOF;
    }
    return result;
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
