#!/usr/bin/env bash
# Preprocesses a file that includes qarvel.h alone and fails when one of Qarvel's headers defines
# a macro that is not Qarvel's own (QARVEL_*, or QV_* as the API's names are): the host's names
# and its configuration of <windows.h> stay the host's.
#   check_header_macros.sh CXX HEADER_DIR...
set -euo pipefail
cxx=$1
shift
includes=()
dirs=""
for dir in "$@"; do
    includes+=(-I"$dir")
    dirs+="$(cd "$dir" && pwd)/ "
done
echo '#include "qarvel.h"' | "$cxx" -std=c++17 -x c++ -E -dD "${includes[@]}" - |
    awk -v dirs="$dirs" '
        BEGIN { count = split(dirs, ours, " ") }
        /^# [0-9]+ "/ {
            file = $3
            gsub(/"/, "", file)
            mine = 0
            for (i = 1; i <= count; i++) {
                if (index(file, ours[i]) == 1) mine = 1
            }
            next
        }
        mine && /^#define / && $2 !~ /^(QARVEL|QV)_/ { print file ": defines " $2; failed = 1 }
        END { exit failed }'
