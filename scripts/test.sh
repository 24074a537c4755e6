#!/usr/bin/env bash
# Builds everything and runs the whole test suite: natively in BUILD_DIR (default: build/), then
# cross-built for Windows and run under Wine in build-windows/ (scripts/windows/test.sh).
# QARVEL_SKIP_WINDOWS=1 leaves the Windows suite out. Extra arguments go to the native CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

BUILD_DIR=$build_dir bash "$root/scripts/build.sh" "$@"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

if [ "${QARVEL_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "Windows suite skipped (QARVEL_SKIP_WINDOWS=1)"
else
    bash "$root/scripts/windows/test.sh"
fi
