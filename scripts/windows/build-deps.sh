#!/usr/bin/env bash
# Builds the Windows dependencies for QARVEL_WINDOWS_ARCH (x86_64, the default, or i686) into
# WINDOWS_BUILD_DIR/deps (default: build-windows/deps, for i686 build-windows-i686/deps), each
# once: TinyXML, libgettextpo, expat and Google Benchmark from Debian's source packages with
# Debian's patches, and GoogleTest from Debian's sources in /usr/src/googletest. utfcpp, CLI11 and nlohmann-json are
# header-only and taken from Debian's packages as they are: their headers and package files are
# placed in the prefix, since the build machine's include folder must never be a Windows compiler's.
# A dependency is built again only when its Debian version or the cross compiler changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/windows/architecture.sh"
deps=$build_dir/deps
prefix=$deps/prefix
cxx=$triple-g++-posix

# llvm's llvm-dlltool makes qarvel.lib; clang and lld build the MSVC-style test host. 32-bit
# programs run in the same Wine with its 32-bit half, wine32. Wine's own fonts (Tahoma, as
# Windows has it) are what the fit check measures with under Wine.
bash "$root/scripts/install-deps.sh" "${mingw_packages[@]}" wine64 "${wine_packages[@]}" fonts-wine \
    dpkg-dev googletest libgettextpo-dev libcli11-dev nlohmann-json3-dev libbenchmark-dev llvm clang lld
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

compiler_version=$("$cxx" -dumpfullversion)
installed_version() { dpkg-query -W -f='${Version}' "$1"; }
# Configures SOURCE afresh in BUILD for Windows with the given options, builds it and installs it
# into the prefix.
cmake_install() {
    local source=$1 build=$2
    shift 2
    rm -rf "$build"
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
    cmake --build "$build" --parallel "$(nproc)" >/dev/null
    cmake --install "$build" >/dev/null
}
# Whether STAMP holds KEY, what was built last, and each FILE it made is still there.
up_to_date() {
    local stamp=$1 key=$2
    shift 2
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] || return 1
    local file
    for file in "$@"; do
        [ -f "$file" ] || return 1
    done
}

