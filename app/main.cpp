// wavslice: cuts a stereo 8/16-bit PCM WAV file into numbered pieces of whole seconds.
#include <string>
#include <vector>

#include "app/args.h"
#include "app/cut.h"
#include "platform/console.h"
#include "platform/file.h"
#include "text/messages.h"

#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace {

// Started from Explorer (a double-click, or a file dropped on its icon), the program is alone
// on a console whose window closes as soon as it ends, and every stream is that console's.
// From a prompt or a script (shared console, files, pipes), never: always false on Linux.
bool windowClosesAtEnd() {
    return consoleOwnedAlone() && consoleIs(stdin) && consoleIs(stdout) && consoleIs(stderr);
}

int run(int argc, char** argv) {
    // Started with a closed standard stream, a piece would take its descriptor and receive
    // the messages meant for it.
    if (fileKeepStandardStreams() != 0) {
        msgCannotOpen(kNullDevice);
        return -1;
    }
    if (argc != 3) {
        printUsage();
        // Where the window would vanish with the usage: where the program is meant to be
        // used, and the window kept until a key is pressed.
        if (windowClosesAtEnd()) {
            msgUsageFromAPrompt();
            consoleWaitForKey(msgDropPressAKey);
            msgLineEnd();
        }
        return -1;
    }
    // Parsed now but judged by the split plan, so a refused length follows the full report.
    return cutFile(argv[1], parsePieceSeconds(argv[2]));
}

}  // namespace

#ifdef _WIN32
// Windows hands over the command line in UTF-16, where every file name is whole; the narrow
// one would have replaced what the code page lacks by look-alikes. Inside the program every
// path is UTF-8, turned back into UTF-16 only where a file is opened.
int wmain(int argc, wchar_t** wideArgv) {
    std::vector<std::string> args = utf8Arguments(argc, wideArgv);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return run(argc, argv.data());
}
#else
int main(int argc, char** argv) {
    return run(argc, argv);
}
#endif
