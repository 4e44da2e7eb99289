#!/usr/bin/env bash
# Installs what is missing, cross-builds wavslice.exe and wavslice-drop.exe with MinGW-w64
# in build-windows/, checks that they need no DLL beyond the system's, runs the Windows
# end-to-end tests against them under Wine in a Japanese locale (code page 932), on a
# console drawn on a terminal too, and packs the Windows zip with the manuals rendered as
# HTML pages (mandoc), checking there the zip's files, the readme's form, each program's
# version resource and manifest, and that the pages' examples show what the program prints
# under Wine.
# Wine's prefix, home and temporary files live in a scratch directory that is removed
# afterwards, once the Wine server has ended; a process of that prefix still running then
# fails the script. WAVSLICE_WERROR=ON turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages libgtest-dev g++-mingw-w64-x86-64 mingw-w64 wine64 locales mandoc \
    python3-pyte python3-pefile
# Debian's own Python, which has the modules apt installed, whatever python3 the PATH finds.
debian_python=/usr/bin/python3

jobs=$(nproc)

# Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives code page 932.
if ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
    echo "generating the ja_JP.UTF-8 locale"
    if grep -q '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen; then
        as_root sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
        echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen >/dev/null
fi

echo "== Windows cross-build =="
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$(werror_option)" >/dev/null
cmake --build build-windows -j"$jobs"
exe=$PWD/build-windows/wavslice.exe

# A static build imports only from DLLs that every Windows has.
for program in wavslice.exe wavslice-drop.exe; do
    imports=$(x86_64-w64-mingw32-objdump -p "build-windows/$program" |
        awk '/DLL Name:/ { print $3 }')
    for dll in $imports; do
        case "${dll,,}" in
            kernel32.dll | msvcrt.dll) ;;
            *)
                echo "$program needs $dll, which is not part of Windows" >&2
                exit 1
                ;;
        esac
    done
    echo "$program imports only: $(paste -sd " " <<<"$imports")"
done

# The test program runs on Linux and starts wavslice.exe under Wine; it shares the CP932
# test build with scripts/test.sh.
echo "== Windows end-to-end tests under Wine =="
tests=build-test-CP932
cmake -S . -B "$tests" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DWAVSLICE_CHARSET=CP932 \
    "$(werror_option)" >/dev/null
cmake --build "$tests" -j"$jobs" --target wavslice_wine_tests

wine=$(wine64_loader)
wineserver=$(dirname "$wine")/wineserver64

# What Wine would write into a home directory, to prove it wrote nothing there.
wine_home_paths=(.wine .config/menus .local/share/applications .local/share/mime
    .local/share/desktop-directories .cache/wine)
home_before=$(for p in "${wine_home_paths[@]}"; do [ ! -e "$HOME/$p" ] || echo "$p"; done)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-wine.XXXXXX")
prefix=$scratch/prefix
manual=$scratch/manual

# The environment of every Wine command, the tests' and the cleanup's alike: Wine keeps
# the server's socket under TMPDIR, so a command run without it cannot reach the server.
wine_environment() {
    export HOME="$scratch/home" TMPDIR="$scratch/tmp"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export WINEPREFIX="$prefix" WINEDEBUG=-all
    # No menu entries, and no offer to install .NET or a browser engine.
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
}

