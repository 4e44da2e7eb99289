// What both systems do alike with folders, on top of the calls each makes its own way.
#include <vector>

#include "platform/file.h"

MakeFolder fileMakeFolderFound(const char* path) {
    if (!fileIsFolder(path)) {
        return MakeFolder::TakenByFile;
    }
    std::vector<FolderEntry> entries;
    if (fileFolderEntries(path, &entries) != 0) {
        return MakeFolder::Denied;
    }
    return entries.empty() ? MakeFolder::ExistsEmpty : MakeFolder::ExistsNotEmpty;
}
