#!/usr/bin/env bash
# Times wavslice against one plain copy of the input (the limit), the least work that
# writes the same pieces ("floor": create, header, kernel copy, timed inside one process,
# so without the cost of starting a program, which "start" shows) and, where installed, sox
# and ffmpeg doing the same cut; and wavslice-drop, which makes each piece reach the disk
# before it gets its name, against the floor that does the same ("synced"). Prints the
# median time and peak memory of each tool and the median ratios of wavslice and of
# wavslice-drop to each.
# With RF64=1 it goes on to time wavslice-drop cutting a 5 GiB RF64 take (24-bit stereo,
# 48 kHz) against the floor for the same pieces, the same way, and against the floor that
# makes each piece reach the disk before it gets its name, as the drop program does
# ("synced").
#
# usage: bench/bench.sh [SIZE_MIB] [PIECE_SECONDS]      (defaults 256 and 10)
#   ROUNDS=N sets the number of rounds (default 9).
#   RF64=1 adds the RF64 take, RF64_MIB=N sets its size (default 5120). The take stays in
#   the cache, and a run needs up to twice its size more (one cut, and the last cut's blocks
#   until the file system frees them). It adds a minute or two, more the first time, while
#   the take is written, so the default run leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
size_mib=${1:-256}
piece=${2:-10}
rounds=${ROUNDS:-9}
rf64=${RF64:-0}
rf64_mib=${RF64_MIB:-5120}

source scripts/deps.sh
ensure_build_tools
ensure_tool /usr/bin/time time

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target wavslice wavslice-drop -j"$(nproc)" >/dev/null
tool=$root/build-bench/wavslice
drop=$root/build-bench/wavslice-drop

# The input is made once and kept; the runs go beside it, on the same file system.
cache=${TMPDIR:-/tmp}/wavslice-bench
mkdir -p "$cache"
input=$cache/take${size_mib}m.wav
if [ ! -f "$input" ]; then
    echo "making $input"
    python3 bench/bench_input.py make "$input" "$size_mib"
fi
work=$(mktemp -d "$cache/runs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat "$input" >/dev/null  # into the page cache

# The cut, for each tool, run in an empty directory under /usr/bin/time for its peak memory.
run() {
    local rss=(/usr/bin/time -f %M -o "$work/rss")
    case $1 in
    wavslice) "${rss[@]}" "$tool" "$input" "$piece" ;;
    # It asks for the length, and cuts into a folder beside the take: here, by link_input.
    drop) "${rss[@]}" "$drop" "$PWD/${input##*/}" <<<"$piece" ;;
    copy) "${rss[@]}" cat "$input" >copy.wav ;;
    start) "${rss[@]}" true ;;
    floor) python3 "$root/bench/bench_input.py" floor "$input" "$piece" >"$work/floor" ;;
    synced) python3 "$root/bench/bench_input.py" floor "$input" "$piece" synced >"$work/floor" ;;
    sox) "${rss[@]}" sox "$input" piece.wav trim 0 "$piece" : newfile : restart ;;
    ffmpeg)
        "${rss[@]}" ffmpeg -nostdin -loglevel error -i "$input" -f segment \
            -segment_time "$piece" -c copy piece%03d.wav
        ;;
    esac
}

# A link to the input in the current directory, where the drop program then makes the
# pieces' folder, so that it goes with the run's directory.
link_input() {
    ln "$input" . 2>/dev/null || ln -s "$input" .
}

tools=(wavslice drop copy floor synced start)
command -v sox >/dev/null && tools+=(sox)
command -v ffmpeg >/dev/null && tools+=(ffmpeg)

