#!/usr/bin/env bash
# The match server's lobby between two game processes in two real windows on one virtual display,
# with a vortmark-server on the loopback:
#   alice, by the mouse: title -> ネット対戦 -> サーバー (the address and her name typed the first
#          time) -> 対戦を開く -> 公開 -> マップを選ぶ -> 02_outpost -> start: the server lists it
#   bob, by the keys: title -> ネット対戦 -> サーバー -> the listed match: it begins
#   alice (Red) buys an infantry on her factory and ends the turn; bob (Blue) saves, and leaves
#          to the title through the system menu; the match stays on the server
#   bob:   title -> ネット対戦 -> サーバー -> 自分の対戦 -> the match: it stands where he left it
#          (his save made there again is the same file)
# Usage: server_lobby.sh PATH-TO-vortmark PATH-TO-game-folder, with VORTMARK_SERVER naming the
# vortmark-server program.
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

# Two windows of 640 x 480 side by side, room under them for the resting pointer.
on_virtual_display 1280x960 "$@"
[ -x "${VORTMARK_SERVER:-}" ] || fail "VORTMARK_SERVER does not name the vortmark-server program"

bob_pid=""
server_pid=""
fail() {
  xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"${TMPDIR:-/tmp}/server_lobby_fail.png" 2>/dev/null || true
  echo "$(basename "$0" .sh): FAIL: $* (the display is in ${TMPDIR:-/tmp}/server_lobby_fail.png)" >&2
  [ -f "$work/server.err" ] && tail -n 20 "$work/server.err" >&2
  exit 1
}
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$bob_pid" ] && kill "$bob_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}

# A click on game pixel (x, y) of a window, then the pointer back to rest below both windows.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
  sleep 0.3
  xdotool mousemove 1270 950
  sleep 0.2
}
server_says() { grep -q -- "$1" "$work/server.err"; }
# Bob's keys from the title (the highlight on ゲームスタート) to ネット対戦's サーバー（ロビー）.
to_lobby() {
  tap Up
  tap Up
  tap Up
  tap Return
  wait_until 10 grey $((640 + 290)) 68
  tap Down
  tap Down
  tap Down
  tap Return
}

xdotool mousemove 1270 950
"$VORTMARK_SERVER" --listen 127.0.0.1:0 --data "$work/server" --game "$game" 2>"$work/server.err" &
server_pid=$!
wait_until 10 server_says "listening on port "
port=$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$work/server.err" | head -n 1)

alice_dir=$(fresh_copy alice)
bob_dir=$(fresh_copy bob)
rm -rf "$alice_dir/replays" "$bob_dir/replays" "$alice_dir/gamedata/autosave.vmk" "$bob_dir/gamedata/autosave.vmk"
for dir in "$alice_dir" "$bob_dir"; do
  printf 'display 0\r\nwindow_scale 1\r\ncomputer_pace 0\r\n' >"$dir/settings.txt"
done

(cd "$alice_dir" && exec "$binary") &
game_pid=$!
alice=$(window_of "$game_pid" 0)
(cd "$bob_dir" && exec "$binary") &
bob_pid=$!
bob=$(window_of "$bob_pid" 640)

# Alice, the mouse alone (but for typing the address and her name).
focus "$alice"
click_in "$alice" 360 40     # the title's ネット対戦
wait_until 10 grey 290 68    # the bar over the network menu's first line
click_in "$alice" 100 140    # サーバー（ロビー）
sleep 0.5
xdotool type "127.0.0.1:$port"
tap Return
sleep 0.5
xdotool type "alice"
tap Return
wait_until 15 server_says "login alice from"
sleep 1
click_in "$alice" 100 56     # 対戦を開く
click_in "$alice" 100 56     # 非公開 -> 公開
click_in "$alice" 100 116    # マップを選ぶ
wait_until 10 on_map_list
click_in "$alice" 100 68     # 02_outpost
wait_until 10 on_setup
click_in "$alice" 50 68      # the start line
wait_until 15 server_says "opened by alice on 02_outpost (public, live, unrated)"
grep -q "^server 127.0.0.1:$port"$'\r'"\$" "$alice_dir/settings.txt" || fail "settings.txt keeps no server address"
grep -q "^server_name alice"$'\r'"\$" "$alice_dir/settings.txt" || fail "settings.txt keeps no name"
echo "server_lobby: alice opened a public match by the mouse"

# Bob, the keys alone: the lobby lists alice's match under its three actions.
focus "$bob"
to_lobby
sleep 0.5
xdotool type "127.0.0.1:$port"
tap Return
sleep 0.5
xdotool type "bob"
tap Return
wait_until 15 server_says "login bob from"
sleep 1.5
tap Down
tap Down
tap Down
tap Return
wait_until 15 server_says "begun: alice against bob"
echo "server_lobby: bob found it in the lobby and joined by the keys"

# Red, at alice's: from the top left cell to the factory at (5,1), buy an infantry, end the turn.
focus "$alice"
sleep 1.5
for _ in 1 2 3 4 5; do tap Right; done
tap Down
tap Return
sleep 0.4
tap Return
sleep 0.6
tap Escape
sleep 0.3
tap Return

# Blue, at bob's: once Red's turn has come (Blue's own begins with its autosave), save, then leave.
wait_until 60 test -s "$bob_dir/gamedata/autosave.vmk"
focus "$bob"
sleep 1.5
tap Escape
sleep 0.3
tap Down
tap Down
tap Return
wait_until 10 test -s "$bob_dir/gamedata/savedata.vmk"
mv "$bob_dir/gamedata/savedata.vmk" "$work/left.vmk"
tr -d '\r' <"$work/left.vmk" | grep -q '^5 1 [01] 0 10 ' || fail "bob's save holds no infantry of Red on (5,1)"
tap Escape
sleep 0.3
tap Down
tap Down
tap Down
tap Return
sleep 0.5
tap Left                      # はい: back to the title
tap Return
sleep 1
echo "server_lobby: bob saved on Blue's turn and left the match"

# Bob again: ネット対戦 -> サーバー (nothing asked now) -> 自分の対戦 -> the match.
to_lobby
sleep 2
tap Right                     # 自分の対戦
sleep 0.5
tap Return
wait_until 15 server_says "bob is back in match"
sleep 2
tap Escape
sleep 0.3
tap Down
tap Down
tap Return
wait_until 10 test -s "$bob_dir/gamedata/savedata.vmk"
cmp -s "$work/left.vmk" "$bob_dir/gamedata/savedata.vmk" || {
  diff <(tr -d '\r' <"$work/left.vmk") <(tr -d '\r' <"$bob_dir/gamedata/savedata.vmk") | head -20 >&2
  fail "the match bob came back to is not where he left it"
}
echo "server_lobby: bob took the match up again from his matches, where he left it"

close_game "$bob"
close_game "$alice"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing ended alice's game with $status, not 0"
