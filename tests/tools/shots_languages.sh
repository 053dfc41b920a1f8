#!/usr/bin/env bash
# vortmark-shots in both languages: on no screen does a text run out of the box it was meant to fit
# (vortmark-shots names the screen and the text); in English no text drawn on any screen holds a
# Japanese letter (but for the two labels written in both languages, so the way back is found), and
# in Japanese every screen shows the texts of the gallery kept in docs/screenshots/ (the numbers and
# the join code aside: the clock, a port and a code differ from run to run).
#   shots_languages.sh VORTMARK_SHOTS GAME_DIR GALLERY_DIR
set -eu
shots=$1 game=$(cd "$2" && pwd) gallery=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in 0:ja 1:en; do
  dir=$work/game_${lang#*:}
  mkdir -p "$dir"
  for d in gamedata mapdata img sound; do ln -s "$game/$d" "$dir/$d"; done
  printf 'language %s\r\n' "${lang%%:*}" > "$dir/settings.txt"
  if ! "$shots" "$dir" "$work/${lang#*:}" > /dev/null 2> "$work/shots_${lang#*:}.err"; then
    echo "vortmark-shots in ${lang#*:} failed:"
    cat "$work/shots_${lang#*:}.err"
    failed=1
  fi
done

status=${failed:-0}
count=$(ls "$work/en"/*.txt | wc -l)
if [ "$count" -ne "$(ls "$work/en"/*.png | wc -l)" ] || [ "$count" -eq 0 ]; then
  echo "not every English picture has its texts beside it"
  status=1
fi
if LC_ALL=C.UTF-8 grep -P '[\x{3040}-\x{30ff}\x{3400}-\x{9fff}\x{ff00}-\x{ffef}]' "$work/en"/*.txt |
     grep -v -x -F -e "$work/en/title.txt:設定 / Settings" -e "$work/en/settings.txt:言語 / Language"; then
  echo "the English screens above show Japanese"
  status=1
fi

# A join code (two groups of four letters) and every number are drawn anew on each run.
varying='s/[0-9A-Z]\{4\}-[0-9A-Z]\{4\}/CODE/g; s/[0-9][0-9]*/#/g'
for kept in "$gallery"/*.txt; do
  name=$(basename "$kept")
  if ! [ -f "$work/ja/$name" ]; then
    echo "no screen $name in Japanese"
    status=1
  elif ! diff <(sed "$varying" "$kept") <(sed "$varying" "$work/ja/$name") > /dev/null 2>&1; then
    echo "the Japanese screen $name differs from the gallery's texts:"
    diff "$kept" "$work/ja/$name" || true
    status=1
  fi
done
exit $status
