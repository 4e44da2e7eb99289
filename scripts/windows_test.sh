#!/usr/bin/env bash
# Installs what is missing and runs the Windows end-to-end tests against the programs that
# scripts/windows_build.sh built, under Wine in a Japanese locale (code page 932), on a
# console drawn on a terminal too; the tests of the drop window (a test suite whose name ends
# in "Window") after them, on a virtual display of their own (Xvfb), which is ended with
# the Wine server. Then records what wavslice.exe prints for the manuals'
# examples in build-windows/manual-examples/, which scripts/windows_zip.sh checks the HTML
# pages against.
# Wine's prefix, home and temporary files live in a scratch directory that is removed
# afterwards, once the Wine server has ended (scripts/wine.sh); a process of that prefix
# still running then fails the script, and so does anything Wine wrote into the home
# directory.
# WAVSLICE_WERROR=ON turns compiler warnings of the test program into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/wine.sh
ensure_build_tools
ensure_packages libgtest-dev wine64 locales python3-pyte
ensure_display_packages
require_windows_build
# Examples of an earlier run must not stand for this one's if it fails.
rm -rf "$windows_examples"

ensure_japanese_locale

# The test program runs on Linux and starts wavslice.exe under Wine; it shares the CP932
# test build with scripts/test.sh.
echo "== Windows end-to-end tests under Wine =="
tests=build-test-CP932
cmake -S . -B "$tests" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DWAVSLICE_CHARSET=CP932 \
    "$(werror_option)" >/dev/null
cmake --build "$tests" -j"$(nproc)" --target wavslice_wine_tests

exe=$PWD/build-windows/wavslice.exe
helper=$PWD/build-windows/wavslice_test_helper.exe
if [ ! -f "$helper" ]; then
    echo "no build-windows/wavslice_test_helper.exe: run scripts/windows_build.sh first" >&2
    exit 1
fi
# What Wine would write into a home directory, to prove it wrote nothing there.
wine_home_paths=(.wine .config/menus .local/share/applications .local/share/mime
    .local/share/desktop-directories .cache/wine)
home_before=$(for p in "${wine_home_paths[@]}"; do [ ! -e "$HOME/$p" ] || echo "$p"; done)

wine_begin wavslice-wine
manual=$scratch/manual
wine_start

# The tests, with what they run: the console ones first, without a display.
wine_tests() {
    WAVSLICE_TOOL="$PWD/tests/wine_run.sh" WAVSLICE_WINE="$wine" WAVSLICE_WINDOWS_EXE="$exe" \
        WAVSLICE_WINDOWS_HELPER="$helper" WAVSLICE_PYTHON="$debian_python" \
        WAVSLICE_SCREEN="$PWD/tests/screen.py" "$tests/tests/wavslice_wine_tests" "$@"
}
window_tests='*Window.*'
listed=$(wine_tests --gtest_list_tests --gtest_filter="$window_tests")
window_count=$(grep -c '^  ' <<<"$listed") || true

(
    wine_environment
    wine_tests --gtest_filter="-$window_tests"

    # What the manuals' examples show, as the program prints it, both streams in one file:
    # the 25.4-second take with a LIST chunk cut at 10 seconds, the usage text and a
    # missing input.
    mkdir "$manual" "$manual/take" "$manual/empty"
    "$debian_python" scripts/make_sample.py "$manual/take/take.wav" 25.4
    (cd "$manual/take" && "$wine" "$exe" take.wav 10 >"$manual/report.txt" 2>&1)
    cd "$manual/empty"
    status=0
    "$wine" "$exe" >"$manual/usage.txt" 2>&1 || status=$?
    [ "$status" -eq 255 ]
    status=0
    "$wine" "$exe" take.wav 10 >"$manual/open.txt" 2>&1 || status=$?
    [ "$status" -eq 255 ]
)
[ "$window_count" -eq 0 ] || wine_desktop
end_wine
echo "Wine server ended, no process of its prefix left"

# The window's tests, on a display that the console's never had: a server started anew,
# whose desktop takes the display.
if [ "$window_count" -gt 0 ]; then
    echo "== the drop window under Wine, on a virtual display =="
    start_display
    wine_start
    (
        wine_environment
        wine_tests --gtest_filter="$window_tests"
    )
    end_wine
    end_display
    echo "Wine server and virtual display ended, nothing of them left"
fi

home_after=$(for p in "${wine_home_paths[@]}"; do [ ! -e "$HOME/$p" ] || echo "$p"; done)
if [ "$home_after" != "$home_before" ]; then
    written=$(comm -13 <(echo "$home_before") <(echo "$home_after") | paste -sd " ")
    echo "Wine wrote into $HOME: $written" >&2
    exit 1
fi

mkdir "$windows_examples"
cp "$manual"/*.txt "$windows_examples"
echo "what wavslice.exe printed for the manuals' examples: $windows_examples/"
