# Cross-build for 32-bit x86 Linux with Debian's g++-i686-linux-gnu:
#   cmake -S . -B build-cross-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
# An x86-64 kernel runs the result as it is. The programs name the cross toolchain's loader
# and libraries themselves, so no 32-bit libraries need to be installed for them to start.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(WAVSLICE_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

set(wavslice_cross_lib /usr/${WAVSLICE_CROSS_TRIPLE}/lib)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--dynamic-linker=${wavslice_cross_lib}/ld-linux.so.2 -Wl,-rpath,${wavslice_cross_lib}")
# The test interposer is preloaded into the tool and needs the same libraries.
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,-rpath,${wavslice_cross_lib}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath,${wavslice_cross_lib}")
