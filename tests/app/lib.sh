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

# start_xvfb WIDTHxHEIGHT: a window-manager-less Xvfb on a free display;
# sets DISPLAY.  Without a window manager a window's position is the
# top-left corner of its client area.  The display is claimed through the
# server's own lock file, which it takes atomically: servers that pick their
# display themselves (-displayfd) take no lock, and two started at once by
# parallel tests can end up sharing a display number.
start_xvfb() {
  local attempt display pid
  for attempt in $(seq 20); do
    display=$((100 + RANDOM % 900))
    Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp 2>"$work/xvfb.log" &
    pid=$!
    # Ours once its lock names it and it answers; a server that finds the
    # display taken exits at once.
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$({ tr -d ' \n' <"/tmp/.X$display-lock"; } 2>/dev/null)" = "$pid" ] &&
         DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
        started+=("$pid")
        export DISPLAY=":$display"
        unset QT_QPA_PLATFORM
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  echo "Xvfb did not start"
  cat "$work/xvfb.log"
  return 1
}
