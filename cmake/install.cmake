# What a host gets from `cmake --install`: the libraries, the headers under include/qarvel, the
# CMake package (find_package(Qarvel), targets qarvel::*) and qarvel.pc for pkg-config. Inside a
# host's build (add_subdirectory) only the libraries, unless QARVEL_INSTALL_DEVELOPMENT is on.
#
# A host needs the public headers (qarvel.h, and qarvel_c.h, which it includes) and Bromix's
# header; off Windows also win32_handles.h, the window, menu and key handles the public headers
# take from the stand-in. win32_api.h (and off Windows
# the stand-in behind it) is for hosts that build windows and menus. TinyXML and utfcpp stay
# inside the shared libraries, so the package asks for neither.
include(CMakePackageConfigHelpers)

set(QARVEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Qarvel)
set(QARVEL_INSTALLED_TARGETS qarvel qarvel_bromix qarvel_win32_api)
set(QARVEL_INSTALLED_HEADERS
    ${PROJECT_SOURCE_DIR}/include/qarvel.h
    ${PROJECT_SOURCE_DIR}/include/qarvel_c.h
    ${PROJECT_BINARY_DIR}/include/qarvel_version.h
    ${PROJECT_SOURCE_DIR}/src/host/bromix.h
    ${PROJECT_SOURCE_DIR}/win32-standin/include/win32_api.h)
set(QARVEL_PC_EXTRA_LIBS "")
if(NOT WIN32)
    list(APPEND QARVEL_INSTALLED_TARGETS qarvel_win32standin)
    list(APPEND QARVEL_INSTALLED_HEADERS
         ${PROJECT_SOURCE_DIR}/win32-standin/include/win32_handles.h
         ${PROJECT_SOURCE_DIR}/win32-standin/include/win32_standin.h)
    set(QARVEL_PC_EXTRA_LIBS " -lwin32standin")
endif()

if(NOT QARVEL_INSTALL_DEVELOPMENT)
    # Only what runs: the DLLs or shared objects, without import libraries or linker names.
    list(REMOVE_ITEM QARVEL_INSTALLED_TARGETS qarvel_win32_api)
    install(TARGETS ${QARVEL_INSTALLED_TARGETS}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT QarvelDevelopment
                    EXCLUDE_FROM_ALL)
    return()
endif()

# DLLs go to bin/, their import libraries to lib/.
install(TARGETS ${QARVEL_INSTALLED_TARGETS} EXPORT QarvelTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${QARVEL_INSTALLED_HEADERS} DESTINATION ${QARVEL_INSTALL_INCLUDEDIR})

install(EXPORT QarvelTargets NAMESPACE qarvel:: DESTINATION ${QARVEL_INSTALL_CMAKEDIR})
set(QARVEL_RUNTIME_DLL_NAMES "")
if(WIN32)
    set(QARVEL_RUNTIME_DLL_NAMES qarvel.dll bromix.dll)
    foreach(dll ${QARVEL_MINGW_RUNTIME_DLLS})
        get_filename_component(name ${dll} NAME)
        list(APPEND QARVEL_RUNTIME_DLL_NAMES ${name})
    endforeach()
endif()
# Empty when qarvel.lib is not built.
set(QARVEL_MSVC_IMPORT_LIBRARY_NAME "")
if(QARVEL_MSVC_IMPORT_LIBRARY)
    get_filename_component(QARVEL_MSVC_IMPORT_LIBRARY_NAME ${QARVEL_MSVC_IMPORT_LIBRARY} NAME)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QarvelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QarvelConfig.cmake INSTALL_DESTINATION ${QARVEL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QarvelConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QarvelConfig.cmake ${PROJECT_BINARY_DIR}/QarvelConfigVersion.cmake
        DESTINATION ${QARVEL_INSTALL_CMAKEDIR})

# The .pc file names its prefix relative to its own folder, so the install can be moved or made
# with `cmake --install --prefix`.
set(QARVEL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(QARVEL_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(QARVEL_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
    set(QARVEL_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
    file(RELATIVE_PATH QARVEL_PC_UP /${QARVEL_PC_DIR} /)
    string(REGEX REPLACE "/$" "" QARVEL_PC_UP "${QARVEL_PC_UP}")
    set(QARVEL_PC_PREFIX "\${pcfiledir}/${QARVEL_PC_UP}")
    set(QARVEL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(QARVEL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qarvel.pc.in ${PROJECT_BINARY_DIR}/qarvel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qarvel.pc DESTINATION ${QARVEL_PC_DIR})