echo "checking the pieces of a first run"
mkdir "$work/check"
(cd "$work/check" && run wavslice >/dev/null 2>&1)
python3 bench/bench_input.py check "$input" "$piece" "$work/check"
rm -rf "$work/check"
mkdir "$work/check"
(cd "$work/check" && link_input && run drop >/dev/null 2>&1)
base=${input##*/}
python3 bench/bench_input.py check "$input" "$piece" "$work/check/${base%.wav}" _
rm -rf "$work/check"

results=$work/results.tsv
: >"$results"
# One timed run. The directory is made and removed outside the timed part.
timed() {
    local name=$1 dir start end
    dir=$(mktemp -d "$work/run.XXXXXX")
    cd "$dir"
    if [ "$name" = drop ]; then
        link_input
    fi
    start=$(date +%s%N)
    run "$name" >/dev/null 2>&1
    end=$(date +%s%N)
    cd "$work"
    rm -rf "$dir"
    if [ "$name" = floor ] || [ "$name" = synced ]; then
        # Its own figure, without the interpreter's start; its memory is the interpreter's.
        printf '%s\t%s\t-\n' "$name" "$(cat "$work/floor")" >>"$results"
    else
        printf '%s\t%s\t%s\n' "$name" "$((end - start))" "$(tail -n 1 "$work/rss")" >>"$results"
    fi
}

all_rounds() {
    for ((r = 0; r < rounds; r++)); do
        # Each round starts with a different tool, so no tool always follows the same one.
        for ((i = 0; i < ${#tools[@]}; i++)); do
            timed "${tools[$(((r + i) % ${#tools[@]}))]}"
        done
    done
}

# summary SUBJECT : each tool's figures in the results, and the ratios of SUBJECT to the others.
summary() {
    python3 - "$results" "$1" <<'PY'
import collections, statistics, sys
subject = sys.argv[2]
rows = [line.split("\t") for line in open(sys.argv[1]).read().split("\n") if line]
times, rss = collections.defaultdict(list), collections.defaultdict(list)
for name, ns, kib in rows:
    times[name].append(int(ns) / 1e9)
    if kib != "-":
        rss[name].append(int(kib))
print(f"{'tool':10} {'median s':>9} {'min s':>7} {'peak RSS':>10}")
for name in times:
    print(f"{name:10} {statistics.median(times[name]):9.3f} {min(times[name]):7.3f} "
          + (f"{max(rss[name]) / 1024:7.1f} MiB" if rss[name] else f"{'-':>10}"))
# Ratios per round, then their median: a slow moment of the machine hits one round only.
# "start" is what starting a program costs here; every timed figure but the floor holds it.
for other in [n for n in times if n not in (subject, "start")]:
    ratios = [a / b for a, b in zip(times[subject], times[other])]
    print(f"{subject}/{other}: {statistics.median(ratios):.2f}")
PY
}

echo "timing ${rounds} rounds: $size_mib MiB, $piece s pieces, $(nproc) cores, ${tools[*]}"
all_rounds
summary wavslice
summary drop
if [ "$rf64" != 1 ]; then
    exit 0
fi

# The drop program on a take past 4 GiB. Random bytes, as above, rather than a sparse file:
# they are written once, at a few hundred MB/s here, and a hole would be read as zeros that
# no disk holds, which flatters both sides.
input=$cache/rf64take${rf64_mib}m.wav
if [ ! -f "$input" ]; then
    echo "making $input"
    python3 "$root/bench/bench_input.py" make-rf64 "$input" "$rf64_mib"
fi
cat "$input" >/dev/null
base=${input##*/}
base=${base%.wav}

echo "checking the pieces of a first run of wavslice-drop"
mkdir "$work/check"
(cd "$work/check" && link_input && run drop >/dev/null 2>&1)
python3 "$root/bench/bench_input.py" check "$input" "$piece" "$work/check/$base" _
rm -rf "$work/check"

results=$work/rf64.tsv
: >"$results"
tools=(drop floor synced)
echo "timing ${rounds} rounds: RF64 $rf64_mib MiB, $piece s pieces, $(nproc) cores, ${tools[*]}"
all_rounds
summary drop
