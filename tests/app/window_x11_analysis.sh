#!/usr/bin/env bash
# 棋局分析 in the real program under X: the button opens a second window
# beside the game window, the game window answers clicks at once while the
# analysis works (five seconds a position on a 20 by 20 board), and a click
# on the analysis window's graph takes the game back to before its first
# move.  Runs its own window-manager-less Xvfb, so no display is needed.
set -u
reversi=$1
. "$(dirname "$0")/lib.sh"

start_xvfb 1600x900 || exit 1
start_on_display "$work/reversi.log" "$reversi" --think-ms 5000 || exit 1
game_pid=$program_pid

# Waits for the program's visible window with this exact name; prints its id.
window_named() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --all --onlyvisible --pid "$game_pid" --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
caption() { xdotool getwindowname "$1"; }
# Waits up to `tenths` tenths of a second for the caption to match.
caption_within() {  # caption_within WINDOW PATTERN TENTHS
  for _ in $(seq "$3"); do
    [[ $(caption "$1") =~ $2 ]] && return 0
    sleep 0.1
  done
  echo "caption is '$(caption "$1")', wanted /$2/ within $(($3 / 10)) s"
  return 1
}

window=$(window_named 黑白棋) || { echo "FAIL: no game window"; cat "$work/reversi.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y
game_x=$X game_y=$Y
click_at() { xdotool mousemove $((game_x + $1)) $((game_y + $2)) click 1; }

# A 20 by 20 board, where nothing is solved for a long while: its cells
# are 21 by 24 pixels.  Black plays (8, 10), the computer answers.
click_at 600 19
xdotool key ctrl+a
xdotool type 20
click_at 534 55
click_at $((8 + 8 * 21 + 10)) $((8 + 10 * 24 + 12))
check "a move and the computer's answer" caption_within "$window" '^黑下  黑子：3  白子：3' 50

click_at 676 300
analysis=$(window_named 棋局分析)
check "棋局分析 opens a window of its own" [ -n "$analysis" ]
if [ -n "$analysis" ]; then
  eval "$(xdotool getwindowgeometry --shell "$analysis")"
  check "beside the game window, not over it (at $X,$Y)" [ "$X" -ge $((game_x + 750)) ]
  analysis_x=$X analysis_y=$Y

  # The analysis has three positions of five seconds to search: the game
  # window answers meanwhile, at once.
  click_at 538 185
  check "讓電腦下子 answers while the analysis works" caption_within "$window" '^白下' 20
  xdotool key --window "$window" ctrl+z
  check "Ctrl+Z answers while the analysis works" caption_within "$window" '^黑下' 20

  # The graph sits under the progress bar; with two moves, its left half is
  # the first move's column: the game goes back to before it.
  xdotool mousemove $((analysis_x + 120)) $((analysis_y + 140)) click 1
  check "a click on the graph takes the game to the start" caption_within "$window" '^黑白棋$' 50
fi
kill -0 "$game_pid" 2>/dev/null
check "the program is still running" [ $? -eq 0 ]
kill "$game_pid"
wait "$game_pid" 2>/dev/null

# On a 1280 by 800 screen there is no room for the whole window beside the
# game window: it takes the room to its right, and its frame meets neither
# the game window's board nor its buttons.
start_xvfb 1280x800 || exit 1
start_on_display "$work/reversi-1280.log" "$reversi" || exit 1
game_pid=$program_pid
window=$(window_named 黑白棋) || { echo "FAIL: no game window on 1280x800"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
game_x=$X game_y=$Y game_w=$WIDTH game_h=$HEIGHT
click_at 676 300
analysis=$(window_named 棋局分析)
check "棋局分析 opens on 1280x800" [ -n "$analysis" ]
if [ -n "$analysis" ]; then
  eval "$(xdotool getwindowgeometry --shell "$analysis")"
  check "its frame does not meet the game window's ($X,$Y ${WIDTH}x$HEIGHT)" \
    [ "$X" -ge $((game_x + game_w)) -o $((X + WIDTH)) -le "$game_x" -o "$Y" -ge $((game_y + game_h)) ]
  check "it is on the screen ($X,$Y ${WIDTH}x$HEIGHT)" \
    [ "$X" -ge 0 -a "$Y" -ge 0 -a $((X + WIDTH)) -le 1280 -a $((Y + HEIGHT)) -le 800 ]
fi

finish
