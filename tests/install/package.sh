#!/usr/bin/env bash
# The Debian package that make package builds, made in a temporary folder and read with dpkg-deb:
#   1. its contents hold the programs (the match server's service with it), the shipped data, the desktop entry, the icon, the
#      AppStream file and the manual page, everything under /usr, owned by root, the programs
#      executable and nothing else writable but by root;
#   2. its control file names the package and version, and depends on the libraries the programs
#      link (worked out by dpkg-shlibdeps) and on the font the game opens.
# Installing it on a fresh Debian 12 (apt install ./vortmark_*.deb) needs root and the network:
# that is done by hand.
# Usage: package.sh BUILD-DIR VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2
id=org.vortmark.Vortmark
work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps)"
done

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.txt" 2>&1) || {
  cat "$work/cpack.txt" >&2
  fail "cpack could not build the package"
}
deb=$(ls "$work"/vortmark_*.deb)
[ "$(basename "$deb")" = "vortmark_${version}_$(dpkg --print-architecture).deb" ] || fail "the package is named $(basename "$deb")"

# --- 1: contents ---------------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents.txt"
names=$(awk '{print $6}' "$work/contents.txt")
for file in ./usr/bin/vortmark ./usr/bin/vortmark-sim ./usr/bin/vortmark-server ./usr/lib/systemd/system/vortmark-server.service \
  ./usr/share/vortmark/gamedata/unitdata.vmk ./usr/share/vortmark/gamedata/landdata.vmk \
  ./usr/share/vortmark/mapdata/01_valley.vmk ./usr/share/vortmark/img/title.png ./usr/share/vortmark/sound/title.ogg \
  ./usr/share/vortmark/locale/en/LC_MESSAGES/vortmark.mo \
  "./usr/share/applications/$id.desktop" "./usr/share/icons/hicolor/48x48/apps/$id.png" \
  "./usr/share/icons/hicolor/256x256/apps/$id.png" "./usr/share/metainfo/$id.metainfo.xml" \
  ./usr/share/man/man6/vortmark.6.gz; do
  grep -qx -- "$file" <<<"$names" || fail "the package does not hold $file"
done
outside=$(grep -v '^\./usr/' <<<"$names" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "the package holds files outside /usr: $outside"
not_root=$(awk '$2 != "root/root"' "$work/contents.txt")
[ -z "$not_root" ] || fail "files not owned by root: $not_root"
for program in vortmark vortmark-sim vortmark-server; do
  grep -q "^-rwxr-xr-x .* \./usr/bin/$program$" "$work/contents.txt" || fail "/usr/bin/$program is not executable by every user"
done
writable=$(awk '$1 ~ /^.....w|^........w/' "$work/contents.txt")
[ -z "$writable" ] || fail "files writable by others than root: $writable"
# The server's service runs the packaged program as a user of its own, its data in /var/lib.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/system/vortmark-server.service >"$work/unit"
for line in 'ExecStart=/usr/bin/vortmark-server --listen 0.0.0.0:47200 --data /var/lib/vortmark-server' \
  'DynamicUser=yes' 'StateDirectory=vortmark-server'; do
  grep -qxF -- "$line" "$work/unit" || fail "the server's service lacks the line $line"
done
echo "package: $(basename "$deb") holds $(grep -c '^-' "$work/contents.txt") files under /usr, the programs, data and desktop files among them"

# --- 2: the control file -----------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vortmark ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section), not games"
depends=$(field Depends)
for needed in fonts-unifont libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
  libsodium23 libogg0 libssl3 libsqlite3-0 'libboost-locale[0-9.]*' 'libstdc\+\+6' libc6; do
  tr ',' '\n' <<<"$depends" | grep -Eq "^ *$needed( |$)" || fail "the package does not depend on $needed: $depends"
done
echo "package: depends on $depends"
