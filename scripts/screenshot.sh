#!/usr/bin/env bash
# Takes the README's screenshot of the real window: starts the game in a
# window-manager-less Xvfb, plays a few moves against 高手 with the trace
# showing its hints, and saves the window as PNG.
# Needs the build (make build) and what the tests install: Xvfb, xdotool,
# xwd (x11-apps) and netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."
reversi=${REVERSI:-build/app/reversi}
out=${1:-docs/screenshot.png}

. tests/lib.sh
start_xvfb 1024x768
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
