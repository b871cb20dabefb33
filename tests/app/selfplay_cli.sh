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
            "--solve 3" "--play" "--play 0" "--play x" "--play 10 20" "--rate" "--rate 0" "--rate x" "--rate 10 20" \
            "--analyse" "--analyse 0" "--analyse x" "--analyse 10 20" "--play 10 --level" "--play 10 --depth 3" \
            "--play 10 20 --level 3"; do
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

# --play --level: the level's move, from a search no deeper than the level
# looks (level 1: one ply, no exact ending); a level out of range is named.
plays_at_level() {
  local out
  out=$(printf '%s\n' '----OX----OOXX---OOOXX-XOOXXOOOOOXXOXXOOOXXXOOOOOXXXXOXO--OOOOOX X' |
    "$selfplay" --play 2000 --level 1) || { echo "exited $?"; return 1; }
  [[ $out =~ ^[a-h][1-8]\ [+-][0-9]+\ depth=1\ nodes= ]] || { echo "level 1: $out"; return 1; }
  [[ $out != d1* ]] || { echo "level 1 found the one winning move of a deep ending: $out"; return 1; }
}
check "selfplay --play --level 1 answers from a search one ply deep" plays_at_level
refuses_level() {  # refuses_level LEVEL
  "$selfplay" --play 10 --level "$1" </dev/null >/dev/null 2>"$work/err"
  local status=$?
  [ $status -eq 2 ] || { echo "exited $status, not 2"; return 1; }
  grep -q "^selfplay: the level must be a whole number from 1 to 10, not \"$1\"$" "$work/err" ||
    { echo "said: $(cat "$work/err")"; return 1; }
}
for level in 0 11 x 1.5 -3; do check "selfplay --play 10 --level $level is refused" refuses_level "$level"; done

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

# 6 by 6 from the start is in the opening book: each first move scores -4,
# proven at once.  A book that is missing or damaged is named on standard
# error, and the player still answers, by its search.
six='--------------XO----OX-------------- X'
book=$(dirname "$0")/../../data/book-6x6.bin
rates_six() {  # rates_six KIND [BOOK]: four lines of KIND
  REVERSI_BOOK=${2:-$book} "$selfplay" --rate 50 <<<"$six" >"$work/out" 2>"$work/err" || { echo "exited $?"; return 1; }
  [ "$(grep -Ec "^[a-f][1-6] $1\$" "$work/out")" -eq 4 ] || { echo "not four '$1'"; cat "$work/out"; return 1; }
}
check "selfplay --rate proves the 6 by 6 opening from the book" rates_six '-4 exact'
refuses_book() {  # refuses_book FILE WHY
  rates_six '[+-][0-9]+ estimate' "$1" || return 1
  grep -qF "reversi: opening book $1 $2" "$work/err" || { echo "said"; cat "$work/err"; return 1; }
}
half=$(($(wc -c <"$book") / 2))
head -c "$half" "$book" >"$work/cut.bin"
{ head -c 100 "$book"; printf '\377'; tail -c +102 "$book"; } >"$work/damaged.bin"
check "a missing book is named, and the search plays" refuses_book "$work/none.bin" missing
check "a book cut short is named, and the search plays" refuses_book "$work/cut.bin" "of $half bytes where"
check "a damaged book is named, and the search plays" refuses_book "$work/damaged.bin" "damaged"

