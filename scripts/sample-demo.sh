#!/usr/bin/env bash
# The demo's first step: a copy of the sample application, WORK/sample, as the next version would
# ship it: its English has a message the translations lack yet, and the translators' tool adds two
# pseudo-languages, one to find cut-off captions, one written right to left.
#   sample-demo.sh SAMPLE WORK native QARVEL
#   sample-demo.sh SAMPLE WORK windows QARVEL_EXE WINE_RUN PREFIX
set -euo pipefail
sample=$1
shift
mkdir -p "$1"
rm -rf "$1/sample"
cp -r "$sample" "$1/sample"
# shellcheck source=demo-tool.sh
source "$(dirname "$0")/demo-tool.sh" "$@"

new_message='<IDS ID="Msg_152" String="The document has unsaved changes."/>'
echo "A message of the next version, in English only until its translators get to it:"
echo "  Language/ORVAN/English.xml, MainFrame: $new_message"
NEW_MESSAGE=$new_message perl -pi -e 's/^(\s*)(<IDS ID="Msg_151".*\n)/$1$2$1$ENV{NEW_MESSAGE}\n/' \
    "$demo_work/sample/Language/ORVAN/English.xml"
grep -qF "$new_message" "$demo_work/sample/Language/ORVAN/English.xml"
echo
echo "A pseudo-language, to find cut-off captions before any translation exists:"
echo "$ qarvel pseudo sample --id 4 --name Pseudo --file Pseudo.xml --locale qps-ploc"
qarvel pseudo "$(tool_path sample)" --id 4 --name Pseudo --file Pseudo.xml --locale qps-ploc
echo "A mirrored one, to see the windows right to left (ar-XB: Arabic's script, a pseudo-region):"
echo "$ qarvel pseudo sample --id 5 --name Mirrored --file Mirrored.xml --locale ar-XB"
qarvel pseudo "$(tool_path sample)" --id 5 --name Mirrored --file Mirrored.xml --locale ar-XB
echo
