# The import libraries of qarvel.dll's C interface, whose names src/qarvel.def exports undecorated.
#
# qarvel.lib is for hosts linked by MSVC's linker or lld-link: the C interface's names only (the C++
# names are GCC's mangling, of no use to such a host), made by llvm-dlltool. Bromix gets none: its
# one call a C host would make, the application directory, is QVC_SetAppPath.
#
# On 32-bit Windows a __stdcall function's symbol carries its argument bytes (_QVC_SetLanguage@4),
# and a host's call refers to that decorated symbol while the DLL exports the plain name. The
# import libraries must map the one to the other (dlltool's --kill-at), which the linker's own
# libqarvel.dll.a does not: there it is made again by MinGW's dlltool. The decorations are read
# from the library's objects after each link, never written down by hand.
#
# Inside a host's build, a missing llvm-dlltool only leaves qarvel.lib out.
set(QARVEL_STDCALL_DECORATES OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(QARVEL_STDCALL_DECORATES ON)
    # The .def's plain names resolve to the decorated symbols without a warning each, and the
    # linker writes down every export for the import library made again below.
    # Into a folder that exists before the link: ld fails on one that does not.
    set(QARVEL_LINKER_EXPORTS ${CMAKE_CURRENT_BINARY_DIR}/qarvel-exports.def)
    target_link_options(qarvel PRIVATE -Wl,--enable-stdcall-fixup
                        -Wl,--output-def,${QARVEL_LINKER_EXPORTS})
endif()

find_program(QARVEL_LLVM_DLLTOOL llvm-dlltool)
if(NOT QARVEL_LLVM_DLLTOOL AND QARVEL_TOP_LEVEL)
    message(FATAL_ERROR "llvm-dlltool (Debian's llvm) makes qarvel.lib")
elseif(NOT QARVEL_LLVM_DLLTOOL)
    message(STATUS "llvm-dlltool not found: qarvel.lib is not built")
else()
    set(QARVEL_MSVC_IMPORT_LIBRARY ${PROJECT_BINARY_DIR}/msvc/qarvel.lib)
    if(QARVEL_INSTALL_DEVELOPMENT)
        install(FILES ${QARVEL_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endif()
if(NOT QARVEL_STDCALL_DECORATES AND NOT QARVEL_MSVC_IMPORT_LIBRARY)
    return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QARVEL_DLLTOOL_MACHINE i386:x86-64)
else()
    set(QARVEL_DLLTOOL_MACHINE i386)
endif()
add_custom_command(TARGET qarvel POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLL=$<TARGET_FILE:qarvel>
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:qarvel_objects>,|>"
            -DC_INTERFACE_DEF=${PROJECT_SOURCE_DIR}/src/qarvel.def
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR} -DMACHINE=${QARVEL_DLLTOOL_MACHINE}
            -DLLVM_DLLTOOL=${QARVEL_LLVM_DLLTOOL} -DMSVC_LIBRARY=${QARVEL_MSVC_IMPORT_LIBRARY}
            -DSTDCALL_DECORATES=${QARVEL_STDCALL_DECORATES} -DDLLTOOL=${CMAKE_DLLTOOL}
            -DLINKER_EXPORTS=${QARVEL_LINKER_EXPORTS} -DGNU_LIBRARY=$<TARGET_LINKER_FILE:qarvel>
            -P ${PROJECT_SOURCE_DIR}/cmake/write-import-libraries.cmake
    BYPRODUCTS ${QARVEL_MSVC_IMPORT_LIBRARY}
    COMMENT "Making the import libraries of the C interface"
    VERBATIM)
