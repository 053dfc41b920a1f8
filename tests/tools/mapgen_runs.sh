#!/bin/sh
# vortmark-mapgen as a player uses it: the maps it writes into a game folder pass the data
# checker, a second run with the same seed writes the same files, and bad arguments are refused.
#   mapgen_runs.sh MAPGEN CHECK GAME_DIR
set -eu
mapgen=$1
check=$2
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The shipped tables, pictures, sounds and font with generated maps only.
mkdir -p "$work/game"
cp -r "$game/gamedata" "$game/img" "$game/sound" "$game/font" "$work/game/"
rm -f "$work/game/gamedata/savedata.vmk"
"$mapgen" "$work/game/mapdata" --count 40 --seed 11
"$mapgen" "$work/game/mapdata" --count 3 --seed 12 --size 64x64
"$mapgen" "$work/game/mapdata" --count 3 --seed 13 --size 20x15
count=$(ls "$work/game/mapdata" | wc -l)
if [ "$count" -ne 46 ]; then
    echo "expected 46 maps, found $count"
    exit 1
fi
"$check" "$work/game"

"$mapgen" "$work/again" --count 40 --seed 11
for file in "$work"/again/*.vmk; do
    cmp "$file" "$work/game/mapdata/$(basename "$file")"
done

for args in "" "--count" "$work/x --count 0" "$work/x --size 19x15" "$work/x --size 64" "$work/x --seed -1" "$work/x --bogus 1"; do
    status=0
    # shellcheck disable=SC2086
    "$mapgen" $args > /dev/null 2> "$work/err.txt" || status=$?
    if [ "$status" -ne 2 ] || [ ! -s "$work/err.txt" ]; then
        echo "vortmark-mapgen $args: exit code $status (expected 2 and a message)"
        exit 1
    fi
done
