#!/bin/sh
# The layers of the program, lowest first: platform, data, config, rules, ai, match, session, app.
# A folder of src/ includes only folders below it (and itself); ai/ and rules/ include neither
# platform/ nor config/: they draw, play, read input and read the clock nowhere.
#   include_order.sh check SRC_DIR     every include of SRC_DIR keeps the order
#   include_order.sh planted SRC_DIR   the check fails on an upward include planted in a copy
set -eu
mode=$1
src=$2

# Prints every include that breaks the order, as file:line: include.
upward() {
    awk '
        BEGIN {
            n = split("platform data config rules ai match session app", order, " ")
            for (i = 1; i <= n; ++i) rank[order[i]] = i
        }
        FNR == 1 {
            folder = FILENAME
            sub(/\/[^\/]*$/, "", folder)
            sub(/^.*\//, "", folder)
        }
        match($0, /^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\//) {
            included = substr($0, RSTART, RLENGTH)
            sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", included)
            sub(/\/$/, "", included)
            if (!(included in rank) || !(folder in rank)) next
            bad = rank[included] > rank[folder]
            if ((folder == "ai" || folder == "rules") && (included == "platform" || included == "config")) bad = 1
            if (bad) print FILENAME ":" FNR ": " $0
        }' "$1"/*/*.h "$1"/*/*.cpp
}

case $mode in
check)
    found=$(upward "$src")
    if [ -n "$found" ]; then
        echo "includes against the layer order (platform, data, config, rules, ai, match, session, app;"
        echo "ai/ and rules/ include neither platform/ nor config/):"
        printf '%s\n' "$found"
        exit 1
    fi
    ;;
planted)
    work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-layers-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cp -r "$src" "$work/src"
    [ -z "$(upward "$work/src")" ] || { echo "the copy breaks the order before anything is planted"; exit 1; }
    for plant in "rules/combat.cpp:#include \"match/executor.h\"" "ai/unit_tactics.cpp:#include \"platform/kit.h\"" \
                 "data/records.h:#include \"config/settings.h\"" "session/replay_file.cpp:#include \"app/game.h\"" \
                 "match/executor.cpp:#include \"session/replay_file.h\""; do
        file=${plant%%:*}
        cp "$src/$file" "$work/src/$file"
        printf '%s\n' "${plant#*:}" >> "$work/src/$file"
        if [ -z "$(upward "$work/src")" ]; then
            echo "an upward include planted in $file went unseen"
            exit 1
        fi
        cp "$src/$file" "$work/src/$file"
    done
    ;;
*)
    echo "unknown mode '$mode'"
    exit 2
    ;;
esac
