#!/bin/sh
# The layers of the program, lowest first: platform, data, config, rules, ai, match, session, app.
# The match server's own code (server/) stands on session/ beside app/: only it and its program
# (tools/vortmark-server) include it, and it includes nothing of app/.
# A folder of src/ includes only folders below it (and itself); ai/ and rules/ include neither
# platform/ nor config/: they draw, play, read input and read the clock nowhere. The tools that
# play matches without a window (tools/vortmark-sim) stand on session/: they include nothing of
# app/.
#   include_order.sh check ROOT     every include of ROOT/src and of those tools keeps the order
#   include_order.sh planted ROOT   the check fails on an upward include planted in a copy
set -eu
mode=$1
root=$2
windowless_tools="vortmark-sim vortmark-server"

# Prints every include that breaks the order, as file:line: include.
upward() {
    files=$(find "$1/src" -name '*.h' -o -name '*.cpp' | sort)
    for tool in $windowless_tools; do files="$files $(find "$1/tools/$tool" -name '*.h' -o -name '*.cpp' | sort)"; done
    # shellcheck disable=SC2086
    awk -v tools="$windowless_tools" '
        BEGIN {
            n = split("platform data config rules ai match session app", order, " ")
            for (i = 1; i <= n; ++i) rank[order[i]] = i
            rank["server"] = rank["app"]
            m = split(tools, tool, " ")
            for (i = 1; i <= m; ++i) rank[tool[i]] = rank["session"]
            rank["vortmark-server"] = rank["server"]
        }
        # A file belongs to the layer of the first folder under src/ (app/screens/ is app), or
        # to its tool.
        FNR == 1 {
            folder = FILENAME
            if (match(folder, /\/src\/[a-z_]+\//)) {
                folder = substr(folder, RSTART + 5, RLENGTH - 6)
            } else {
                sub(/\/[^\/]*$/, "", folder)
                sub(/^.*\//, "", folder)
            }
        }
        match($0, /^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\//) {
            included = substr($0, RSTART, RLENGTH)
            sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", included)
            sub(/\/$/, "", included)
            if (!(included in rank) || !(folder in rank)) next
            bad = rank[included] > rank[folder]
            if ((folder == "ai" || folder == "rules") && (included == "platform" || included == "config")) bad = 1
            if (included == "server" && folder != "server" && folder != "vortmark-server") bad = 1
            if (folder == "server" && included == "app") bad = 1
            if (bad) print FILENAME ":" FNR ": " $0
        }' $files
}

case $mode in
check)
    found=$(upward "$root")
    if [ -n "$found" ]; then
        echo "includes against the layer order (platform, data, config, rules, ai, match, session, app;"
        echo "ai/ and rules/ include neither platform/ nor config/; $windowless_tools nothing of app/;"
        echo "server/ only server/ and vortmark-server, and nothing of app/):"
        printf '%s\n' "$found"
        exit 1
    fi
    ;;
planted)
    work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-layers-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/tools"
    cp -r "$root/src" "$work/src"
    for tool in $windowless_tools; do cp -r "$root/tools/$tool" "$work/tools/$tool"; done
    [ -z "$(upward "$work")" ] || { echo "the copy breaks the order before anything is planted"; exit 1; }
    for plant in "src/rules/combat.cpp:#include \"match/executor.h\"" "src/ai/unit_tactics.cpp:#include \"platform/kit.h\"" \
                 "src/data/records.h:#include \"config/settings.h\"" "src/session/replay_file.cpp:#include \"app/game.h\"" \
                 "src/match/executor.cpp:#include \"session/replay_file.h\"" \
                 "tools/vortmark-sim/main.cpp:#include \"app/scene_loop.h\"" \
                 "src/platform/kit.cpp:#include \"app/screens/title_menu.h\"" \
                 "src/app/dialog.cpp:#include \"server/match_store.h\"" \
                 "src/server/match_server.cpp:#include \"app/game.h\""; do
        file=${plant%%:*}
        cp "$root/$file" "$work/$file"
        printf '%s\n' "${plant#*:}" >> "$work/$file"
        if [ -z "$(upward "$work")" ]; then
            echo "an upward include planted in $file went unseen"
            exit 1
        fi
        cp "$root/$file" "$work/$file"
    done
    ;;
*)
    echo "unknown mode '$mode'"
    exit 2
    ;;
esac
