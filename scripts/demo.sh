#!/usr/bin/env bash
# Builds the demo host and runs it on a fresh copy of the sample application folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

# Only what the demo runs, not the tests and the benchmark.
BUILD_DIR=$build_dir BUILD_TARGETS="demo_host qarvel_tool" bash "$root/scripts/build.sh"
# A copy of the sample gains a new message and pseudo-languages; the host's own copy of that, and the
# registry store, live in the build folder, so runs share the persisted language.
bash "$root/scripts/sample-demo.sh" "$root/examples/sample-app" "$build_dir/demo" native \
    "$build_dir/tools/qarvel/qarvel"
bash "$root/scripts/host-demo.sh" "$build_dir/demo" native "$build_dir/examples/demo_host"
# A reworded text merged into the copy, and where the translations stand then.
bash "$root/scripts/translator-demo.sh" "$build_dir/demo" native "$build_dir/tools/qarvel/qarvel"
