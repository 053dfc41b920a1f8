#!/bin/sh
# Checks on whole computer-against-computer matches of the shipped game, played by vortmark-sim.
#   sim_runs.sh determinism SIM GAME_DIR   two runs over every map print the same lines
#   sim_runs.sh victories SIM GAME_DIR     every map ends in a victory within the default rounds
#   sim_runs.sh resume SIM GAME_DIR        a match saved after some rounds and loaded again ends
#                                          in the same position as the match played straight
#   sim_runs.sh paces SIM GAME_DIR         every map ends the same at the fast, normal and slow
#                                          paces of the computer; only the frames grow
#   sim_runs.sh battles SIM GAME_DIR       every map ends the same with the battle scenes played,
#                                          with the computer's left out and with none; only the
#                                          frames drop
#   sim_runs.sh day SIM GAME_DIR           the save's tally line (day, units bought and lost) is
#                                          read and written: a match saved and played on writes
#                                          what the match played straight writes, and only the
#                                          strong computer plays a position differently on day 80
#   sim_runs.sh errors SIM GAME_DIR        bad arguments and bad files: a message, exit code 2
#   sim_runs.sh silent SIM GAME_DIR        no sound is even loaded: a folder without sound/
#                                          plays without a word on stderr
#   sim_runs.sh replays SIM GAME_DIR       a recorded match replays to the same line (status
#                                          0), also from a load; one changed command stops at
#                                          its day and side, a result line naming another
#                                          winner than the match reached is told (status 3);
#                                          a replay torn mid-line plays to its last whole line
#                                          and names the torn one (status 5); a replay cut in
#                                          its start position, damaged, going on after the
#                                          match's end or of other tables is refused (status 2)
set -eu
check=$1
sim=$2
game=$(cd "$3" && pwd)
# Each check in a folder of its own: the checks run side by side and write files of the same names.
work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-simruns-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs the simulator expecting exit code 2, a message on stderr and nothing on stdout.
refused() {
    ends_with 2 "" "$@"
}

# Runs the simulator expecting the exit code STATUS, nothing on stdout and a message on stderr
# that holds the text TOLD (any message when it is empty).
ends_with() {
    expected=$1
    told=$2
    shift 2
    status=0
    "$sim" "$@" > out.txt 2> err.txt || status=$?
    if [ "$status" -ne "$expected" ] || [ -s out.txt ] || [ ! -s err.txt ] ||
       { [ -n "$told" ] && ! grep -qF "$told" err.txt; }; then
        echo "vortmark-sim $*: exit code $status (expected $expected, saying '$told'), stdout:"
        cat out.txt
        echo "stderr:"
        cat err.txt
        rm -f out.txt err.txt
        exit 1
    fi
    rm -f out.txt err.txt
}

# The "state" field of a result line.
state_of() {
    printf '%s\n' "$1" | sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p'
}

# A field of a result line, the text between its colon and the next comma.
field_of() {
    printf '%s\n' "$2" | sed -n "s/.*\"$1\":\([^,]*\),.*/\1/p"
}

# The tally line of a save (the day and the units bought and lost), the first of its last three
# lines (the names and the income follow), without its line end.
tally_of() {
    tail -n 3 "$1" | head -n 1 | tr -d '\r'
}

# The save FILE with its day set to DAY.
with_day() {
    awk -v n=$(($(wc -l < "$2") - 2)) -v day="$1" 'NR == n { sub(/^[0-9]+ /, day " ") } { print }' "$2"
}

# The lines without their "frames" field.
without_frames() {
    printf '%s\n' "$1" | sed 's/"frames":[0-9]*,//'
}

# The "frames" field of the first line.
first_frames() {
    printf '%s\n' "$1" | sed -n '1s/.*"frames":\([0-9]*\),.*/\1/p'
}

