#!/usr/bin/env bash
# usage: tests/windows_ends_clean.sh SCRIPT
# Runs SCRIPT (scripts/windows_test.sh, which starts Wine) as a caller that captures its
# output does, out=$(... 2>&1), and fails unless it passes, the capture returns (a process
# of it that lived on would hold the pipe open) and no process of its Wine prefix, nor any
# other that it started (a virtual display), is left. The script makes its prefix under
# TMPDIR, so it gets a scratch TMPDIR of its own here, where any leftover is looked for, and
# which every process it starts inherits. WINDOWS_LIMIT (seconds, default 1200) bounds the wait
# for a capture that never returns.
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: tests/windows_ends_clean.sh SCRIPT" >&2
    exit 2
fi
name=$1
script=$(realpath "$1")
cd "$(dirname "$0")/.."
source scripts/deps.sh
limit=${WINDOWS_LIMIT:-1200}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-windows-run.XXXXXX")
log=$scratch/windows.log

# What it started: its Wine prefix's processes, and all that keep the TMPDIR given to it.
left_behind() {
    processes_with WINEPREFIX "$scratch"
    processes_with TMPDIR "$scratch"
}
trap 'left_behind | kill_processes; rm -rf "$scratch"' EXIT

# The capture is made in a child shell, so that a pipe held open keeps the child waiting and
# not this script; timeout then ends the child. tee keeps a copy to show.
status=0
# shellcheck disable=SC2016  # the child expands it
TMPDIR=$scratch timeout --kill-after=30 "$limit" \
    bash -c 'set -o pipefail; out=$(bash "$1" 2>&1 | tee "$0")' "$log" "$script" \
    >/dev/null 2>&1 || status=$?
cat "$log"

echo "== what $name left =="
failed=0
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "out=\$(bash $name 2>&1) did not return within $limit s" >&2
    failed=1
elif [ "$status" -ne 0 ]; then
    echo "$name failed (status $status)" >&2
    failed=1
fi
# Without this, a script that put its prefix elsewhere would pass the search below unseen.
prefix=$(sed -n 's/^Wine prefix \(.*\) made in .*/\1/p' "$log")
case $prefix in
"$scratch"/*) ;;
*)
    echo "$name did not report a Wine prefix under its TMPDIR ($prefix)" >&2
    failed=1
    ;;
esac
left=$(left_behind | sort -un)
if [ -n "$left" ]; then
    printf 'processes of %s outlived it:\n%s\n' "$name" "$left" >&2
    failed=1
fi
[ "$failed" -eq 0 ] || exit 1
echo "the capture returned, and no process of its Wine prefix, nor any other it started, is left"
