#!/usr/bin/env bash
# A program run when the prefix's wineserver is down leaves the persistent one up, as --start
# does, not one that Wine starts without persistence and that ends with the program.
#   program_start_keeps_server.sh WINE_RUN PREFIX PROGRAM
set -uo pipefail
wine_run=$1
prefix=$2
program=$3
wine_dir=${QARVEL_WINE_DIR:-/usr/lib/wine}

bash "$wine_run" "$prefix" --stop
bash "$wine_run" "$prefix" "$program" >/dev/null 2>&1
# A server without persistence ends within seconds of its last program.
sleep 5
if WINEPREFIX=$prefix "$wine_dir/wineserver" -p300 </dev/null >/dev/null 2>&1; then
    echo "the server had ended with the program"
    # The suite's prefix as the next test finds it.
    bash "$wine_run" "$prefix" --start
    exit 1
fi
