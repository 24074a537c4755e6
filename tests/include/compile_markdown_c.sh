#!/usr/bin/env bash
# Compiles the first C block of a Markdown file as a C99 host would write it: its #include lines
# first, every other line in the body of main. Fails when the block does not compile with only
# the headers it includes.
#   compile_markdown_c.sh COMPILER MARKDOWN HEADER_DIR...
set -euo pipefail
compiler=$1
markdown=$2
shift 2
includes=()
for dir in "$@"; do
    includes+=(-I"$dir")
done
block=$(awk '/^```c$/ { inside = 1; found = 1; next } inside && /^```/ { exit } inside { print }
             END { if (!found) exit 1 }' "$markdown") || {
    echo "$markdown: no C block" >&2
    exit 1
}
{
    grep '^#' <<<"$block" || true
    echo 'int main(void) {'
    grep -v '^#' <<<"$block" || true
    echo 'return 0;'
    echo '}'
} | "$compiler" -std=c99 -pedantic-errors -fsyntax-only -x c "${includes[@]}" -
