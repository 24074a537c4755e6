# Run after qarvel.dll is linked (see import-libraries.cmake), with NM, DLL, OBJECTS (its objects,
# separated by |), C_INTERFACE_DEF,
# WORK_DIR, MACHINE, STDCALL_DECORATES and, when set, LLVM_DLLTOOL and MSVC_LIBRARY (qarvel.lib),
# DLLTOOL, LINKER_EXPORTS and GNU_LIBRARY (libqarvel.dll.a, made again where stdcall decorates).
cmake_minimum_required(VERSION 3.16)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(failed)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "${command} failed:\n${output}")
    endif()
endfunction()

# The names a .def file exports, in its order: the first word of each line after EXPORTS.
function(read_exports def names_variable)
    file(STRINGS ${def} lines)
    set(names)
    set(inside OFF)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ";.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line STREQUAL "EXPORTS")
            set(inside ON)
        elseif(inside AND line MATCHES "^([^ \t]+)")
            list(APPEND names ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${names_variable} ${names} PARENT_SCOPE)
endfunction()

read_exports(${C_INTERFACE_DEF} c_names)
if(NOT c_names)
    message(FATAL_ERROR "${C_INTERFACE_DEF} exports nothing")
endif()

# Each C name as the compiler spelled it: _NAME@BYTES for 32-bit stdcall, NAME elsewhere.
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${NM} --defined-only ${objects} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read the symbols of ${DLL}'s objects")
endif()
foreach(name IN LISTS c_names)
    if(STDCALL_DECORATES)
        if(NOT symbols MATCHES "[ \n]_(${name}@[0-9]+)\n")
            message(FATAL_ERROR "no object of ${DLL} holds a stdcall symbol of ${name}")
        endif()
        set(decorated_${name} ${CMAKE_MATCH_1})
    else()
        set(decorated_${name} ${name})
    endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(dll_name ${DLL} NAME)

if(MSVC_LIBRARY)
    set(def "EXPORTS\n")
    foreach(name IN LISTS c_names)
        string(APPEND def "    ${decorated_${name}}\n")
    endforeach()
    file(WRITE ${WORK_DIR}/qarvel-c.def "${def}")
    get_filename_component(msvc_dir ${MSVC_LIBRARY} DIRECTORY)
    file(MAKE_DIRECTORY ${msvc_dir})
    run(${LLVM_DLLTOOL} -m ${MACHINE} -k -D ${dll_name} -d ${WORK_DIR}/qarvel-c.def
        -l ${MSVC_LIBRARY})
endif()

if(STDCALL_DECORATES)
    # Every export as the linker listed it, the C names decorated again for --kill-at to map.
    file(STRINGS ${LINKER_EXPORTS} lines)
    set(def "")
    foreach(line IN LISTS lines)
        # Matched first: ${CMAKE_MATCH_n} in the same condition would still be the last line's.
        if(line MATCHES "^([ \t]+)([^ \t]+)(.*)$")
            if(DEFINED decorated_${CMAKE_MATCH_2})
                set(line "${CMAKE_MATCH_1}${decorated_${CMAKE_MATCH_2}}${CMAKE_MATCH_3}")
            endif()
        endif()
        string(APPEND def "${line}\n")
    endforeach()
    file(WRITE ${WORK_DIR}/qarvel-all.def "${def}")
    run(${DLLTOOL} -k -D ${dll_name} -d ${WORK_DIR}/qarvel-all.def -l ${GNU_LIBRARY})
endif()
