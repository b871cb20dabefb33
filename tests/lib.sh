# What the shell tests share: a tally of checks, a scratch folder cleaned up
# on exit with whatever was started, and a private X server.
#   . "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

passes=0
failures=0
# check DESCRIPTION COMMAND...: runs the command and counts it as a check.
check() {
  local what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
# fail DESCRIPTION: a check that failed without a command to run.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# finish: the tally, and the script's status.
finish() {
  echo "$passes checks passed, $failures failed"
  [ "$failures" -eq 0 ]
}

work=$(mktemp -d)
started=()  # processes to stop on exit
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: a window-manager-less Xvfb on a display it picks
# itself; sets DISPLAY.  Without a window manager a window's position is the
# top-left corner of its client area.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset QT_QPA_PLATFORM
  # Ready once it answers.
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb does not answer on $DISPLAY"
  return 1
}
