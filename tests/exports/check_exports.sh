#!/usr/bin/env bash
# The shared library exports its interface and nothing else: no internal operation, and no
# iterator operation that hosts compile from the header. Instances of standard-library templates
# keep the library's default visibility in unoptimised builds; they are not ours and are ignored,
# told by their mangled names (nested in std or one of its abbreviations, or a function of std),
# since a demangled one may begin with a return type such as a decltype.
set -euo pipefail
library=$1
expected=$2
actual=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TW]$/ && $3 !~ /^_ZN[KVr]*S[tabsiod]/ && $3 !~ /^_ZSt/ {print $3}' | c++filt |
         grep -v -E '^_(init|fini)$' | grep -v -E '^([a-z_*&]+ )*std::' | sort -u)
if ! diff -u <(LC_ALL=C sort -u "$expected") <(LC_ALL=C sort -u <<<"$actual"); then
    echo "exported symbols differ from $expected" >&2
    exit 1
fi
