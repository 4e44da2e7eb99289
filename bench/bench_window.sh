#!/usr/bin/env bash
# Times the drop window (wavslice-drop.exe) against the console drop program
# (wavslice-drop.com) cutting the same take under Wine, on a virtual display, and prints the
# figures: the median of each and their ratio, and each one's peak memory.
#
# The console's time runs from its start to the last piece under its own name, less the time
# Wine takes to start and end a console program (the median of runs that print the usage
# and end). The window's runs from Enter, pressed with the take listed and its length typed,
# to the same last piece. The helper watches for that piece from before each start, every
# millisecond (tests/windows_helper.cpp --at). Peak memory is the largest resident size of
# the program's Wine process (VmHWM): Wine's own libraries are part of it, so the window's
# is also given beside that of the window started empty.
#
# usage: bench/bench_window.sh [SIZE_MIB] [PIECE_SECONDS]     (defaults 256 and 10)
#   RF64=1 times a 5 GiB RF64 take instead (24-bit stereo at 48 kHz; RF64_MIB=N sets its
#   size). ROUNDS=N rounds of each (default 5). The takes stay in bench/.cache/ for the next
#   run. Needs the programs that scripts/windows_build.sh built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/deps.sh
source scripts/wine.sh
size_mib=${1:-256}
piece=${2:-10}
rounds=${ROUNDS:-5}
require_windows_build
ensure_packages wine64 locales
ensure_display_packages
helper=$PWD/build-windows/wavslice_test_helper.exe
console_exe=$PWD/build-windows/wavslice-drop.com
window_exe=$PWD/build-windows/wavslice-drop.exe
class=wavslice-drop

cache=$root/bench/.cache
mkdir -p "$cache"
if [ "${RF64:-0}" = 1 ]; then
    size_mib=${RF64_MIB:-5120}
    input=$cache/rf64take${size_mib}m.wav
    [ -f "$input" ] || python3 bench/bench_input.py make-rf64 "$input" "$size_mib"
    bytes_per_second=288000
else
    input=$cache/take${size_mib}m.wav
    [ -f "$input" ] || python3 bench/bench_input.py make "$input" "$size_mib"
    bytes_per_second=176400
fi

ensure_japanese_locale
wine_on_display wavslice-bench-window
wine_environment

work=$scratch/work
mkdir -p "$work"
# The take by another name, as both programs name the pieces after it.
ln "$input" "$work/take.wav" 2>/dev/null || cp "$input" "$work/take.wav"
data=$(python3 -c 'import os, sys; print(os.path.getsize(sys.argv[1]))' "$input")
# The last piece of whole seconds: the one a cut writes last.
last=$(python3 -c 'import sys
data, rate, piece = map(int, sys.argv[1:])
print("%03d" % ((data // rate - 1) // piece))' "$data" "$bytes_per_second" "$piece")
last_piece=$work/take/take_$last.wav

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# peak PID : the largest resident size the process has had, in KiB.
peak() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }
drive() { "$wine" "$helper" "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }

# watch : starts the helper waiting for the last piece; it ends once the piece is there.
watch() {
    "$wine" "$helper" --at "$(windows_path "$last_piece")" --window-wait "$class" 0 \
        >/dev/null 2>&1 &
    watcher=$!
    sleep 1
}

: >"$work/start.tsv"
for ((i = 0; i < rounds; i++)); do
    t0=$(now_ns)
    "$wine" "$console_exe" >/dev/null 2>&1 || true
    echo $(($(now_ns) - t0)) >>"$work/start.tsv"
done
start_ns=$(median <"$work/start.tsv")

echo "timing $rounds rounds: $size_mib MiB take, $piece s pieces, $(nproc) cores, under Wine"
: >"$work/console.tsv"
: >"$work/window.tsv"
: >"$work/console.mem"
: >"$work/window.mem"
for ((i = 0; i < rounds; i++)); do
    rm -rf "$work/take"
    # A window waits at the end; the watcher ends with the last piece, whatever it finds.
    "$wine" "$window_exe" >/dev/null 2>&1 &
    empty_pid=$!
    drive --window-wait "$class" 30 >/dev/null
    sleep 1
    empty_kib=$(peak "$(pgrep -f "wavslice-drop.exe$" | head -n 1)")
    drive --window-close "$class"
    wait "$empty_pid" || true

    # The console program: its answer piped, as a script gives it.
    watch
    t0=$(now_ns)
    (cd "$work" && echo "$piece" | "$wine" "$console_exe" take.wav >/dev/null 2>&1) &
    console_pid=$!
    console_kib=0
    while kill -0 "$console_pid" 2>/dev/null; do
        pid=$(pgrep -f "wavslice-drop.com take.wav" | head -n 1) || true
        if [ -n "$pid" ]; then
            console_kib=$(peak "$pid" 2>/dev/null || echo "$console_kib")
        fi
        sleep 0.05
    done
    wait "$watcher" || true
    t1=$(now_ns)
    echo $((t1 - t0 - start_ns)) >>"$work/console.tsv"
    echo "$console_kib" >>"$work/console.mem"
    python3 bench/bench_input.py check "$work/take.wav" "$piece" "$work/take" _ >/dev/null
    rm -rf "$work/take"

    # The window: the take listed, the length typed, then Enter.
    "$wine" "$window_exe" "$(windows_path "$work/take.wav")" >/dev/null 2>&1 &
    window_pid=$!
    drive --window-wait "$class" 30 >/dev/null
    drive --window-type "$class" 102 "$piece" >/dev/null
    sleep 2
    watch
    t0=$(now_ns)
    drive --window-key "$class" RETURN
    wait "$watcher" || true
    t1=$(now_ns)
    echo $((t1 - t0)) >>"$work/window.tsv"
    sleep 1
    peak "$(pgrep -f "wavslice-drop.exe Z:" | head -n 1)" >>"$work/window.mem"
    drive --window-close "$class"
    wait "$window_pid" || true
    python3 bench/bench_input.py check "$work/take.wav" "$piece" "$work/take" _ >/dev/null
    echo "round $((i + 1)): console $(tail -n 1 "$work/console.tsv") ns," \
        "window $(tail -n 1 "$work/window.tsv") ns; empty window ${empty_kib} KiB"
done

console=$(median <"$work/console.tsv")
window=$(median <"$work/window.tsv")
echo "console program (less Wine's start, $((start_ns / 1000000)) ms):" \
    "$(awk -v n="$console" 'BEGIN { printf "%.3f s", n / 1e9 }')," \
    "peak $(median <"$work/console.mem") KiB"
echo "window: $(awk -v n="$window" 'BEGIN { printf "%.3f s", n / 1e9 }')," \
    "peak $(median <"$work/window.mem") KiB (empty window ${empty_kib} KiB)"
awk -v w="$window" -v c="$console" 'BEGIN { printf "window / console: %.2fx\n", w / c }'
