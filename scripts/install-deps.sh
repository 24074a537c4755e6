#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any named as arguments, when one is missing
# (as root), or says how to.
set -euo pipefail

# gettext's msgfmt compiles the benchmark's catalogue; glibc itself reads it. gcc builds the C
# host, python3 runs the ctypes host. libgettextpo reads and writes the tool's PO files; the
# tests check them with gettext's msgfmt, translate-toolkit and polib. expat is the strict XML
# parser of `qarvel check`. xmllint validates the tool's XLIFF against the OASIS XLIFF 1.2 strict
# schema, which php-symfony-translation ships. unicode-cldr-core's likely subtags and script
# metadata become the language tags' table at build time.
packages=(cmake gcc g++ make pkg-config libtinyxml-dev libexpat1-dev libutfcpp-dev libgtest-dev
          libbenchmark-dev gettext clang-format libcli11-dev nlohmann-json3-dev python3
          libgettextpo-dev translate-toolkit python3-polib libxml2-utils php-symfony-translation
          unicode-cldr-core "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# A package of another architecture (wine32:i386) needs that architecture known to dpkg first.
foreign=$(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u)
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    for architecture in $foreign; do
        dpkg --print-foreign-architectures | grep -qx "$architecture" ||
            dpkg --add-architecture "$architecture"
    done
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    for architecture in $foreign; do
        echo "  sudo dpkg --add-architecture $architecture" >&2
    done
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
