#!/usr/bin/env bash
# Builds msvc_host.c the MSVC way with LLVM's tools only, for TARGET (x86_64-pc-windows-msvc or
# i686-pc-windows-msvc), against the installed qarvel.lib, puts it with the installed DLLs into an
# application folder of its own and runs it there:
#   run_msvc_host.sh PREFIX WORK TARGET CLANG LLD_LINK DLLTOOL NM OBJDUMP RUNNER...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
work=$2
target=$3
clang=$4
lld_link=$5
dlltool=$6
nm=$7
objdump=$8
shift 8
case $target in
x86_64-*) machine=i386:x86-64 ;;
i686-*) machine=i386 ;;
*)
    echo "no machine for $target" >&2
    exit 2
    ;;
esac
rm -rf "$work"
app=$work/app
mkdir -p "$work/build" "$app"

# No include path at all, not even the compiler's own headers, and no default libraries.
"$clang" --target="$target" -std=c99 -nostdinc -ffreestanding -fno-builtin \
    -fno-stack-protector -Wall -Wextra -Werror -pedantic -O1 -c "$here/msvc_host.c" \
    -o "$work/build/msvc_host.obj"

# Import libraries of the system DLLs, made from the names the host's object imports, as its
# compiler spelled them: Name on 64-bit, _Name@BYTES for 32-bit stdcall (--kill-at maps that
# to the exported Name).
imported=$("$nm" --undefined-only "$work/build/msvc_host.obj" |
           sed -n 's/^ *U __imp__\{0,1\}\([A-Za-z0-9]*\(@[0-9]*\)\{0,1\}\)$/\1/p')
declare -A system_dll=(
    [ExitProcess]=kernel32 [GetStdHandle]=kernel32 [WriteFile]=kernel32 [CreateFileW]=kernel32
    [CloseHandle]=kernel32 [CreateDirectoryW]=kernel32 [GetCurrentDirectoryW]=kernel32
    [RegDeleteKeyW]=advapi32 [CreateWindowExW]=user32 [DestroyWindow]=user32
    [GetWindowTextW]=user32 [CreateMenu]=user32 [CreatePopupMenu]=user32 [AppendMenuW]=user32
    [GetMenuStringW]=user32 [DestroyMenu]=user32)
for library in kernel32 user32 advapi32; do
    printf 'LIBRARY %s.dll\nEXPORTS\n' "$library" >"$work/build/$library.def"
done
for name in $imported; do
    case $name in
    QVC_*) continue ;;
    esac
    library=${system_dll[${name%@*}]:-}
    if [ -z "$library" ]; then
        echo "msvc_host.c imports $name, which no system library here is told of" >&2
        exit 1
    fi
    echo "$name" >>"$work/build/$library.def"
done
for library in kernel32 user32 advapi32; do
    "$dlltool" -m "$machine" -k -d "$work/build/$library.def" -l "$work/build/$library.lib"
done

"$lld_link" -nologo -nodefaultlib -entry:HostMain -subsystem:console \
    -out:"$work/build/host.exe" "$work/build/msvc_host.obj" "$prefix/lib/qarvel.lib" \
    "$work/build/kernel32.lib" "$work/build/user32.lib" "$work/build/advapi32.lib"

# The host imports from Qarvel's DLL and the system's only: no runtime of MinGW's or Microsoft's.
imports=$("$objdump" -p "$work/build/host.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
if [ "$imports" != "advapi32.dll kernel32.dll qarvel.dll user32.dll " ]; then
    echo "host.exe imports: $imports" >&2
    exit 1
fi

# qarvel.dll's own dependencies go beside it: bromix.dll and MinGW's runtime DLLs.
cp "$work/build/host.exe" "$prefix/bin/"*.dll "$app/"
cd "$app"
"$@" "$app/host.exe"