case $check in
paces)
    # The strong computer thinks longer: two small maps show that it is paced the same way.
    for players in computer,computer computer,strong; do
        maps="--all-maps"
        [ "$players" = computer,computer ] || maps="--map 02_outpost --map 03_twin_rivers"
        fast=$("$sim" --data "$game" $maps --players "$players")
        for pace in normal slow; do
            paced=$("$sim" --data "$game" $maps --players "$players" --pace "$pace")
            if [ "$(without_frames "$fast")" != "$(without_frames "$paced")" ] ||
               [ "$(first_frames "$paced")" -le "$(first_frames "$fast")" ]; then
                echo "$players at the fast pace:"
                printf '%s\n' "$fast"
                echo "$players at the $pace pace:"
                printf '%s\n' "$paced"
                exit 1
            fi
        done
    done
    exit 0
    ;;
battles)
    for players in computer,computer strong,computer; do
        maps="--all-maps"
        [ "$players" = computer,computer ] || maps="--map 02_outpost --map 03_twin_rivers"
        scenes=$("$sim" --data "$game" $maps --players "$players")
        for which in computer none; do
            shown=$("$sim" --data "$game" $maps --players "$players" --battle-scenes "$which")
            if [ "$(without_frames "$scenes")" != "$(without_frames "$shown")" ] ||
               [ "$(first_frames "$shown")" -ge "$(first_frames "$scenes")" ]; then
                echo "$players with every battle scene:"
                printf '%s\n' "$scenes"
                echo "$players with the battle scenes '$which':"
                printf '%s\n' "$shown"
                exit 1
            fi
        done
    done
    exit 0
    ;;
resume)
    for map in 01_valley 02_outpost; do
        straight=$("$sim" --data "$game" --map "$map")
        "$sim" --data "$game" --map "$map" --rounds 5 --save-final saved.vmk > /dev/null
        resumed=$("$sim" --data "$game" --load saved.vmk)
        rm -f saved.vmk
        if [ -z "$(state_of "$straight")" ] || [ "$(state_of "$straight")" != "$(state_of "$resumed")" ]; then
            echo "$map played straight:  $straight"
            echo "$map saved and resumed: $resumed"
            exit 1
        fi
    done
    exit 0
    ;;
