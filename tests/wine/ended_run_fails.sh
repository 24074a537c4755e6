#!/usr/bin/env bash
# A GoogleTest executable that its wineserver ends in the middle of a test fails, though Wine
# gives it exit status 0.
#   ended_run_fails.sh WINE_RUN PREFIX WAITING_TEST_EXE
set -uo pipefail
wine_run=$1
prefix=$2
program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log

QARVEL_WINE_GTEST=1 bash "$wine_run" "$prefix" "$program" >"$log" 2>&1 &
runner=$!
until grep -q '^\[ RUN' "$log" || ! kill -0 "$runner" 2>/dev/null; do
    sleep 0.05
done
bash "$wine_run" "$prefix" --stop
status=0
wait "$runner" || status=$?
# The suite's prefix as the next test finds it.
bash "$wine_run" "$prefix" --start
if [ "$status" -eq 0 ] || ! grep -q 'ended before its tests did' "$log"; then
    echo "ended in a test: exit status $status, output:"
    cat "$log"
    exit 1
fi
