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

wine_cleanup() {
    local status=$?
    end_wine || status=1
    [ -z "${scratch:-}" ] || rm -rf "$scratch"
    exit "$status"
}