replays)
    # The strong computer plans its turn over frames before its first move; a replay holds its
    # moves, not its thinking, so its line is the played one less those frames.
    without_frames() { printf '%s\n' "$1" | sed 's/"frames":[0-9]*,//'; }
    for players in computer,computer strong,computer; do
        played=$("$sim" --data "$game" --map 02_outpost --players "$players" --record match.vmr)
        replayed=$("$sim" --data "$game" --replay match.vmr)
        if [ "$players" != computer,computer ]; then
            played=$(without_frames "$played")
            replayed=$(without_frames "$replayed")
        fi
        if [ "$played" != "$replayed" ]; then
            echo "played:   $played"
            echo "replayed: $replayed"
            exit 1
        fi
    done
    # A loaded match records from the loaded position.
    "$sim" --data "$game" --map 01_valley --rounds 4 --save-final saved.vmk > /dev/null
    played=$("$sim" --data "$game" --load saved.vmk --record loaded.vmr)
    replayed=$("$sim" --data "$game" --replay loaded.vmr)
    if [ "$played" != "$replayed" ]; then
        echo "played from a load: $played"
        echo "replayed:           $replayed"
        exit 1
    fi
    # The strong computer's first buy of day 3 for Blue turned into the cheapest type: the
    # replay stops as that turn ends.
    line=$(grep -n '^c 3 1 buy ' match.vmr | head -n 1 | cut -d: -f1)
    if [ -z "$line" ]; then
        echo "no buy of Blue on day 3 in the recorded match to change"
        exit 1
    fi
    sed "${line}s/^c 3 1 buy [0-9]* /c 3 1 buy 0 /" match.vmr > changed.vmr
    if cmp -s match.vmr changed.vmr; then
        sed "${line}s/^c 3 1 buy [0-9]* /c 3 1 buy 1 /" match.vmr > changed.vmr
    fi
    status=0
    "$sim" --data "$game" --replay changed.vmr > /dev/null 2> err.txt || status=$?
    if [ "$status" -ne 3 ] || ! grep -q 'day 3' err.txt || ! grep -q 'side 1' err.txt; then
        echo "a changed command: exit code $status (expected 3 at day 3, side 1), stderr:"
        cat err.txt
        exit 1
    fi
    head -c 600 match.vmr > cut.vmr
    refused --data "$game" --replay cut.vmr
    # Torn mid-line as a crash leaves it: the match up to the last whole line, the same as the
    # whole lines alone give, and the torn line named.
    whole_lines=$(( $(wc -l < match.vmr) - 3 ))
    head -n "$whole_lines" match.vmr > whole.vmr
    cp whole.vmr torn.vmr
    printf 'c 5 0 move 3 wa' >> torn.vmr
    whole=$("$sim" --data "$game" --replay whole.vmr)
    status=0
    torn=$("$sim" --data "$game" --replay torn.vmr 2> err.txt) || status=$?
    if [ "$status" -ne 5 ] || [ "$torn" != "$whole" ] || ! grep -q "$((whole_lines + 1))行目" err.txt; then
        echo "a replay torn in line $((whole_lines + 1)): exit code $status (expected 5), stdout:"
        printf '%s\n' "$torn"
        echo "its whole lines alone: $whole"
        echo "stderr:"
        cat err.txt
        exit 1
    fi
    # The match of 02_outpost ends in a victory, its result line last.
    winner=$(sed -n 's/^result \([01]\)$/\1/p' match.vmr)
    if [ -z "$winner" ] || [ "$(tail -n 1 match.vmr)" != "result $winner" ]; then
        echo "the recorded match did not end with its result line"
        exit 1
    fi
    head -n -1 match.vmr > unfinished.vmr
    # Lines after the command that won: a hundred thousand of them, and after the result line.
    cp unfinished.vmr after_win.vmr
    yes 'c 1 0 end' | head -n 100000 >> after_win.vmr
    echo "result $winner" >> after_win.vmr
    ends_with 2 "100000" --data "$game" --replay after_win.vmr
    { cat match.vmr; echo 'c 1 0 end'; } > after_result.vmr
    ends_with 2 "" --data "$game" --replay after_result.vmr
    # A result naming the loser, and one for a match that had not ended yet.
    { cat unfinished.vmr; echo "result $((1 - winner))"; } > loser.vmr
    ends_with 3 "" --data "$game" --replay loser.vmr
    { cat whole.vmr; echo "result $winner"; } > early.vmr
    ends_with 3 "" --data "$game" --replay early.vmr
    printf 'not a replay\n' > noise.vmr
    refused --data "$game" --replay noise.vmr
    sed 's/^tables .*/tables 0123456789abcdef/' match.vmr > foreign.vmr
    refused --data "$game" --replay foreign.vmr
    refused --data "$game" --replay missing.vmr
    rm -f match.vmr loaded.vmr saved.vmk changed.vmr cut.vmr whole.vmr torn.vmr unfinished.vmr after_win.vmr \
        after_result.vmr loser.vmr early.vmr noise.vmr foreign.vmr err.txt
    exit 0
    ;;
day)
    # The strong computer reads the day, so the whole save must carry it for these to agree.
    players="--players strong,strong"
    "$sim" --data "$game" --map 02_outpost $players --rounds 8 --save-final straight.vmk > /dev/null
    "$sim" --data "$game" --map 02_outpost $players --rounds 5 --save-final first.vmk > /dev/null
    resumed=$("$sim" --data "$game" --load first.vmk $players --rounds 3 --save-final resumed.vmk | head -n 1)
    if [ "$(tally_of first.vmk | cut -d ' ' -f 1)" != 6 ] || [ "$(field_of rounds "$resumed")" != 8 ] ||
       ! cmp -s straight.vmk resumed.vmk; then
        echo "saved after 5 rounds, last line: $(tally_of first.vmk)"
        echo "played on for 3 rounds: $resumed"
        echo "last line after 8 rounds straight: $(tally_of straight.vmk), saved and played on: $(tally_of resumed.vmk)"
        exit 1
    fi
    # The same position on day 1 and on day 80, played on for three rounds by each computer.
    with_day 1 first.vmk > day1.vmk
    with_day 80 first.vmk > day80.vmk
    for players in strong,strong computer,computer; do
        early=$("$sim" --data "$game" --load day1.vmk --players $players --rounds 3 | head -n 1)
        late=$("$sim" --data "$game" --load day80.vmk --players $players --rounds 3 --save-final late.vmk | head -n 1)
        expected_same=yes
        [ $players = computer,computer ] || expected_same=no
        same=no
        [ "$(state_of "$early")" = "$(state_of "$late")" ] && same=yes
        # The tallies of the save count on: units bought and lost only grow.
        set -- $(tally_of day80.vmk)
        loaded="$*"
        set -- $(tally_of late.vmk)
        if [ "$same" != "$expected_same" ] || [ "$(field_of rounds "$late")" != 82 ] || [ "$1" != 83 ] ||
           [ "$2" -lt "$(echo "$loaded" | cut -d ' ' -f 2)" ] || [ "$3" -lt "$(echo "$loaded" | cut -d ' ' -f 3)" ] ||
           [ "$4" -lt "$(echo "$loaded" | cut -d ' ' -f 4)" ] || [ "$5" -lt "$(echo "$loaded" | cut -d ' ' -f 5)" ]; then
            echo "$players from day 1:  $early"
            echo "$players from day 80: $late (the same state expected: $expected_same)"
            echo "last line loaded: $loaded, written: $*"
            exit 1
        fi
    done
    rm -f straight.vmk first.vmk resumed.vmk day1.vmk day80.vmk late.vmk
    exit 0
    ;;
