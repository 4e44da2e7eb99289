#!/usr/bin/env bash
# Installs what is missing, cross-builds the tool and its tests for two targets unlike the
# build machine and runs every test on each: i686, where size_t and long are 32 bits, run
# natively by the x86-64 kernel and always built with compiler warnings as errors; and s390x,
# which is big-endian, run under qemu-user. GoogleTest is built for each target from Debian's
# sources. WAVSLICE_WERROR=ON turns compiler warnings into errors for s390x too.
# Everything the tests start carries a mark in its environment; whatever still runs when the
# script returns is ended, and the scratch directory removed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages libgtest-dev g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user-static
# The manual check renders the pages as man does.
ensure_tool groff groff-base

jobs=$(nproc)

cleanup() {
    local left
    left=$(processes_with WAVSLICE_CROSS_RUN "$scratch")
    if [ -n "$left" ]; then
        printf 'ending leftover processes:\n%s\n' "$left" >&2
        kill_processes <<<"$left"
    fi
    rm -rf "$scratch"
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-cross.XXXXXX")
trap cleanup EXIT
mkdir "$scratch/tmp"

# marked COMMAND... : runs COMMAND with this run's mark, its temporary files in the scratch
# directory.
marked() {
    WAVSLICE_CROSS_RUN=$scratch TMPDIR=$scratch/tmp "$@"
}

# build_and_test NAME TRIPLE WERROR : builds GoogleTest and then the project for TRIPLE with
# cmake/TRIPLE.cmake in build-cross-NAME/, and runs every test there.
build_and_test() {
    local name=$1 triple=$2 werror=$3
    local dir=build-cross-$name
    local toolchain=$PWD/cmake/$triple.cmake
    local gtest=$PWD/$dir/gtest
    local start=$SECONDS
    echo "== $name: GoogleTest =="
    cmake -S /usr/src/googletest -B "$dir/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
    marked cmake --build "$dir/googletest" -j"$jobs" >/dev/null
    cmake --install "$dir/googletest" >/dev/null

    echo "== $name: build =="
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=ON -DWAVSLICE_WARNINGS_AS_ERRORS="$werror" \
        -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null
    # The test programs list their tests as they are built, under the emulator where one is set;
    # there the build also makes the host wrapper that the tests start the tool through.
    marked cmake --build "$dir" -j"$jobs"

    echo "== $name: tests =="
    # A test takes seconds, under the emulator too. The bound is a guard against a runaway
    # fault, such as one that has the tool walk gigabytes of a sparse test file eight bytes at
    # a time, printing a line for each step, which would otherwise fill the disk for hours.
    (cd "$dir" && marked ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 120)
    echo "== $name: built and tested in $((SECONDS - start)) s =="
}

build_and_test i686 i686-linux-gnu ON
build_and_test s390x s390x-linux-gnu "${WAVSLICE_WERROR:-OFF}"
