#!/usr/bin/env bash
# Installing the game: `cmake --install` puts each file where Debian's policy
# for games and a freedesktop desktop look for it, and the Debian package
# holds those and nothing else, with Depends that cover every library the
# binary links and the font the Chinese texts need.  The package is built as
# Debian builds its games (scripts/deb.sh, in PACKAGE_BUILD_DIR): hardened
# and stripped as dh_strip strips.  Debian's own checkers must find nothing
# to say against it: lintian on the package, appstreamcli on its metadata,
# desktop-file-validate on its menu entry and man on its manual page.
# Works in a scratch folder of its own; needs no display and no root.
#   package_deb.sh CMAKE CPACK BUILD_DIR PACKAGE_BUILD_DIR
set -u
cmake=$1
cpack=$2
build=$3
package_build=$4
. "$(dirname "$0")/lib.sh"

# quiet OUTPUT_FILE: true when a checker wrote no error and no warning line.
quiet() { ! grep -q '^ *[EW]: ' "$1"; }


# The desktop id names the menu entry, the icons and the metadata; it is
# read from the one metadata file installed, and every other name must agree.
files_under() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
expected_files() {  # expected_files ID
  {
    (cd "$(dirname "$0")/../../data" && ls patterns-*.bin) | sed 's|^|share/games/reversi/|'
    cat <<EOF
games/reversi
share/applications/$1.desktop
share/doc/reversi/changelog.gz
share/doc/reversi/copyright
share/games/reversi/book-6x6.bin
share/icons/hicolor/128x128/apps/$1.png
share/icons/hicolor/48x48/apps/$1.png
share/icons/hicolor/scalable/apps/$1.svg
share/man/man6/reversi.6.gz
share/metainfo/$1.metainfo.xml
EOF
  } | sort
}
id_in() { basename "$(ls "$1"/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)" .metainfo.xml; }

# ---- cmake --install ----
prefix="$work/prefix dir"
if "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  id=$(id_in "$prefix")
  got=$(files_under "$prefix")
  check "cmake --install puts the game's files under the prefix: got
$got" [ "$got" = "$(expected_files "$id")" ]
  check "the installed binary is executable" [ -x "$prefix/games/reversi" ]
  # The prefix has a space in it, so the entry must quote the command.
  check "the installed menu entry starts the binary under this prefix" \
    grep -qxF "Exec=\"$prefix/games/reversi\"" "$prefix/share/applications/$id.desktop"
  check "desktop-file-validate accepts that entry too" desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  fail "cmake --install"; cat "$work/install.log"
fi

# ---- the package build ----
if ! CMAKE=$cmake CPACK=$cpack bash "$(dirname "$0")/../../scripts/deb.sh" "$package_build" "$work/out" \
    >"$work/cpack.log" 2>&1; then
  echo "FAIL: scripts/deb.sh"; cat "$work/cpack.log"; exit 1
