#!/usr/bin/env bash
# Builds the demo host for Windows (QARVEL_WINDOWS_ARCH, as scripts/windows/test.sh takes it) into
# WINDOWS_BUILD_DIR (default: build-windows/) and runs it under Wine, in a prefix of its own (build-windows/demo-prefix), on a fresh copy of the sample
# application folder in build-windows/demo. It prints what the native scripts/demo.sh prints:
# paths are given in their POSIX form and lines end in a line feed alone. The language persists
# in that prefix's registry, so the next run starts in it; the test suite's prefix never sees it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/windows/architecture.sh"
prefix=$build_dir/demo-prefix

QARVEL_WINDOWS_ARCH=$arch WINDOWS_BUILD_DIR=$build_dir bash "$root/scripts/windows/build-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQARVEL_WINDOWS_DEPS="$build_dir/deps/prefix" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target demo_host qarvel_tool

wine_run=$root/scripts/windows/wine-run.sh
trap 'bash "$wine_run" "$prefix" --stop' EXIT
bash "$wine_run" "$prefix" --start
bash "$root/scripts/sample-demo.sh" "$root/examples/sample-app" "$build_dir/demo" windows \
    "$build_dir/bin/qarvel.exe" "$wine_run" "$prefix"
bash "$root/scripts/host-demo.sh" "$build_dir/demo" windows "$build_dir/bin/demo_host.exe" \
    "$wine_run" "$prefix"
# The translators' part, as the native demo ends.
bash "$root/scripts/translator-demo.sh" "$build_dir/demo" windows "$build_dir/bin/qarvel.exe" \
    "$wine_run" "$prefix"
