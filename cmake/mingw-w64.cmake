# What both Windows cross builds share (Debian's MinGW-w64, POSIX threads flavour); the toolchain
# files mingw-w64-x86_64.cmake and mingw-w64-i686.cmake name the processor and the triple.
#
# QARVEL_WINDOWS_DEPS names the folder that scripts/windows/build-deps.sh filled with TinyXML and
# GoogleTest built for Windows; everything else comes from the MinGW-w64 root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QARVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QARVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QARVEL_MINGW_TRIPLE}-windres)

# try_compile projects see only what is listed here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QARVEL_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${QARVEL_MINGW_TRIPLE})
if(QARVEL_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${QARVEL_WINDOWS_DEPS})
endif()
# The prefixes a host names (an installed Qarvel, say) hold Windows files too: as roots of their
# own they are searched as given instead of under the MinGW-w64 root.
if(CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
endif()
# pkg-config must never answer with the build machine's own libraries.
list(TRANSFORM CMAKE_FIND_ROOT_PATH APPEND /lib/pkgconfig OUTPUT_VARIABLE _qarvel_pkgconfig_dirs)
list(JOIN _qarvel_pkgconfig_dirs : _qarvel_pkgconfig_dirs)
set(ENV{PKG_CONFIG_LIBDIR} ${_qarvel_pkgconfig_dirs})
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# utfcpp is header-only, so Debian's package for the build machine serves Windows as well: the copy
# scripts/windows/build-deps.sh placed (usable by 32-bit builds too), else Debian's own, whose
# package configuration lies outside the roots above.
set(_qarvel_utf8cpp_placed ${QARVEL_WINDOWS_DEPS}/lib/${QARVEL_MINGW_TRIPLE}/cmake/utf8cpp)
if(NOT utf8cpp_DIR AND QARVEL_WINDOWS_DEPS AND EXISTS ${_qarvel_utf8cpp_placed}/utf8cppConfig.cmake)
    set(utf8cpp_DIR ${_qarvel_utf8cpp_placed} CACHE PATH "utfcpp's package configuration")
elseif(NOT utf8cpp_DIR)
    file(GLOB _qarvel_utf8cpp_configs /usr/lib/*/cmake/utf8cpp/utf8cppConfig.cmake
         /usr/share/cmake/utf8cpp/utf8cppConfig.cmake)
    if(_qarvel_utf8cpp_configs)
        list(GET _qarvel_utf8cpp_configs 0 _qarvel_utf8cpp_config)
        get_filename_component(_qarvel_utf8cpp_dir ${_qarvel_utf8cpp_config} DIRECTORY)
        set(utf8cpp_DIR ${_qarvel_utf8cpp_dir} CACHE PATH "utfcpp's package configuration")
    endif()
endif()
