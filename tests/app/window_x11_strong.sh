#!/usr/bin/env bash
# The real program with 高手 ticked, in a real X server: while it thinks
# over a move the window's clock goes on, and it plays a whole 8 by 8 game
# against clicks that the game's own player chooses from what the board
# picture shows, and wins it.  Runs its own window-manager-less Xvfb.
#   window_x11_strong.sh REVERSI PICTURE_PLAYER
set -u
reversi=$1
picture_player=$2
. "$(dirname "$0")/lib.sh"

start_xvfb 1024x768 || exit 1

# start_game THINK_MS: the program with that budget a move; sets game_pid,
# window and the window's X and Y.
start_game() {
  start_on_display "$work/reversi.log" "$reversi" --think-ms "$1" || exit 1
  game_pid=$program_pid
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || { echo "FAIL: no window"; cat "$work/reversi.log"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
# A square of the 8 by 8 board, whose cells are 52 by 60 pixels.
click_square() { click_at $((8 + $1 * 52 + 26)) $((8 + $2 * 60 + 30)); }
# 高手 ticked, and a new 8 by 8 board through the size box and 產生空白盤面.
strong_on_8x8() {
  click_at 640 218
  click_at 600 19
  xdotool key ctrl+a type 8
  click_at 534 55
}
caption() { xdotool getwindowname "$window"; }
# wait_caption PATTERN [SECONDS]: prints the caption once it matches.
wait_caption() {
  local c
  for _ in $(seq $((${2:-20} * 20))); do
    c=$(caption)
    [[ $c =~ $1 ]] && { echo "$c"; return 0; }
    sleep 0.05
  done
  echo "caption is '$c', wanted /$1/" >&2
  return 1
}
board_ppm() { xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pamcut -left 8 -top 8 -width 420 -height 480; }

# ---- the clock counts while the computer thinks ----
# With 8 s a move the seconds fall below 30 (after 1.1 s) under the
# computer's turn, before its answer: the search stops deepening early only
# once a ply has taken a quarter of its time, 2 s, however fast the machine
# and however many threads it runs.  The captions are read by polling, so
# each check takes any second of a span rather than one exact second.
start_game 8000
strong_on_8x8
check "new 8 by 8 board" wait_caption '^黑白棋$' >/dev/null
click_square 2 4
check "the computer's turn while it thinks" wait_caption '^白下  黑子：4  白子：1  剩餘秒數：' 2 >/dev/null
check "the clock counts while it thinks" wait_caption '^白下  黑子：4  白子：1  剩餘秒數：2[0-9]$' 4 >/dev/null
check "the computer answers within its time" wait_caption '^黑下  黑子：3  白子：3  剩餘秒數：[0-9]+$' 12 >/dev/null
kill "$game_pid"
wait "$game_pid" 2>/dev/null

# ---- whole games against clicks ----
counts() { [[ $1 =~ 黑子：([0-9]+)\ \ 白子：([0-9]+) ]] && echo "black ${BASH_REMATCH[1]} white ${BASH_REMATCH[2]}"; }
# plays_a_whole_game DEPTH RESULT [TURN...]: black clicks where the game's
# own player at DEPTH would play, seen from the picture, and presses PASS
# instead on the TURNs given (twice in a row, if two follow, the second as
# soon as the first answer shows) and whenever it has no square; each answer
# must show within 5 seconds, the caption's counts must equal the board's
# within half a second whenever the board changes, and the game end in a
# caption matching RESULT.
plays_a_whole_game() {
  local depth=$1 result=$2 caption last seen move i start elapsed shown apart
  shift 2
  caption=$(wait_caption '^黑白棋$') || return 1
  last=$(counts "黑子：2  白子：2")
  for i in $(seq 70); do
    [[ $caption =~ ^(黑勝|白勝|平手) ]] && break
    # The picture is painted a moment after the caption is written; a
    # second PASS in a row goes in at once, within half a second of the
    # answer to the first.
    seen=
    [[ " $* " == *" $i "* && " $* " == *" $((i - 1)) "* ]] && seen=$'\npass'
    for _ in $(seq 50); do
      [ "$seen" = $'\npass' ] && break
      seen=$(board_ppm | "$picture_player" 8 B "$depth") || { echo "picture_player failed"; return 1; }
      [ "$(head -n 1 <<<"$seen")" = "$last" ] && break
      sleep 0.1
    done
    [ "$seen" = $'\npass' ] || [ "$(head -n 1 <<<"$seen")" = "$last" ] ||
      { echo "the picture shows ${seen%%$'\n'*}, the caption '$caption'"; return 1; }
    move=$(tail -n 1 <<<"$seen")
    [[ " $* " == *" $i "* ]] && move=pass
    start=$(date +%s%N)
    if [ "$move" = pass ]; then
      click_at 534 255
    else
      # shellcheck disable=SC2086
      click_square $move
    fi
    # Black to move again, with other counts, or the game is over; the
    # board and the caption never disagree for more than half a second.
    apart=
    for _ in $(seq 400); do
      caption=$(caption)
      shown=$(board_ppm | "$picture_player" 8 B 0 | head -n 1)
      if [ "$shown" = "$(counts "$caption")" ]; then
        apart=
        [[ $caption =~ ^(黑勝|白勝|平手) ]] && break
        [[ $caption =~ ^黑下 && $(counts "$caption") != "$last" ]] && break
      elif [ -z "$apart" ]; then
        apart=$(date +%s%N)
      elif [ $((($(date +%s%N) - apart) / 1000000)) -gt 500 ]; then
        echo "after move $i ($move) the board shows $shown for over half a second, the caption '$caption'"
        return 1
      fi
      sleep 0.02
    done
    elapsed=$((($(date +%s%N) - start) / 1000000))
    [[ $caption =~ ^(黑下|黑勝|白勝|平手) ]] || { echo "no answer to move $i ($move): '$caption'"; return 1; }
    [ "$elapsed" -lt 5000 ] || { echo "the answer to move $i ($move) took $elapsed ms"; return 1; }
    last=$(counts "$caption")
  done
  [[ $caption =~ $result ]] || { echo "the game ended '$caption'"; return 1; }
}

# Against the game's own player at depth 3, 高手 wins with 200 ms a move.
start_game 200
strong_on_8x8
check "高手 plays white to a win against the game's own player" plays_a_whole_game 3 '^白勝'
check "no message box came up" [ "$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | sort -u | grep -c .)" -eq 1 ]
kill "$game_pid"
wait "$game_pid" 2>/dev/null

# With its usual second a move, 高手 answers every click and every PASS,
# two in a row among them, until the game ends.
start_game 1000
strong_on_8x8
check "高手 answers each click and PASS within 5 seconds" plays_a_whole_game 0 '^(黑勝|白勝|平手)' 8 12 13
kill "$game_pid"
wait "$game_pid" 2>/dev/null

finish
