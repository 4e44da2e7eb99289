# shellcheck shell=bash
# Sourced after scripts/deps.sh by the scripts that run the Windows programs under Wine: a
# scratch Wine prefix in a Japanese locale, its home and temporary files in one directory
# that is removed at the end, once the Wine server has ended; a process of that prefix still
# running then fails the script.
#
#   ensure_japanese_locale  generates the locale that Wine takes code page 932 from
#   wine_begin NAME   makes the scratch ($scratch, named after NAME, under TMPDIR) with the
#                     prefix ($prefix) in it, finds $wine and $wineserver, and ends it all
#                     when the script exits
#   wine_start        starts the prefix's server, and makes the prefix on its first start
#   wine_environment  the environment of every Wine command
#   end_wine          ends the server and checks that nothing of the prefix is left
#   wine_desktop      has Wine draw its windows on a desktop of its own, frames and all
#   start_display     starts a virtual X display (Xvfb) for windows, which the Wine
#                     commands started after it draw on; the console programs run without
#   end_display       ends it, and checks that nothing of it is left
#   wine_on_display NAME  a run with windows: wine_begin NAME, wine_start, wine_desktop,
#                     end_wine, start_display, wine_start; Wine's desktop takes the display
#                     that its server was started with

# ensure_japanese_locale : generates the ja_JP.UTF-8 locale unless it is there.
ensure_japanese_locale() {
    locale -a | grep -qix 'ja_JP\.utf-\?8' && return 0
    echo "generating the ja_JP.UTF-8 locale"
    if grep -q '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen; then
        as_root sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
        echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen >/dev/null
}

# wine_begin NAME : sets wine, wineserver, scratch and prefix, and makes the scratch; its
# cleanup ends the server and removes the scratch on every exit of the script.
wine_begin() {
    wine=$(wine64_loader)
    wineserver=$(dirname "$wine")/wineserver64
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    prefix=$scratch/prefix
    trap wine_cleanup EXIT
    mkdir -p "$scratch/home" "$scratch/tmp" "$prefix"
}

# The environment of every Wine command, the programs' and the cleanup's alike: Wine keeps
# the server's socket under TMPDIR, so a command run without it cannot reach the server.
wine_environment() {
    export HOME="$scratch/home" TMPDIR="$scratch/tmp"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export WINEPREFIX="$prefix" WINEDEBUG=-all
    # No menu entries, and no offer to install .NET or a browser engine.
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    # Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives code page 932.
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
    [ -z "${wine_display:-}" ] || export DISPLAY=$wine_display
}

# wine_start : starts the server, one for the whole run so that each program's start does
# not wait for a new one, and makes the prefix unless it is made already. The server's
# output goes to a file: a server that outlived us must not hold our caller's pipes.
wine_start() {
    (
        wine_environment
        local start=$SECONDS
        "$wineserver" -p >>"$scratch/wineserver.log" 2>&1
        [ ! -f "$prefix/system.reg" ] || exit 0
        "$wine" wineboot --init >/dev/null 2>&1
        echo "Wine prefix $prefix made in $((SECONDS - start)) s" >&2
    )
}

# end_wine : ends the server, which takes the prefix's processes with it, and waits until it
# is gone; then fails if any process of the prefix is still there, after killing it.
end_wine() {
    [ -d "${prefix:-}" ] || return 0
    (
        wine_environment
        "$wineserver" -k 2>/dev/null || true
        "$wineserver" -w 2>/dev/null || true
    )
    local left
    left=$(processes_with WINEPREFIX "$prefix")
    [ -n "$left" ] || return 0
    printf 'Wine processes of %s outlived the server:\n%s\n' "$prefix" "$left" >&2
    kill_processes <<<"$left"
    return 1
}

# The size of the virtual display, and of Wine's desktop on it.
wine_screen=1280x1024

# wine_desktop : from the server's next start on, the prefix's windows open on a desktop of
# the display's size that Wine draws itself, window frames included, as on Windows: the
# display has no window manager to draw them. Wine's own fonts go into the prefix, where
# Debian's Wine finds them: it draws the frames' buttons with Marlett. Needs the server.
wine_desktop() {
    (
        wine_environment
        "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
        "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$wine_screen" \
            /f >/dev/null
    )
    local font
    while IFS= read -r font; do
        cp "$font" "$prefix/drive_c/windows/Fonts/"
    done < <(dpkg -L fonts-wine | grep '\.ttf$')
}

# ensure_display_packages : the virtual display, and a Japanese font for Wine to draw the
# windows' texts with.
ensure_display_packages() {
    ensure_packages xvfb fonts-ipafont-gothic fonts-wine
}

# start_display : starts Xvfb on a display number that no other X server holds (it picks
# one itself and says which on a descriptor: -displayfd), and sets wine_display. Xvfb keeps
# its lock and socket under /tmp whatever TMPDIR is, and removes them when it ends.
start_display() {
    local number=$scratch/display-number
    : >"$number"
    # Marked, so that end_display finds whatever of it is left; its output goes to a file,
    # so that it holds none of our caller's pipes.
    WAVSLICE_DISPLAY_OF=$scratch Xvfb -displayfd 3 -screen 0 "${wine_screen}x24" -nolisten tcp \
        3>"$number" </dev/null >"$scratch/xvfb.log" 2>&1 &
    display_pid=$!
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        if grep -q '^[0-9][0-9]*$' "$number"; then
            wine_display=:$(cat "$number")
            echo "virtual display $wine_display" >&2
            return 0
        fi
        kill -0 "$display_pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    return 1
}

# end_display : ends Xvfb and waits for it; then fails if any process it started is still
# there, after killing it, or if its lock is left, which is then removed with its socket.
end_display() {
    [ -n "${display_pid:-}" ] || return 0
    local pid=$display_pid status=0 left lock
    display_pid=
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    left=$(processes_with WAVSLICE_DISPLAY_OF "$scratch")
    if [ -n "$left" ]; then
        printf 'processes of the virtual display outlived it:\n%s\n' "$left" >&2
        kill_processes <<<"$left"
        status=1
    fi
    [ -n "${wine_display:-}" ] || return "$status"
    lock=/tmp/.X${wine_display#:}-lock
    if [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$pid" ]; then
        echo "Xvfb left its lock for $wine_display" >&2
        rm -f "$lock" "/tmp/.X11-unix/X${wine_display#:}"
        status=1
    fi
    wine_display=
    return "$status"
}

wine_cleanup() {
    local status=$?
    end_wine || status=1
    end_display || status=1
    [ -z "${scratch:-}" ] || rm -rf "$scratch"
    exit "$status"
}

# wine_on_display NAME : a scratch prefix, made without a display, whose server then starts on
# a virtual display of its own and draws its windows on a desktop of its own.
wine_on_display() {
    wine_begin "$1"
    wine_start
    wine_desktop
    end_wine
    start_display
    wine_start
}
