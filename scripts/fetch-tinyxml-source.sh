#!/usr/bin/env bash
# Fetches Debian's TinyXML source package, with Debian's patches applied, at the same version as
# the installed libtinyxml-dev, into DEST, and prints the source directory.
set -euo pipefail
[ $# -eq 1 ] || {
    echo "usage: $0 DEST" >&2
    exit 2
}
root=$(cd "$(dirname "$0")/.." && pwd)
source=$(bash "$root/scripts/fetch-debian-source.sh" libtinyxml-dev "$1")
# Debian's patches make the header itself define TIXML_USE_STL, and the native build relies on
# that; every build of this source has to agree with it.
if ! grep -q -E '^[[:space:]]*#[[:space:]]*define[[:space:]]+TIXML_USE_STL' "$source/tinyxml.h"; then
    echo "Debian's tinyxml.h does not define TIXML_USE_STL" >&2
    exit 1
fi
echo "$source"
