# qarvel.lib, the import library of qarvel.dll for hosts linked by MSVC's linker or lld-link: the
# C interface's names only, from the same module-definition file as the DLL's exports (the C++
# names are GCC's mangling, of no use to such a host). Bromix needs none: its one call a C host
# would make, the application directory, is QVC_SetAppPath. 64-bit DLLs only so far.
#
# Inside a host's build, a missing llvm-dlltool only leaves the import library out.
find_program(QARVEL_LLVM_DLLTOOL llvm-dlltool)
if(NOT QARVEL_LLVM_DLLTOOL)
    if(QARVEL_TOP_LEVEL)
        message(FATAL_ERROR "llvm-dlltool (Debian's llvm) makes qarvel.lib")
    endif()
    message(STATUS "llvm-dlltool not found: qarvel.lib is not built")
    return()
endif()

set(QARVEL_MSVC_IMPORT_LIBRARY ${PROJECT_BINARY_DIR}/msvc/qarvel.lib)
add_custom_command(OUTPUT ${QARVEL_MSVC_IMPORT_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/msvc
    COMMAND ${QARVEL_LLVM_DLLTOOL} -m i386:x86-64 -D qarvel.dll
            -d ${PROJECT_SOURCE_DIR}/src/qarvel.def -l ${QARVEL_MSVC_IMPORT_LIBRARY}
    DEPENDS ${PROJECT_SOURCE_DIR}/src/qarvel.def
    COMMENT "Making the MSVC import library qarvel.lib")
add_custom_target(qarvel_msvc_import_library ALL DEPENDS ${QARVEL_MSVC_IMPORT_LIBRARY})
install(FILES ${QARVEL_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
