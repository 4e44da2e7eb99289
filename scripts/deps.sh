# shellcheck shell=bash
# Sourced by the scripts: installs the Debian packages a fresh machine lacks, and holds the
# plumbing they share.

# as_root COMMAND... : runs COMMAND as root, through sudo unless we are root already.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# package_installed PACKAGE : whether dpkg has PACKAGE installed and configured.
package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# ensure_packages PACKAGE... : installs those of the named packages that are missing.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        package_installed "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    as_root apt-get update -qq
    # Through env, since sudo would drop the variable.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# ensure_tool COMMAND PACKAGE : installs PACKAGE unless COMMAND is already on the PATH.
ensure_tool() {
    command -v "$1" >/dev/null 2>&1 || ensure_packages "$2"
}

ensure_build_tools() {
    ensure_tool cmake cmake
    ensure_tool g++ g++
    ensure_tool make make
    ensure_tool python3 python3
}

# ensure_windows_build_tools : what the cross-build of the Windows programs needs besides;
# mandoc renders the manuals as the zip's HTML pages, which the build makes.
ensure_windows_build_tools() {
    ensure_build_tools
    ensure_packages g++-mingw-w64-x86-64 mingw-w64 mandoc
}

# werror_option : the CMake option that WAVSLICE_WERROR=ON (as in CI) turns on.
werror_option() {
    echo "-DWAVSLICE_WARNINGS_AS_ERRORS=${WAVSLICE_WERROR:-OFF}"
}

# build_release DIR [CMAKE_ARGUMENT...] : configures DIR as the README's release build,
# without the tests, and builds it. The packages are made from it.
build_release() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$(werror_option)" \
        "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

# pack DIR GENERATOR PATTERN : makes DIR's package with cpack in place of an earlier one and
# prints its path; PATTERN matches the package's name. Under umask 022, as
# dpkg-buildpackage packs: the .deb takes its folders' and its members' modes from the
# files cpack writes.
pack() {
    local dir=$1 generator=$2 pattern=$3
    # shellcheck disable=SC2086  # the pattern is meant to match
    rm -f "$dir"/$pattern
    (umask 022 && cd "$dir" && cpack -G "$generator" >/dev/null)
    # shellcheck disable=SC2086
    ls "$dir"/$pattern
}

# project_version : the version the sources give (CMakeLists.txt's project()).
project_version() {
    sed -n 's/^project(wavslice VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}

# source_date_epoch : the time stamp of every file in the packages: SOURCE_DATE_EPOCH, or
# else the date of NEWS.md's newest entry as the Debian changelog gives it: midnight (UTC),
# and a second later for each older entry of the same date. Worked out here with date(1),
# apart from the build's own arithmetic (cmake/dates.cmake), so that the package checks
# hold one against the other.
source_date_epoch() {
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
        return 0
    fi
    local dates newest
    dates=$(sed -n 's/^## [0-9.]* (\([0-9-]*\))$/\1/p' NEWS.md)
    newest=$(head -n 1 <<<"$dates")
    echo $(($(date -u -d "$newest" +%s) + $(grep -cx "$newest" <<<"$dates") - 1))
}

# source_tarball : writes the source tarball of HEAD to standard output: exactly the files of
# the commit under wavslice-VERSION/, each dated the commit's time (git archive), in gzip
# without a name or a time of its own (-n).
source_tarball() {
    git archive --format=tar --prefix="wavslice-$(project_version)/" HEAD | gzip -9n
}

# processes_with VARIABLE DIR : prints "PID command" for each live process whose environment
# variable VARIABLE is DIR or a path below it: the processes of a Wine prefix, or of a run
# that marks what it starts. Zombies are left out: they hold nothing open, and under some
# init nobody reaps them.
processes_with() {
    local environ pid state
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        tr '\0' '\n' 2>/dev/null <"$environ" |
            name=$1= dir=$2 awk 'index($0, ENVIRON["name"]) == 1 {
                    v = substr($0, length(ENVIRON["name"]) + 1)
                    if (v == ENVIRON["dir"] || index(v, ENVIRON["dir"] "/") == 1) found = 1 }
                END { exit !found }' || continue
        state=$(awk '$1 == "State:" { print $2 }' "/proc/$pid/status" 2>/dev/null) || continue
        case $state in '' | Z) continue ;; esac
        echo "$pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | sed 's/ *$//')"
    done
}

# kill_processes : kills each process of the "PID command" lines on standard input.
kill_processes() {
    local pid
    while read -r pid _; do
        kill -KILL "$pid" 2>/dev/null || true
    done
}

# wine64_loader : prints the path of the 64-bit Wine loader that the wine64 package ships;
# Debian keeps it off the PATH.
wine64_loader() {
    local f
    while IFS= read -r f; do
        if [ "${f##*/}" = wine64 ] && [ -f "$f" ] && [ -x "$f" ]; then
            echo "$f"
            return 0
        fi
    done < <(dpkg -L wine64)
    echo "no wine64 loader in the wine64 package" >&2
    return 1
}

# Debian's own Python, which has the modules apt installed, whatever python3 the PATH finds.
# shellcheck disable=SC2034  # read by the scripts that source this file
debian_python=/usr/bin/python3

# What wavslice.exe printed under Wine for the manuals' examples: scripts/windows_test.sh
# writes it, and scripts/windows_zip.sh checks the zip's HTML pages against it.
# shellcheck disable=SC2034  # read by the scripts that source this file
windows_examples=build-windows/manual-examples

# require_windows_build : fails unless scripts/windows_build.sh has built build-windows/.
require_windows_build() {
    [ -f build-windows/wavslice.exe ] && return 0
    echo "no build-windows/wavslice.exe: run scripts/windows_build.sh first" >&2
    return 1
}