fi
debs=("$work"/out/reversi_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one reversi_*.deb, found: $(ls "$work/out")"; exit 1
fi
deb=${debs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
id=$(id_in "$usr")

# ---- what it holds ----
got=$(files_under "$usr")
check "the package holds the game alone, under /usr: got
$got" [ "$got" = "$(expected_files "$id")" ]
check "nothing in the package lies outside /usr" [ "$(ls "$root")" = usr ]
listing=$(dpkg-deb --contents "$deb")
check "the binary is executable by all" grep -q -- '^-rwxr-xr-x root/root .* \./usr/games/reversi$' <<<"$listing"
check "every other file is rw-r--r-- and every directory rwxr-xr-x, all root's" \
  bash -c '! grep -v -e "^-rw-r--r-- root/root " -e "^drwxr-xr-x root/root " -e " \./usr/games/reversi$"' <<<"$listing"

field() { dpkg-deb --field "$deb" "$1"; }
check "Package is reversi" [ "$(field Package)" = reversi ]
check "Section is games" [ "$(field Section)" = games ]
check "Architecture is this machine's" [ "$(field Architecture)" = "$(dpkg --print-architecture)" ]

for file in "$(dirname "$0")"/../../data/patterns-*.bin; do
  check "the strong player's weights $(basename "$file") are the repository's" \
    cmp -s "$usr/share/games/reversi/$(basename "$file")" "$file"
done
check "the strong player's 6 by 6 opening book is the repository's" \
  cmp -s "$usr/share/games/reversi/book-6x6.bin" "$(dirname "$0")/../../data/book-6x6.bin"

# ---- the binary ----
binary="$usr/games/reversi"
check "the binary is an ELF executable" bash -c "readelf -h '$binary' | grep -q 'Type:.*DYN\|Type:.*EXEC'"
check "the binary carries no search path into the build tree" \
  bash -c "! readelf -d '$binary' | grep -q 'RPATH\|RUNPATH'"
check "the binary is stripped" bash -c "! readelf -S '$binary' | grep -q '\.debug_info\|\.symtab'"
sections=$(readelf -SW "$binary" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
check "the binary has no .comment and no .note section: $(tr '\n' ' ' <<<"$sections")" \
  bash -c "! grep -qx -e '\.comment' -e '\.note' <<<'$sections'"
check "the binary is position independent" bash -c "readelf -h '$binary' | grep -q 'Type:.*DYN'"
check "the binary's relocations are read-only once loaded (relro)" bash -c "readelf -lW '$binary' | grep -q GNU_RELRO"
check "the binary is bound at load time (bindnow)" bash -c "readelf -d '$binary' | grep -q 'BIND_NOW\|Flags:.* NOW'"
# How every unit of ours was compiled, as the unstripped build recorded it.
producers=$(readelf --debug-dump=info "$package_build/app/reversi" 2>/dev/null | grep 'DW_AT_producer.*GNU C++')
check "the package build recorded how it compiled" test -n "$producers"
hardening=(-fstack-protector-strong -fstack-clash-protection)
[ "$(dpkg --print-architecture)" != amd64 ] || hardening+=(-fcf-protection)
for flag in "${hardening[@]}"; do
  check "every unit of the binary was compiled with $flag" bash -c "! grep -v -e '$flag' <<<'$producers'"
done

# ---- one version everywhere ----
version=$(field Version)
check "the packaged binary says it is version $version" \
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" --version 2>&1)" = "reversi $version" ]
check "the changelog's last entry is version $version" \
  [ "$(zcat "$usr/share/doc/reversi/changelog.gz" | head -n 1 | sed -n 's/^reversi (\([^)]*\)).*/\1/p')" = "$version" ]
check "the metadata's latest release is version $version" \
  bash -c "grep -m 1 '<release ' '$usr/share/metainfo/$id.metainfo.xml' | grep -q 'version=\"$version\" date=\"[0-9-]*\"'"

# ---- Depends ----
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
declare -A named
for n in $names; do named[$n]=1; done
check "Depends names the Ming font: $depends" [ -n "${named[fonts-arphic-uming]:-}" ]
# Every library the binary links, libc and libstdc++ too, must come from a
# package that Depends names.
libs=$(readelf -d "$binary" | sed -n 's/.*NEEDED.*\[\([^]]*\)\]/\1/p')
check "the binary links Qt at all" grep -q libQt6Widgets <<<"$libs"
arch=$(dpkg --print-architecture)
for lib in $libs; do
  # Shared libraries are Multi-Arch: same, so dpkg names their owner with
  # its architecture; that rules out the copies of other architectures.
  owner=$(dpkg -S "*/$lib" 2>/dev/null | grep "^[^:]*:$arch: " | head -n 1 | cut -d: -f1)
  check "$lib comes from a package Depends names (${owner:-no package}): $depends" \
    test -n "$owner" -a -n "${named[${owner:-none}]:-}"
done

# ---- licence ----
copyright="$usr/share/doc/reversi/copyright"
check "the copyright file is in Debian's machine-readable format" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
license="$(dirname "$0")/../../LICENSE"
holder=$(sed -n 's/^Copyright (c) //p' "$license")
check "the copyright file names the holder of LICENSE ($holder)" grep -qxF "Copyright: $holder" "$copyright"
# The licence paragraph, indentation and dots taken off, is LICENSE's text.
sed -n '/^License: /,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/license.txt"
sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' >"$work/license.expected"
check "the copyright file holds the text of LICENSE" cmp -s "$work/license.txt" "$work/license.expected"

# ---- the manual page ----
page="$usr/share/man/man6/reversi.6.gz"
# gzip's header: no flags (so no file name), a zero time, maximum compression.
check "the manual page is compressed at most, with no name or time in it" \
  [ "$(od -An -tx1 -j3 -N6 "$page" | tr -d ' ')" = 000000000002 ]
man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err"
check "man renders the page without a warning: $(cat "$work/man.err")" [ ! -s "$work/man.err" ]
# Every option that --help lists is on the page.
options=$(env -u DISPLAY -u QT_QPA_PLATFORM "$binary" --help | grep -o -- '--[a-z-]*')
check "--help lists options" [ -n "$options" ]
for option in $options; do
  check "the manual page tells of $option" grep -q -- "$option" "$work/man.txt"
done

# ---- the menu entry and the icon ----
entry="$usr/share/applications/$id.desktop"
key() { sed -n "s/^$1=//p" "$entry"; }
check "the entry is named 黑白棋" [ "$(key 'Name')" = 黑白棋 ]
check "the entry is named 黑白棋 in Traditional Chinese" [ "$(key 'Name\[zh_TW\]')" = 黑白棋 ]
check "the entry has an English generic name" [ "$(key 'GenericName')" = Reversi ]
check "the entry starts the packaged binary by its full path, whatever PATH is" \
  test "$(key Exec)" = /usr/games/reversi -a -x "$root$(key Exec)"
check "the entry is a game" grep -q '^Categories=.*Game;' "$entry"
check "the entry's icon is named by the desktop id" [ "$(key Icon)" = "$id" ]
check "the scalable icon is SVG" grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$id.svg"
png_size() {  # width and height from a PNG's header
  local b; b=($(od -An -tu1 -j16 -N8 "$1" 2>/dev/null) 0 0 0 0 0 0 0 0)
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}
for size in 48x48 128x128; do
  png="$usr/share/icons/hicolor/$size/apps/$id.png"
  signature=$(head -c 4 "$png" 2>/dev/null | tail -c 3)
  check "the $size icon is a PNG of that size" test "$signature" = PNG -a "$(png_size "$png")" = "$size"
done

# ---- Debian's checkers ----
echo "== desktop-file-validate"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1
status=$?
cat "$work/desktop.log"
check "desktop-file-validate accepts the entry and has nothing to say" test $status -eq 0 -a ! -s "$work/desktop.log"

# The metadata with the files it points at: the menu entry, the icons.
# Only notes (I:, P:) may remain.
echo "== appstreamcli validate-tree --pedantic"
appstreamcli validate-tree --pedantic --no-net "$usr" >"$work/appstream.log" 2>&1
status=$?
cat "$work/appstream.log"
check "appstreamcli validates the metadata with no error or warning" test $status -eq 0
check "appstreamcli prints no error or warning line" quiet "$work/appstream.log"
check "the metadata's id is its file's name" grep -q "<id>$id</id>" "$usr/share/metainfo/$id.metainfo.xml"

# lintian warns that it runs as root, which CI does; that line is no tag.
# Every tag is shown, the pedantic and informational ones too, each with its
# explanation (--info); --display-info shows the informational ones, where
# the hardening tags are.
echo "== lintian --pedantic --display-info --info"
lintian --pedantic --display-info --info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
status=$?
grep -v 'running with root privileges is not recommended' "$work/lintian.log"
check "lintian reports no error and no warning" test $status -eq 0
check "lintian prints no error or warning line" quiet "$work/lintian.log"
check "lintian finds the binary hardened and stripped (no hardening-* or binary-has-unneeded-section tag)" \
  bash -c "! grep -E '^[A-Z]: reversi[^:]*: (hardening-|binary-has-unneeded-section)' '$work/lintian.log'"

finish