# --analyse: a line for each move of the record on standard input, in the
# game's order; a 4 by 4 game is solved throughout, every line exact and its
# loss the best score less the played one (or nothing, for a pass that did
# better than any move); a loss of 4 or more is a mistake, with the best
# line there, which starts with the best move.
analyses() {
  printf '4\nBa3 Wa4 Bc1 Wd1 Bb4 Wc4 Bd4 Wa2 Ba1 Wb1 Bpass Wd3 Bd2\n' | "$selfplay" --analyse 1000 >"$work/out" ||
    { echo "exited $?"; return 1; }
  mapfile -t lines <"$work/out"
  [ ${#lines[@]} -eq 13 ] || { echo "printed ${#lines[@]} lines"; cat "$work/out"; return 1; }
  local i number side move played best score loss kind verdict first expected mistakes=0
  for i in "${!lines[@]}"; do
    read -r number side move played best score loss kind verdict first _ <<<"${lines[i]}"
    [[ ${lines[i]} =~ ^[0-9]+\ [BW]\ ([a-d][1-4]|pass)\ [+-][0-9]+\ ([a-d][1-4]|pass)\ [+-][0-9]+\ [0-9]+\ exact(\ mistake(\ ([a-d][1-4]|pass))+)?$ ]] ||
      { echo "line '${lines[i]}'"; return 1; }
    [ "$number" -eq $((i + 1)) ] || { echo "line $((i + 1)) numbered $number"; return 1; }
    expected=$((score - played))
    [ $expected -ge 0 ] || expected=0
    [ "$loss" -eq $expected ] || { echo "loss in '${lines[i]}'"; return 1; }
    if [ "$loss" -ge 4 ]; then
      [ "$verdict" = mistake ] && [ "$first" = "$best" ] || { echo "the mistake in '${lines[i]}'"; return 1; }
      mistakes=$((mistakes + 1))
    fi
  done
  [ $mistakes -gt 0 ] || { echo "no mistake found"; cat "$work/out"; return 1; }
  [ "${lines[10]}" = "11 B pass -12 pass -12 0 exact" ] || { echo "the pass: ${lines[10]}"; return 1; }
  # The game ends on it, black 4 to white 12: the last move scores just that.
  [[ ${lines[12]} =~ ^13\ B\ d2\ -8\  ]] || { echo "the last move: ${lines[12]}"; return 1; }
}
check "selfplay --analyse judges every move of a record" analyses

# The usual transcript is read as the paste reads it, mirrored; a record
# that cannot be read is named on standard error as the window names it.
transcript() {
  printf 'f5 d6, 3. c3 D3\n' | "$selfplay" --analyse 50 >"$work/out" || { echo "exited $?"; return 1; }
  [ "$(cut -d ' ' -f 1-3 "$work/out" | tr '\n' ' ')" = "1 B c5 2 W e6 3 B f3 4 W e3 " ] || { cat "$work/out"; return 1; }
}
check "selfplay --analyse reads the usual transcript, mirrored" transcript
# The same lines every time: the work is counted in nodes, not time.
same_twice() {
  local game='f5d6c3d3c4f4f6f3e6e7'
  [ "$(echo "$game" | "$selfplay" --analyse 100)" = "$(echo "$game" | "$selfplay" --analyse 100)" ] ||
    { echo "two runs differ"; return 1; }
  [ "$(echo "$game" | "$selfplay" --analyse 100 | cut -d ' ' -f 7 | head -n 1)" = 0 ] ||
    { echo "the first move lost something"; return 1; }
}
check "selfplay --analyse prints the same lines twice, the first move losing nothing" same_twice
refuses_record() {  # refuses_record TEXT MESSAGE
  printf '%s' "$1" | "$selfplay" --analyse 50 >"$work/out" 2>"$work/err"
  local status=$?
  [ $status -eq 2 ] || { echo "exited $status, not 2"; return 1; }
  [ ! -s "$work/out" ] || { echo "printed"; cat "$work/out"; return 1; }
  grep -qF "$2" "$work/err" || { echo "said"; cat "$work/err"; return 1; }
}
check "selfplay --analyse names a faulty item" refuses_record "6 Bd2 Bz9" "棋譜第 3 項「Bz9」有誤"
check "selfplay --analyse names a faulty move of a transcript" refuses_record "f5 f5" "棋譜第 2 步「f5」有誤：這一格已經有棋子"
check "selfplay --analyse says an empty text holds no record" refuses_record "" "剪貼簿裡沒有棋譜"
no_moves() { [ -z "$(printf '8\n' | "$selfplay" --analyse 50)" ]; }
check "selfplay --analyse prints nothing for a record without moves" no_moves

# The learned weights: a size whose file is missing or damaged says so in
# one line and plays by the hand weights; "none" plays by them silently.
weights_refused() {  # weights_refused SIZE WHY
  local line="" x y m=$(($1 / 2 - 1)) answer
  for ((y = 0; y < $1; y++)); do
    for ((x = 0; x < $1; x++)); do
      if ((x - m == y - m && (x == m || x == m + 1))); then line+=X
      elif ((x + y == 2 * m + 1 && (x == m || x == m + 1))); then line+=O
      else line+=-; fi
    done
  done
  answer=$(echo "$line X" | REVERSI_PATTERNS="$work/weights" "$selfplay" --play 20 2>"$work/err") ||
    { echo "exited $?"; return 1; }
  [[ $answer =~ ^[a-t][0-9]+\  ]] || { echo "answered '$answer'"; return 1; }
  grep -q "^reversi: pattern weights $work/weights/patterns-$1x$1.bin $2; the $1 by $1 evaluation stays hand-weighted$" \
    "$work/err" || { echo "said"; cat "$work/err"; return 1; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "said more"; cat "$work/err"; return 1; }
}
mkdir -p "$work/weights"
shipped=$(dirname "$selfplay")/../share/games/reversi
cp "$shipped/patterns-10x10.bin" "$work/weights/"
byte=$(od -An -tu1 -j100 -N1 "$work/weights/patterns-10x10.bin")
printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$work/weights/patterns-10x10.bin" bs=1 seek=100 conv=notrunc status=none
head -c 1000 "$shipped/patterns-8x8.bin" >"$work/weights/patterns-8x8.bin"
check "a damaged weight file is refused with a message, and 10 by 10 plays on" weights_refused 10 "damaged: its checksum does not match"
check "a weight file cut short is refused with a message, and 8 by 8 plays on" weights_refused 8 "of 1000 bytes where [0-9]* were expected"
check "a missing weight file is named, and 12 by 12 plays on" weights_refused 12 missing
no_weights() {
  echo '---------------------------OX------XO--------------------------- X' | REVERSI_PATTERNS=none "$selfplay" --play 20 \
    >/dev/null 2>"$work/err" && [ ! -s "$work/err" ]
}
check "REVERSI_PATTERNS=none plays by the hand weights without a word" no_weights

finish
