#!/usr/bin/env bash
# Installs the Windows build stripped into a folder of its own, checks that no installed DLL kept
# its debug information, builds a small host against nothing but that folder, checks that the
# host takes the list members from the installed DLL, and runs the host under Wine beside the
# installed DLLs:
#   run_installed_host.sh CMAKE BUILD_DIR CXX HOST_SOURCE EXPORT_CHECK OBJDUMP CXXFILT EXPECTED
#                         RUNNER...
set -euo pipefail
cmake=$1
build_dir=$2
cxx=$3
source=$4
export_check=$5
objdump=$6
cxxfilt=$7
expected=$8
shift 8
work=$build_dir/installed-host
rm -rf "$work"
"$cmake" --install "$build_dir" --prefix "$work/install" --strip >/dev/null
for dll in "$work/install/bin/"*.dll; do
    if "$objdump" -h "$dll" | grep -q '\.debug_'; then
        echo "$dll was installed with its debug information"
        exit 1
    fi
done

# The host's own folder is its application folder, as an installed application's is.
app=$work/app
mkdir -p "$app"
"$cxx" -std=c++17 -Wall -Wextra -Werror -I"$work/install/include/qarvel" "$source" \
    -L"$work/install/lib" -lqarvel -lbromix -o "$app/host.exe"
cp "$work/install/bin/"*.dll "$app/"

bash "$export_check" "$objdump" "$cxxfilt" "$app/qarvel.dll" "$expected" "$app/host.exe"
"$@" "$app/host.exe"
