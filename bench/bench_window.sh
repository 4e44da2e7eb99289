#!/usr/bin/env bash
# Times the drop window (wavslice-drop.exe) against the console drop program
# (wavslice-drop.com) cutting the same take under Wine, on a virtual display, and prints the
# figures: the median of each and their ratio, and each one's peak memory.
#
# Each cut is timed the same way in both: from its first piece's unfinished file to its last
# piece under its own name, as two watchers of the tests' helper see them (it looks every
# millisecond: tests/windows_helper.cpp --at), started before the program is. Neither Wine's
# start nor a key's way into the window counts. Peak memory is the largest resident size of
# the program's Wine process (VmHWM, or time(1)'s maximum resident size): Wine's own libraries
# are part of it, so the window's is also given beside that of the window started empty.
# Each program goes first in every other round, after the pieces of the run before were
# removed and the removal synced.
#
# usage: bench/bench_window.sh [SIZE_MIB] [PIECE_SECONDS]     (defaults 256 and 10)
#   RF64=1 times a 5 GiB RF64 take instead (24-bit stereo at 48 kHz; RF64_MIB=N sets its
#   size). ROUNDS=N rounds of each (default 5). The takes stay in $TMPDIR/wavslice-bench/,
#   as bench/bench.sh's do, for the next run. Needs the programs that scripts/windows_build.sh
#   built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/deps.sh
source scripts/wine.sh
size_mib=${1:-256}
piece=${2:-10}
rounds=${ROUNDS:-5}
require_windows_build
ensure_packages wine64 locales time
ensure_display_packages
helper=$PWD/build-windows/wavslice_test_helper.exe
console_exe=$PWD/build-windows/wavslice-drop.com
window_exe=$PWD/build-windows/wavslice-drop.exe
class=wavslice-drop

# The takes of bench/bench.sh, which both benches make once.
cache=${TMPDIR:-/tmp}/wavslice-bench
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

# watch : starts the two watchers of the cut to come; each notes when it saw its file.
watch() {
    local file
    watchers=()
    for file in take_000.wav.part "${last_piece##*/}"; do
        (
            "$wine" "$helper" --at "$(windows_path "$work/take/$file")" \
                --window-wait "$class" 0 >/dev/null 2>&1 || true
            now_ns >"$work/$file.seen"
        ) &
        watchers+=($!)
    done
    sleep 1
}

# watched : waits for the watchers and prints the nanoseconds between the two files.
watched() {
    wait "${watchers[@]}"
    echo $(($(cat "$work/${last_piece##*/}.seen") - $(cat "$work/take_000.wav.part.seen")))
}

echo "timing $rounds rounds: $size_mib MiB take, $piece s pieces, $(nproc) cores, under Wine"
: >"$work/console.tsv"
: >"$work/window.tsv"
: >"$work/console.mem"
: >"$work/window.mem"
# The console program: its answer piped, as a script gives it.
run_console() {
    watch
    (cd "$work" && echo "$piece" | /usr/bin/time -f %M -o "$work/console.kib" \
        "$wine" "$console_exe" take.wav >/dev/null 2>&1)
    watched >>"$work/console.tsv"
    cat "$work/console.kib" >>"$work/console.mem"
}

# The window: the take listed, the length typed, then Enter.
run_window() {
    "$wine" "$window_exe" "$(windows_path "$work/take.wav")" >/dev/null 2>&1 &
    local window_pid=$!
    drive --window-wait "$class" 30 >/dev/null
    drive --window-type "$class" 102 "$piece" >/dev/null
    sleep 2
    watch
    drive --window-key "$class" RETURN
    watched >>"$work/window.tsv"
    sleep 1
    peak "$(pgrep -f "wavslice-drop.exe Z:" | head -n 1)" >>"$work/window.mem"
    drive --window-close "$class"
    wait "$window_pid" || true
}

# Each cut's pieces checked, then removed and the removal made to reach the disk, so that no
# run pays for the one before.
tidy() {
    python3 bench/bench_input.py check "$work/take.wav" "$piece" "$work/take" _ >/dev/null
    rm -rf "$work/take"
    sync
}

for ((i = 0; i < rounds; i++)); do
    # The window started empty, for what Wine's libraries take.
    "$wine" "$window_exe" >/dev/null 2>&1 &
    empty_pid=$!
    drive --window-wait "$class" 30 >/dev/null
    sleep 1
    empty_kib=$(peak "$(pgrep -f "wavslice-drop.exe$" | head -n 1)")
    drive --window-close "$class"
    wait "$empty_pid" || true

    # Each goes first in every other round.
    if ((i % 2 == 0)); then
        run_console && tidy && run_window && tidy
    else
        run_window && tidy && run_console && tidy
    fi
    echo "round $((i + 1)): console $(tail -n 1 "$work/console.tsv") ns," \
        "window $(tail -n 1 "$work/window.tsv") ns; empty window ${empty_kib} KiB"
done

console=$(median <"$work/console.tsv")
window=$(median <"$work/window.tsv")
echo "console program:" \
    "$(awk -v n="$console" 'BEGIN { printf "%.3f s", n / 1e9 }')," \
    "peak $(median <"$work/console.mem") KiB"
echo "window: $(awk -v n="$window" 'BEGIN { printf "%.3f s", n / 1e9 }')," \
    "peak $(median <"$work/window.mem") KiB (empty window ${empty_kib} KiB)"
awk -v w="$window" -v c="$console" 'BEGIN { printf "window / console: %.2fx\n", w / c }'
