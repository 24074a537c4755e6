#!/usr/bin/env bash
# Runs the demo host on WORK/sample as a user whose Windows speaks German, so that a first start,
# with nothing persisted, shows the user's own language:
#   host-demo.sh WORK native DEMO_HOST
#   host-demo.sh WORK windows DEMO_HOST_EXE WINE_RUN PREFIX
set -euo pipefail
work=$1
echo "The demo host, run as a user whose Windows speaks German (de_DE.UTF-8):"
case "$2" in
native)
    # The stand-in reads LANGUAGE, LC_ALL, LC_MESSAGES, then LANG: with the others gone, LANG
    # alone says it.
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$3" "$work/sample" "$work"
    ;;
windows)
    # Wine takes the user's language from LC_ALL alone (docs/windows.md).
    QARVEL_WINE_LC_ALL=de_DE.UTF-8 bash "$(dirname "$0")/windows/run-demo.sh" "$4" "$5" "$3" \
        "$work/sample" "$work"
    ;;
*)
    echo "unknown mode $2" >&2
    exit 2
    ;;
esac
