#!/usr/bin/env bash
# Runs the demo on a fresh copy of the sample application and compares what it prints with the
# expected output, in which WORK stands for the work folder, then runs the host again, as a second
# start of the demo does:
#   check_demo_output.sh EXPECTED SAMPLE WORK native DEMO_HOST QARVEL
#   check_demo_output.sh EXPECTED SAMPLE WORK windows DEMO_HOST_EXE WINE_RUN PREFIX QARVEL_EXE
# Natively the registry store lives in the fresh work folder; under Wine the prefix's setting key
# is removed before and after, so the first run finds nothing persisted, as a fresh install.
set -euo pipefail
expected=$1
sample=$2
work=$3
mode=$4
host=$5
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
actual=$work.out
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

case "$mode" in
native)
    tool=(native "$6")
    host_mode=(native "$host")
    ;;
windows)
    wine_run=$6
    prefix=$7
    tool=(windows "$8" "$wine_run" "$prefix")
    host_mode=(windows "$host" "$wine_run" "$prefix")
    # A 32-bit demo's setting is in the registry's 32-bit view, which a 64-bit reg does not see.
    forget() {
        for view in /reg:64 /reg:32; do
            bash "$wine_run" "$prefix" reg delete 'HKLM\SOFTWARE\ORVAN' /f "$view" >/dev/null 2>&1 || true
        done
    }
    forget
    trap forget EXIT
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
bash "$scripts/sample-demo.sh" "$sample" "$work" "${tool[@]}" >"$actual"
bash "$scripts/host-demo.sh" "$work" "${host_mode[@]}" >>"$actual"
bash "$scripts/translator-demo.sh" "$work" "${tool[@]}" >>"$actual"

# Natively the stand-in's fixed metrics make the fit report exact; under Wine its fonts decide
# what the pseudo-languages overflow and by how much, so there only whether a report has
# findings is compared.
measured() {
    if [ "$mode" = windows ]; then
        perl -0pe 's/  fit report: \d+ cut off\n(    .*: needs \d+ px of \w+, has \d+\n)+/  fit report: some cut off\n/g' "$1"
    else
        cat "$1"
    fi
}
WORK=$work perl -pe 's/\Q$ENV{WORK}\E/WORK/g' "$actual" | measured /dev/stdin |
    diff -u <(measured "$expected") -

# The second start: the language the first left persisted wins over the user's German, the
# languages follow from it, and the first without the new message gets the fallback then.
again=$(bash "$scripts/host-demo.sh" "$work" "${host_mode[@]}" |
    grep -E '^(Language [0-9]|Nothing persisted|QV_SetFallbackLanguage|QV_SetLanguage persisted)')
diff -u - <(echo "$again") <<'SECOND'
Language 0 is persisted from an earlier run: it wins over the user's languages.
Language 0 (en-US, left to right), window title "Sample Editor"
Language 1 (de-DE, left to right), window title "Beispiel-Editor"
Language 1 has no text for Msg_152 yet, so it shows blank; the reference language gives what a language lacks:
QV_SetFallbackLanguage(0) = 1
Language 2 (ja-JP, left to right), window title "サンプルエディター"
Language 3 (pl-PL, left to right), window title "Przykładowy edytor"
Language 4 (qps-ploc, left to right), window title "[Šåṁþļé Éðîţöŕ~~~~~~~~~]"
Language 5 (ar-XB, right to left: a host mirrors its windows), window title "[Šåṁþļé Éðîţöŕ~~~~~~~~~]"
QV_SetLanguage persisted language 5: the next run starts in it.
SECOND
echo "The demo printed the expected output, and started again in the language it left."
