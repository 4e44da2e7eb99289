#!/usr/bin/env bash
# usage: scripts/release.sh [FOLDER]
# Builds what a release publishes into FOLDER (default: release/, made anew): the source
# tarball wavslice-VERSION.tar.gz (git archive of HEAD, so exactly the commit), then, from
# that tarball unpacked in a scratch folder without .git, the .deb and the Windows zip,
# and SHA256SUMS over the three. On the way it runs what CI runs on them: every test of
# both builds (scripts/test.sh), the package checks with lintian and a trial install
# (scripts/package.sh), the Windows build, its tests under Wine and the zip's check
# (scripts/windows_build.sh, windows_test.sh, windows_zip.sh). It refuses a work tree with
# changes that are not committed, since the tarball would not hold them. One commit gives
# the same files, wherever and whenever it runs (scripts/repro.sh checks that).
set -euo pipefail
if [ $# -gt 1 ]; then
    echo "usage: scripts/release.sh [FOLDER]" >&2
    exit 2
fi
out=${1:+$(realpath -m "$1")}
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_tool git git
default=$PWD/release
out=${out:-$default}

changes=$(git status --porcelain)
if [ -n "$changes" ]; then
    echo "$changes" >&2
    echo "the work tree has changes that are not committed: commit them, or stash them," \
        "and release again" >&2
    exit 1
fi
if [ "$out" = "$default" ]; then
    rm -rf "$out"
elif [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
    echo "$out is not empty: give an empty or new folder" >&2
    exit 1
fi
mkdir -p "$out"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wavslice-release.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
name=wavslice-$(project_version)
echo "== $name.tar.gz from $(git rev-parse HEAD) =="
source_tarball >"$out/$name.tar.gz"
tar -xzf "$out/$name.tar.gz" -C "$scratch"

(
    cd "$scratch/$name"
    bash scripts/test.sh
    bash scripts/package.sh
    bash scripts/windows_build.sh
    bash scripts/windows_test.sh
    bash scripts/windows_zip.sh
)
cp "$scratch/$name"/build-package/wavslice_*.deb "$scratch/$name"/build-windows/wavslice-*.zip \
    "$out/"

echo "== SHA256SUMS =="
(
    cd "$out"
    sha256sum -- "$name.tar.gz" wavslice_*.deb wavslice-*.zip >SHA256SUMS
    cat SHA256SUMS
)
echo "the release is in $out"
