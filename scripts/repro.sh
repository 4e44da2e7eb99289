#!/usr/bin/env bash
# Checks that the commit checked out gives the same release wherever, whenever and by
# whomever it is built. The source tarball is made twice, once under another umask, time
# zone, locale and clock, and must come out the same. Then reprotest builds the .deb and
# the Windows zip twice from that tarball, unpacked (no .git), through
# scripts/packages.sh, varying between the two builds the build path, the clock, the time
# zone, the umask, the locale, the order in which the file system lists a folder
# (disorderfs), the home folder, the environment, the PATH, the kernel version, the number
# of processors and address randomisation, and compares the packages. Where anything
# differs, diffoscope shows where, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_tool git git
# What the builds need is installed now: under reprotest's clock apt would not trust its
# lists. binutils-multiarch and unzip let diffoscope look inside the programs and the zip.
ensure_windows_build_tools
ensure_packages reprotest diffoscope-minimal disorderfs faketime locales-all \
    binutils-multiarch unzip dpkg-dev

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-repro.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
name=wavslice-$(project_version)

echo "== source tarball =="
source_tarball >"$scratch/$name.tar.gz"
mkdir "$scratch/again"
(
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=ja_JP.UTF-8
    faketime -f '+400d' bash -c 'source scripts/deps.sh && source_tarball'
) >"$scratch/again/$name.tar.gz"
if ! cmp -s "$scratch/$name.tar.gz" "$scratch/again/$name.tar.gz"; then
    diffoscope "$scratch/$name.tar.gz" "$scratch/again/$name.tar.gz" || true
    echo "two source tarballs of one commit differ" >&2
    exit 1
fi
echo "$name.tar.gz: the same bytes twice, $(sha256sum <"$scratch/$name.tar.gz" | cut -c1-16)..."

echo "== packages, built twice by reprotest =="
tar -xzf "$scratch/$name.tar.gz" -C "$scratch"
# user_group needs spare users set up for it, and domain_host a user namespace: neither
# changes what this build reads.
status=0
(cd "$scratch" && TMPDIR=$scratch reprotest --vary=-user_group,-domain_host \
    --store-dir="$scratch/store" -s "$name" 'bash scripts/packages.sh dist' 'dist/*') ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "the packages of two builds differ, or a build failed (reprotest: status $status)" >&2
    exit 1
fi
