#!/usr/bin/env bash
# The strong player's fast build is compiled for newer processors, and its
# own code lives in a namespace of its own.  What it shares with the rest of
# the program (a standard template instantiated on a type both builds use)
# is a weak definition in both objects, and the linker keeps one copy for
# the whole program, maybe the fast one.  Such a copy must therefore use
# nothing an older processor lacks, or the portable build would stop on it
# there.  This lists every weak function of the fast object outside its
# namespace and fails on any that uses vector (VEX) or bit-manipulation
# instructions beyond x86-64's first level.  (tzcnt is left alone: the
# compiler writes it for any processor, where it runs as bsf.)
#   fast_object_check.sh OBJECT [SELF-TEST-OBJECT]
# With a second object, which must break the rule, checks that this check
# catches it too.
set -u
newer='^\s*[0-9a-f]+:\s+(v[a-z0-9]+|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|lzcnt|popcnt|movbe|crc32|pshufb|palignr|ptest|pblendvb|pmulld|pminsd|pmaxsd|pcmpeqq|pcmpgtq)\s'

# offending OBJECT: prints each shared weak function of OBJECT that uses a
# newer instruction, with the first such instruction.
offending() {
  local object=$1 symbol found
  while read -r symbol; do
    found=$(objdump -d --no-show-raw-insn --disassemble="$symbol" "$object" | grep -m1 -E "$newer")
    [ -n "$found" ] && echo "$(echo "$symbol" | c++filt): $found"
  done < <(nm --defined-only "$object" | awk '$2 == "W" { print $3 }' | grep -v 'strong4fast')
}

status=0
shared=$(nm --defined-only "$1" | awk '$2 == "W"' | grep -vc 'strong4fast')
bad=$(offending "$1")
if [ -n "$bad" ]; then
  echo "FAIL: the fast build shares functions that an older processor cannot run:"
  echo "$bad"
  status=1
else
  echo "ok: $shared shared weak functions of the fast build use only x86-64's first level"
fi
if [ $# -ge 2 ]; then
  if [ -z "$(offending "$2")" ]; then
    echo "FAIL: the check missed a shared function built with newer instructions in $2"
    status=1
  else
    echo "ok: the check catches a shared function built with newer instructions"
  fi
fi
exit $status
