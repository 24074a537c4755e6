# Fails when a target's include path, as its sources are compiled, reaches into the project
# anywhere but the folder it may see: the stand-in implements Win32 and rests on nothing above.
#   cmake -DINCLUDE_PATH_FILE=... -DPROJECT_DIR=... -DALLOWED_DIR=... -P check_include_path.cmake
file(READ ${INCLUDE_PATH_FILE} include_path)
string(STRIP "${include_path}" include_path)
set(reached "")
foreach(directory IN LISTS include_path)
    file(TO_CMAKE_PATH "${directory}" directory)
    string(FIND "${directory}/" "${PROJECT_DIR}/" in_project)
    string(FIND "${directory}/" "${ALLOWED_DIR}/" in_allowed)
    if(in_project EQUAL 0 AND NOT in_allowed EQUAL 0)
        list(APPEND reached ${directory})
    endif()
endforeach()
if(reached)
    message(FATAL_ERROR "include path reaches outside ${ALLOWED_DIR}: ${reached}")
endif()
message(STATUS "include path: ${include_path}")
