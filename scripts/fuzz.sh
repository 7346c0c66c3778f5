#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, all at once.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 60]
# Findings land in build-fuzz/findings/; the committed seeds in fuzz/corpus/ stay as they
# are, and what a run learns is kept in build-fuzz/corpus/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTINTWORKS_FUZZ=ON -DTINTWORKS_TESTS=OFF -DTINTWORKS_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target make_fuzzer make_outline_fuzzer mib_fuzzer mib_oids_fuzzer word_list_fuzzer checks_fuzzer lexer5_fuzzer

mkdir -p build-fuzz/findings
pids=()
for name in make make_outline mib mib_oids word_list checks lexer5; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  dict=()
  [ -f fuzz/$name.dict ] && dict=(-dict=fuzz/$name.dict)
  build-fuzz/fuzz/${name}_fuzzer "$corpus" fuzz/corpus/$name "${dict[@]}" \
    -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/${name}- \
    >build-fuzz/$name.log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for name in make make_outline mib mib_oids word_list checks lexer5; do
  runs=$(grep -m1 'stat::number_of_executed_units' build-fuzz/$name.log | awk '{print $2}' || true)
  echo "${name}_fuzzer: ${runs:-?} executions"
done
if [ "$status" -ne 0 ]; then
  for name in make make_outline mib mib_oids word_list checks lexer5; do tail -n 40 build-fuzz/$name.log; done
  echo "fuzzing found a fault; inputs in build-fuzz/findings/" >&2
fi
exit "$status"
