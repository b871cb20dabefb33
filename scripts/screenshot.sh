#!/usr/bin/env bash
# Takes the README's screenshot of the real window: starts the game in a
# window-manager-less Xvfb, plays a few moves and saves the window as PNG.
# Needs the build (make build) and what the tests install: Xvfb, xdotool,
# xwd (x11-apps) and netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."
reversi=${REVERSI:-build/app/reversi}
out=${1:-docs/screenshot.png}

. tests/lib.sh
start_xvfb 1024x768
"$reversi" 2>/dev/null &
game_pid=$!
started+=("$game_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"

# Black plays (4, 2), the computer answers; then the computer moves twice.
xdotool mousemove $((X + 8 + 4 * 70 + 35)) $((Y + 8 + 2 * 80 + 40)) click 1
for _ in 1 2; do
  sleep 0.3
  xdotool mousemove $((X + 470 + 68)) $((Y + 170 + 15)) click 1
done
sleep 0.5
mkdir -p "$(dirname "$out")"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out"
echo "caption: $(xdotool getwindowname "$window")"
echo "saved $out"
