#!/usr/bin/env bash
# Installs what is missing, cross-builds wavslice.exe and wavslice-drop.exe with MinGW-w64
# in build-windows/ and checks that they need no DLL beyond the system's; then the Wine
# tests' own Windows program, wavslice_test_helper.exe, which the zip does not hold.
# WAVSLICE_WERROR=ON turns compiler warnings into errors. Next come scripts/windows_test.sh
# and scripts/windows_zip.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_windows_build_tools

echo "== Windows cross-build =="
build_release build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build-windows -j"$(nproc)" --target wavslice_test_helper

# A static build imports only from DLLs that every Windows has.
for program in wavslice.exe wavslice-drop.exe; do
    imports=$(x86_64-w64-mingw32-objdump -p "build-windows/$program" |
        awk '/DLL Name:/ { print $3 }')
    for dll in $imports; do
        case "${dll,,}" in
            kernel32.dll | msvcrt.dll) ;;
            *)
                echo "$program needs $dll, which is not part of Windows" >&2
                exit 1
                ;;
        esac
    done
    echo "$program imports only: $(paste -sd " " <<<"$imports")"
done
