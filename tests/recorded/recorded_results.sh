#!/bin/sh
# The recorded results of play: vortmark-sim's match lines for the computer against itself, the
# strong computer against the computer from both seats and against itself, on the shipped maps
# and ten generated ones, compared with the lines kept beside this script. A change that alters
# play shows here as a difference; a change meant to alter play writes the lines anew (write) in
# the same commit and says why. After them come the lines of the replays of a person's matches
# kept in replays/ (made by the scenario tests, see make record-results): each must replay
# without a difference (status 0) and give its kept line.
#   recorded_results.sh check   SIM MAPGEN GAME_DIR   the lines played now equal the kept ones
#   recorded_results.sh write   SIM MAPGEN GAME_DIR   keep the lines played now
#   recorded_results.sh planted SIM MAPGEN GAME_DIR   the check sees a planted change of play:
#                                                     the infantry's attack raised in a copy of
#                                                     the tables must give other lines
set -eu
mode=$1
sim=$2
mapgen=$3
game=$4
kept=$(cd "$(dirname "$0")" && pwd)/matches.txt

work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-recorded-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/mapdata"
cp -r "$game/gamedata" "$game/img" "$game/sound" "$work/game/"
[ -d "$game/font" ] && cp -r "$game/font" "$work/game/"
rm -f "$work/game/gamedata/savedata.vmk" "$work/game/gamedata/autosave.vmk"
cp "$game"/mapdata/0*.vmk "$work/game/mapdata/"
"$mapgen" "$work/game/mapdata" --count 10 --seed 1 > /dev/null

if [ "$mode" = planted ]; then
    # CP932 text, but the numbers are ASCII: the first row of numbers is the infantry's.
    sed '2s/^1000 3 0 40 /1000 3 0 50 /' "$work/game/gamedata/unitdata.vmk" > "$work/unitdata.vmk"
    if cmp -s "$work/unitdata.vmk" "$work/game/gamedata/unitdata.vmk"; then
        echo "the planted change found nothing to change in unitdata.vmk"
        exit 1
    fi
    mv "$work/unitdata.vmk" "$work/game/gamedata/unitdata.vmk"
fi

# The planted change needs only one pairing to show: the computer against itself.
pairings="computer,computer strong,computer computer,strong strong,strong"
[ "$mode" = planted ] && pairings=computer,computer
for players in $pairings; do
    "$sim" --data "$work/game" --all-maps --players "$players"
done > "$work/played.txt"

# The rule tables of the planted change are not those the replays were played with: they are
# refused by their hash, so only check and write play them.
if [ "$mode" != planted ]; then
    for replay in "$(dirname "$kept")"/replays/*.vmr; do
        [ -e "$replay" ] || continue
        status=0
        "$sim" --data "$work/game" --replay "$replay" >> "$work/played.txt" 2> "$work/err.txt" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "the replay $(basename "$replay") no longer plays as recorded (status $status):"
            cat "$work/err.txt"
            echo "If the change is meant to alter the rules, make record-results records these matches anew."
            exit 1
        fi
    done
fi

case $mode in
write)
    cp "$work/played.txt" "$kept"
    echo "kept $(grep -c '^{"map":' "$kept") match lines in $kept"
    ;;
check)
    if ! cmp -s "$kept" "$work/played.txt"; then
        echo "play differs from the recorded results (tests/recorded/matches.txt):"
        diff "$kept" "$work/played.txt" || true
        echo "If the change is meant to alter play, run make record-results and commit the new lines, saying why."
        exit 1
    fi
    ;;
planted)
    # Against the kept lines of the same pairing: the first block, up to its summary line.
    awk '{ print } /^\{"summary"/ { exit }' "$kept" > "$work/kept.txt"
    if [ ! -s "$work/kept.txt" ]; then
        echo "no kept lines of the computer against itself to compare with"
        exit 1
    fi
    if cmp -s "$work/kept.txt" "$work/played.txt"; then
        echo "a planted change of play (the infantry's attack 40 -> 50) went unseen"
        exit 1
    fi
    ;;
*)
    echo "unknown mode '$mode'"
    exit 2
    ;;
esac
