// Runs the cross-built tool under qemu-user with the arguments it was given: the tests'
// WAVSLICE_TOOL where no binfmt_misc starts a foreign program by itself (scripts/cross.sh
// builds it). Linked statically and replaced by the emulator at once, so that no loader of
// this machine reads the target's LD_PRELOAD (the test interposer), and nothing holds a
// descriptor that a test's descriptor limit counts for the tool.
//   WAVSLICE_EMULATOR  the emulator's path, WAVSLICE_SYSROOT the target's libraries,
//   WAVSLICE_EXE       the tool
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    std::vector<char*> command{const_cast<char*>(WAVSLICE_EMULATOR), const_cast<char*>("-L"),
                               const_cast<char*>(WAVSLICE_SYSROOT),
                               const_cast<char*>(WAVSLICE_EXE)};
    command.insert(command.end(), argv + 1, argv + argc);
    command.push_back(nullptr);
    execv(command[0], command.data());
    // Standard error may be closed, or be what the test reads: either way, the status says it.
    std::perror(WAVSLICE_EMULATOR);
    return 127;
}
