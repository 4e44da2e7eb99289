# Cross-build for 64-bit big-endian IBM Z Linux with Debian's g++-s390x-linux-gnu, run under
# qemu-user (qemu-user-static):
#   cmake -S . -B build-cross-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
# ctest and the test discovery start the test programs through the emulator; a program they
# start in turn needs it named as well (see tests/CMakeLists.txt).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(WAVSLICE_CROSS_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# The sysroot holds the target's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L /usr/${WAVSLICE_CROSS_TRIPLE})
