#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

BUILD_DIR=$build_dir bash "$root/scripts/build.sh" "$@"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
