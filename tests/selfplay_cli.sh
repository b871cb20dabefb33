#!/usr/bin/env bash
# The self-play program: its refusals, whole games at every size, and games
# that must come out move for move as recorded.
set -u
selfplay=$1
golden=$2
. "$(dirname "$0")/lib.sh"

refuses() {  # refuses ARGS: exit status 2 and a usage text
  # shellcheck disable=SC2086
  "$selfplay" $1 >/dev/null 2>"$work/err"
  local status=$?
  [ $status -eq 2 ] || { echo "exited $status, not 2"; return 1; }
  grep -q usage "$work/err" || { echo "printed no usage"; return 1; }
}
for args in "" "8" "3 0" "21 0" "x 0" "8 x" "8 1.5" "8 1 2" "--perft" "--perft x" "--perft 3 21" "--perft -1"; do
  check "selfplay $args is refused" refuses "$args"
done

# Every size plays to a verdict, and every line is a move or a pass.
plays_out() {  # plays_out SIZE DEPTH
  local out last bad
  out=$("$selfplay" "$1" "$2") || { echo "exited $?"; return 1; }
  last=$(tail -n 1 <<<"$out")
  [[ $last =~ ^result\ [BWF]\ black\ [0-9]+\ white\ [0-9]+$ ]] || { echo "ended with '$last'"; return 1; }
  bad=$(head -n -1 <<<"$out" | grep -Ev '^[BW] ([0-9]+ [0-9]+|pass)$' | head -1)
  [ -z "$bad" ] || { echo "printed '$bad'"; return 1; }
}
for size in $(seq 4 20); do
  for depth in -1 0 1; do
    check "selfplay $size $depth plays a whole game" plays_out "$size" "$depth"
  done
done

# Recorded games: the computer's choice is part of the program's behaviour.
for file in "$golden"/selfplay_*.txt; do
  name=$(basename "$file" .txt)
  size=${name#selfplay_}; depth=${size#*_}; size=${size%%_*}
  check "selfplay $size $depth plays as $file" diff -q <("$selfplay" "$size" "$depth") "$file"
done

finish
