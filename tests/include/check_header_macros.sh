#!/usr/bin/env bash
# Preprocesses a file that includes one public header alone and fails when one of Qarvel's headers
# defines a macro that is not Qarvel's own (QARVEL_*, or QV_* and QVC_* as the API's names are):
# the host's names and its configuration of <windows.h> stay the host's. Off Windows, where no
# <windows.h> gives them, the stand-in's handle header gives the registry's predefined keys.
#   check_header_macros.sh COMPILER LANGUAGE HEADER HEADER_DIR...
# LANGUAGE is c++ (as C++17) or c (as C99).
set -euo pipefail
compiler=$1
language=$2
header=$3
shift 3
standard=-std=c++17
if [ "$language" = c ]; then
    standard=-std=c99
fi
includes=()
dirs=""
for dir in "$@"; do
    includes+=(-I"$dir")
    dirs+="$(cd "$dir" && pwd)/ "
done
echo "#include \"$header\"" | "$compiler" "$standard" -x "$language" -E -dD "${includes[@]}" - |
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
        mine && /^#define / && $2 !~ /^(QARVEL|QVC?)_/ &&
            !(file ~ /\/win32_handles\.h$/ && $2 ~ /^HKEY_(CLASSES_ROOT|CURRENT_USER|LOCAL_MACHINE|USERS)$/) {
            print file ": defines " $2; failed = 1
        }
        END { exit failed }'
