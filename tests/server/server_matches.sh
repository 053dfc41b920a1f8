#!/bin/bash
# Matches through vortmark-server between vortmark-sim clients, on this machine's loopback
# (127.0.0.1) alone; every wait is bounded and every process started here is stopped here.
#   server_matches.sh live SERVER SIM GAME     two players and a spectator end in the state the
#                                              same players reach in one process, and the
#                                              server's record replays
#   server_matches.sh killed SERVER SIM GAME   a correspondence match goes on after the server is
#                                              killed (-9) and started again: both clients come
#                                              back, catch up from the server's record and end in
#                                              one state, the one that record replays to (the
#                                              strong computer remembers its plans from turn to
#                                              turn, so after both start again it may play on
#                                              otherwise than in one process)
#   server_matches.sh clock SERVER SIM GAME    a correspondence side that lets its time run out
#                                              loses, and its opponent is told so
set -eu
check=$1
server=$2
sim=$3
game=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-server-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the server (port 0 the first time, the same port after): sets server_pid and port.
start_server() {
    rm -f "$work/server.err"
    "$server" --listen "127.0.0.1:${port:-0}" --data "$work/data" --game "$game" --messages-per-second 100000 "$@" \
        2> "$work/server.err" &
    server_pid=$!
    pids+=("$server_pid")
    for _ in $(seq 100); do
        found=$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$work/server.err" 2> /dev/null || true)
        [ -n "$found" ] && port=$found && return 0
        sleep 0.1
    done
    echo "the server did not start listening:"
    cat "$work/server.err"
    exit 1
}

# Starts a client in the background: client NAME ARGS...; its pid in pid_NAME.
client() {
    local name=$1
    shift
    "$sim" --data "$game" --server "127.0.0.1:$port" --name "$name" --identity "$work/$name.id" "$@" \
        > "$work/$name.out" 2> "$work/$name.err" &
    eval "pid_$name=$!"
    pids+=("$!")
}

# Waits (bounded) for a client; its status in status_NAME.
finish() {
    local pid
    pid=$(eval "echo \$pid_$1")
    for _ in $(seq 1200); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    eval "status_$1=$status"
}

state_of() {
    sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p' "$1" | head -n 1
}

expect_state() {
    local want=$1
    shift
    for name in "$@"; do
        if [ "$(state_of "$work/$name.out")" != "$want" ]; then
            echo "$name ended elsewhere than one process ($want):"
            cat "$work/$name.out" "$work/$name.err"
            echo "-- server:"; tail -n 20 "$work/server.err"
            exit 1
        fi
    done
}

one_process() {
    "$sim" --data "$game" --players strong,strong --map "$1" | head -n 1 | sed -n 's/.*"state":"\([0-9a-f]*\)".*/\1/p'
}

case $check in
live)
    start_server
    client alice --players strong,remote --map 02_outpost --open public --code LIVEMATCH1
    sleep 0.5
    client carol --watch LIVEMATCH1 --record "$work/watched.vmr"
    client bob --players remote,strong --join LIVEMATCH1
    finish alice; finish bob; finish carol
    [ "$status_alice$status_bob$status_carol" = 000 ] || {
        echo "statuses $status_alice $status_bob $status_carol"; cat "$work"/*.err; exit 1; }
    expect_state "$(one_process 02_outpost)" alice bob carol
    # The server's record is a replay of the match.
    "$sim" --data "$game" --replay "$work/watched.vmr" > "$work/replayed.out"
    expect_state "$(state_of "$work/alice.out")" replayed
    ;;
killed)
    start_server
    client alice --players strong,remote --map 02_outpost --open private --code KILLEDMATCH --correspondence 3 \
        --fps 2000 --wait 30
    sleep 0.5
    client bob --players remote,strong --join KILLEDMATCH --fps 2000 --wait 30
    sleep 3
    kill -9 "$server_pid"
    kill -0 "$pid_alice" 2> /dev/null && kill -0 "$pid_bob" 2> /dev/null || {
        echo "a client ended before the server was killed; nothing was tested"; cat "$work"/*.out; exit 1; }
    sleep 1
    start_server
    finish alice; finish bob
    [ "$status_alice$status_bob" = 00 ] || { echo "statuses $status_alice $status_bob"; cat "$work"/*.err; exit 1; }
    grep -q 'connecting again' "$work/alice.err" && grep -q 'connecting again' "$work/bob.err" || {
        echo "a client did not come back after the kill"; cat "$work"/*.err; exit 1; }
    grep -q 'back in match KILLEDMATCH' "$work/server.err" || { echo "no one came back"; cat "$work/server.err"; exit 1; }
    expect_state "$(state_of "$work/alice.out")" bob
    client carol --watch KILLEDMATCH --record "$work/watched.vmr"
    finish carol
    [ "$status_carol" = 0 ] || { echo "the finished match could not be watched"; cat "$work/carol.err"; exit 1; }
    "$sim" --data "$game" --replay "$work/watched.vmr" > "$work/replayed.out"
    expect_state "$(state_of "$work/alice.out")" carol replayed
    ;;
clock)
    # A day of one second: Blue joins and is gone, so its first turn's time runs out.
    start_server --day-seconds 1
    client alice --players strong,remote --map 02_outpost --open private --code CLOCKMATCH --correspondence 2 \
        --wait 30
    sleep 0.5
    client bob --players remote,strong --join CLOCKMATCH --fps 1
    sleep 1
    kill -9 "$pid_bob"
    finish alice
    if [ "$status_alice" -ne 6 ] || ! grep -q '持ち時間が切れました' "$work/alice.err"; then
        echo "alice: status $status_alice"; cat "$work/alice.err"; tail "$work/server.err"; exit 1
    fi
    grep -q 'match CLOCKMATCH ended: side 0 (alice) won by time' "$work/server.err" || {
        echo "the server did not end the match by the clock"; cat "$work/server.err"; exit 1; }
    ;;
*)
    echo "unknown check '$check'"
    exit 2
    ;;
esac
