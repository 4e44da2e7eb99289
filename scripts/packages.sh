#!/usr/bin/env bash
# Builds the packages a release publishes, the .deb (in build-package/) and the Windows zip
# (in build-windows/, through scripts/windows_build.sh), exactly as scripts/package.sh and
# scripts/windows_zip.sh make them but without their checks and tests, and copies them
# into the folder given (default: dist/). scripts/repro.sh builds them twice through this
# and compares.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages dpkg-dev
out=${1:-dist}

build_release build-package
deb=$(pack build-package DEB 'wavslice_*.deb')
bash scripts/windows_build.sh
zip=$(pack build-windows ZIP 'wavslice-*.zip')
mkdir -p "$out"
cp "$deb" "$zip" "$out/"
echo "packages in $out: ${deb##*/} ${zip##*/}"
