#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]   runs the program, exits with its exit code
#   wine-run.sh PREFIX --start                 makes the prefix when it is not ready yet and
#                                              starts its wineserver until --stop
#   wine-run.sh PREFIX --stop                  ends the prefix's wineserver
# With QARVEL_WINE_GTEST=1 the program is a GoogleTest executable, and a run that ends before its
# tests have (killed, or ended by its wineserver) fails, whatever its exit code.
set -euo pipefail
# Wine takes only an absolute prefix; a relative one is the caller's current directory's.
case $1 in
/*) prefix=$1 ;;
*) prefix=$PWD/$1 ;;
esac
shift
wine_dir=${QARVEL_WINE_DIR:-/usr/lib/wine}
export WINEPREFIX=$prefix
export WINEDEBUG=-all
# Wine names Unix files in the locale's character set: only UTF-8 holds every Windows file name.
# Wine takes the user's language from LC_ALL alone, when the program starts: a test of it names
# another UTF-8 locale in QARVEL_WINE_LC_ALL.
# The shell itself warns of a locale the machine has not generated; Wine needs none.
export LC_ALL=${QARVEL_WINE_LC_ALL:-C.UTF-8} 2>/dev/null
case $LC_ALL in
*.UTF-8 | *.utf8) ;;
*)
    echo "wine-run.sh: QARVEL_WINE_LC_ALL=$LC_ALL is no UTF-8 locale" >&2
    exit 2
    ;;
esac
# No Mono or Gecko: nothing here needs them, and their installers would only ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="

case "${1:-}" in
--start)
    if [ ! -f "$prefix/qarvel-prefix-ready" ]; then
        rm -rf "$prefix"
        mkdir -p "$(dirname "$prefix")"
        "$wine_dir/wine64" wineboot --init >/dev/null 2>&1
        # Windows and menus are made without a display. Only processes started after the server
        # restarts see the driver, so the server is ended before any test runs.
        "$wine_dir/wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
            >/dev/null 2>&1
        "$wine_dir/wineserver" -k 2>/dev/null || true
        "$wine_dir/wineserver" -w 2>/dev/null || true
        touch "$prefix/qarvel-prefix-ready"
    fi
    # The server and Wine's own services, started here with no output to hold, stay up for all
    # programs: a program that started them would otherwise be waited for until they end. A run
    # cut short leaves them for five minutes at most. A server that is up already (an earlier
    # --start) refuses a second one and stays as it is.
    "$wine_dir/wineserver" -p300 </dev/null >/dev/null 2>&1 || true
    "$wine_dir/wine64" wineboot >/dev/null 2>&1 </dev/null
    ;;
--stop)
    [ -d "$prefix" ] || exit 0
    "$wine_dir/wineserver" -k 2>/dev/null || true
    "$wine_dir/wineserver" -w 2>/dev/null || true
    ;;
*)
    # A program that finds no server up starts one that Wine gives no persistence, which ends
    # with the program and takes Wine's services with it; the next program waits seconds for it
    # to end and starts another. Each program gets the persistent one instead.
    if "$wine_dir/wineserver" -p300 </dev/null >/dev/null 2>&1; then
        "$wine_dir/wine64" wineboot >/dev/null 2>&1 </dev/null
    fi
    if [ "${QARVEL_WINE_GTEST:-0}" != 1 ]; then
        exec "$wine_dir/wine64" "$@"
    fi
    # A Windows process that its wineserver ends exits with status 0, and one ended before it
    # wrote anything leaves no output: GoogleTest removes this file only when its run ends.
    marker_dir=$(mktemp -d)
    trap 'rm -rf "$marker_dir"' EXIT
    marker=$marker_dir/running
    : >"$marker"
    status=0
    TEST_PREMATURE_EXIT_FILE="Z:${marker//\//\\}" "$wine_dir/wine64" "$@" || status=$?
    if [ -e "$marker" ]; then
        echo "wine-run.sh: $1 ended before its tests did (exit status $status)" >&2
        exit $((status == 0 ? 1 : status))
    fi
    exit "$status"
    ;;
esac
