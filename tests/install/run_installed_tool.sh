#!/usr/bin/env bash
# Installs the build into a folder of its own and runs the installed translators' tool from
# there on a copy of the sample application: it must find everything it needs beside itself,
# check the sample clean and count it.
#   run_installed_tool.sh CMAKE BUILD_DIR SAMPLE_APP PROGRAM_NAME [RUNNER...]
# SAMPLE_APP is the sample's folder as the installed program names it (Z: and the POSIX path
# under Wine); the program runs on a copy, as every command takes the folder's lock file.
set -euo pipefail
cmake=$1
build_dir=$2
sample=$3
program=$4
shift 4
work=$build_dir/installed-tool
rm -rf "$work"
"$cmake" --install "$build_dir" --prefix "$work/install" >/dev/null

drive=""
if [ "${sample#Z:}" != "$sample" ]; then
    drive=Z:
fi
mkdir -p "$work/sample"
cp -R "${sample#Z:}/Language" "$work/sample/"
sample=$drive$work/sample

output=$("$@" "$work/install/bin/$program" check "$sample")
if [ -n "$output" ]; then
    echo "check found something in the sample:"
    echo "$output"
    exit 1
fi
"$@" "$work/install/bin/$program" status "$sample" | grep -q '^Deutsch (ID 1, de-DE, Deutsch.xml): '
echo "installed qarvel checks and counts the sample"
