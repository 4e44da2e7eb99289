// Files on Windows: UTF-16 paths in the form that opens at any length, identities and
// versions from the file's handle, and an input no other program may write into.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>

#include <cstdint>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/utf16.h"

const char* const kNullDevice = "NUL";

std::wstring fileFullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return path;
    }
    full.resize(length);
    return full;
}

namespace {

// Paths travel through the program as UTF-8 and reach Windows as UTF-16, so that every name
// opens, and no name is replaced by a look-alike of the active code page. A path whose
// absolute form is too long for the plain Windows calls goes in the form that has no limit;
// that form is taken as it stands, so it is made absolute here first, as Windows would.
std::wstring widePath(const char* path) {
    const std::wstring given = wideFromUtf8(path);
    const std::wstring full = fileFullPath(given);
    const std::u16string form = pathToOpen(std::u16string(given.begin(), given.end()),
                                           std::u16string(full.begin(), full.end()));
    return std::wstring(form.begin(), form.end());
}

HANDLE handleOf(std::FILE* f) {
    // The C runtime gives out a descriptor's handle as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
}

std::uint64_t joined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Which file `h` is, and its version; false where Windows cannot say (a device).
bool handleInfo(HANDLE h, FileId* id, FileVersion* version) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info) == 0) {
        return false;
    }
    id->volume = info.dwVolumeSerialNumber;
    id->index = joined(info.nFileIndexHigh, info.nFileIndexLow);
    version->size = static_cast<std::int64_t>(joined(info.nFileSizeHigh, info.nFileSizeLow));
    version->modified = static_cast<std::int64_t>(
        joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    return true;
}

// A device (NUL, CON) has neither; nothing else can be it, so it keeps the zero ones. A disk
// file without them could not be told from another: false.
bool inputInfo(HANDLE h, FileId* id, FileVersion* version) {
    *id = FileId{};
    *version = FileVersion{};
    return handleInfo(h, id, version) || GetFileType(h) != FILE_TYPE_DISK;
}

// Whether the standard handle `which` goes to the file `id`.
bool standardHandleIs(DWORD which, const FileId& id) {
    const HANDLE h = GetStdHandle(which);
    FileId stream{};
    FileVersion unused;
    return h != nullptr && h != INVALID_HANDLE_VALUE && handleInfo(h, &stream, &unused) &&
           sameFile(stream, id);
}

}  // namespace

StandardStreams fileStandardStreamsTo(const FileId& id) {
    StandardStreams to;
    to.output = standardHandleIs(STD_OUTPUT_HANDLE, id);
    to.error = standardHandleIs(STD_ERROR_HANDLE, id);
    return to;
}

int fileIdentify(const char* path, FileId* id) {
    // No access asked for, so no other program's sharing stands in the way; a folder does not
    // open this way.
    const HANDLE h = CreateFileW(widePath(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return -1;
    }
    FileVersion unused;
    const bool found = GetFileType(h) == FILE_TYPE_DISK && handleInfo(h, id, &unused);
    CloseHandle(h);
    return found ? 0 : -1;
}

File fileOpenRead(const char* path, FileId* id, FileVersion* version) {
    // Without write sharing: a recorder still writing the take, or an editor saving over it,
    // would otherwise put its bytes into the pieces.
    File f(_wfsopen(widePath(path).c_str(), L"rb", _SH_DENYWR));
    if (!f || seek64(f.get(), 0) != 0 || !inputInfo(handleOf(f.get()), id, version)) {
        return File();
    }
    return f;
}

void FileHolder::operator()(void* handle) const noexcept {
    CloseHandle(handle);
}

HeldFile fileHold(const char* path, FileId* id) {
    // Shared with readers only: the cut reads it, nothing may write into it or replace it.
    const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return HeldFile();
    }
    HeldFile held(h);
    FileVersion unused;
    *id = FileId{};
    if (GetFileType(h) != FILE_TYPE_DISK || !handleInfo(h, id, &unused)) {
        return HeldFile();
    }
    return held;
}

namespace {

// A stream that owns the handle `h`, opened for writing; closes `h` where none can be made.
File writeStream(HANDLE h) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return File();
    }
    File f(_fdopen(fd, "wb"));
    if (!f) {
        _close(fd);
    }
    return f;
}

}  // namespace

File fileOpenWriteSparing(const char* path, const FileId& spared,
                          const std::vector<FileId>& alsoSpared) {
    // Opened without truncating, so the check below sees the file before anything is lost.
    const HANDLE h =
        CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return File();
    }
    FileId opened{};
    FileVersion unused;
    // A piece that cannot say which file it is might be the input: it is spared too. Messages
    // written into a piece would land among its samples.
    const bool known = handleInfo(h, &opened, &unused);
    const StandardStreams streams = fileStandardStreamsTo(opened);
    const bool same = !known || sameFile(opened, spared) || anySameFile(opened, alsoSpared) ||
                      streams.output || streams.error;
    if (same || (GetFileType(h) == FILE_TYPE_DISK && SetEndOfFile(h) == 0)) {
        CloseHandle(h);
        return File();
    }
    return writeStream(h);
}

