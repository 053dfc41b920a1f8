#!/bin/sh
# Checks on whole computer-against-computer matches of the shipped game, played by vortmark-sim.
#   sim_runs.sh determinism SIM GAME_DIR   two runs over every map print the same lines
#   sim_runs.sh victories SIM GAME_DIR     every map ends in a victory within the default rounds
set -eu
check=$1
sim=$2
game=$3

maps=$(ls "$game"/mapdata/*.vmk | wc -l)
first=$("$sim" --data "$game" --all-maps)
lines=$(printf '%s\n' "$first" | grep -c '^{"map":')
if [ "$lines" -ne "$maps" ]; then
    echo "expected one line for each of the $maps maps, got:"
    printf '%s\n' "$first"
    exit 1
fi

case $check in
determinism)
    second=$("$sim" --data "$game" --all-maps)
    if [ "$first" != "$second" ]; then
        echo "the two runs differ:"
        printf '%s\n' "$first" > first.txt
        printf '%s\n' "$second" > second.txt
        diff first.txt second.txt || true
        rm -f first.txt second.txt
        exit 1
    fi
    ;;
victories)
    if printf '%s\n' "$first" | grep '"winner":null'; then
        echo "the matches above did not end in a victory"
        exit 1
    fi
    ;;
*)
    echo "unknown check '$check'"
    exit 2
    ;;
esac
printf '%s\n' "$first"
