#!/usr/bin/env bash
# Two people over the network: two copies of the real program side by side
# in a real X server, 電腦應手 unticked in both, one serving and one joining
# on loopback; each person clicks their own window's board when the caption
# names their side (what to click is read from the window's picture, as a
# person looks at it), PASS when they have no square, until the game ends
# with the same result in both.  A click while the other side is to move
# changes nothing.  Runs its own window-manager-less Xvfb.
#   window_x11_people.sh REVERSI PICTURE_PLAYER
set -u
reversi=$1
picture_player=$2
. "$(dirname "$0")/lib.sh"

start_xvfb 1600x700 || exit 1

# start_game X: a copy of the program, its window moved to X; sets window
# to its id.  The first comes up while the display is still empty, so it may
# start the server again should the program find it gone.
start_game() {
  if [ "$1" = 0 ]; then
    start_on_display "$work/reversi$1.log" "$reversi" || exit 1
  else
    start_program "$work/reversi$1.log" "$reversi"
  fi
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || { echo "FAIL: no window"; cat "$work/reversi$1.log"; exit 1; }
  xdotool windowmove "$window" "$1" 20
}
start_game 0
server=$window
start_game 800
client=$window
origin() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
click_at() {  # click_at WINDOW X Y
  origin "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# A square of the 6 by 6 board, whose cells are 70 by 80 pixels.
click_square() { click_at "$1" $((8 + $2 * 70 + 35)) $((8 + $3 * 80 + 40)); }
caption() { xdotool getwindowname "$1"; }
board_ppm() { xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pamcut -left 8 -top 8 -width 420 -height 480; }
wait_caption() {  # wait_caption WINDOW PATTERN: prints the caption once it matches
  local c
  for _ in $(seq 200); do
    c=$(caption "$1")
    [[ $c =~ $2 ]] && { echo "$c"; return 0; }
    sleep 0.05
  done
  echo "caption is '$c', wanted /$2/" >&2
  return 1
}

# 電腦應手 unticked in both; the server listens (on 1000, or 11000 for an
# ordinary user) and plays white; the client joins at 127.0.0.1.
click_at "$server" 560 218
click_at "$client" 560 218
click_at "$server" 534 375
check "the server listens" wait_caption "$server" '^電腦對戰\(SERVER\)準備好了$' >/dev/null
click_at "$client" 540 435
xdotool key ctrl+a type 127.0.0.1
click_at "$client" 538 475
check "the match begins in both windows" wait_caption "$server" '^黑下' >/dev/null
check "the match begins in the client" wait_caption "$client" '^黑下' >/dev/null

counts() { [[ $1 =~ 黑子：([0-9]+)\ \ 白子：([0-9]+) ]] && echo "black ${BASH_REMATCH[1]} white ${BASH_REMATCH[2]}"; }
# Each person plays their window's side when its caption names it: black
# at the client, white at the server.
people_play() {
  local caption window side seen move i before
  for i in $(seq 80); do
    caption=$(caption "$client")
    [[ $caption =~ ^(黑勝|白勝|平手) ]] && return 0
    if [[ $caption =~ ^黑下 ]]; then window=$client side=B; else window=$server side=W; fi
    before=$(counts "$caption")
    # The picture is painted a moment after the caption is written.
    for _ in $(seq 50); do
      seen=$(board_ppm "$window" | "$picture_player" 6 "$side" 0) || { echo "picture_player failed"; return 1; }
      [ "$(head -n 1 <<<"$seen")" = "$before" ] && break
      sleep 0.1
    done
    move=$(tail -n 1 <<<"$seen")
    if [ "$move" = pass ]; then
      click_at "$window" 534 255
    else
      # shellcheck disable=SC2086
      click_square "$window" $move
    fi
    # The other window shows the move: its caption's counts or turn change.
    for _ in $(seq 200); do
      [ "$(caption "$client")" != "$caption" ] && break
      sleep 0.05
    done
    [ "$(caption "$client")" != "$caption" ] || { echo "move $i ($side $move) did not arrive: '$caption'"; return 1; }
    if [ "$i" -eq 3 ]; then
      # The side that just moved may not move again: its click changes nothing.
      # (The clock's seconds may change meanwhile; the turn and the counts
      # may not.)
      local other now
      other=$(caption "$window")
      click_square "$window" 0 0
      sleep 0.5
      now=$(caption "$window")
      [ "${now:0:2} $(counts "$now")" = "${other:0:2} $(counts "$other")" ] ||
        { echo "a click out of turn changed the caption: '$other', then '$now'"; return 1; }
    fi
  done
  echo "no result after 80 moves: '$(caption "$client")'"
  return 1
}
check "two people play a whole game by clicks" people_play
result=$(caption "$client")
check "both windows end on the same result" wait_caption "$server" "^${result}\$" >/dev/null
check "no message box came up" [ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort -u | grep -c .)" -eq 2 ]

finish
