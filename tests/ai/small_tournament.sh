#!/bin/sh
# A small tournament of the strong computer against the specified one: the shipped maps and ten
# generated ones, from both seats. Fails when the strong computer wins less than 90% from either
# seat, or when two runs of the same tournament differ in any match line.
#   small_tournament.sh TOURNAMENT BUILD_DIR GAME_DIR
set -eu
tournament=$1
build=$2
game=$3

# Its own folder: the other simulator checks share the working directory.
rm -rf small_tournament
mkdir small_tournament
cd small_tournament
for run in first second; do
    status=0
    sh "$tournament" --maps 10 --seed 1 --versus-computer-only --build "$build" --game "$game" --out "$run" > "$run.txt" ||
        status=$?
    cat "$run.txt"
    if [ "$status" -ne 0 ]; then
        echo "the $run run ended with exit status $status"
        exit 1
    fi
done
if ! cmp -s first/strong_computer.txt second/strong_computer.txt; then
    echo "the two runs differ:"
    diff first/strong_computer.txt second/strong_computer.txt || true
    exit 1
fi
lines=$(grep -c '^{"map":' first/strong_computer.txt)
if [ "$lines" -ne 32 ]; then
    echo "expected 32 matches (16 maps, both seats), got $lines"
    exit 1
fi
cd ..
rm -rf small_tournament
