# What both Linux cross toolchains share: Debian's cross compilers for
# WAVSLICE_CROSS_TRIPLE, which the including file sets, and the target's own libraries and
# headers in /usr/TRIPLE.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${WAVSLICE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${WAVSLICE_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${WAVSLICE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
