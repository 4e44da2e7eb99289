#!/usr/bin/env bash
# Takes pictures of the drop window, wavslice-drop.exe, under Wine in a Japanese locale, on a
# virtual display (Xvfb), in each state a user meets, into FOLDER as PNG files cut to the
# window:
#   empty.png     started with no file, as a double-click starts it
#   listed.png    started with a folder of takes of every common kind (scripts/takes.sh),
#                 a sample take (scripts/make_sample.py) and a long take
#   refusal.png   a length typed that is no length ("abc")
#   length.png    the length typed ("10")
#   cutting.png   Enter pressed: the long take (400 MB, a hole on disk) being cut
#   done.png      the run over
#   reason.png    the take that was not cut (IMA ADPCM) chosen in the list
# The window is driven and read with tests/windows_helper.cpp, which finds it by its class
# and its controls by their numbers (app/drop_window_ids.h). Needs the programs that
# scripts/windows_build.sh built; WAVSLICE_DROP_WINDOW names another program to show in
# place of build-windows/wavslice-drop.exe. Everything runs in a scratch Wine prefix, which
# is removed afterwards, once the Wine server and the display have ended (scripts/wine.sh).
#
#   scripts/windows_window_screens.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/wine.sh
source scripts/takes.sh
if [ $# -ne 1 ]; then
    echo "usage: scripts/windows_window_screens.sh FOLDER" >&2
    exit 2
fi
mkdir -p "$1"
out=$(realpath "$1")
ensure_packages wine64 locales sox imagemagick
ensure_display_packages
require_windows_build
ensure_japanese_locale
window=$(realpath "${WAVSLICE_DROP_WINDOW:-build-windows/wavslice-drop.exe}")
helper=$PWD/build-windows/wavslice_test_helper.exe
class=wavslice-drop
# The controls, by app/drop_window_ids.h.
start_button=1 cancel_button=2 take_list=101 length_box=102 run_progress=107

wine_on_display wavslice-window-screens
wine_environment

# The takes: a folder of every common kind, the sample of the manuals, and a long take whose
# cut lasts long enough to be seen: 37 minutes of CD audio (400 MB) that swells and fades.
takes="$prefix/drive_c/録音/ライブ"
mkdir -p "$takes"
make_takes "$takes"
"$debian_python" scripts/make_sample.py "$takes/sample.wav"
sox -n -r 44100 -c 2 -b 16 "$takes/long.wav" synth 37:47 sine 220 tremolo 0.004 85 gain -6

# drive COMMAND ARGUMENT... : the helper's window command.
drive() { "$wine" "$helper" "$@"; }

# wait_for WHAT SECONDS CHECK : waits until the function CHECK passes on the window's controls
# as the helper prints them ($now); fails saying WHAT it waited for after SECONDS.
wait_for() {
    local end=$((SECONDS + $2))
    until now=$(drive --window-texts "$class") && "$3"; do
        if [ "$SECONDS" -ge "$end" ]; then
            printf 'the window never showed %s within %s s; it showed:\n%s\n' "$1" "$2" \
                "${now:-}" >&2
            return 1
        fi
        sleep 0.2
    done
}

# field ID N : the Nth field of the line of control ID (or of a list's row, ID:ROW) in $now.
field() {
    # shellcheck disable=SC2016  # awk's own fields
    awk -F '\t' -v id="$1" -v n="$2" '$1 == id { print $n; exit }' <<<"$now"
}

# The states, by what the controls show.
listed() { [ -n "$(field "$take_list:0" 1)" ]; }
start_off() { [ "$(field "$start_button" 3)" = 0 ]; }
start_on() { [ "$(field "$start_button" 3)" = 1 ]; }
# The run's progress bar: position, low, high.
run_at() {
    local value
    value=$(field "$run_progress" "$1")
    echo "${value:-0}"
}
cutting() {
    [ "$(field "$cancel_button" 3)" = 1 ] && [ "$(run_at 5)" -gt "$(run_at 6)" ] &&
        [ "$(run_at 5)" -lt "$(run_at 7)" ]
}
run_over() {
    [ "$(field "$cancel_button" 3)" = 0 ] && [ "$(run_at 7)" -gt "$(run_at 6)" ] &&
        [ "$(run_at 5)" -eq "$(run_at 7)" ]
}

# shoot NAME : a picture of the window, cut out of the screen, into FOLDER/NAME.png, once
# the window has drawn what it shows.
shoot() {
    local geometry
    geometry=$(drive --window-rect "$class" | tr -d '\r')
    sleep 0.5
    import -display "$wine_display" -window root -crop "$geometry" +repage "$out/$1.png"
    echo "$out/$1.png: $geometry" >&2
}

# start ARGUMENT... : starts the window program with the arguments that a drop gives it, and
# waits for its window.
start() {
    "$wine" "$window" "$@" >>"$scratch/window.log" 2>&1 &
    window_pid=$!
    if ! drive --window-wait "$class" 30 >/dev/null; then
        echo "${window##*/} showed no window of class $class" >&2
        return 1
    fi
}

# close : closes the window as its close box does, and waits for the program to end.
close() {
    drive --window-close "$class"
    local end=$((SECONDS + 30))
    while kill -0 "$window_pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "the window did not close within 30 s" >&2
            return 1
        fi
        sleep 0.2
    done
    wait "$window_pid" || true
}

start
shoot empty
close

start 'C:\録音\ライブ'
wait_for "its takes" 30 listed
shoot listed

# A length refused, then one taken: the start button says which.
drive --window-type "$class" "$length_box" abc
wait_for "the start button off" 10 start_off
shoot refusal
drive --window-type "$class" "$length_box" 10
wait_for "the start button on" 10 start_on
shoot length

# Enter starts, as in a dialog; the run's progress bar shows where it is.
drive --window-key "$class" RETURN
wait_for "the cut under way" 60 cutting
shoot cutting
wait_for "the run over" 600 run_over
shoot "done"
# The keys move down the list from the first take to the compressed one, which was not cut:
# the picture gives way to its reason and remedy.
drive --window-key "$class" DOWN
sleep 0.5
shoot reason
close
echo "pictures of the drop window in $out" >&2
