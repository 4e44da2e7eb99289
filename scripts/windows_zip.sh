#!/usr/bin/env bash
# Installs what is missing, packs the Windows zip from build-windows/ (scripts/windows_build.sh)
# and checks it with scripts/check_windows_zip.py: its files and their dates, the readme's
# form, each program's version resource and manifest, and that the HTML pages' examples show
# what wavslice.exe printed under Wine (scripts/windows_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_tool cpack cmake
ensure_packages python3-pefile
require_windows_build

echo "== Windows zip =="
zip=$(pack build-windows ZIP 'wavslice-*.zip')
# cpack builds what is out of date first: the programs packed must be those that the Wine
# tests ran, and that printed the examples.
for program in wavslice.exe wavslice-drop.com wavslice-drop.exe; do
    if ! [ "$windows_examples/report.txt" -nt "build-windows/$program" ]; then
        echo "build-windows/$program has not been through the Wine tests since it was built:" \
            "run scripts/windows_test.sh first" >&2
        exit 1
    fi
done
"$debian_python" scripts/check_windows_zip.py "$zip" "$(project_version)" "$windows_examples" \
    "$(source_date_epoch)"
