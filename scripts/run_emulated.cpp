// Runs the cross-built tool under its emulator with the arguments it was given: the tests'
// WAVSLICE_TOOL where no binfmt_misc starts a foreign program by itself (the cross build
// compiles it for the build machine, cmake/run_emulated). Linked statically and replaced by
// the emulator at once, so that no loader of this machine reads the target's LD_PRELOAD
// (the test interposer), and nothing holds a descriptor that a test's descriptor limit
// counts for the tool.
//   WAVSLICE_EMULATOR  the emulator's path and arguments, as string literals
//   WAVSLICE_EXE       the tool
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    std::vector<char*> command;
    for (const char* word : {WAVSLICE_EMULATOR, WAVSLICE_EXE}) {
        command.push_back(const_cast<char*>(word));
    }
    command.insert(command.end(), argv + 1, argv + argc);
    command.push_back(nullptr);
    execv(command[0], command.data());
    // Standard error may be closed, or be what the test reads: either way, the status says it.
    std::perror(command[0]);
    return 127;
}
