#!/usr/bin/env bash
# A tiny training run on 6 by 6, from the games to the weight file, and the
# strong player reading that file and playing with it, silently: a file it
# refused would make it say so and play by the hand weights.
set -eu
train=$1
selfplay=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$train" --size 6 --games 20 --depth 1 --exact-from 8 --epochs 20 --check-exact 2 --out "$work/patterns-6x6.bin" \
  >"$work/log"
grep -q '^wrote .*patterns-6x6.bin' "$work/log" || { cat "$work/log"; exit 1; }
grep -q 'against exact scores' "$work/log" || { cat "$work/log"; exit 1; }
answer=$(echo '--------------OX----XO-------------- X' | REVERSI_PATTERNS="$work" "$selfplay" --play 50 2>"$work/err")
[[ $answer =~ ^[a-f][1-6]\  ]] || { echo "answered '$answer'"; exit 1; }
[ ! -s "$work/err" ] || { cat "$work/err"; exit 1; }
