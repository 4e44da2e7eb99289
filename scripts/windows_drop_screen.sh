#!/usr/bin/env bash
# Shows what a user sees at the end of a drop under Wine, in a Japanese locale, on a console
# of COLUMNSxROWS (80x30 unless given): a folder of takes of every common kind, the length
# answered "10", the window closed with a key. Prints that final screen, then says on
# standard error where lines of the whole run wrap at that width, and fails where one wraps
# inside a word or a number. Needs the programs that scripts/windows_build.sh built.
#
#   scripts/windows_drop_screen.sh [COLUMNSxROWS] > screen.txt
#
# The takes are made with sox and Python in a scratch Wine prefix, as C:\録音\ライブ, which is
# removed afterwards, once the Wine server has ended (scripts/wine.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/wine.sh
source scripts/takes.sh
ensure_packages wine64 locales python3-pyte sox
require_windows_build
ensure_japanese_locale
size=${1:-80x30}
columns=${size%x*}

drop=$PWD/build-windows/wavslice-drop.com
wine_begin wavslice-screen
wine_start
wine_environment

# Made once, copied afresh for each run: a run leaves the folders of its pieces beside them.
made=$scratch/takes
takes="$prefix/drive_c/録音/ライブ"
mkdir -p "$made" "$(dirname "$takes")"
make_takes "$made"

# The key the window waits for, once it asks for one.
press=$("$debian_python" -c 'print("キーを押すと、このウィンドウを閉じます。")')
screen=$PWD/tests/screen.py
# A drop of the folder at SIZE, from the takes as made unless AGAIN is given: then the
# folders of the last run's pieces are still there. The run ends with 255, since some of the
# files are not cut: the screen says so.
on_screen() {
    [ $# -gt 1 ] || { rm -rf "$takes" && cp -r "$made" "$takes"; }
    (cd "$takes" && "$debian_python" "$screen" --size "$1" --type "長さ:" '10\r' \
        --type "$press" " " "$wine" "$drop" 'C:\録音\ライブ') || [ $? -eq 255 ]
}
on_screen "$size"
# Whole runs, on rows enough for all of them, for where their lines wrap: the first cut, and
# a cut again, whose lines name the earlier folders too.
on_screen "${columns}x1000" >"$scratch/first.txt"
on_screen "${columns}x1000" again >"$scratch/again.txt"
"$debian_python" - "$columns" "$scratch/first.txt" "$scratch/again.txt" <<'EOF'
import sys
import unicodedata

columns = int(sys.argv[1])


def wide(c):
    return unicodedata.east_asian_width(c) in "WF"


def width(text):
    return sum(2 if wide(c) else 1 for c in text)


# Japanese breaks between any two of its characters, but not before these.
no_break_before = "、。，．・：；？！ー」』）)]…"
bad = 0
for path in sys.argv[2:]:
    rows = open(path, encoding="utf-8").read().split("\n")
    wraps = 0
    for row, following in zip(rows, rows[1:]):
        # A row filled to its end, or to the column before a wide character that did not fit.
        # One that fills it, followed by a row that starts no word, is most likely a line of
        # exactly that width, after which Windows' own console may leave an empty row.
        full = width(row) == columns
        if full and following[:1] in ("", " "):
            print(f"fills its row: {row!r}", file=sys.stderr)
            continue
        if not (full or (width(row) == columns - 1 and following and wide(following[0]))):
            continue
        wraps += 1
        last, first = row[-1], following[0]
        if last == " ":
            what = "at a space"
        elif last.isascii() or first.isascii() or first in no_break_before:
            what = "inside a word or a number"
            bad += 1
        else:
            what = "between Japanese characters"
        print(f"wraps {what}: {row!r} | {following!r}", file=sys.stderr)
    print(f"{path.rsplit('/', 1)[-1]}: {wraps} lines wrap at {columns} columns", file=sys.stderr)
sys.exit(1 if bad else 0)
EOF
