#!/usr/bin/env bash
# The self-play program: its refusals, whole games at every size, games that
# must come out move for move as recorded, and the strong player's answers
# to positions on standard input.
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
for args in "" "8" "3 0" "21 0" "x 0" "8 x" "8 1.5" "8 1 2" "--perft" "--perft x" "--perft 3 21" "--perft -1" \
            "--solve 3" "--play" "--play 0" "--play x" "--play 10 20" "--rate" "--rate 0" "--rate x" "--rate 10 20"; do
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

# --solve: one line a position, as soon as it is solved; a line that is no
# position is named on standard error and the others are still answered.
positions='--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X
not a position
OOOOOOOOOXXX-OOO B
XXXXXXXXXXXXXXX- o
XXXXXXXXXXXXXXXZ X'
solves() {
  "$selfplay" --solve <<<"$positions" >"$work/out" 2>"$work/err"
  local status=$? n='nodes=[0-9]+ seconds=[0-9]+\.[0-9]{3}'
  [ $status -eq 2 ] || { echo "exited $status, not 2"; return 1; }
  mapfile -t lines <"$work/out"
  [ ${#lines[@]} -eq 3 ] || { echo "answered ${#lines[@]} lines"; cat "$work/out"; return 1; }
  [[ ${lines[0]} =~ ^g8\ \+18\ $n$ ]] || { echo "first answer '${lines[0]}'"; return 1; }
  [[ ${lines[1]} =~ ^pass\ -12\ $n$ ]] || { echo "second answer '${lines[1]}'"; return 1; }
  [[ ${lines[2]} =~ ^-\ -16\ $n$ ]] || { echo "third answer '${lines[2]}'"; return 1; }
  grep -q '^selfplay: line 2: ' "$work/err" || { echo "line 2 not named"; cat "$work/err"; return 1; }
  grep -q "^selfplay: line 5: square 16 is 'Z'" "$work/err" || { echo "line 5 not named"; cat "$work/err"; return 1; }
}
check "selfplay --solve answers each position and names the bad lines" solves

# --play: a legal move within the time, with its estimate or exact score.
# The time is generous, so that a machine busy with other work still solves
# the endgame position exactly.
plays() {
  local out
  out=$(printf '%s\n' '---------------------------OX------XO--------------------------- X' \
    '--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X' | "$selfplay" --play 2000) ||
    { echo "exited $?"; return 1; }
  [[ $(head -n 1 <<<"$out") =~ ^(d3|c4|f5|e6)\ [+-][0-9]+\ depth=[0-9]+\ nodes= ]] || { echo "opening: $out"; return 1; }
  [[ $(tail -n 1 <<<"$out") =~ ^g8\ \+18\ exact\ nodes= ]] || { echo "endgame: $out"; return 1; }
}
check "selfplay --play answers with a move and its score" plays

# --rate: every legal square with its score and whether it is exact, then an
# empty line; the four opening moves, images of one another, read the same;
# near the end every score is exact; a side that must pass has no square.
rates() {
  printf '%s\n' '---------------------------OX------XO--------------------------- X' \
    '--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X' 'OOOOOOOOOXXX-OOO B' |
    "$selfplay" --rate 3000 >"$work/out" || { echo "exited $?"; return 1; }
  local out
  out=$(cat "$work/out")
  mapfile -t lines <"$work/out"
  local opening=("${lines[@]:0:5}") line
  [ "${opening[4]}" = "" ] || { echo "the opening: $out"; return 1; }
  for line in "${opening[@]:0:4}"; do
    [[ $line =~ ^(d3|c4|f5|e6)\ [+-][0-9]+\ (exact|estimate)$ ]] || { echo "opening line '$line'"; return 1; }
    [ "${line#* }" = "${opening[0]#* }" ] || { echo "the opening moves differ: $out"; return 1; }
  done
  grep -q '^g8 +18 exact$' <<<"$out" || { echo "no exact g8 +18: $out"; return 1; }
  grep -Eqv '^$|^[a-h][1-8] [+-][0-9]+ exact$' <(printf '%s\n' "${lines[@]:5}") &&
    { echo "not all exact near the end: $out"; return 1; }
  [ "${lines[-1]}" = "" ] && [ "${lines[-2]}" = "" ] || { echo "the pass: $out"; return 1; }
}
check "selfplay --rate scores every square, images alike" rates

finish
