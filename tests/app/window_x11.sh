#!/usr/bin/env bash
# The real program in a real X server: the window opens where it should,
# the board is played from the keyboard alone, a move is taken back with
# Ctrl+Z, a click on an illegal square brings up
# the message box, a double click on
# a legal square plays the move and the computer's answer and then brings up
# the box, and the computer-moves button plays, as the caption read back
# through X shows.  Runs its own window-manager-less Xvfb, so no display is
# needed.
set -u
reversi=$1
. "$(dirname "$0")/lib.sh"

screen_width=1024 screen_height=768
start_xvfb ${screen_width}x$screen_height || exit 1
start_on_display "$work/reversi.log" "$reversi" || exit 1
game_pid=$program_pid

# Waits until the game shows exactly one window or two (the message box),
# printing their ids.
windows() {
  local want=$1 ids
  for _ in $(seq 200); do
    ids=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | sort -u)
    [ "$(grep -c . <<<"$ids")" -eq "$want" ] && { echo "$ids"; return 0; }
    sleep 0.1
  done
  return 1
}
caption() { xdotool getwindowname "$1"; }
# Waits until the window's caption matches the pattern.
caption_matches() {
  for _ in $(seq 200); do
    [[ $(caption "$1") =~ $2 ]] && return 0
    sleep 0.1
  done
  echo "caption is '$(caption "$1")', wanted /$2/"
  return 1
}

window=$(windows 1) || { echo "FAIL: no window"; cat "$work/reversi.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
check "window at 30,20, was $X,$Y" [ "$X,$Y" = "30,20" ]
check "window 750x550, was ${WIDTH}x$HEIGHT" [ "${WIDTH}x$HEIGHT" = "750x550" ]
check "start-up caption" caption_matches "$window" '^黑白棋$'

# The board's pixels, read back from the X server, and a wait for them to
# be (or no longer be) a given picture, since they are painted after the
# caption is set.
board_pixels() { xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pamcut -left 8 -top 8 -width 420 -height 480 | md5sum; }
board_is() {  # board_is PICTURE [not]
  for _ in $(seq 50); do
    if [ "${2:-}" = not ]; then [ "$(board_pixels)" != "$1" ] && return 0
    else [ "$(board_pixels)" = "$1" ] && return 0; fi
    sleep 0.1
  done
  return 1
}
opening=$(board_pixels)
# One pixel of the board as "R G B".
board_pixel() {
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pamcut -left $((8 + $1)) -top $((8 + $2)) -width 1 -height 1 |
    pnmtoplainpnm | tail -n 1 | xargs
}
pixel_is() {  # pixel_is X Y "R G B"
  for _ in $(seq 50); do [ "$(board_pixel "$1" "$2")" = "$3" ] && return 0; sleep 0.1; done
  echo "pixel ($1, $2) is $(board_pixel "$1" "$2"), wanted $3"
  return 1
}
# The stones on the board, from the caption.
stones_are() {
  for _ in $(seq 200); do
    [[ $(caption "$window") =~ 黑子：([0-9]+)\ \ 白子：([0-9]+) ]] &&
      [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -eq "$1" ] && return 0
    sleep 0.1
  done
  echo "caption is '$(caption "$window")', wanted $1 stones"
  return 1
}

# The keyboard alone.  Shift+Tab from the new-board button, which has the
# focus at start-up, goes round the tab chain to the board, whose cursor
# starts on c3, a stone: Return brings up the message box and Return closes
# it.  Back on the board, Left, Down and Return play b4 and the computer
# answers on b3, where the cursor, drawn since the first arrow key, follows;
# Up and Space play b2 and the computer answers again.
xdotool key shift+Tab Return
if windows 2 >/dev/null; then
  xdotool key Return
  check "the message box closes with Return" windows 1 >/dev/null
else
  check "Return on a stone brings up the message box" false
fi
check "no cursor before an arrow key" board_is "$opening"
xdotool key Left Down Return
check "keys play b4 and the computer answers" caption_matches "$window" '^黑下  黑子：3  白子：3  剩餘秒數：'
check "the cursor is drawn on the answer, b3" pixel_is $((1 * 70 + 1)) $((2 * 80 + 1)) "230 0 0"
# Tab leaves the board, though no window manager makes the window active:
# the cursor goes with the focus, and Shift+Tab comes back to the board.
xdotool key Tab
check "Tab away from the board hides the cursor" pixel_is $((1 * 70 + 1)) $((2 * 80 + 1)) "255 255 0"
xdotool key shift+Tab
xdotool key Up space
check "keys play b2 and the computer answers" stones_are 8
xdotool key ctrl+z ctrl+z
check "Ctrl+Z takes the keys' moves back" caption_matches "$window" '^黑白棋$'

# A move on (1, 3) with the computer's answer, then Ctrl+Z takes both back:
# the board is drawn as at start-up, the keyboard's cursor gone at the click.
xdotool mousemove $((X + 8 + 1 * 70 + 35)) $((Y + 8 + 3 * 80 + 40)) click 1
check "caption after a move and the answer" caption_matches "$window" '^黑下  黑子：3  白子：3  剩餘秒數：'
check "the board shows the move" board_is "$opening" not
xdotool key ctrl+z
check "Ctrl+Z brings the title back" caption_matches "$window" '^黑白棋$'
check "Ctrl+Z leaves the board as at start-up" board_is "$opening"

# The board picture sits at 8,8 in the window; on the 6 by 6 board a cell
# is 70 by 80 pixels.  (0, 0) captures nothing: a message box, centred on
# the screen, and the caption stays.
xdotool mousemove $((X + 8 + 35)) $((Y + 8 + 40)) click 1
if boxes=$(windows 2); then
  box=$(grep -vx "$window" <<<"$boxes")
  check "message box names the game" caption_matches "$box" '^黑白棋$'
  eval "$(xdotool getwindowgeometry --shell "$box")"
  # Centred to the pixel, by the size it shows with.
  off_x=$((2 * X + WIDTH - screen_width)) off_y=$((2 * Y + HEIGHT - screen_height))
  check "message box centred on the screen (${WIDTH}x$HEIGHT at $X,$Y)" \
    [ $((off_x >= -1 && off_x <= 1 && off_y >= -1 && off_y <= 1)) -eq 1 ]
  xdotool key Return
  check "message box closes with Return" windows 1 >/dev/null
else
  check "illegal click shows a message box" false
fi
check "illegal click leaves the caption" caption_matches "$window" '^黑白棋$'

# A double click on (4, 2), legal for black: the first press plays the move
# and the computer's answer, the second finds the square taken.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 8 + 4 * 70 + 35)) $((Y + 8 + 2 * 80 + 40)) click --repeat 2 --delay 100 1
check "caption after a move and the answer" caption_matches "$window" '^黑下  黑子：3  白子：3  剩餘秒數：(30|29|28)$'
if windows 2 >/dev/null; then
  xdotool key Return
  check "message box closes" windows 1 >/dev/null
else
  check "second press of the double click is refused" false
fi

# The computer-moves button plays for black.
xdotool mousemove $((X + 470 + 68)) $((Y + 170 + 15)) click 1
check "caption after the computer's move" caption_matches "$window" '^白下  黑子：[0-9]+  白子：[0-9]+  剩餘秒數：(30|29|28)$'
# The clock runs in the real window.
check "clock counts down" caption_matches "$window" '^白下  黑子：[0-9]+  白子：[0-9]+  剩餘秒數：2[0-9]$'

finish
