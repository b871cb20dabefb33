#!/usr/bin/env bash
# The program's command line: --help and --version answer on standard output
# even with no display at all, anything the program does not know is refused
# with a message and exit status 2, and Qt's own options still open the game.
#   command_line.sh REVERSI VERSION
set -u
reversi=$1
version=$2
. "$(dirname "$0")/lib.sh"

limit=10

# run ENVIRONMENT ARGUMENTS...: runs the program for at most $limit s and leaves
# its exit status in $status, its output in $out and $err.  ENVIRONMENT is
# "none" (no display of any kind) or "offscreen" (Qt's window-less platform,
# for the cases that must get as far as the window system).
run() {
  local platform=(-u QT_QPA_PLATFORM)
  [ "$1" = offscreen ] && platform=(QT_QPA_PLATFORM=offscreen)
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY "${platform[@]}" timeout "$limit" "$reversi" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(grep -v '^QStandardPaths: ' "$work/err")
}

for help in --help -h; do
  run none "$help"
  check "$help exits 0 (got $status, $err)" [ "$status" -eq 0 ]
  for line in '^Usage: .*reversi \[options\]$' '^  -h, --help  ' '^  -v, --version  ' '^  --think-ms <N>  '; do
    check "$help shows a line like '$line': $out" grep -q -- "$line" <<<"$out"
  done
done

for option in --version -v -version; do
  run none "$option"
  check "$option prints 'reversi $version' and exits 0 (got $status, '$out', $err)" \
    test "$status" -eq 0 -a "$out" = "reversi $version" -a -z "$err"
done

# A wrong argument, alone or with a known option: refused, not played, even
# where there is no display.
while IFS='|' read -r platform arguments named; do
  read -r -a args <<<"$arguments"
  run "$platform" "${args[@]}"
  check "'$arguments' exits 2 (got $status)" [ "$status" -eq 2 ]
  check "'$arguments' names '$named' on standard error: $err" grep -qF "'$named'" <<<"$err"
  check "'$arguments' prints nothing on standard output: $out" [ -z "$out" ]
done <<'EOF'
none|--bogus|bogus
none|-x|x
none|stray|stray
none|--version=2|--version
none|-platform|-platform
none|-platform offscreen --bogus|bogus
none|--help --bogus|bogus
none|--version stray|stray
none|--think-ms|--think-ms
none|--think-ms 0|0
none|--think-ms -5|-5
none|--think-ms 600001|600001
none|--think-ms 99999999999|99999999999
none|--think-ms 1e3|1e3
none|--think-ms=|
none|--think-ms ５０|５０
offscreen|--think-ms 1.5|1.5
EOF

# Qt's own option goes to Qt, and the game opens: still running when
# timeout stops it.
limit=3
run none -platform offscreen
check "-platform offscreen opens the game (status $status, $err)" [ "$status" -eq 124 ]
for think in 1 600000; do
  run none -platform offscreen --think-ms "$think"
  check "--think-ms $think opens the game (status $status, $err)" [ "$status" -eq 124 ]
done

finish
