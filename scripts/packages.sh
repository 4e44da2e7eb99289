#!/usr/bin/env bash
# Builds the packages a release publishes, the .deb (in build-package/) and the Windows zip
# (in build-windows/), exactly as scripts/package.sh and scripts/windows_zip.sh make them
# but without their checks and tests, and copies them into the folder given (default:
# dist/). scripts/repro.sh builds them twice through this and compares.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_build_tools
ensure_packages dpkg-dev g++-mingw-w64-x86-64 mingw-w64 mandoc
out=${1:-dist}

build_release build-package
deb=$(pack build-package DEB 'wavslice_*.deb')
build_release build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
zip=$(pack build-windows ZIP 'wavslice-*.zip')
mkdir -p "$out"
cp "$deb" "$zip" "$out/"
echo "packages in $out: ${deb##*/} ${zip##*/}"
