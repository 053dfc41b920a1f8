#!/bin/bash
# Matches over the network between two vortmark-sim processes, on this machine's loopback
# (127.0.0.1) alone; every wait is bounded and every process started here is stopped here.
#   sim_network.sh lockstep SIM GAME_DIR   host and joiner end each map in the state of the
#                                          same players in one process
#   sim_network.sh rejoin SIM GAME_DIR     a joiner killed in the middle and started again
#                                          rejoins; the match ends in the same state
#   sim_network.sh strangers SIM GAME_DIR  other rule tables, garbage, an oversized length, a
#                                          silent connection and a wrong code are each turned
#                                          away; the right joiner then plays the match
# Both sides are the strong computer: the other machine checks every move with a person's
# allowance, which the original computer's walks beyond reach would not pass.
#   sim_network.sh illegal SIM GAME_DIR    a command the rules refuse stops the match with the
#                                          message, status 3, and is never applied
set -eu
check=$1
sim=$2
game=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-net-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a host in the background on a free port: sets host_pid and port.
start_host() {
    # The last host's words must not be read for this one's port.
    rm -f "$work/host.err"
    "$sim" --data "$game" --listen 0 --code 424242 "$@" > "$work/host.out" 2> "$work/host.err" &
    host_pid=$!
    pids+=("$host_pid")
    port=
    for _ in $(seq 100); do
        port=$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$work/host.err" 2> /dev/null || true)
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the host did not start listening:"
    cat "$work/host.err"
    exit 1
}

# Waits (bounded) for the host to finish; its status in host_status.
wait_host() {
    for _ in $(seq 600); do
        kill -0 "$host_pid" 2> /dev/null || break
        sleep 0.1
    done
    host_status=0
    wait "$host_pid" || host_status=$?
}

state_of() {
    sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p' "$1" | head -n 1
}

# A message of ours by hand: kind byte, 4-byte length, body (shorter than 256 bytes).
frame() {
    printf "\\$(printf %03o "$1")\\000\\000\\000\\$(printf %03o "${#2}")%s" "$2"
}

tables_hash() {
    # The hash a replay of these tables carries.
    "$sim" --data "$game" --map 02_outpost --rounds 1 --record "$work/t.vmr" > /dev/null
    sed -n 's/^tables //p' "$work/t.vmr"
}

case $check in
lockstep)
    for map in 01_valley 02_outpost 03_twin_rivers; do
        one=$("$sim" --data "$game" --players strong,strong --map "$map" | head -n 1)
        start_host --players strong,remote --map "$map"
        "$sim" --data "$game" --players remote,strong --connect "127.0.0.1:$port" --code 424242 > "$work/join.out"
        wait_host
        [ "$host_status" -eq 0 ] || { echo "$map: host status $host_status"; cat "$work/host.err"; exit 1; }
        for side in host join; do
            if [ "$(state_of "$work/$side.out")" != "$(printf '%s\n' "$one" | sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p')" ]; then
                echo "$map: one process:  $one"
                echo "$map: the $side: $(head -n 1 "$work/$side.out")"
                exit 1
            fi
        done
    done
    ;;
