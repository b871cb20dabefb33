#!/usr/bin/env bash
# Takes the README's screenshots of the real windows: starts the game in a
# window-manager-less Xvfb, plays a few moves against 高手 with the trace
# showing its hints and saves the window as PNG; then lets the game's own
# player play a whole 8 by 8 game against itself, analyses it with 棋局分析
# and saves the analysis window.
# Needs the build (make build) and what the tests install: Xvfb, xdotool,
# xwd (x11-apps) and netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."
reversi=${REVERSI:-build/app/reversi}
out=${1:-docs/screenshot.png}
analysis_out=${2:-docs/analysis.png}

. tests/app/lib.sh
start_xvfb 1440x900
"$reversi" --think-ms 300 2>/dev/null &
game_pid=$!
started+=("$game_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# 高手 ticked; black plays (4, 2) and the strong player answers; then it
# moves for both sides until 14 squares are left, where the hints that
# 追蹤 then shows are soon exact.
click_at 640 218
click_at $((8 + 4 * 70 + 35)) $((8 + 2 * 80 + 40))
for _ in $(seq 16); do
  sleep 0.6
  click_at $((470 + 68)) $((170 + 15))
done
sleep 1
click_at 480 218
sleep 4
mkdir -p "$(dirname "$out")"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out"
echo "caption: $(xdotool getwindowname "$window")"
echo "saved $out"

# 高手 and 追蹤 unticked, a new 8 by 8 board, and 讓電腦下子 until the game
# is over: the game's own player, for both sides.
click_at 640 218
click_at 480 218
click_at 600 19
xdotool key ctrl+a
xdotool type 8
click_at 534 55
for _ in $(seq 80); do
  [[ $(xdotool getwindowname "$window") =~ 勝|平手 ]] && break
  click_at 538 185
  sleep 0.2
done
echo "the game: $(xdotool getwindowname "$window")"
# 棋局分析, 300 ms a position; the ending is solved in a blink.
click_at 676 300
analysis=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$game_pid" --name '^棋局分析$' | head -n 1)
sleep 30
xwd -silent -id "$analysis" | xwdtopnm 2>/dev/null | pnmtopng >"$analysis_out"
echo "saved $analysis_out"
