#!/usr/bin/env bash
# Builds the fuzz build (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, with
# TinyXML compiled from Debian's source the same way) in BUILD_DIR (default: build-fuzz/) and runs
# every target in fuzz/ for SECONDS each (default 60), all at once, starting from the committed
# corpus and the inputs that once crashed it (fuzz/regressions/). Fails when any target finds
# something and names the input that shows it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
targets=(language_file lookup_index catalogue window_export registry_store xml_prescan
         xml_positions xml_deferred translator_tool xml_splice)

bash "$root/scripts/install-deps.sh" clang libclang-rt-14-dev dpkg-dev
tinyxml_source=$(bash "$root/scripts/fetch-tinyxml-source.sh" "$build_dir/deps/tinyxml-src")
cmake -S "$root" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQARVEL_FUZZ=ON -DQARVEL_TINYXML_SOURCE="$tinyxml_source" -DQARVEL_BUILD_TESTS=OFF \
    -DQARVEL_BUILD_BENCH=OFF -DQARVEL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

# The targets write their files many times a second: into memory where the machine has it.
runs=$build_dir/runs
rm -rf "$runs"
mkdir -p "$runs"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/qarvel-fuzz-XXXXXX)
else
    scratch=$(mktemp -d "$runs/tmp-XXXXXX")
fi
trap 'rm -rf "$scratch"' EXIT

# Nesting deep enough to overflow a parser that recurses per element: too big to commit.
deep_nesting=$(printf '<a>%.0s' $(seq 21000))

pids=()
for target in "${targets[@]}"; do
    corpus=$runs/$target/corpus
    mkdir -p "$corpus" "$runs/$target/artifacts" "$scratch/$target"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"
    # Inputs that once crashed a target start its run, so a fault that comes back fails at once.
    if [ -d "$root/fuzz/regressions/$target" ]; then
        cp "$root/fuzz/regressions/$target/"* "$corpus/"
    fi
    if [ "$target" = language_file ] || [ "$target" = lookup_index ] || [ "$target" = catalogue ] ||
        [ "$target" = xml_prescan ] || [ "$target" = xml_positions ] ||
        [ "$target" = xml_deferred ]; then
        printf '%s' "$deep_nesting" >"$corpus/deep_nesting"
    fi
    # Keys and captions longer than any buffer of the library need inputs past 4 KB; 64 KB keeps
    # the deep-nesting inputs possible without slowing every run.
    (cd "$runs/$target" && TMPDIR=$scratch/$target \
        "$build_dir/fuzz/fuzz_$target" "$corpus" -dict="$root/fuzz/xml.dict" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$runs/$target/artifacts/" -print_final_stats=1 \
        >"$runs/$target/log" 2>&1) &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs_done=$(sed -n 's/^stat::number_of_executed_units: //p' "$runs/$target/log")
        echo "fuzz_$target: clean, ${runs_done:-?} inputs in ${seconds}s"
    else
        failed=1
        echo "fuzz_$target: FOUND A FAULT; log: $runs/$target/log" >&2
        grep -E '^(==[0-9]+==ERROR|SUMMARY|check failed|.*runtime error)' "$runs/$target/log" \
            | head -5 >&2 || true
        for artifact in "$runs/$target/artifacts/"*; do
            [ -e "$artifact" ] || continue
            echo "  input: $artifact" >&2
            echo "  again: $build_dir/fuzz/fuzz_$target $artifact" >&2
        done
    fi
done
exit $failed
