#!/usr/bin/env bash
# Installs what is missing, cross-builds wavslice.exe and the drop program's two faces,
# wavslice-drop.com (the console) and wavslice-drop.exe (the window), with MinGW-w64 in
# build-windows/ and checks that they need no DLL beyond the system's; then the Wine tests'
# own Windows program, wavslice_test_helper.exe, which the zip does not hold.
# WAVSLICE_WERROR=ON turns compiler warnings into errors. Next come scripts/windows_test.sh
# and scripts/windows_zip.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_windows_build_tools

echo "== Windows cross-build =="
build_release build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build-windows -j"$(nproc)" --target wavslice_test_helper

# A static build imports only from DLLs that every Windows has: the console programs from
# kernel32 and msvcrt alone, the window also from those that draw and run windows, their
# common controls and dialogs, and the shell.
window_dlls="user32.dll gdi32.dll comctl32.dll shell32.dll comdlg32.dll ole32.dll advapi32.dll"
for program in wavslice.exe wavslice-drop.com wavslice-drop.exe; do
    allowed="kernel32.dll msvcrt.dll"
    [ "$program" != wavslice-drop.exe ] || allowed="$allowed $window_dlls"
    imports=$(x86_64-w64-mingw32-objdump -p "build-windows/$program" |
        awk '/DLL Name:/ { print $3 }')
    for dll in $imports; do
        case " $allowed " in
            *" ${dll,,} "*) ;;
            *)
                echo "$program needs $dll, which is not part of Windows" >&2
                exit 1
                ;;
        esac
    done
    echo "$program imports only: $(paste -sd " " <<<"$imports")"
done
