#!/usr/bin/env bash
# Installing the game: `cmake --install` puts the binary, the menu entry and
# the icon where a desktop looks for them, and the Debian package that cpack
# makes from the build holds those and nothing else, with Depends that name
# every Qt library the binary links and the font the Chinese texts need.
# Works in a scratch folder of its own; needs no display and no root.
#   package_deb.sh CMAKE CPACK BUILD_DIR
set -u
cmake=$1
cpack=$2
build=$3
export LC_ALL=C.UTF-8

failures=0
passes=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- cmake --install ----
if "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  for f in bin/reversi share/applications/reversi.desktop share/icons/hicolor/scalable/apps/reversi.svg \
           share/icons/hicolor/48x48/apps/reversi.png share/icons/hicolor/128x128/apps/reversi.png; do
    check "cmake --install puts $f" [ -f "$work/prefix/$f" ]
  done
  check "the installed binary is executable" [ -x "$work/prefix/bin/reversi" ]
else
  echo "FAIL: cmake --install"; cat "$work/install.log"; failures=$((failures + 1))
fi

# ---- cpack -G DEB ----
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack -G DEB"; cat "$work/cpack.log"; exit 1
fi
debs=("$work"/out/reversi_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one reversi_*.deb, found: $(ls "$work/out")"; exit 1
fi
deb=${debs[0]}

# ---- what it holds ----
listing=$(dpkg-deb --contents "$deb")
files=$(awk '{print $NF}' <<<"$listing" | grep -v '/$' | sort)
expected="./usr/bin/reversi
./usr/share/applications/reversi.desktop
./usr/share/icons/hicolor/128x128/apps/reversi.png
./usr/share/icons/hicolor/48x48/apps/reversi.png
./usr/share/icons/hicolor/scalable/apps/reversi.svg"
check "the package holds the game alone: got
$files" [ "$files" = "$expected" ]
check "the binary is executable by all" grep -q -- '^-rwxr-xr-x .* \./usr/bin/reversi$' <<<"$listing"

field() { dpkg-deb --field "$deb" "$1"; }
check "Package is reversi" [ "$(field Package)" = reversi ]
check "Section is games" [ "$(field Section)" = games ]
check "Architecture is this machine's" [ "$(field Architecture)" = "$(dpkg --print-architecture)" ]

root="$work/root"
dpkg-deb -x "$deb" "$root"
binary="$root/usr/bin/reversi"

# ---- the binary ----
check "the binary is an ELF executable" bash -c "readelf -h '$binary' | grep -q 'Type:.*DYN\|Type:.*EXEC'"
check "the binary carries no search path into the build tree" \
  bash -c "! readelf -d '$binary' | grep -q 'RPATH\|RUNPATH'"
check "the binary is stripped" bash -c "! readelf -S '$binary' | grep -q '\.debug_info\|\.symtab'"

# ---- Depends ----
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
declare -A named
for n in $names; do named[$n]=1; done
check "Depends names the Ming font: $depends" [ -n "${named[fonts-arphic-uming]:-}" ]
# libc, libstdc++ and the rest come in with Qt; every Qt library the binary
# links must come from a package that Depends names.
qt_libs=$(readelf -d "$binary" | sed -n 's/.*NEEDED.*\[\(libQt6[^]]*\)\]/\1/p')
check "the binary links Qt at all" [ -n "$qt_libs" ]
for lib in $qt_libs; do
  owner=$(dpkg -S "*/$lib" 2>/dev/null | head -n 1 | cut -d: -f1)
  check "$lib comes from a package Depends names (${owner:-no package}): $depends" \
    test -n "$owner" -a -n "${named[${owner:-none}]:-}"
done
for pkg in libqt6widgets6 libqt6network6; do
  check "Depends names $pkg" [ -n "${named[$pkg]:-}" ]
done

# ---- the menu entry and the icon ----
entry="$root/usr/share/applications/reversi.desktop"
key() { sed -n "s/^$1=//p" "$entry"; }
check "the entry is named 黑白棋" [ "$(key 'Name')" = 黑白棋 ]
check "the entry is named 黑白棋 in Traditional Chinese" [ "$(key 'Name\[zh_TW\]')" = 黑白棋 ]
check "the entry has an English generic name" [ "$(key 'GenericName')" = Reversi ]
check "the entry starts the packaged binary" [ -x "$root/usr/bin/$(key Exec)" ]
check "the entry is a game" grep -q '^Categories=.*Game;' "$entry"
icon=$(key Icon)
check "the entry's icon is in the package" [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]
check "the scalable icon is SVG" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
png_size() {  # width and height from a PNG's header
  local b; b=($(od -An -tu1 -j16 -N8 "$1" 2>/dev/null) 0 0 0 0 0 0 0 0)
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}
for size in 48x48 128x128; do
  png="$root/usr/share/icons/hicolor/$size/apps/$icon.png"
  signature=$(head -c 4 "$png" 2>/dev/null | tail -c 3)
  check "the $size icon is a PNG of that size" test "$signature" = PNG -a "$(png_size "$png")" = "$size"
done
check "desktop-file-validate accepts the entry" desktop-file-validate "$entry"

echo "$passes checks passed, $failures failed"
[ "$failures" -eq 0 ]