silent)
    mkdir -p silent_game
    cp -r "$game/gamedata" "$game/mapdata" silent_game/
    "$sim" --data silent_game --map 01_valley --rounds 2 > /dev/null 2> err.txt
    rm -rf silent_game
    if [ -s err.txt ]; then
        echo "vortmark-sim said on stderr:"
        cat err.txt
        rm -f err.txt
        exit 1
    fi
    rm -f err.txt
    exit 0
    ;;
errors)
    refused --data "$game" --bogus
    refused --data "$game"
    refused --data "$game" --map
    refused --data "$game" --map no_such_map
    refused --data "$game" --all-maps --rounds 0
    refused --data "$game" --all-maps --rounds ten
    refused --data "$game" --map 01_valley --map 02_outpost --save-final final.vmk
    refused --data "$game" --all-maps --players strong
    refused --data "$game" --all-maps --players computer,best
    refused --data "$game" --all-maps --players oldcpu,strong
    refused --data "$game" --map 01_valley --swap --save-final final.vmk
    refused --data "$game" --map 01_valley --players rush,strong --save-final final.vmk
    refused --data "$game" --map 01_valley --players strong,rush --record rush.vmr
    refused --data "$game" --map 01_valley --players wrecker,strong --save-final final.vmk
    refused --data "$game" --map 01_valley --players strong,wrecker --record wrecker.vmr
    refused --data "$game" --map 01_valley --players strong,scripted
    refused --data "$game" --map 01_valley --players strong,scripted --plan 3/c/fgw/n
    refused --data "$game" --map 01_valley --players strong,scripted --plan 3/c/fgx/n/1
    refused --data "$game" --map 01_valley --players strong,computer --plan 3/c/fgw/n/1
    refused --data "$game" --all-maps --pace quick
    # Matches over the network: one side remote, the right end, a code, one match.
    refused --data "$game" --map 01_valley --players computer,remote --code 123456
    refused --data "$game" --map 01_valley --players remote,computer --listen 0 --code 123456
    refused --data "$game" --map 01_valley --players computer,remote --listen 0 --code 12345
    refused --data "$game" --map 01_valley --players rush,remote --listen 0 --code 123456
    refused --data "$game" --map 01_valley --players remote,wrecker --connect 127.0.0.1:1 --code 123456
    refused --data "$game" --all-maps --players computer,remote --listen 0 --code 123456
    refused --data "$game" --map 01_valley --players remote,computer --connect 127.0.0.1:1 --code 123456
    refused --data "$game" --players remote,computer --connect 127.0.0.1 --code 123456
    refused --data "$game" --players computer,remote --listen 70000 --code 123456 --map 01_valley
    refused --data "$game" --all-maps --battle-scenes some
    refused --data "$game" --load no_such_save.vmk
    refused --data "$game" --load no_such_save.vmk --swap
    printf '0\n3 2\n 0  1\n' > damaged.vmk
    refused --data "$game" --load damaged.vmk
    rm -f damaged.vmk
    refused --data no_such_folder --all-maps
    exit 0
    ;;
esac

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