# Ends the server, which takes the prefix's processes with it, and waits until it is gone;
# then fails if any process of the prefix is still there, after killing it.
end_wine() {
    [ -d "$prefix" ] || return 0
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

cleanup() {
    local status=$?
    end_wine || status=1
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$prefix"

(
    wine_environment
    # One server for the whole run, so that each test's start does not wait for a new one.
    # Its output goes to a file: a server that outlived us must not hold our caller's pipes.
    start=$SECONDS
    "$wineserver" -p >"$scratch/wineserver.log" 2>&1
    "$wine" wineboot --init >/dev/null 2>&1
    echo "Wine prefix $prefix made in $((SECONDS - start)) s"

    WAVSLICE_TOOL="$PWD/tests/wine_run.sh" WAVSLICE_WINE="$wine" WAVSLICE_WINDOWS_EXE="$exe" \
        WAVSLICE_PYTHON="$debian_python" WAVSLICE_SCREEN="$PWD/tests/screen.py" \
        "$tests/tests/wavslice_wine_tests"

    # What the manuals' examples show, as the program prints it, both streams in one file:
    # the 25.4-second take with a LIST chunk cut at 10 seconds, the usage text and a
    # missing input. The zip's HTML pages are checked against it below.
    mkdir "$manual" "$manual/take" "$manual/empty"
    "$debian_python" scripts/make_sample.py "$manual/take/take.wav" 25.4
    (cd "$manual/take" && "$wine" "$exe" take.wav 10 >"$manual/report.txt" 2>&1)
    cd "$manual/empty"
    status=0
    "$wine" "$exe" >"$manual/usage.txt" 2>&1 || status=$?
    [ "$status" -eq 255 ]
    status=0
    "$wine" "$exe" take.wav 10 >"$manual/open.txt" 2>&1 || status=$?
    [ "$status" -eq 255 ]
)
end_wine
echo "Wine server ended, no process of its prefix left"

home_after=$(for p in "${wine_home_paths[@]}"; do [ ! -e "$HOME/$p" ] || echo "$p"; done)
if [ "$home_after" != "$home_before" ]; then
    written=$(comm -13 <(echo "$home_before") <(echo "$home_after") | paste -sd " ")
    echo "Wine wrote into $HOME: $written" >&2
    exit 1
fi

echo "== Windows zip =="
rm -f build-windows/wavslice-*.zip
(cd build-windows && cpack -G ZIP >/dev/null)
zip=$(ls build-windows/wavslice-*.zip)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
"$debian_python" - "$zip" "$version" "$manual" <<'EOF'
import difflib
import html
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

import pefile

archive = zipfile.ZipFile(sys.argv[1])
version = sys.argv[2]
manual = sys.argv[3]
members = {n.split("/", 1)[1]: n for n in archive.namelist()}
names = sorted(members)
assert names == ["LICENSE.txt", "manual-en.html", "manual-ja.html", "readme-ja.txt",
                 "wavslice-drop.exe", "wavslice.exe"], names


def crlf_lines(name, data):
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), \
        f"{name}: not every line ends in CR LF"
    return data.replace(b"\r\n", b"\n")


# What the Windows program printed for the manuals' examples: code page 932, CR LF.
printed = {}
for run in ("report", "usage", "open"):
    with open(f"{manual}/{run}.txt", "rb") as f:
        data = f.read()
    # The report's last line ends without a line feed; a page's block ends with one.
    if not data.endswith(b"\n"):
        data += b"\r\n"
    printed[run] = crlf_lines(run, data).decode("cp932")

# The manuals open in a browser on any Windows: UTF-8 declared, the language tagged, and the
# messages there as the tool prints them.
for lang, text in [("en", "DIAGNOSTICS"), ("ja", "診断")]:
    page = archive.read(members[f"manual-{lang}.html"]).decode("utf-8")
    assert '<meta charset="utf-8"/>' in page and f'<html lang="{lang}">' in page, lang
    shown = html.unescape(page)
    for wanted in (text, "wavDataWriteでエラー発生.", "'RIFF' フォーマットでない."):
        assert wanted in shown, (lang, wanted)
    # Each example block as a browser shows it: the line feed right after <pre> dropped,
    # a <br/> a line break of its own, the tags gone. The report, the usage text and the
    # input's open failure must be there exactly as the program printed them, blank lines
    # and leading spaces kept.
    raw = re.findall(r"<pre>(.*?)</pre>", page, re.S)
    # mandoc's break before an indented line: a blank line in a browser, in any example.
    assert not any("<br" in b for b in raw), f"manual-{lang}.html: a <br/> inside a <pre>"
    blocks = [html.unescape(re.sub(r"<[^>]*>", "", re.sub(r"<br/?>", "\n", b)))
              for b in raw]
    blocks = [b[1:] if b.startswith("\n") else b for b in blocks]
    for run, text in printed.items():
        if text in blocks:
            continue
        near = difflib.get_close_matches(text, blocks, n=1, cutoff=0) or [""]
        diff = difflib.unified_diff(text.splitlines(), near[0].splitlines(), "printed",
                                    f"manual-{lang}.html", lineterm="")
        sys.exit(f"manual-{lang}.html does not show the {run} as the program prints it:\n"
                 + "\n".join(diff))

# The readme opens in Notepad on any Windows: UTF-8 with a BOM, CR LF, every section, and
# the history up to this version.
readme = archive.read(members["readme-ja.txt"])
assert readme.startswith(b"\xef\xbb\xbf"), "readme-ja.txt does not start with a BOM"
readme = crlf_lines("readme-ja.txt", readme[3:]).decode("utf-8")
for heading in ("概要", "動作環境", "ファイル構成", "使い方", "エラーの調べ方", "変換のしかた",
                "変更履歴", "ライセンス", "免責"):
    assert f"\n【{heading}】\n" in readme, heading
history = readme.split("【変更履歴】")[1].split("【ライセンス】")[0]
assert f"\n■ {version} (" in history, f"the 変更履歴 has no entry for {version}"
assert "@WAVSLICE_" not in readme, "readme-ja.txt keeps a placeholder"
for name in names:
    assert name in readme.split("【ファイル構成】")[1].split("【使い方】")[0], name

# LICENSE.txt is the licence, lines ending in CR LF.
with open("LICENSE", "rb") as f:
    assert crlf_lines("LICENSE.txt", archive.read(members["LICENSE.txt"])) == f.read()

# Both programs are 64-bit Windows programs.
for exe_name in ("wavslice.exe", "wavslice-drop.exe"):
    machine = pefile.PE(data=archive.read(members[exe_name]), fast_load=True).FILE_HEADER.Machine
    assert machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"], exe_name

# Each program carries its version resource and its manifest.
descriptions = {"wavslice.exe": "ステレオのWAVファイルを指定した秒数ごとに切り分ける",
                "wavslice-drop.exe": "ドロップしたWAVファイルを指定した秒数ごとに切り分ける"}
for program, description in descriptions.items():
    exe = pefile.PE(data=archive.read(members[program]))
    fixed = exe.VS_FIXEDFILEINFO[0]
    numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
    assert ".".join(map(str, numbers)) == version, (program, numbers)
    strings = {}
    for info in exe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    wanted = {"ProductName": "wavslice", "ProductVersion": version, "FileVersion": version,
              "OriginalFilename": program, "FileDescription": description}
    assert {k: strings.get(k) for k in wanted} == wanted, strings
    manifests = [entry for entry in exe.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]]
    assert len(manifests) == 1, (program, "one manifest")
    leaf = manifests[0].directory.entries[0].directory.entries[0].data.struct
    root = ET.fromstring(exe.get_data(leaf.OffsetToData, leaf.Size))
    asm1, asm3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
    settings = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
    identity = root.find(asm1 + "assemblyIdentity")
    assert identity.get("version") == version + ".0" and identity.get("name") == program[:-4]
    assert root.find(f".//{settings}longPathAware").text == "true", (program, "longPathAware")
    assert root.find(f".//{asm3}requestedExecutionLevel").get("level") == "asInvoker"
    windows10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
    supported = [e.get("Id") for e in
                 root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")]
    assert windows10 in supported, (program, supported)
    print(f"{program}: version {version}, {description}; manifest: long paths, asInvoker, "
          f"{len(supported)} Windows versions")
print(sys.argv[1] + ":", ", ".join(names))
print("manual-ja.html and manual-en.html show the report, the usage text and the open failure "
      "as wavslice.exe prints them; readme-ja.txt: UTF-8 with a BOM, CR LF, every section, "
      f"history up to {version}")
EOF
