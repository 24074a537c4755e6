#!/usr/bin/env bash
# The demo's first step: a copy of the sample application, WORK/sample, gains a pseudo-language
# made by the translators' tool, so that the demo host shows where captions would be cut off.
#   pseudo-demo.sh SAMPLE WORK native QARVEL
#   pseudo-demo.sh SAMPLE WORK windows QARVEL_EXE WINE_RUN PREFIX
set -euo pipefail
sample=$1
shift
mkdir -p "$1"
rm -rf "$1/sample"
cp -r "$sample" "$1/sample"
# shellcheck source=demo-tool.sh
source "$(dirname "$0")/demo-tool.sh" "$@"

echo "A pseudo-language, to find cut-off captions before any translation exists:"
echo "$ qarvel pseudo sample --id 3 --name Pseudo --file Pseudo.xml --locale qps-ploc"
qarvel pseudo "$(tool_path sample)" --id 3 --name Pseudo --file Pseudo.xml --locale qps-ploc
echo
