#!/usr/bin/env bash
# Builds the Windows dependencies into WINDOWS_BUILD_DIR/deps (default: build-windows/deps), each
# once: TinyXML and Google Benchmark from Debian's source packages with Debian's patches, and
# GoogleTest from Debian's sources in /usr/src/googletest. utfcpp is header-only and taken from Debian's package as it is;
# so are CLI11 and nlohmann-json, whose headers and package files are placed in the prefix, since
# the build machine's include folder must never be a Windows compiler's.
# A dependency is built again only when its Debian version or the cross compiler changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${WINDOWS_BUILD_DIR:-$root/build-windows}
deps=$build_dir/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cxx=x86_64-w64-mingw32-g++-posix

# llvm's llvm-dlltool makes qarvel.lib; clang and lld build the MSVC-style test host.
bash "$root/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix wine64 dpkg-dev googletest \
    libcli11-dev nlohmann-json3-dev libbenchmark-dev llvm clang lld
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

compiler_version=$("$cxx" -dumpfullversion)
installed_version() { dpkg-query -W -f='${Version}' "$1"; }

build_tinyxml() {
    local version
    version=$(installed_version libtinyxml-dev)
    local key="tinyxml $version / $compiler_version"
    local stamp=$deps/tinyxml.stamp
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && [ -f "$prefix/lib/libtinyxml.a" ]; then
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

build_benchmark() {
    local version
    version=$(installed_version libbenchmark-dev)
    local key="benchmark $version / $compiler_version"
    local stamp=$deps/benchmark.stamp
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] &&
        [ -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then
        return
    fi
    echo "Building Google Benchmark $version for Windows"
    local source
    source=$(bash "$root/scripts/fetch-debian-source.sh" libbenchmark-dev "$deps/benchmark-src")
    local build=$deps/benchmark-build
    rm -rf "$build"
    # As Debian's own build configures it: the version from the package, not from git.
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON \
        -DGIT_VERSION="${version%%-*}" >/dev/null
    cmake --build "$build" --parallel "$(nproc)" >/dev/null
    cmake --install "$build" >/dev/null
    echo "$key" >"$stamp"
}

# A header-only package's headers and CMake package files, as Debian installs them.
place_header_package() {
    local package=$1 headers=$2 config=$3
    local key="$package $(installed_version "$package")"
    local stamp=$deps/$package.stamp
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
        return
    fi
    rm -rf "${prefix:?}/include/$headers" "${prefix:?}/share/cmake/$config"
    mkdir -p "$prefix/share/cmake"
    cp -r "/usr/include/$headers" "$prefix/include/"
    cp -r "/usr/share/cmake/$config" "$prefix/share/cmake/"
    echo "$key" >"$stamp"
}

build_tinyxml
build_googletest
build_benchmark
place_header_package libcli11-dev CLI CLI11
place_header_package nlohmann-json3-dev nlohmann nlohmann_json