build_tinyxml() {
    local version
    version=$(installed_version libtinyxml-dev)
    local key="tinyxml $version / $compiler_version"
    local stamp=$deps/tinyxml.stamp
    if up_to_date "$stamp" "$key" "$prefix/lib/libtinyxml.a"; then
        return
    fi
    echo "Building TinyXML $version for Windows"
    # The same Debian version as the build machine's own TinyXML, so both builds parse alike.
    local source
    source=$(bash "$root/scripts/fetch-tinyxml-source.sh" "$deps/tinyxml-src")
    local objects=$deps/tinyxml-obj
    rm -rf "$objects"
    mkdir -p "$objects"
    local unit
    for unit in tinyxml tinyxmlparser tinyxmlerror; do
        "$cxx" -g -O2 -DTIXML_USE_STL -c "$source/$unit.cpp" -o "$objects/$unit.o"
    done
    rm -f "$prefix/lib/libtinyxml.a"
    "$triple-ar" rcs "$prefix/lib/libtinyxml.a" "$objects"/*.o
    install -m 644 "$source/tinyxml.h" "$prefix/include/tinyxml.h"
    sed -e "s|^prefix=.*|prefix=$prefix|" -e 's|/lib/\${DEB_HOST_MULTIARCH}|/lib|' \
        -e "s|\${DEB_VERSION_UPSTREAM}|${version%%-*}|" "$source/debian/tinyxml.pc.in" \
        >"$prefix/lib/pkgconfig/tinyxml.pc"
    echo "$key" >"$stamp"
}

# expat, the strict XML 1.0 parser of `qarvel check`, as a static library with its CMake package.
build_expat() {
    local version
    version=$(installed_version libexpat1-dev)
    local key="expat $version / $compiler_version"
    local stamp=$deps/expat.stamp
    if up_to_date "$stamp" "$key" "$prefix/lib/libexpat.a"; then
        return
    fi
    echo "Building expat $version for Windows"
    local source
    source=$(bash "$root/scripts/fetch-debian-source.sh" libexpat1-dev "$deps/expat-src")
    # Debian's patches test `XML_DTD == 1`, as its autotools build defines it; CMake's header
    # defines it empty.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source/expat/expat_config.h.cmake"
    cmake_install "$source/expat" "$deps/expat-build" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    echo "$key" >"$stamp"
}

build_googletest() {
    local version
    version=$(installed_version googletest)
    local key="googletest $version / $compiler_version"
    local stamp=$deps/googletest.stamp
    if up_to_date "$stamp" "$key" "$prefix/lib/cmake/GTest/GTestConfig.cmake"; then
        return
    fi
    echo "Building GoogleTest $version for Windows"
    cmake_install /usr/src/googletest "$deps/googletest-build" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    echo "$key" >"$stamp"
}

build_benchmark() {
    local version
    version=$(installed_version libbenchmark-dev)
    local key="benchmark $version / $compiler_version"
    local stamp=$deps/benchmark.stamp
    if up_to_date "$stamp" "$key" "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake"; then
        return
    fi
    echo "Building Google Benchmark $version for Windows"
    local source
    source=$(bash "$root/scripts/fetch-debian-source.sh" libbenchmark-dev "$deps/benchmark-src")
    # As Debian's own build configures it: the version from the package, not from git.
    cmake_install "$source" "$deps/benchmark-build" -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
        -DBENCHMARK_ENABLE_INSTALL=ON -DGIT_VERSION="${version%%-*}"
    echo "$key" >"$stamp"
}

# A header-only package's headers and CMake package files, as Debian installs them.
place_header_package() {
    local package=$1 headers=$2 config=$3
    local key="$package $(installed_version "$package")"
    local stamp=$deps/$package.stamp
    if up_to_date "$stamp" "$key"; then
        return
    fi
    rm -rf "${prefix:?}/include/$headers" "${prefix:?}/share/cmake/$config"
    mkdir -p "$prefix/share/cmake"
    cp -r "/usr/include/$headers" "$prefix/include/"
    cp -r "/usr/share/cmake/$config" "$prefix/share/cmake/"
    echo "$key" >"$stamp"
}

# utfcpp's package files come from a multiarch folder and say the build machine's pointer size,
# which would turn a 32-bit build away: they go to the same depth below the prefix, with a version
# file of CMake's own for a package that has no architecture.
place_utfcpp() {
    local key="libutfcpp-dev $(installed_version libutfcpp-dev)"
    local stamp=$deps/libutfcpp-dev.stamp
    local config=$prefix/lib/$triple/cmake/utf8cpp
    if up_to_date "$stamp" "$key"; then
        return
    fi
    local debian_config
    debian_config=$(dirname "$(dpkg -L libutfcpp-dev | grep '/cmake/utf8cpp/utf8cppConfig.cmake$')")
    rm -rf "${prefix:?}/include/utf8cpp" "$config"
    mkdir -p "$config"
    cp -r /usr/include/utf8cpp "$prefix/include/"
    cp "$debian_config/utf8cppConfig.cmake" "$debian_config/utf8cppTargets.cmake" "$config/"
    local version
    version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$debian_config/utf8cppConfigVersion.cmake")
    cmake -DFILE="$config/utf8cppConfigVersion.cmake" -DVERSION="$version" \
        -P "$root/scripts/windows/write-arch-independent-version.cmake"
    echo "$key" >"$stamp"
}

# libgettextpo, the PO reader and writer of `qarvel convert`, from Debian's gettext source: only
# gettext-tools is configured, without what the library does not use, and only the library and
# the gnulib it rests on are built.
build_gettextpo() {
    local version
    version=$(installed_version libgettextpo-dev)
    local key="gettextpo $version / $compiler_version"
    local stamp=$deps/gettextpo.stamp
    if up_to_date "$stamp" "$key" "$prefix/lib/libgettextpo.a"; then
        return
    fi
    echo "Building libgettextpo $version for Windows"
    local source
    source=$(bash "$root/scripts/fetch-debian-source.sh" libgettextpo-dev "$deps/gettext-src")
    local build=$deps/gettextpo-build
    rm -rf "$build"
    mkdir -p "$build"
    (cd "$build" && "$source/gettext-tools/configure" --host="$triple" --prefix="$prefix" \
        --disable-shared --enable-static --disable-nls --disable-java --disable-csharp \
        --disable-openmp --disable-acl --disable-curses --disable-threads --disable-c++ \
        --without-emacs --without-git --without-bzip2 --without-xz --without-libiconv-prefix \
        --without-libxml2-prefix --without-libunistring-prefix --with-included-libunistring \
        --with-included-libxml --disable-dependency-tracking CC="$triple-gcc-posix" \
        >configure.log 2>&1) || {
        tail -20 "$build/configure.log" >&2
        return 1
    }
    # Debian's patches leave the build files newer than what makes them; they stay as shipped.
    make -C "$build/libgettextpo" -j"$(nproc)" ACLOCAL=true AUTOCONF=true AUTOMAKE=true \
        AUTOHEADER=true >"$build/make.log" 2>&1 || {
        tail -30 "$build/make.log" >&2
        return 1
    }
    install -m 644 "$build/libgettextpo/.libs/libgettextpo.a" "$prefix/lib/libgettextpo.a"
    install -m 644 "$build/libgettextpo/gettext-po.h" "$prefix/include/gettext-po.h"
    echo "$key" >"$stamp"
}

build_tinyxml
build_gettextpo
build_expat
build_googletest
build_benchmark
place_utfcpp
place_header_package libcli11-dev CLI CLI11
place_header_package nlohmann-json3-dev nlohmann nlohmann_json
