#!/usr/bin/env bash
# The strong player's threads in a program that `taskset` limits to one or
# two of the processors this test may use: that many, whatever the machine
# has; a count given with --threads still wins.  No privilege is needed.
#   threads_taskset.sh ENDGAME_BENCH
set -u
bench=$1
. "$(dirname "$0")/lib.sh"

command -v taskset >/dev/null || { echo "no taskset here"; exit 77; }

# The processors this test may use, from its affinity list ("0-3,6,8-9").
cpus=()
IFS=, read -ra parts <<<"$(taskset -pc $$ | sed 's/.*: //')"
for part in "${parts[@]}"; do
  if [[ $part == *-* ]]; then
    for ((cpu = ${part%-*}; cpu <= ${part#*-}; cpu++)); do cpus+=("$cpu"); done
  else
    cpus+=("$part")
  fi
done
check "the test's own processors are read (${cpus[*]})" [ "${#cpus[@]}" -ge 1 ]

# threads LIST ARGUMENTS...: the threads endgame_bench says it solved on,
# run on the processors LIST.
threads() {
  local list=$1; shift
  taskset -c "$list" "$bench" --to 1 --table 16 "$@" 2>&1 | sed -n 's/.* on \([0-9]*\) threads$/\1/p'
}

one=${cpus[0]}
check "on one processor, one thread" [ "$(threads "$one")" = 1 ]
check "on one processor, --threads 3 runs three" [ "$(threads "$one" --threads 3)" = 3 ]
if [ "${#cpus[@]}" -ge 2 ]; then
  two=${cpus[0]},${cpus[1]}
  check "on two processors, two threads" [ "$(threads "$two")" = 2 ]
fi
finish
