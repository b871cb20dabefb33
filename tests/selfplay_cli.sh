#!/usr/bin/env bash
# The self-play program: its refusals, whole games at every size, and games
# that must come out move for move as recorded.
set -u
selfplay=$1
golden=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for args in "" "8" "3 0" "21 0" "x 0" "8 x" "8 1.5" "8 1 2" "--perft" "--perft x" "--perft 3 21" "--perft -1"; do
  # shellcheck disable=SC2086
  "$selfplay" $args >/dev/null 2>/tmp/selfplay_err.$$
  status=$?
  [ $status -eq 2 ] || fail "selfplay $args exited $status, not 2"
  grep -q usage /tmp/selfplay_err.$$ || fail "selfplay $args printed no usage"
done
rm -f /tmp/selfplay_err.$$

# Every size plays to a verdict, and every line is a move or a pass.
for size in $(seq 4 20); do
  for depth in -1 0 1; do
    out=$("$selfplay" "$size" "$depth") || fail "selfplay $size $depth exited $?"
    last=$(tail -n 1 <<<"$out")
    [[ $last =~ ^result\ [BWF]\ black\ [0-9]+\ white\ [0-9]+$ ]] || fail "selfplay $size $depth ended with '$last'"
    bad=$(head -n -1 <<<"$out" | grep -Ev '^[BW] ([0-9]+ [0-9]+|pass)$' | head -1)
    [ -z "$bad" ] || fail "selfplay $size $depth printed '$bad'"
  done
done

# Recorded games: the computer's choice is part of the program's behaviour.
for file in "$golden"/selfplay_*.txt; do
  name=$(basename "$file" .txt)
  size=${name#selfplay_}; depth=${size#*_}; size=${size%%_*}
  diff -q <("$selfplay" "$size" "$depth") "$file" >/dev/null || fail "selfplay $size $depth differs from $file"
done

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ $failures -eq 0 ]
