#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz and runs each for SECONDS (default 15), all at
# once, on its seeds in fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, an
# input that breaks a target to build-fuzz/artifacts/. Prints the executions of each target;
# fails if any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true

# clang 14 with its libFuzzer runtime, as scripts/setup.sh installs them.
cmake -S . -B build-fuzz -DVOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

# Inputs long enough to cross the loader's 64 KiB reads and longest line, and the view's bound.
max_len() {
  case $1 in
    fuzz_command_list) echo 200000 ;;
    fuzz_rx_view | fuzz_expected_answers) echo 40000 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p build-fuzz/artifacts build-fuzz/logs
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$t-" \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t" > "build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log")
    printf '%-20s %12s executions in %ss\n' "$t" "${runs:-?}" "$seconds"
  else
    failed=1
    printf '%-20s FAILED, see build-fuzz/logs/%s.log:\n' "$t" "$t"
    grep -E 'property broken|ERROR|SUMMARY|runtime error|artifact' "build-fuzz/logs/$t.log" | head -20
  fi
done
exit "$failed"
