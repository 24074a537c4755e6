#!/usr/bin/env bash
# Fetches the Debian source package of an installed binary package, with Debian's patches
# applied, at the installed version, into DEST, and prints the source directory:
#   fetch-debian-source.sh BINARY_PACKAGE DEST
# It comes through a deb-src list derived from the machine's own apt sources, so it is fetched
# from wherever this machine's binary packages come from. A second call with the same version
# fetches nothing.
set -euo pipefail
[ $# -eq 2 ] || {
    echo "usage: $0 BINARY_PACKAGE DEST" >&2
    exit 2
}
binary=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute, so that apt's options and the printed folder mean the same from any directory.
mkdir -p "$1"
dest=$(cd "$1" && pwd)

bash "$root/scripts/install-deps.sh" dpkg-dev
version=$(dpkg-query -W -f='${Version}' "$binary")
source_package=$(dpkg-query -W -f='${source:Package}' "$binary")
stamp=$dest/version.stamp

find_source() {
    find "$dest" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*"
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && [ -n "$(find_source)" ]; then
    find_source
    exit 0
fi

# Prints the machine's configured Debian sources as deb-src entries.
derived_source_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822: one stanza per blank-line-separated block; keep enabled stanzas that list "deb".
        awk 'function flush() {
                 if (stanza != "" && binary && enabled) printf "Types: deb-src\n%s\n", stanza
                 stanza = ""; binary = 0; enabled = 1
             }
             BEGIN { enabled = 1 }
             /^[[:space:]]*#/ { next }
             /^[[:space:]]*$/ { flush(); next }
             /^Types:/ { binary = $0 ~ /[[:space:]]deb([[:space:]]|$)/; next }
             /^Enabled:[[:space:]]*no/ { enabled = 0; next }
             { stanza = stanza $0 "\n" }
             END { flush() }' "$file"
    done
}

echo "Fetching $source_package $version from Debian's sources" >&2
rm -rf "$dest"
apt_dir=$dest/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache"
: >"$apt_dir/sources.list"
derived_source_entries >"$apt_dir/sources.list.d/derived.sources"
[ -s "$apt_dir/sources.list.d/derived.sources" ] || {
    echo "no Debian sources configured in /etc/apt" >&2
    exit 1
}
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
             -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_options[@]}" -qq update
# A mirror may lack the sources of a security update while it still has its binaries, and may
# list sources whose files it does not serve: then the newest source of the same upstream version
# that it does serve, with Debian's patches as far as that revision goes.
if ! (cd "$dest" && apt-get "${apt_options[@]}" -qq source "$source_package=$version" >/dev/null); then
    upstream=${version%-*}
    fetched=
    for candidate in $(apt-cache "${apt_options[@]}" showsrc "$source_package" |
        sed -n 's/^Version: //p' | grep -F -x -v "$version" |
        while read -r candidate; do
            [ "${candidate%-*}" = "$upstream" ] && echo "$candidate"
        done | sort -V -r -u); do
        find "$dest" -mindepth 1 -maxdepth 1 ! -name apt -exec rm -rf {} +
        if (cd "$dest" && apt-get "${apt_options[@]}" -qq source "$source_package=$candidate" \
            >/dev/null 2>&1); then
            echo "Took $source_package $candidate instead: the mirror lacks $version's sources" >&2
            fetched=$candidate
            break
        fi
    done
    [ -n "$fetched" ] || exit 1
fi
rm -rf "$apt_dir"
echo "$version" >"$stamp"
find_source
