#!/usr/bin/env bash
# Builds msvc_host.c the MSVC way with LLVM's tools only, against the installed qarvel.lib, puts
# it with the installed DLLs into an application folder of its own and runs it there:
#   run_msvc_host.sh PREFIX WORK CLANG LLD_LINK DLLTOOL OBJDUMP RUNNER...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
work=$2
clang=$3
lld_link=$4
dlltool=$5
objdump=$6
shift 6
rm -rf "$work"
app=$work/app
mkdir -p "$work/build" "$app"

# Import libraries of the system DLLs, made from the few names the host calls.
printf 'LIBRARY kernel32.dll\nEXPORTS\n%s\n' ExitProcess GetStdHandle WriteFile CreateFileW \
    CloseHandle CreateDirectoryW GetCurrentDirectoryW >"$work/build/kernel32.def"
printf 'LIBRARY advapi32.dll\nEXPORTS\nRegDeleteKeyW\n' >"$work/build/advapi32.def"
for library in kernel32 advapi32; do
    "$dlltool" -m i386:x86-64 -d "$work/build/$library.def" -l "$work/build/$library.lib"
done

# No include path at all, not even the compiler's own headers, and no default libraries.
"$clang" --target=x86_64-pc-windows-msvc -std=c99 -nostdinc -ffreestanding -fno-builtin \
    -fno-stack-protector -Wall -Wextra -Werror -pedantic -O1 -c "$here/msvc_host.c" \
    -o "$work/build/msvc_host.obj"
"$lld_link" -nologo -nodefaultlib -entry:HostMain -subsystem:console \
    -out:"$work/build/host.exe" "$work/build/msvc_host.obj" "$prefix/lib/qarvel.lib" \
    "$work/build/kernel32.lib" "$work/build/advapi32.lib"

# The host imports from Qarvel's DLL and the system's only: no runtime of MinGW's or Microsoft's.
imports=$("$objdump" -p "$work/build/host.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
if [ "$imports" != "advapi32.dll kernel32.dll qarvel.dll " ]; then
    echo "host.exe imports: $imports" >&2
    exit 1
fi

# qarvel.dll's own dependencies go beside it: bromix.dll and MinGW's runtime DLLs.
cp "$work/build/host.exe" "$prefix/bin/"*.dll "$app/"
cd "$app"
"$@" "$app/host.exe"
