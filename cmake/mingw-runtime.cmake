# The C++ runtime is linked as DLLs (MinGW's default), so bromix.dll, qarvel.dll and the host share
# one libstdc++: std::wstring and list nodes cross DLL boundaries, and one runtime means one
# operator new/delete, one exception and type_info machinery and one locale for all of them.
# The DLLs go beside the executables and into the installed bin folder.
include(GNUInstallDirs)
# 64-bit GCC unwinds by the SEH tables, Debian's 32-bit one by DWARF's.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QARVEL_MINGW_GCC_RUNTIME libgcc_s_seh-1.dll)
else()
    set(QARVEL_MINGW_GCC_RUNTIME libgcc_s_dw2-1.dll)
endif()
set(QARVEL_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll ${QARVEL_MINGW_GCC_RUNTIME} libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know ${dll}")
    endif()
    get_filename_component(found ${found} REALPATH)
    list(APPEND QARVEL_MINGW_RUNTIME_DLLS ${found})
endforeach()
file(COPY ${QARVEL_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(PROGRAMS ${QARVEL_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
# `cmake --install --strip` strips targets only; Debian's runtime DLLs come with their debug
# information, which would make most of an install's size.
foreach(dll ${QARVEL_MINGW_RUNTIME_DLLS})
    get_filename_component(name ${dll} NAME)
    install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    set(dll \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\${dll}\" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR \"Could not strip \${dll}\")
    endif()
endif()")
endforeach()
