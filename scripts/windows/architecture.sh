# The Windows architecture a script builds for, sourced by the scripts in this folder after they
# set root: QARVEL_WINDOWS_ARCH is x86_64 (the default) or i686. Sets arch, triple, toolchain,
# build_dir (WINDOWS_BUILD_DIR, or build-windows/ for x86_64 and build-windows-i686/ for i686) and
# the Debian packages of that architecture's compilers and Wine.
arch=${QARVEL_WINDOWS_ARCH:-x86_64}
case $arch in
x86_64)
    default_build_dir=$root/build-windows
    mingw_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix)
    wine_packages=()
    ;;
i686)
    default_build_dir=$root/build-windows-i686
    mingw_packages=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix)
    wine_packages=(wine32:i386)
    ;;
*)
    echo "QARVEL_WINDOWS_ARCH is x86_64 or i686, not '$arch'" >&2
    exit 2
    ;;
esac
triple=$arch-w64-mingw32
toolchain=$root/cmake/mingw-w64-$arch.cmake
build_dir=${WINDOWS_BUILD_DIR:-$default_build_dir}
