#!/usr/bin/env bash
# Builds the game as Debian builds the games it ships, and packs the .deb:
#   scripts/deb.sh [BUILD_DIR [OUT_DIR]]     (make deb)
# BUILD_DIR (build-package/ by default) is a build of its own with Debian's
# compiler and linker flags, the hardening ones included; OUT_DIR (the same
# by default) receives reversi_<version>_<arch>.deb.  The binary is stripped
# as dh_strip strips it.  CMAKE and CPACK name other commands than those on
# PATH.  Builds in one folder wait for each other.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source/build-package}")
out=$(realpath -m "${2:-$build}")
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

# What dpkg-buildflags gives a package, every hardening feature on (bindnow
# too), and from the top of the source as in a package build, so that
# -ffile-prefix-map takes the build machine's paths out of the binary.
cd "$source"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Debian's -g feeds a -dbgsym package, which this one has not: the binary
# is stripped.  -g1 still records how each unit was compiled, which the
# package test reads, and takes a sixth less time to compile; GCC makes
# the same code whatever the -g level.
export DEB_CXXFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_APPEND=-g1
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# dpkg 1.22 (Debian 13) adds stack clash protection and, on amd64, control
# flow protection; an older dpkg knows neither, and they are added here.
add() { case " $cxxflags " in *" $1 "*) ;; *) cxxflags+=" $1" ;; esac; }
add -fstack-clash-protection
[ "$(dpkg --print-architecture)" != amd64 ] || add -fcf-protection

mkdir -p "$build" "$out"
exec 9>"$build/.deb.lock"
flock 9
# No build type: the flags above are all there is, as with debhelper.
"$cmake" -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$build/configure.log" ||
  { cat "$build/configure.log"; exit 1; }
"$cmake" --build "$build" --target reversi package_files
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out"
