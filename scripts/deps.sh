#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, asking dpkg
# first so that a machine that has them all pays nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build make
  libgtest-dev libbenchmark-dev
  # The window: Qt 6 Widgets, with a Ming face for the Chinese texts
  # and a default sans for the rest.
  qt6-base-dev fontconfig fonts-arphic-uming fonts-dejavu-core
  # The test that runs the real program in a virtual X server, and reads
  # its pixels back.
  xvfb xdotool x11-apps netpbm
  # The test of the installed files and the Debian package: cpack works out
  # its dependencies with dpkg-shlibdeps (dpkg-dev), and Debian's own
  # checkers judge the package, its metadata, menu entry and manual page.
  dpkg-dev lintian appstream desktop-file-utils man-db groff-base
  # Fuzzing with libFuzzer.
  clang
)

# install PACKAGE...: those not yet installed.
install() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install "${packages[@]}"
# The fuzzing and sanitizer runtime of the clang that is installed.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
install "libclang-rt-$clang_major-dev"