int fileVersion(std::FILE* f, FileVersion* version) {
    FileId id;
    return inputInfo(handleOf(f), &id, version) ? 0 : -1;
}

std::string fileAbsolutePath(const std::string& path) {
    return utf8FromWide(fileFullPath(wideFromUtf8(path.c_str())));
}

EnterFolder fileEnterFolder(const char* folder) {
    if (SetCurrentDirectoryW(wideFromUtf8(folder).c_str()) != 0) {
        return EnterFolder::Entered;
    }
    return GetLastError() == ERROR_FILENAME_EXCED_RANGE ? EnterFolder::TooLong
                                                        : EnterFolder::Failed;
}

// A folder is returned to by its full path, which Windows keeps for the current one anyway.
void FolderHolder::operator()(void* folder) const noexcept {
    delete static_cast<std::string*>(folder);
}

HeldFolder fileHoldFolder(const char* path) {
    const std::string full = fileAbsolutePath(path);
    if (full.empty() || !fileIsFolder(full.c_str())) {
        return HeldFolder();
    }
    return HeldFolder(new std::string(full));
}

int fileReturnToFolder(const HeldFolder& folder) {
    if (!folder) {
        return -1;
    }
    return fileEnterFolder(static_cast<const std::string*>(folder.get())->c_str()) ==
                   EnterFolder::Entered
               ? 0
               : -1;
}

std::string fileCurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) {
        return std::string();
    }
    std::wstring path(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, path.data());
    if (length == 0 || length >= size) {
        return std::string();
    }
    path.resize(length);
    return utf8FromWide(path);
}

bool fileIsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int fileFolderEntries(const char* folder, std::vector<FolderEntry>* entries) {
    std::wstring pattern = widePath(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        // A folder with nothing in it, not even "." (a drive's root).
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            entries->push_back(
                {utf8FromWide(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        }
    } while (FindNextFileW(h, &found) != 0);
    FindClose(h);
    return 0;
}

MakeFolder fileMakeFolder(const char* path) {
    const std::wstring wide = widePath(path);
    if (CreateDirectoryW(wide.c_str(), nullptr) != 0) {
        return MakeFolder::Made;
    }
    switch (GetLastError()) {
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return fileMakeFolderFound(path);
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return MakeFolder::Denied;
        case ERROR_FILENAME_EXCED_RANGE:
            return MakeFolder::TooLong;
        default:
            return MakeFolder::Failed;
    }
}

EnterMade fileEnterMadeFolder(const char* name) {
    // The folder itself, not what a link or a junction put in its place would lead to; held
    // without delete sharing while it becomes the current one, so that nothing takes its name
    // meanwhile.
    const std::wstring wide = widePath(name);
    const HANDLE h =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EnterMade::NotOurs
                                                                              : EnterMade::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ours = GetFileInformationByHandle(h, &info) != 0 &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    const bool entered = ours && SetCurrentDirectoryW(wideFromUtf8(name).c_str()) != 0;
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (entered || !ours) {
        return entered ? EnterMade::Entered : EnterMade::NotOurs;
    }
    return error == ERROR_FILENAME_EXCED_RANGE ? EnterMade::TooLong : EnterMade::Failed;
}

bool fileNameFits(const std::string& name) {
    constexpr std::size_t kLongestName = 255;
    return wideFromUtf8(name.c_str()).size() <= kLongestName;
}

std::size_t fileHoldMost() {
    // Handles are not counted against the C runtime's streams; the system's own limit is in
    // the millions.
    return SIZE_MAX;
}

void fileRemoveEmptyFolder(const char* folder) {
    // Windows removes only an empty folder.
    RemoveDirectoryW(widePath(folder).c_str());
}

// The C runtime marks a missing standard handle as taken, so no file ever gets its number.
int fileKeepStandardStreams() {
    return 0;
}

int fileClose(File& f) {
    // This closes the handle too, and a failure there fails the close.
    return std::fclose(f.release()) == 0 ? 0 : -1;
}

int seek64(std::FILE* f, std::int64_t position) {
    return _fseeki64(f, position, SEEK_SET) == 0 ? 0 : -1;
}

std::int64_t tell64(std::FILE* f) {
    return _ftelli64(f);
}

int fileTruncate(std::FILE* f, std::int64_t size) {
    return _chsize_s(_fileno(f), size) == 0 ? 0 : -1;
}

// Windows has no call that copies between two open descriptors: the read copy does it all.
int fileKernelCopy(std::FILE*, std::FILE*, std::uint64_t, std::uint64_t* copied) {
    *copied = 0;
    return 0;
}

File fileCreateNew(const char* path) {
    // CREATE_NEW fails where the name is taken, and leaves that file alone.
    const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return File();
    }
    return writeStream(h);
}

int fileSync(std::FILE* f) {
    return std::fflush(f) == 0 && FlushFileBuffers(handleOf(f)) != 0 ? 0 : -1;
}

int fileRenameNew(const char* from, const char* to) {
    // Without MOVEFILE_REPLACE_EXISTING, a name that is taken fails the move.
    return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), 0) != 0 ? 0 : -1;
}

void fileRemove(const char* path) {
    DeleteFileW(widePath(path).c_str());
}
