# What the shell tests share, sourced: `check DESCRIPTION COMMAND...` counts
# a pass when COMMAND succeeds and otherwise prints FAIL and the description;
# `finish` prints the counts and fails if any check did.
export LC_ALL=C.UTF-8
failures=0
passes=0
check() {
  local what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
finish() {
  echo "$passes checks passed, $failures failed"
  [ "$failures" -eq 0 ]
}
