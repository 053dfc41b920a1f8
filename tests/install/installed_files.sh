#!/usr/bin/env bash
# What an install puts beside the programs for the desktop, checked in a temporary prefix:
#   1. the desktop entry passes desktop-file-validate, starts an installed program and names the
#      installed icon; the AppStream file passes appstreamcli validate, launches that entry and
#      names the gallery's pictures that docs/screenshots/ holds and the release of the build;
#   2. the manual page reads without a warning from man's formatter;
#   3. the icon stands in every size the theme looks for, each picture of its folder's size, and
#      is what vortmark-art draws now;
#   4. the shipped data is the game folder's, less the font and a player's files.
# Usage: installed_files.sh BUILD-DIR VORTMARK-ART SOURCE-DIR VERSION
set -euo pipefail
build=$1
art=$2
source=$3
version=$4
id=org.vortmark.Vortmark
work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "installed_files: FAIL: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli groff pngtopnm pnmfile; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps)"
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
share=$prefix/share

# --- 1: the desktop entry and the AppStream file ----------------------------------------------
desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
key() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(key Exec | cut -d ' ' -f 1)
[ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which is not installed in bin/"
[ "$(key Icon)" = "$id" ] || fail "the desktop entry's icon is $(key Icon), not $id"

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream file at share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/validate.txt" 2>&1 || {
  cat "$work/validate.txt" >&2
  fail "appstreamcli validate refuses the AppStream file"
}
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream file names no release $version"
pictures=$(sed -n 's|.*<image>[^<]*/screenshots/\([^<]*\)</image>.*|\1|p' "$metainfo")
[ "$(echo "$pictures" | wc -l)" -ge 5 ] || fail "the AppStream file names fewer than five pictures: $pictures"
for picture in $pictures; do
  [ -f "$source/docs/screenshots/$picture" ] || fail "the AppStream file names $picture, which the gallery does not hold"
done
echo "installed_files: the desktop entry and the AppStream file validate and name each other, $(echo $pictures | wc -w) pictures of the gallery"

# --- 2: the manual page -------------------------------------------------------------------------
page=$share/man/man6/vortmark.6.gz
[ -f "$page" ] || fail "no manual page at share/man/man6/vortmark.6.gz"
gzip -dc "$page" | groff -k -man -Tutf8 -ww -z 2>"$work/groff.txt" || fail "groff cannot format the manual page"
[ ! -s "$work/groff.txt" ] || {
  cat "$work/groff.txt" >&2
  fail "the manual page has warnings"
}
grep -q 'XDG_DATA_HOME/vortmark/savedata.vmk' <(gzip -dc "$page") || fail "the manual page does not tell where the save is kept"
echo "installed_files: the manual page formats without a warning"

# --- 3: the icon --------------------------------------------------------------------------------
"$art" "$work/art" --icons "$work/icons" >/dev/null || fail "vortmark-art cannot draw the icons"
for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$icon" ] || fail "no icon of $size x $size"
  pngtopnm "$icon" >"$work/icon.pnm" || fail "the ${size}x$size icon is no PNG"
  measured=$(pnmfile "$work/icon.pnm" | sed -n 's/.*, \([0-9]*\) by \([0-9]*\) .*/\1x\2/p')
  [ "$measured" = "${size}x$size" ] || fail "the icon of the ${size}x$size folder is $measured"
  cmp -s "$icon" "$work/icons/${size}x$size/apps/$id.png" ||
    fail "the ${size}x$size icon is not what vortmark-art draws now (build/vortmark-art OUT --icons dist/icons)"
done
echo "installed_files: the icon in 7 sizes, as vortmark-art draws it"

# --- 4: the shipped data ------------------------------------------------------------------------
shipped=$share/vortmark
for folder in gamedata mapdata img sound; do
  diff <(cd "$source/game/$folder" && ls | grep -E '\.(vmk|png|wav|ogg)$' | grep -v '^savedata\.vmk$\|^autosave\.vmk$\|^network_stop\.vmk$') \
    <(cd "$shipped/$folder" && ls) >&2 || fail "share/vortmark/$folder/ is not the game folder's $folder/"
done
[ -f "$shipped/locale/en/LC_MESSAGES/vortmark.mo" ] || fail "the English catalog is not installed"
[ ! -e "$shipped/font" ] || fail "the font is installed: the installed game uses the system's"
echo "installed_files: share/vortmark holds the game folder's tables, maps, pictures, sounds and catalogs"
