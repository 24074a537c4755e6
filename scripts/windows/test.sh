#!/usr/bin/env bash
# Cross-builds for Windows with MinGW-w64 for QARVEL_WINDOWS_ARCH (x86_64, the default, or i686)
# into WINDOWS_BUILD_DIR (default: build-windows/, for i686 build-windows-i686/) and runs the whole
# test suite under Wine, with any extra CMake arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/windows/architecture.sh"
prefix=$build_dir/wineprefix

QARVEL_WINDOWS_ARCH=$arch WINDOWS_BUILD_DIR=$build_dir bash "$root/scripts/windows/build-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQARVEL_WINDOWS_DEPS="$build_dir/deps/prefix" -DQARVEL_WINEPREFIX="$prefix" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
# The suite stops the wineserver itself; this covers a run that is cut short.
trap 'bash "$root/scripts/windows/wine-run.sh" "$prefix" --stop' EXIT
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