rejoin)
    one=$("$sim" --data "$game" --players strong,strong --map 02_outpost | head -n 1)
    start_host --players strong,remote --map 02_outpost --fps 500 --wait 20
    "$sim" --data "$game" --players remote,strong --connect "127.0.0.1:$port" --code 424242 --fps 500 \
        > /dev/null 2>&1 &
    joiner=$!
    pids+=("$joiner")
    sleep 1.5
    kill -9 "$joiner"
    wait "$joiner" 2> /dev/null || true
    if ! kill -0 "$host_pid" 2> /dev/null; then
        echo "the match was over before the joiner was killed; nothing was tested"
        exit 1
    fi
    sleep 0.5
    "$sim" --data "$game" --players remote,strong --connect "127.0.0.1:$port" --code 424242 > "$work/join.out"
    wait_host
    [ "$host_status" -eq 0 ] || { echo "host status $host_status"; cat "$work/host.err"; exit 1; }
    want=$(printf '%s\n' "$one" | sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p')
    if [ "$(state_of "$work/host.out")" != "$want" ] || [ "$(state_of "$work/join.out")" != "$want" ]; then
        echo "one process: $one"
        echo "host:        $(head -n 1 "$work/host.out")"
        echo "rejoined:    $(head -n 1 "$work/join.out")"
        exit 1
    fi
    ;;
strangers)
    hash=$(tables_hash)
    start_host --players strong,remote --map 02_outpost --handshake 1
    # Other rule tables: the infantry's attack raised in a copy of the game folder.
    mkdir -p "$work/other"
    cp -r "$game/gamedata" "$game/mapdata" "$game/img" "$work/other/"
    sed -i '2s/^1000 3 0 40 /1000 3 0 50 /' "$work/other/gamedata/unitdata.vmk"
    status=0
    "$sim" --data "$work/other" --players remote,strong --connect "127.0.0.1:$port" --code 424242 \
        > /dev/null 2> "$work/tables.err" || status=$?
    if [ "$status" -ne 2 ] || ! grep -q 'ルール表が違います' "$work/tables.err"; then
        echo "other tables: status $status"; cat "$work/tables.err"; exit 1
    fi
    # Garbage, a huge length, a hello of another program's version, and a connection that stays
    # silent, one after another (a host keeps only two strangers from one address waiting).
    exec 3<> "/dev/tcp/127.0.0.1/$port"
    printf 'GET / HTTP/1.0\r\n\r\n' >&3
    sleep 0.3
    exec 4<> "/dev/tcp/127.0.0.1/$port"
    printf '\001\377\377\377\377' >&4
    sleep 0.3
    exec 5<> "/dev/tcp/127.0.0.1/$port"
    frame 1 "vortmark-net 99 $hash 424242 0" >&5
    sleep 0.3
    exec 6<> "/dev/tcp/127.0.0.1/$port"
    sleep 2
    exec 3>&- 4>&- 5>&- 6>&-
    grep -q 'プログラムの版が違います' "$work/host.err" || { echo "another version was not told"; cat "$work/host.err"; exit 1; }
    kill -0 "$host_pid" || { echo "the host did not survive the strangers"; cat "$work/host.err"; exit 1; }
    # A wrong code: told so, status 2; the address waits a moment before it is heard again.
    status=0
    "$sim" --data "$game" --players remote,strong --connect "127.0.0.1:$port" --code 111111 \
        > /dev/null 2> "$work/wrong.err" || status=$?
    if [ "$status" -ne 2 ] || ! grep -q '参加コードが違います' "$work/wrong.err"; then
        echo "a wrong code: status $status"; cat "$work/wrong.err"; exit 1
    fi
    sleep 1
    "$sim" --data "$game" --players remote,strong --connect "127.0.0.1:$port" --code 424242 > "$work/join.out"
    wait_host
    one=$("$sim" --data "$game" --players strong,strong --map 02_outpost | head -n 1)
    if [ "$host_status" -ne 0 ] || [ "$(state_of "$work/host.out")" != "$(printf '%s\n' "$one" | sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p')" ]; then
        echo "after the strangers, host status $host_status:"; cat "$work/host.out" "$work/host.err"; exit 1
    fi
    ;;
illegal)
    hash=$(tables_hash)
    # The mark of Red's first turn, as the strong computer plays it anywhere.
    "$sim" --data "$game" --players strong,strong --map 02_outpost --rounds 1 --record "$work/one.vmr" > /dev/null
    red=$(sed -n 's/^\(h 1 0 [0-9a-f]*\)$/\1/p' "$work/one.vmr")
    [ -n "$red" ] || { echo "no mark of Red's first turn in the one-process record"; exit 1; }
    start_host --players strong,remote --map 02_outpost --record "$work/host.vmr"
    exec 3<> "/dev/tcp/127.0.0.1/$port"
    frame 1 "vortmark-net 2 $hash 424242 0" >&3
    # Blue agrees on Red's turn, then buys at Red's factory.
    frame 5 "$red" >&3
    frame 4 "c 1 1 buy 0 5 1" >&3
    wait_host
    exec 3>&-
    if [ "$host_status" -ne 3 ] || ! grep -q '不正な操作を受け取りました' "$work/host.err"; then
        echo "an illegal command: host status $host_status"; cat "$work/host.err"; exit 1
    fi
    # Red's first turn was played and recorded; Blue's buy never was.
    grep -q '^c 1 0 end' "$work/host.vmr" || { echo "Red's turn is missing from the record"; exit 1; }
    if grep -q '^c 1 1 ' "$work/host.vmr"; then
        echo "the refused command was applied:"; grep '^c 1 1 ' "$work/host.vmr"; exit 1
    fi
    ;;
*)
    echo "unknown check '$check'"
    exit 2
    ;;
esac
