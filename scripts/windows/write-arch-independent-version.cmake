# cmake -DFILE=... -DVERSION=... -P this: a package version file that accepts any pointer size.
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${FILE} VERSION ${VERSION} COMPATIBILITY SameMajorVersion
                                 ARCH_INDEPENDENT)
