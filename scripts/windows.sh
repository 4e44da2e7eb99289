#!/usr/bin/env bash
# The whole Windows round, one script after the other: the cross-build and its DLL check,
# the tests under Wine, and the zip and its check. WAVSLICE_WERROR=ON turns compiler
# warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/windows_build.sh
bash scripts/windows_test.sh
bash scripts/windows_zip.sh
