#!/usr/bin/env bash
# The generator of the plural rules on small CLDR folders: a sound one gives its rules folded for
# integers, a missing file or a rule it does not understand or cannot prove stops it with a
# message and no table.
set -euo pipefail
generator=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

make_cldr() {  # make_cldr DIR RULE_SETS
    mkdir -p "$1/common/supplemental"
    printf '<supplementalData><plurals type="cardinal">%s</plurals></supplementalData>\n' "$2" \
        > "$1/common/supplemental/plurals.xml"
}

fails() {  # fails NAME EXPECTED_MESSAGE RULE_SETS
    local out=$work/$1.inc
    make_cldr "$work/$1" "$3"
    if python3 "$generator" --cldr "$work/$1" --output "$out" 2> "$work/$1.err"; then
        echo "FAIL $1: the generator succeeded" >&2; status=1
    elif ! grep -q -- "$2" "$work/$1.err"; then
        echo "FAIL $1: no '$2' in: $(cat "$work/$1.err")" >&2; status=1
    fi
    if [ -e "$out" ] || [ -e "$out.tmp" ]; then
        echo "FAIL $1: a table was left behind" >&2; status=1
    fi
}

other='<pluralRule count="other"> @integer 0, 2~16, 100, … @decimal 0.0~1.5</pluralRule>'
german="<pluralRules locales=\"de en\"><pluralRule count=\"one\">i = 1 and v = 0 @integer 1</pluralRule>$other</pluralRules>"
# Polish: "other" is for decimals only, so integers never reach it.
polish='<pluralRules locales="pl"><pluralRule count="one">i = 1 and v = 0 @integer 1</pluralRule><pluralRule count="few">v = 0 and i % 10 = 2..4 and i % 100 != 12..14 @integer 2~4, 22~24, …</pluralRule><pluralRule count="many">v = 0 and i != 1 and i % 10 = 0..1 or v = 0 and i % 10 = 5..9 or v = 0 and i % 100 = 12..14 @integer 0, 5~19, 100, …</pluralRule><pluralRule count="other">   @decimal 0.0~1.5</pluralRule></pluralRules>'
# Czech: "many" folds away (v != 0).
czech='<pluralRules locales="cs"><pluralRule count="one">i = 1 and v = 0 @integer 1</pluralRule><pluralRule count="few">i = 2..4 and v = 0 @integer 2~4</pluralRule><pluralRule count="many">v != 0   @decimal 0.0~1.5</pluralRule><pluralRule count="other"> @integer 0, 5~19, 100, 1c6, …</pluralRule></pluralRules>'
portugal="<pluralRules locales=\"it pt_PT\"><pluralRule count=\"one\">i = 1 and v = 0 @integer 1</pluralRule><pluralRule count=\"many\">e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5 @integer 1000000, 1c6, …</pluralRule><pluralRule count=\"other\"> @integer 0, 2~16, 1c3, …</pluralRule></pluralRules>"
root='<pluralRules locales="ja root"><pluralRule count="other"> @integer 0~15, …</pluralRule></pluralRules>'

make_cldr "$work/good" "$german$polish$czech$portugal$root"
python3 "$generator" --cldr "$work/good" --output "$work/good.inc"
for expected in '"nplurals=2; plural=(n != 1);"' '"nplurals=1; plural=0;"' \
    'plural=(n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14) ? 1 : 2);' \
    'plural=(n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2);' \
    'plural=(n == 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2);' \
    'return PluralCategory::kMany;' '{"de", 0},' '{"en", 0},' '{"pt_PT", 3},' '{"ja", 4},'; do
    grep -qF -- "$expected" "$work/good.inc" || { echo "FAIL good: no $expected" >&2; status=1; }
done
# Folded: no operand but n is left, Czech's decimal "many" is gone, root is no locale.
grep -qE '\b[vwftec] [=!%]' "$work/good.inc" && { echo "FAIL good: an operand left unfolded" >&2; status=1; }
grep -A6 'CategoryInRules2(' "$work/good.inc" | grep -q kMany && { echo "FAIL good: Czech integers reach many" >&2; status=1; }
grep -qF '"root"' "$work/good.inc" && { echo "FAIL good: root in the table" >&2; status=1; }
# A rerun that changes nothing leaves the file alone.
touch -d '2000-01-01' "$work/good.inc"
python3 "$generator" --cldr "$work/good" --output "$work/good.inc"
[ "$(stat -c %Y "$work/good.inc")" = "$(date -d '2000-01-01' +%s)" ] || { echo "FAIL good: rewritten unchanged" >&2; status=1; }

mkdir -p "$work/missing/common"
if python3 "$generator" --cldr "$work/missing" --output "$work/missing.inc" 2> "$work/missing.err" ||
    ! grep -q unicode-cldr-core "$work/missing.err" || [ -e "$work/missing.inc" ]; then
    echo "FAIL missing: $(cat "$work/missing.err")" >&2; status=1
fi
fails notxml "plurals.xml" '<pluralRules'
fails empty "no plural rules" ''
fails oldsyntax "unknown relation" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n in 1 @integer 1</pluralRule>$other</pluralRules>"
fails operand "unknown operand" "<pluralRules locales=\"de\"><pluralRule count=\"one\">x = 1 @integer 1</pluralRule>$other</pluralRules>"
fails category "unknown category" "<pluralRules locales=\"de\"><pluralRule count=\"single\">n = 1 @integer 1</pluralRule>$other</pluralRules>"
fails twice "appears twice" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 1 @integer 1</pluralRule><pluralRule count=\"one\">n = 2 @integer 2</pluralRule>$other</pluralRules>"
fails localetwice "de appears twice" "$german<pluralRules locales=\"de\">$other</pluralRules>"
fails badlocale "no language" "<pluralRules locales=\"pt-PT\">$other</pluralRules>"
fails noother "no category other" '<pluralRules locales="de"><pluralRule count="one">n = 1 @integer 1</pluralRule></pluralRules>'
fails othercondition "other has a condition" '<pluralRules locales="de"><pluralRule count="other">n = 1 @integer 1</pluralRule></pluralRules>'
fails order "out of CLDR" "<pluralRules locales=\"de\"><pluralRule count=\"few\">n = 3 @integer 3</pluralRule><pluralRule count=\"one\">n = 1 @integer 1</pluralRule>$other</pluralRules>"
fails large "larger than" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 99999999999 @integer 1</pluralRule>$other</pluralRules>"
fails modulo "modulo 0" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n % 0 = 1 @integer 1</pluralRule>$other</pluralRules>"
fails range "is empty" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 5..2 @integer 1</pluralRule>$other</pluralRules>"
fails sample "sample 2 of one falls in other" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 1 @integer 1, 2</pluralRule>$other</pluralRules>"
fails badsample "unexpected @integer sample" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 1 @integer one</pluralRule>$other</pluralRules>"
fails hugesample "unexpected @integer range" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n = 1 @integer 1~99999999999</pluralRule>$other</pluralRules>"
# Integers reach "one" at 11, which the samples never show.
fails unsampled "integers reach" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n % 10 = 1 and n != 1</pluralRule><pluralRule count=\"other\"> @integer 0~9</pluralRule></pluralRules>"
fails unsampledother "integers reach" '<pluralRules locales="de"><pluralRule count="one">n = 1 @integer 1</pluralRule><pluralRule count="other"> @decimal 0.0</pluralRule></pluralRules>'
fails search "too many integers" "<pluralRules locales=\"de\"><pluralRule count=\"one\">n % 99999999 = 1</pluralRule>$other</pluralRules>"
exit $status
