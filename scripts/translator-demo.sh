#!/usr/bin/env bash
# The translators' part of the demo, on the work folder the demo host left: the UI's "Open..."
# is reworded, the menu exported again (here: the host's export, edited as the new UI would
# write it) and merged; the Japanese translator confirms the translation, and the status shows
# the German one that still needs review.
#   translator-demo.sh WORK native QARVEL
#   translator-demo.sh WORK windows QARVEL_EXE WINE_RUN PREFIX
set -euo pipefail
# shellcheck source=demo-tool.sh
source "$(dirname "$0")/demo-tool.sh" "$@"
work=$demo_work
app=$(tool_path app)
exported=$(tool_path app/Language/MainFrame_Menu__128.xml)

perl -pi -e 's/String="&amp;Open\.\.\./String="&amp;Open file.../' \
    "$work/app/Language/MainFrame_Menu__128.xml"
echo
echo "The UI now says \"&Open file...\" for \"&Open...\"; its menu exported again:"
echo "$ qarvel merge app app/Language/MainFrame_Menu__128.xml"
qarvel merge "$app" "$exported"
echo "$ qarvel review app --language 2 --accept \"MainFrame 102\""
qarvel review "$app" --language 2 --accept "MainFrame 102"
echo "$ qarvel status app"
qarvel status "$app"
