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
  # Only what still runs: the number of one that has ended may by now
  # belong to somebody else's process.
  local pid running
  running=" $(jobs -pr | tr '\n' ' ') "
  for pid in "${started[@]}"; do
    [[ $running == *" $pid "* ]] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: a window-manager-less Xvfb on a free display;
# sets DISPLAY.  Without a window manager a window's position is the
# top-left corner of its client area.  The display is claimed through the
# server's own lock file, which it takes atomically: servers that pick their
# display themselves (-displayfd) take no lock, and two started at once by
# parallel tests can end up sharing a display number.  The server does not
# reset when its last client leaves, so the check's own connection leaves
# it as it was for the program that comes next.
start_xvfb() {
  local attempt display pid
  xvfb_size=$1
  for attempt in $(seq 20); do
    display=$((100 + RANDOM % 900))
    Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
    pid=$!
    # Ours once its lock names it and it answers; a server that finds the
    # display taken exits at once.
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$({ tr -d ' \n' <"/tmp/.X$display-lock"; } 2>/dev/null)" = "$pid" ] &&
         DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
        started+=("$pid")
        xvfb_pid=$pid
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

# start_program LOG COMMAND...: the program in the background, its output
# in LOG, to be stopped on exit; sets program_pid.
start_program() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  program_pid=$!
  started+=("$program_pid")
}

# start_on_display LOG COMMAND...: starts the program in the background on
# our display, its output in LOG, and sets program_pid.  On a loaded machine
# the server has been seen gone by the time the first program came to
# connect; the program then exits at once, saying it could not connect to
# the display.  Should that happen, the server's state is shown and the
# program started again on a new server, up to twice: call it only while no
# other program is on the display.
start_on_display() {
  local log=$1 attempt
  shift
  for attempt in 1 2 3; do
    start_program "$log" "$@"
    # Connected once it has a window, mapped or not.
    for _ in $(seq 200); do
      kill -0 "$program_pid" 2>/dev/null || break
      xdotool search --pid "$program_pid" >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && return 0
    grep -q 'could not connect to display' "$log" || return 0
    wait "$program_pid" 2>/dev/null
    echo "the program could not connect to $DISPLAY (attempt $attempt); the server is" \
         "$(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)," \
         "$(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1), its log:"
    cat "$work/xvfb.log"
    [ "$attempt" -lt 3 ] || return 0
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    start_xvfb "$xvfb_size" || return 1
  done
}
