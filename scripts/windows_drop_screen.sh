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
tone() { sox -n -r "$1" "${@:2}" synth 25.4 sine 440 gain -6; }
tone 44100 -c 2 -b 16 "$made/stereo16.wav"
tone 44100 -c 1 -b 16 "$made/mono.wav"
tone 48000 -c 2 -b 24 "$made/24bit.wav"
tone 48000 -c 2 -b 32 -e floating-point "$made/float32.wav"
tone 48000 -c 6 -b 16 "$made/surround51.wav"
tone 44100 -c 2 -e ima-adpcm "$made/adpcm.wav"
tone 48000 -c 2 -b 16 "$scratch/plain.wav"
: >"$made/empty.wav"
# RF64, as recorders write a take past 4 GiB, and a take whose recorder stopped before it
# wrote the sizes (both 0), each from the plain take's "fmt " and data.
"$debian_python" - "$scratch/plain.wav" "$made/rf64.wav" "$made/unfinished.wav" <<'EOF'
import struct
import sys

plain, rf64, unfinished = sys.argv[1:]
with open(plain, "rb") as f:
    wav = f.read()
chunks, at = {}, 12
while at + 8 <= len(wav):
    cid, size = wav[at:at + 4], struct.unpack("<I", wav[at + 4:at + 8])[0]
    chunks[cid] = wav[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
fmt, data = chunks[b"fmt "], chunks[b"data"]
fmt_chunk = b"fmt " + struct.pack("<I", len(fmt)) + fmt
frames = len(data) // struct.unpack("<H", fmt[12:14])[0]
ds64 = struct.pack("<QQQI", 4 + 36 + len(fmt_chunk) + 8 + len(data), len(data), frames, 0)
with open(rf64, "wb") as f:
    f.write(b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + b"ds64" + struct.pack("<I", 28)
            + ds64 + fmt_chunk + b"data" + struct.pack("<I", 0xFFFFFFFF) + data)
with open(unfinished, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 0) + b"WAVE" + fmt_chunk + b"data" + struct.pack("<I", 0)
            + data)
EOF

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
