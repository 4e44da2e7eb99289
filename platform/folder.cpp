// What both systems do alike with folders, on top of the calls each makes its own way.
#include "platform/file.h"

MakeFolder fileMakeFolderFound(const char* path) {
    // Empty or not, listed or not, a folder there is another's: another run may have just made
    // it for its own pieces.
    return fileIsFolder(path) ? MakeFolder::Exists : MakeFolder::TakenByFile;
}
