#!/usr/bin/env bash
# Runs the Windows demo host under Wine and prints its output as the native host prints it:
#   run-demo.sh WINE_RUN PREFIX DEMO_HOST_EXE SAMPLE_APPLICATION_FOLDER WORK_FOLDER
# The host gets both folders as Windows paths on Wine's drive Z:, the POSIX root, prints the work
# folder in that form and joins the application folder, its Language folder and the export files
# with backslashes: the folder gets its POSIX form back, and those separators become slashes.
# Texts from the files keep theirs (the catalogue names the crash-report file with a backslash on
# both systems). CRLF line ends become LF.
set -euo pipefail
wine_run=$1
prefix=$2
demo_host=$3
sample=$(cd "$4" && pwd)
mkdir -p "$5"
work=$(cd "$5" && pwd)

windows_path() { echo "Z:${1//\//\\}"; }
export WORK=$work
WORK_WINDOWS=$(windows_path "$work")
export WORK_WINDOWS
bash "$wine_run" "$prefix" "$demo_host" "$(windows_path "$sample")" "$WORK_WINDOWS" | perl -pe '
    s/\r$//;
    s/\Q$ENV{WORK_WINDOWS}\E\\app\\Language\\/$ENV{WORK}\/app\/Language\//g;
    s/\Q$ENV{WORK_WINDOWS}\E\\app\\/$ENV{WORK}\/app\//g;
    s/\Q$ENV{WORK_WINDOWS}\E\\app/$ENV{WORK}\/app/g;
'
exit "${PIPESTATUS[0]}"
