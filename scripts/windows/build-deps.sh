#!/usr/bin/env bash
# Builds the Windows dependencies into WINDOWS_BUILD_DIR/deps (default: build-windows/deps), each
# once: TinyXML from Debian's source package with Debian's patches, and GoogleTest from Debian's
# sources in /usr/src/googletest. utfcpp is header-only and taken from Debian's package as it is.
# A dependency is built again only when its Debian version or the cross compiler changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${WINDOWS_BUILD_DIR:-$root/build-windows}
deps=$build_dir/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cxx=x86_64-w64-mingw32-g++-posix

bash "$root/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix wine64 dpkg-dev googletest
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

compiler_version=$("$cxx" -dumpfullversion)
installed_version() { dpkg-query -W -f='${Version}' "$1"; }

# Prints the machine's configured Debian sources as deb-src entries, so that the source package
# comes from wherever this machine's binary packages come from.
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

build_tinyxml() {
    local version
    version=$(installed_version libtinyxml-dev)
    local key="tinyxml $version / $compiler_version"
    local stamp=$deps/tinyxml.stamp
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && [ -f "$prefix/lib/libtinyxml.a" ]; then
        return
    fi
    echo "Building TinyXML $version for Windows"
    local apt_dir=$deps/apt
    rm -rf "$apt_dir" "$deps/tinyxml-src"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache" "$deps/tinyxml-src"
    : >"$apt_dir/sources.list"
    derived_source_entries >"$apt_dir/sources.list.d/derived.sources"
    [ -s "$apt_dir/sources.list.d/derived.sources" ] || {
        echo "no Debian sources configured in /etc/apt" >&2
        exit 1
    }
    local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
                       -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
                       -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                       -o "APT::Sandbox::User=$(id -un)")
    apt-get "${apt_options[@]}" -qq update
    # The same Debian version as the build machine's own TinyXML, so both builds parse alike.
    (cd "$deps/tinyxml-src" && apt-get "${apt_options[@]}" -qq source "tinyxml=$version" >/dev/null)
    rm -rf "$apt_dir/lists" "$apt_dir/cache"
    local source
    source=$(find "$deps/tinyxml-src" -mindepth 1 -maxdepth 1 -type d -name 'tinyxml-*')
    # Debian's patches make the header itself define TIXML_USE_STL, and the native build relies
    # on that; build the library the same way.
    if ! grep -q -E '^[[:space:]]*#[[:space:]]*define[[:space:]]+TIXML_USE_STL' "$source/tinyxml.h"
    then
        echo "Debian's tinyxml.h does not define TIXML_USE_STL" >&2
        exit 1
    fi
    local objects=$deps/tinyxml-obj
    rm -rf "$objects"
    mkdir -p "$objects"
    local unit
    for unit in tinyxml tinyxmlparser tinyxmlerror; do
        "$cxx" -g -O2 -DTIXML_USE_STL -c "$source/$unit.cpp" -o "$objects/$unit.o"
    done
    rm -f "$prefix/lib/libtinyxml.a"
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libtinyxml.a" "$objects"/*.o
    install -m 644 "$source/tinyxml.h" "$prefix/include/tinyxml.h"
    sed -e "s|^prefix=.*|prefix=$prefix|" -e 's|/lib/\${DEB_HOST_MULTIARCH}|/lib|' \
        -e "s|\${DEB_VERSION_UPSTREAM}|${version%%-*}|" "$source/debian/tinyxml.pc.in" \
        >"$prefix/lib/pkgconfig/tinyxml.pc"
    echo "$key" >"$stamp"
}

build_googletest() {
    local version
    version=$(installed_version googletest)
    local key="googletest $version / $compiler_version"
    local stamp=$deps/googletest.stamp
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] &&
        [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
        return
    fi
    echo "Building GoogleTest $version for Windows"
    local build=$deps/googletest-build
    rm -rf "$build"
    cmake -S /usr/src/googletest -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
        -DINSTALL_GTEST=ON >/dev/null
    cmake --build "$build" --parallel "$(nproc)" >/dev/null
    cmake --install "$build" >/dev/null
    echo "$key" >"$stamp"
}

build_tinyxml
build_googletest
