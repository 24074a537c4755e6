#!/usr/bin/env bash
# Builds the example host and runs it on the sample application folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

BUILD_DIR=$build_dir bash "$root/scripts/build.sh"
# The registry store of the demo lives in the build folder, so runs share the persisted language.
"$build_dir/examples/example_host" "$root/examples/sample-app" "$build_dir/demo-registry"
