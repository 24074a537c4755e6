#!/usr/bin/env bash
# The generator of the likely subtags table on small CLDR folders: a sound one gives its entries,
# a missing file or an entry it does not understand stops it with a message and no table.
set -euo pipefail
generator=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

make_cldr() {  # make_cldr DIR LIKELY_ENTRIES
    mkdir -p "$1/common/supplemental" "$1/common/properties" "$1/common/main"
    printf '<supplementalData><likelySubtags>%s</likelySubtags></supplementalData>\n' "$2" \
        > "$1/common/supplemental/likelySubtags.xml"
    printf '# comment\nArab; 8; 0628; SA; 1; RECOMMENDED; YES; NO; YES; NO; NO\nLatn; 2; 004C; IT; 1; RECOMMENDED; NO; NO; MIN; NO; YES\n' \
        > "$1/common/properties/scriptMetadata.txt"
    printf '<ldml><localeDisplayNames><scripts><script type="Arab">Arabic</script><script type="Arab" alt="variant">Perso-Arabic</script><script type="Latn">Latin</script></scripts></localeDisplayNames></ldml>\n' \
        > "$1/common/main/en.xml"
}

fails() {  # fails NAME EXPECTED_MESSAGE CLDR_DIR
    local out=$work/$1.inc
    if python3 "$generator" --cldr "$3" --output "$out" 2> "$work/$1.err"; then
        echo "FAIL $1: the generator succeeded" >&2; status=1
    elif ! grep -q -- "$2" "$work/$1.err"; then
        echo "FAIL $1: no '$2' in: $(cat "$work/$1.err")" >&2; status=1
    fi
    if [ -e "$out" ] || [ -e "$out.tmp" ]; then
        echo "FAIL $1: a table was left behind" >&2; status=1
    fi
}

make_cldr "$work/good" '<likelySubtag from="ar" to="ar_Arab_EG"/><likelySubtag from="und" to="en_Latn_US"/><likelySubtag from="pa_PK" to="pa_Arab_PK"/>'
python3 "$generator" --cldr "$work/good" --output "$work/good.inc"
for expected in '"ar\0"' '"pa_PK\0"' '"und\0"' '{"Arab", true, 0}' '"arabic\0"' '"latin\0"' '"EG",'; do
    grep -qF -- "$expected" "$work/good.inc" || { echo "FAIL good: no $expected" >&2; status=1; }
done
grep -qF 'perso' "$work/good.inc" && { echo "FAIL good: an alternative name was taken" >&2; status=1; }

make_cldr "$work/missing" '<likelySubtag from="ar" to="ar_Arab_EG"/>'
rm "$work/missing/common/properties/scriptMetadata.txt"
fails missing "unicode-cldr-core" "$work/missing"
make_cldr "$work/noscript" '<likelySubtag from="ar" to="ar_EG"/>'
fails noscript "lacks a script" "$work/noscript"
make_cldr "$work/twice" '<likelySubtag from="ar" to="ar_Arab_EG"/><likelySubtag from="ar" to="ar_Arab_SA"/>'
fails twice "appears twice" "$work/twice"
make_cldr "$work/badkey" '<likelySubtag from="ar-EG" to="ar_Arab_EG"/>'
fails badkey "no language" "$work/badkey"
make_cldr "$work/empty" ''
fails empty "no likelySubtag" "$work/empty"
exit $status
