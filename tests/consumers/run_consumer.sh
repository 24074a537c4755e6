#!/usr/bin/env bash
# Builds the consumer host the way a host project takes Qarvel, puts it into an application
# folder of its own and runs it there:
#   run_consumer.sh install BUILD_DIR PREFIX CMAKE
#       installs the build tree into PREFIX, for the consumers of the install
#   run_consumer.sh MODE QARVEL WORK CMAKE CXX CXXFLAGS LIBDIR EXPECTED_MAJOR TOOLCHAIN RUNNER...
#       MODE find_package:     QARVEL is the install prefix, found through CMAKE_PREFIX_PATH
#                              (with TOOLCHAIN, a cross build: the prefix is a find root)
#       MODE pkg-config:       QARVEL is the install prefix, qarvel.pc in QARVEL/LIBDIR/pkgconfig
#       MODE add_subdirectory: QARVEL is the source tree, built inside the host's build
#   TOOLCHAIN and CXXFLAGS may be empty; RUNNER runs the host (empty: started directly).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1

if [ "$mode" = install ]; then
    rm -rf "$3"
    "$4" --install "$2" --prefix "$3" >/dev/null
    exit 0
fi

qarvel=$2
work=$3
cmake=$4
cxx=$5
cxxflags=$6
libdir=$7
expected_major=$8
toolchain=$9
shift 9
rm -rf "$work"
app=$work/app
mkdir -p "$app"
host_source=$here/consumer_host.cpp

configure_and_build() {
    local project=$1
    shift
    local arguments=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags"
                     -DQARVEL_CONSUMER_HOST="$host_source")
    if [ -n "$toolchain" ]; then
        arguments+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
    fi
    "$cmake" -S "$here/$project" -B "$work/build" "${arguments[@]}" "$@" >"$work/configure.log" ||
        { cat "$work/configure.log"; exit 1; }
    "$cmake" --build "$work/build" --parallel "$(nproc)" >"$work/build.log" ||
        { cat "$work/build.log"; exit 1; }
}

case "$mode" in
find_package)
    # The package must bring everything the host needs: the libraries' own dependencies are
    # theirs alone, so finding them is made impossible.
    no_private=(-DCMAKE_DISABLE_FIND_PACKAGE_utf8cpp=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
                -DQARVEL_EXPECTED_VERSION_MAJOR="$expected_major")
    # As README says, cross-built under the project's own toolchain file too.
    configure_and_build find_package -DCMAKE_PREFIX_PATH="$qarvel" "${no_private[@]}"
    ;;
pkg-config)
    export PKG_CONFIG_PATH=$qarvel/$libdir/pkgconfig
    version=$(pkg-config --modversion qarvel)
    [ "${version%%.*}" = "$expected_major" ] ||
        { echo "qarvel.pc says version $version"; exit 1; }
    mkdir -p "$work/build"
    # shellcheck disable=SC2046,SC2086
    "$cxx" -std=c++17 -Wall -Wextra -Werror $cxxflags \
        -DQARVEL_EXPECTED_VERSION_MAJOR="${version%%.*}" "$host_source" \
        $(pkg-config --cflags --libs qarvel) -o "$work/build/host"
    libraries=$(pkg-config --variable=libdir qarvel)
    export LD_LIBRARY_PATH=$libraries${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
    ;;
add_subdirectory)
    # Tests stay off in a host's build: needing GoogleTest would fail the configure.
    configure_and_build add_subdirectory -DQARVEL_SOURCE_DIR="$qarvel" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DQARVEL_EXPECTED_VERSION_MAJOR="$expected_major"
    # The host's compiler flags are the host's: Qarvel makes no warning an error in its build.
    if grep -r -l -e '-Werror' "$work/build/qarvel" --include=flags.make --include=build.ninja; then
        echo "Qarvel's own targets are built with -Werror inside a host's build" >&2
        exit 1
    fi
    # The host's install gets Qarvel's shared libraries, to run with, and none of its development
    # files: no headers, linker names, CMake package or qarvel.pc in the host's prefix.
    "$cmake" --install "$work/build" --prefix "$work/installed" >"$work/install.log" ||
        { cat "$work/install.log"; exit 1; }
    installed=$(cd "$work/installed" && find . -type f -o -type l | sort)
    if ! grep -q -E '/libqarvel\.so\.[0-9]+$' <<<"$installed"; then
        printf 'the host install lacks the library:\n%s\n' "$installed" >&2
        exit 1
    fi
    if grep -E '\.(h|pc|cmake|a|lib)$|/libqarvel\.so$' <<<"$installed"; then
        echo "Qarvel's development files above went into the host's install" >&2
        exit 1
    fi
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

# The host's own folder is its application folder; on Windows the DLLs go beside it.
if [ -f "$work/build/host.exe" ]; then
    cp "$work/build/host.exe" "$app/"
    if [ -d "$work/build/ship" ]; then
        cp "$work/build/ship/"*.dll "$app/"  # the DLLs the CMake package names
    else
        cp "$qarvel/bin/"*.dll "$app/"
    fi
    "$@" "$app/host.exe"
else
    cp "$work/build/host" "$app/"
    "$@" "$app/host"
fi
