#!/usr/bin/env bash
# Builds everything and runs the whole test suite: natively in BUILD_DIR (default: build/), then
# cross-built for 64-bit and 32-bit Windows and run under Wine in build-windows/ and
# build-windows-i686/ (scripts/windows/test.sh). QARVEL_SKIP_WINDOWS=1 leaves both Windows suites out. Extra arguments go to the native CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

BUILD_DIR=$build_dir bash "$root/scripts/build.sh" "$@"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

if [ "${QARVEL_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "Windows suite skipped (QARVEL_SKIP_WINDOWS=1)"
else
    for arch in x86_64 i686; do
        QARVEL_WINDOWS_ARCH=$arch bash "$root/scripts/windows/test.sh"
    done
fi
