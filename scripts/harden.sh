#!/usr/bin/env bash
# The hardening checks: every test of both charset builds under ASan and UBSan, clang-tidy
# and cppcheck over all our sources, and over those of the Windows programs as the MinGW
# build compiles them (any finding fails), and the end-to-end tests with the tool under
# valgrind. WAVSLICE_WERROR=ON turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages libgtest-dev
ensure_tool clang++ clang
ensure_tool clang-tidy clang-tidy
ensure_tool cppcheck cppcheck
ensure_tool valgrind valgrind
ensure_packages libclang-rt-dev
# The MinGW build, whose configure step also wants mandoc for the manual's HTML pages.
ensure_packages g++-mingw-w64-x86-64 mingw-w64
ensure_tool mandoc mandoc
jobs=$(nproc)
sources=(app platform text wav split fuzz tests)
mingw=x86_64-w64-mingw32

# tidy BUILD [ARG...] : clang-tidy with BUILD's compile commands and ARGs over each file named
# on standard input (NUL after each); any finding fails. One file per run: clang 14's
# analyser has reported phantom findings across files.
tidy() {
    local build=$1
    shift
    if ! xargs -0 -n1 -P"$jobs" clang-tidy -p "$build" --quiet "$@" \
        >"$build/clang-tidy.log" 2>&1; then
        grep -E -A3 'warning:|error:' "$build/clang-tidy.log" || cat "$build/clang-tidy.log"
        echo "clang-tidy found problems" >&2
        exit 1
    fi
    echo "clean"
}

# check_cppcheck ARG... : cppcheck with our checks over the files, libraries and defines in ARGs.
# useStlAlgorithm: a loop of push_back reads better than std::transform with an inserter.
check_cppcheck() {
    cppcheck --std=c++17 --language=c++ --enable=warning,style,performance,portability \
        --inline-suppr --error-exitcode=1 --quiet -I . --suppress=missingIncludeSystem \
        --suppress=useStlAlgorithm "$@"
    echo "clean"
}

echo "== sanitizers =="
WAVSLICE_SANITIZE=ON bash scripts/test.sh

echo "== clang-tidy =="
# The fuzz targets are configured too, so that their sources have compile commands.
CXX=clang++ cmake -S . -B build-analyse -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DWAVSLICE_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The Windows halves of the platform files, the drop window and the Wine tests' Windows
# helper are Windows' alone: this Linux build has no compile commands for them, and the
# Windows section below reads them.
find "${sources[@]}" -name '*.cpp' ! -name '*_windows.cpp' ! -path app/drop_window.cpp \
    ! -path tests/windows_helper.cpp -print0 | tidy build-analyse

echo "== cppcheck =="
check_cppcheck --library=googletest --library=posix "${sources[@]}"

echo "== clang-tidy (Windows) =="
# The MinGW build's compile commands, so that the Windows halves and files are read too.
cmake -S . -B build-analyse-windows --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t windows_files < <(python3 -c 'import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(entry["file"]))' build-analyse-windows/compile_commands.json)
[ ${#windows_files[@]} -gt 0 ] || { echo "the MinGW build compiles no file" >&2; exit 1; }
# Clang finds MinGW's C headers below the sysroot, but not its C++ ones: it cannot read a GCC
# version named like 12-win32. Those come from the MinGW compiler's own search list, the
# variant (win32 or posix threads) that the build uses.
windows_tidy=("--extra-arg=--target=$mingw" "--extra-arg=--sysroot=/usr/$mingw"
    --extra-arg=-nostdinc++)
while IFS= read -r dir; do
    windows_tidy+=("--extra-arg=-isystem$dir")
done < <("$mingw-g++" -x c++ -E -v /dev/null 2>&1 >/dev/null |
    sed -n '/<\.\.\.> search starts here/,/End of search list/s/^ \(.*\/c++.*\)/\1/p')
printf '%s\0' "${windows_files[@]}" | tidy build-analyse-windows "${windows_tidy[@]}"

echo "== cppcheck (Windows) =="
check_cppcheck --library=windows -D_WIN32 "${windows_files[@]}"

echo "== valgrind =="
# ASan sees the tool's memory errors; valgrind also sees reads of uninitialised memory. Each
# tool run the end-to-end tests start runs under it, and a report fails the run.
cmake -S . -B build-valgrind -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    "$(werror_option)" >/dev/null
cmake --build build-valgrind -j"$jobs" --target wavslice wavslice_e2e_tests
# Valgrind cannot start where the tool can: with only five descriptors (it keeps some of its
# own), or with standard error closed (where its reports go); nor may a child lower its
# open-file limit to 1024, below valgrind's own descriptors. Those runs are left to ASan.
valgrind --trace-children=yes --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite -q build-valgrind/tests/wavslice_e2e_tests \
    --gtest_filter=-ToolInput.InputThatCannotBeReopenedFailsThePiece:LinuxDropFolders.MoreTakesThanTheOpenFileLimit:*ToolClosedStream*/StandardError:*ToolClosedStream*/OutputAndError:*ToolClosedStream*/InputAndError:*ToolClosedStream*/AllThree
