#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from the corpus kept in the
# repository.  New inputs go to a scratch folder, not into the repository;
# a crash leaves its input in the build folder and fails the run.
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in engine_fuzz protocol_fuzz record_fuzz; do
  # The record reader is one small parser with no state between inputs;
  # half the time covers it and keeps make test short.
  limit=$seconds
  [[ $target == record_fuzz ]] && limit=$(( (seconds + 1) / 2 ))
  corpus="$root/tests/fuzz/corpus/${target%_fuzz}"
  scratch="$build/fuzz-work/$target"
  rm -rf "$scratch" && mkdir -p "$scratch"
  log="$build/fuzz-work/$target.log"
  echo "fuzzing $target for ${limit}s from $(ls "$corpus" | wc -l) inputs"
  if ! "$build/tests/fuzz/$target" -max_total_time="$limit" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/fuzz-work/$target-" -print_final_stats=1 \
       "$scratch" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAIL: $target found a fault; its input is in $build/fuzz-work/"
    status=1
    continue
  fi
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
  echo "$target: $runs executions, no fault"
done
exit $status
