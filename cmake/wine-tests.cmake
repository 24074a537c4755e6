# Tests of a Windows cross build run under Wine against the real Win32, in a prefix inside the
# build folder. CTest starts each test executable once: a Wine start per test case would cost far
# more than the cases themselves.
set(QARVEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of the Windows tests")
set(QARVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QARVEL_WINE_RUN} ${QARVEL_WINEPREFIX})
endif()

add_test(NAME WinePrefix COMMAND ${QARVEL_WINE_RUN} ${QARVEL_WINEPREFIX} --start)
set_tests_properties(WinePrefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
# Nothing may keep the prefix's wineserver running after the suite.
add_test(NAME WineServerStop COMMAND ${QARVEL_WINE_RUN} ${QARVEL_WINEPREFIX} --stop)
set_tests_properties(WineServerStop PROPERTIES FIXTURES_CLEANUP wine)
# A start while the prefix's server is up, as a benchmark run by hand beside the suite makes one,
# with the prefix named relative to the current folder as a hand typed command names it.
file(RELATIVE_PATH QARVEL_WINEPREFIX_RELATIVE ${CMAKE_BINARY_DIR} ${QARVEL_WINEPREFIX})
add_test(NAME WinePrefixStartedAgain
         COMMAND ${QARVEL_WINE_RUN} ${QARVEL_WINEPREFIX_RELATIVE} --start
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(WinePrefixStartedAgain PROPERTIES FIXTURES_REQUIRED wine
                                                       RESOURCE_LOCK registry TIMEOUT 300)

# The prefix's registry is one for all executables, so they take turns.
function(qarvel_wine_test name)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK registry
                                            TIMEOUT 600)
endfunction()

# A GoogleTest executable: its run counts only when its tests ran to their end (wine-run.sh).
function(qarvel_wine_gtest name)
    qarvel_wine_test(${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT QARVEL_WINE_GTEST=1)
endfunction()
