#!/usr/bin/env bash
# Installs what is missing, checks that the manuals of both programs (English and Japanese)
# render without warnings (groff, and mandoc's lint), builds the Linux release in
# build-package/ as the README does (the build adds Debian's hardening flags itself), checks
# the install tree and the desktop entry (desktop-file-validate), makes the .deb with cpack
# and has lintian check it (any error, warning or info fails), installs it with dpkg, cuts a
# generated sample with /usr/bin/wavslice and /usr/bin/wavslice-drop, reads the manuals with
# `man`, and removes the package again. WAVSLICE_WERROR=ON turns compiler warnings into
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages groff man-db mandoc dpkg-dev lintian desktop-file-utils

if package_installed wavslice; then
    echo "wavslice is installed as a package already; remove it first (dpkg -r wavslice)" >&2
    exit 1
fi

echo "== manuals =="
pages=(man/wavslice.1 man/ja/wavslice.1 man/wavslice-drop.1 man/ja/wavslice-drop.1)
for page in "${pages[@]}"; do
    # preconv (-k) reads the UTF-8 source; the utf8 device has the Japanese glyphs.
    warnings=$(groff -k -Tutf8 -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$warnings" >&2
        exit 1
    fi
    # mandoc's lint also knows the man macros' rules; its style notes are below warning level.
    warnings=$(mandoc -Tlint -Wwarning "$page" 2>&1) || true
    if [ -n "$warnings" ]; then
        echo "$warnings" >&2
        exit 1
    fi
done
echo "${pages[*]} render without warnings, and mandoc -Tlint finds none"

echo "== Linux release and install tree =="
# Configured as the README's plain build is, so that the package checked here is the one a
# user makes: the Release build carries Debian's hardening flags itself.
build_release build-package

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-package.XXXXXX")
cleanup() {
    if [ -n "${we_installed:-}" ] && package_installed wavslice; then
        as_root dpkg -r wavslice >/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

cmake --install build-package --prefix "$scratch/stage" >/dev/null
(cd "$scratch/stage" && find . -type f | LC_ALL=C sort) >"$scratch/tree"
icons=./share/icons/hicolor
printf '%s\n' ./bin/wavslice ./bin/wavslice-drop ./share/applications/wavslice-drop.desktop \
    ./share/doc/wavslice/README.md ./share/doc/wavslice/changelog.gz \
    ./share/doc/wavslice/copyright $icons/16x16/apps/wavslice.png \
    $icons/256x256/apps/wavslice.png $icons/32x32/apps/wavslice.png \
    $icons/48x48/apps/wavslice.png ./share/man/ja/man1/wavslice-drop.1.gz \
    ./share/man/ja/man1/wavslice.1.gz ./share/man/man1/wavslice-drop.1.gz \
    ./share/man/man1/wavslice.1.gz | diff - "$scratch/tree"
echo "cmake --install puts: $(paste -sd " " "$scratch/tree")"
# Made with gzip -9n from the sources: no name or time inside, so every build is the same.
same_gzip() {
    if ! cmp -s <(gzip -9nc "$1") "$scratch/stage/$2"; then
        echo "$2 is not gzip -9n of $1" >&2
        exit 1
    fi
}
for page in "${pages[@]}"; do
    same_gzip "$page" "share/${page%/*}/man1/${page##*/}.gz"
done
# The changelog is made from NEWS.md at build time.
changelog=$scratch/changelog
gzip -dc "$scratch/stage/share/doc/wavslice/changelog.gz" >"$changelog"
same_gzip "$changelog" share/doc/wavslice/changelog.gz
echo "the manuals and the changelog are gzip -9n of ${pages[*]} and of the one made from NEWS.md"

# The entry a file manager offers for WAV files: desktop-file-validate prints nothing for an
# entry without errors, warnings or hints.
entry=$scratch/stage/share/applications/wavslice-drop.desktop
if ! warnings=$(desktop-file-validate "$entry" 2>&1) || [ -n "$warnings" ]; then
    echo "$warnings" >&2
    echo "desktop-file-validate does not accept $entry" >&2
    exit 1
fi
echo "desktop-file-validate finds nothing in share/applications/wavslice-drop.desktop"

echo "== .deb =="
deb=$(pack build-package DEB 'wavslice_*.deb')
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Section\|Depends\|Maintainer\):/  &/p'

# The changelog and the manual name the version they describe.
version=$(dpkg-deb -f "$deb" Version)
logged=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [ "$logged" != "$version" ]; then
    echo "the changelog's latest entry is $logged, the package is $version" >&2
    exit 1
fi
for page in "${pages[@]}"; do
    if ! grep -q "^\.TH .* \"wavslice $version\"" "$page"; then
        echo "$page's .TH line does not name wavslice $version" >&2
        exit 1
    fi
done
echo "the changelog and ${pages[*]} are of version $version"

# Reproducible: every file and folder, in the package and in its control archive, is dated
# the one time stamp.
wanted=$(date -u -d "@$(source_date_epoch)" '+%F %T')
dated=$( (dpkg-deb --ctrl-tarfile "$deb" && dpkg-deb --fsys-tarfile "$deb") |
    TZ=UTC tar -tv --full-time --ignore-zeros | awk '{ print $4 " " $5 }' | sort -u)
if [ "$dated" != "$wanted" ]; then
    echo "the files in $deb are dated $(paste -sd ',' <<<"$dated"), not $wanted" >&2
    exit 1
fi
echo "every file in $deb is dated $wanted"

echo "== lintian =="
# The info and pedantic tags are shown too; errors, warnings and infos fail: a missing
# hardening flag (hardening-no-bindnow, hardening-no-fortify-functions) is only an info.
status=0
# lintian leaves its caches of ELF facts (mldbm-elf-*) in TMPDIR: ours goes with the scratch.
TMPDIR=$scratch lintian --fail-on error,warning,info --display-info --pedantic "$deb" \
    >"$scratch/lintian" 2>&1 || status=$?
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian" || true
if [ "$status" -ne 0 ]; then
    echo "lintian does not accept $deb (status $status)" >&2
    exit 1
fi
echo "lintian accepts $deb"

we_installed=1
as_root dpkg -i "$deb" >/dev/null
[ "$(command -v wavslice)" = /usr/bin/wavslice ]

repo=$PWD
mkdir "$scratch/run"
(
    cd "$scratch/run"
    python3 "$repo/scripts/make_sample.py" take.wav 25.4
    /usr/bin/wavslice take.wav 10 >out.txt 2>&1
    grep -q '20 -  25 (5sec)' out.txt
    [ "$(stat -c %s take000.wav take001.wav take002.wav | tr '\n' ' ')" = \
        "1764044 1764044 882044 " ]
    # The drop program's pieces of a take that wavslice cuts are wavslice's, under names
    # with "_" before the number.
    echo 10秒 | /usr/bin/wavslice-drop take.wav >drop.txt 2>&1
    for number in 000 001 002; do
        cmp "take$number.wav" "take/take_$number.wav"
    done
    [ "$(ls take)" = "$(printf '%s\n' take_000.wav take_001.wav take_002.wav)" ]
)
echo "/usr/bin/wavslice cut a 25.4 s sample into take000.wav take001.wav take002.wav," \
    "/usr/bin/wavslice-drop into the same pieces in take/, as take_000.wav ..."

# Each page as man shows it, found by its language: the English one by default, the
# Japanese one for a Japanese reader (-L ja, as LANG=ja_JP.UTF-8 would choose it). man runs
# in an English locale whatever the caller's, where the default is the English page.
read_manual() {
    local page=$1 name=$2 wanted=$3
    shift 3
    LC_ALL=C.UTF-8 LANGUAGE='' man --warnings "$@" "$page" >"$scratch/man.txt" \
        2>"$scratch/man.err"
    if [ -s "$scratch/man.err" ] || ! grep -q "$wanted" "$scratch/man.txt"; then
        cat "$scratch/man.err" >&2
        echo "man ${*:+$* }$page did not render the $name manual" >&2
        exit 1
    fi
    echo "man ${*:+$* }$page renders the $name manual, $(wc -l <"$scratch/man.txt") lines"
}
read_manual wavslice English 'cut a stereo PCM WAV file'
read_manual wavslice Japanese 'ステレオのWAVファイルを指定した秒数ごとに切り分ける' -L ja
read_manual wavslice-drop English 'cut WAV files into pieces of a length it asks for'
read_manual wavslice-drop Japanese 'WAVファイルを、たずねた長さごとに切り分ける' -L ja

as_root dpkg -r wavslice >/dev/null
if package_installed wavslice || [ -e /usr/bin/wavslice ] || [ -e /usr/bin/wavslice-drop ] ||
    [ -e /usr/share/man/man1/wavslice.1.gz ] || [ -e /usr/share/man/ja/man1/wavslice.1.gz ] ||
    [ -e /usr/share/man/man1/wavslice-drop.1.gz ] ||
    [ -e /usr/share/man/ja/man1/wavslice-drop.1.gz ] ||
    [ -e /usr/share/applications/wavslice-drop.desktop ] ||
    [ -e /usr/share/icons/hicolor/48x48/apps/wavslice.png ] || [ -e /usr/share/doc/wavslice ]; then
    echo "dpkg -r wavslice left the package or its files behind" >&2
    exit 1
fi
echo "dpkg -r wavslice removed it"
