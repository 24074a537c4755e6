# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour).
#
# QARVEL_WINDOWS_DEPS names the folder that scripts/windows/build-deps.sh filled with TinyXML and
# GoogleTest built for Windows; everything else comes from the MinGW-w64 root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QARVEL_MINGW_TRIPLE x86_64-w64-mingw32)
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

# utfcpp is header-only, so Debian's package for the build machine serves Windows as well; its
# package configuration lies outside the roots above.
if(NOT utf8cpp_DIR)
    file(GLOB _qarvel_utf8cpp_configs /usr/lib/*/cmake/utf8cpp/utf8cppConfig.cmake
         /usr/share/cmake/utf8cpp/utf8cppConfig.cmake)
    if(_qarvel_utf8cpp_configs)
        list(GET _qarvel_utf8cpp_configs 0 _qarvel_utf8cpp_config)
        get_filename_component(_qarvel_utf8cpp_dir ${_qarvel_utf8cpp_config} DIRECTORY)
        set(utf8cpp_DIR ${_qarvel_utf8cpp_dir} CACHE PATH "utfcpp's package configuration")
    endif()
endif()
