#!/usr/bin/env bash
# Runs the demo host on a fresh copy of the sample application and compares what it prints with
# the expected output, in which WORK stands for the work folder:
#   check_demo_output.sh EXPECTED SAMPLE WORK native DEMO_HOST QARVEL
#   check_demo_output.sh EXPECTED SAMPLE WORK windows DEMO_HOST_EXE RUN_DEMO WINE_RUN PREFIX QARVEL_EXE
# Natively the registry store lives in the fresh work folder; under Wine the prefix's setting key
# is removed before and after, so both start in language 0.
set -euo pipefail
expected=$1
sample=$2
work=$3
mode=$4
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
actual=$work.out
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

case "$mode" in
native)
    bash "$scripts/pseudo-demo.sh" "$sample" "$work" native "$6" >"$actual"
    "$5" "$work/sample" "$work" >>"$actual"
    bash "$scripts/translator-demo.sh" "$work" native "$6" >>"$actual"
    ;;
windows)
    run_demo=$6
    wine_run=$7
    prefix=$8
    # A 32-bit demo's setting is in the registry's 32-bit view, which a 64-bit reg does not see.
    forget() {
        for view in /reg:64 /reg:32; do
            bash "$wine_run" "$prefix" reg delete 'HKLM\SOFTWARE\ORVAN' /f "$view" >/dev/null 2>&1 || true
        done
    }
    forget
    trap forget EXIT
    bash "$scripts/pseudo-demo.sh" "$sample" "$work" windows "$9" "$wine_run" "$prefix" >"$actual"
    bash "$run_demo" "$wine_run" "$prefix" "$5" "$work/sample" "$work" >>"$actual"
    bash "$scripts/translator-demo.sh" "$work" windows "$9" "$wine_run" "$prefix" >>"$actual"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

# Natively the stand-in's fixed metrics make the fit report exact; under Wine its fonts decide
# what the pseudo-language overflows and by how much, so there only whether a report has
# findings is compared.
measured() {
    if [ "$mode" = windows ]; then
        perl -0pe 's/  fit report: \d+ cut off\n(    .*: needs \d+ px of \w+, has \d+\n)+/  fit report: some cut off\n/g' "$1"
    else
        cat "$1"
    fi
}
WORK=$work perl -pe 's/\Q$ENV{WORK}\E/WORK/g' "$actual" | measured /dev/stdin |
    diff -u <(measured "$expected") - && echo "The demo printed the expected output."
