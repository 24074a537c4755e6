#!/usr/bin/env bash
# The DLL exports its interface and nothing else, by the same decorated names as the native
# library, and hosts take it from there:
#   check_dll_exports.sh OBJDUMP CXXFILT DLL EXPECTED [HOST...]
# Every HOST (an executable using the list) must import all public list members from the DLL and
# hold no list member of its own. The DLL must take the C++ runtime from libstdc++-6.dll, which
# it shares with its hosts.
set -euo pipefail
objdump=$1
cxxfilt=$2
dll=$3
expected=$4
shift 4
dll_name=$(basename "$dll")
status=0

# The names of the export table, one a line, undecorated. Export and import tables spell C++ names
# without the leading underscore that 32-bit symbol tables add, so c++filt strips none (-n).
# Instances of standard-library templates are told by their mangled names, as in check_exports.sh.
exported=$("$objdump" -p "$dll" |
           awk '/^\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
                table && /^[[:space:]]*\[ *[0-9]+\]/ && $NF !~ /^_ZN[KVr]*S[tabsiod]/ && $NF !~ /^_ZSt/ {print $NF; next}
                table && /^[[:space:]]*\[ *[0-9]+\]/ {next}
                table {table = 0}' |
           "$cxxfilt" -n | grep -v -E '^([a-z_*&]+ )?std::' | LC_ALL=C sort -u)
if ! diff -u <(LC_ALL=C sort -u "$expected") <(cat <<<"$exported"); then
    echo "exports of $dll differ from $expected" >&2
    status=1
fi

# The names a module imports from one DLL, undecorated.
imports_from() {
    "$objdump" -p "$1" |
        awk -v dll="$2" 'tolower($0) ~ /^[[:space:]]*dll name:/ {
                             name = $NF; inside = tolower(name) == tolower(dll); next }
                         inside && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[^[:space:]]+$/ {
                             print $NF }' |
        "$cxxfilt" -n | LC_ALL=C sort -u
}

if ! imports_from "$dll" libstdc++-6.dll | grep -q .; then
    echo "$dll does not take the C++ runtime from libstdc++-6.dll" >&2
    status=1
fi

public_members=$(grep -E '^ovix::DList<' "$expected" | grep -v -E '::init\(\)$' | LC_ALL=C sort -u)
for host in "$@"; do
    missing=$(LC_ALL=C comm -23 <(cat <<<"$public_members") <(imports_from "$host" "$dll_name"))
    if [ -n "$missing" ]; then
        echo "$host does not import from $dll_name:" >&2
        echo "$missing" >&2
        status=1
    fi
    # A copy of its own would stand in the host's symbol table as a defined function.
    own=$("$objdump" -t "$host" | awk '/\(sec +[1-9][0-9]*\)/ && /\(ty +20\)/ {print $NF}' |
          "$cxxfilt" | grep -E '^ovix::DList<' || true)
    if [ -n "$own" ]; then
        echo "$host holds list members of its own:" >&2
        echo "$own" >&2
        status=1
    fi
done
exit $status
