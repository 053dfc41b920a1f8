#!/usr/bin/env bash
# A match over the network between two game processes in two real windows on one virtual display,
# driven with real key events, on the loopback only:
#   host:   title -> ネット対戦 -> ホスト（新しい対戦） -> 02_outpost -> start: waits with a code
#           (read off its screen by comparing its letters with the game's own font)
#   joiner: title -> ネット対戦 -> 参加, the address and the code typed in: the match begins
#   host:   Red buys an infantry at its factory and ends the turn
#   joiner: on Blue's turn, saves; then its process is killed
#   host:   the drop dialog, answered いいえ (save and go back to the title)
# The two saves, one from each machine at Blue's turn, must be the same file, holding Red's
# infantry on the factory.
# Usage: network.sh PATH-TO-vortmark PATH-TO-game-folder, with VORTMARK_TEXT_PICTURE naming the
# text_picture helper.
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

# Two windows of 640 x 480 side by side, and room under them for the pointer, which must not
# stand on either (a pointer that moves over a map steers its cursor).
on_virtual_display 1280x960 "$@"
[ -x "${VORTMARK_TEXT_PICTURE:-}" ] || fail "VORTMARK_TEXT_PICTURE does not name the text_picture helper"

joiner_pid=""
# What the display showed is kept for whoever reads the failure.
fail() {
  xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"${TMPDIR:-/tmp}/network_fail.png" 2>/dev/null || true
  echo "$(basename "$0" .sh): FAIL: $* (the display is in ${TMPDIR:-/tmp}/network_fail.png)" >&2
  exit 1
}
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$joiner_pid" ] && kill "$joiner_pid" 2>/dev/null || true
  rm -rf "$work"
}

# A port of the loopback that nothing listens on.
free_port() {
  local port tries=0
  while [ "$tries" -lt 50 ]; do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
    tries=$((tries + 1))
  done
  fail "no free port found on the loopback"
}

# The screen's pure white pixels in a rectangle, as a string of 0 and 1 (the text itself; its
# shadow and what lies behind it differ between the game's screen and the reference picture).
white_mask() {
  pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pamdepth 255 | pnmnoraw | tail -n +4 |
    tr -s ' \n' '  ' | awk '{ for (i = 1; i + 2 <= NF; i += 3) printf "%d", ($i == 255 && $(i + 1) == 255 && $(i + 2) == 255) }'
}

# The join code on the host's waiting screen: "参加コード " and two groups of four letters at
# (20, 108), "ABCD-EFGH". The same line is drawn in the game's font with every letter the codes
# use, and each letter of the screen is the one whose pixels it matches.
read_join_code() {
  local prefix="参加コード " letters="23456789ABCDEFGHJKLMNPQRSTUVWXYZ" top=108 left=108 cell i code=""
  xwd -root -silent | xwdtopnm 2>/dev/null >"$work/host.pnm"
  "$VORTMARK_TEXT_PICTURE" "$work/letters.png" 20 "$top" "${prefix}${letters}" || fail "the text helper failed"
  pngtopnm "$work/letters.png" >"$work/letters.pnm"
  [ "$(white_mask "$work/host.pnm" 20 "$top" 88 16)" = "$(white_mask "$work/letters.pnm" 20 "$top" 88 16)" ] ||
    return 1
  for cell in 0 1 2 3 5 6 7 8; do
    local shown found=""
    shown=$(white_mask "$work/host.pnm" $((left + 8 * cell)) "$top" 8 16)
    for ((i = 0; i < ${#letters}; i++)); do
      if [ "$shown" = "$(white_mask "$work/letters.pnm" $((left + 8 * i)) "$top" 8 16)" ]; then
        found=${letters:i:1}
        break
      fi
    done
    [ -n "$found" ] || return 1
    code="$code$found"
  done
  echo "$code"
}

xdotool mousemove 1270 950
port=$(free_port)
host_dir=$(fresh_copy host)
joiner_dir=$(fresh_copy joiner)
rm -rf "$host_dir/replays" "$joiner_dir/replays" "$host_dir/gamedata/autosave.vmk" "$joiner_dir/gamedata/autosave.vmk"
# Windows of 640 x 480 each, whatever fits the display; the other side's turn played fast.
for dir in "$host_dir" "$joiner_dir"; do
  printf 'display 0\nwindow_scale 1\ncomputer_pace 0\nmusic_volume 7\neffects_volume 8\n' >"$dir/settings.txt"
done

(cd "$host_dir" && VORTMARK_LISTEN="127.0.0.1:$port" exec "$binary") &
game_pid=$!
host=$(window_of "$game_pid" 0)
(cd "$joiner_dir" && exec "$binary") &
joiner_pid=$!
joiner=$(window_of "$joiner_pid" 640)

# The host: a new match on 02_outpost, waiting with a code.
focus "$host"
tap Up      # from ゲームスタート round to 終了, up to マップエディタ, up to ネット対戦
tap Up
tap Up
tap Return
wait_until 10 grey 290 68   # the bar over ホスト（新しい対戦）
tap Return
wait_until 10 on_map_list
tap Down
wait_until 10 grey 195 68   # the bar over the second map, 02_outpost
tap Return
wait_until 10 on_setup
tap Down
tap Down
wait_until 10 on_setup_start
tap Return
code=""
for _ in $(seq 50); do
  code=$(read_join_code) && break
  code=""
  sleep 0.2
done
[ -n "$code" ] || fail "no join code could be read on the host's waiting screen"
echo "network: the host waits on 127.0.0.1:$port with a code of eight letters"

# The joiner: 参加 with the address and the code.
focus "$joiner"
tap Up
tap Up
tap Up
tap Return
wait_until 10 grey $((640 + 290)) 68
tap Down
tap Down
wait_until 10 grey $((640 + 290)) 116   # the bar over 参加
tap Return
sleep 0.5
xdotool type "127.0.0.1:$port"
tap Return
sleep 0.5
xdotool type "$code"
tap Return
has_replay() { compgen -G "$1/replays/*.vmr" >/dev/null; }
wait_until 20 has_replay "$host_dir"
wait_until 20 has_replay "$joiner_dir"
echo "network: the joiner is in, both machines record the match"

# Red, at the host: from the top left cell to the factory at (5,1), buy the first type (the
# infantry), end the turn. The turn's banner goes by itself first.
focus "$host"
sleep 0.5
for _ in 1 2 3 4 5; do tap Right; done
tap Down
tap Return  # the production list
sleep 0.4
tap Return  # buys
sleep 0.6
tap Escape  # the system menu, on ターン終了
sleep 0.3
tap Return

# Blue, at the joiner: once Red's turn has played there and Blue's has begun (a person's turn
# begins with its autosave), save: the system menu's third line.
wait_until 60 test -s "$joiner_dir/gamedata/autosave.vmk"
focus "$joiner"
tap Escape
sleep 0.3
tap Down
tap Down
tap Return
wait_until 10 test -s "$joiner_dir/gamedata/savedata.vmk"
echo "network: the joiner saved on Blue's turn"

# The joiner's machine stops; the host is asked whether to wait, and answers いいえ (the default):
# save and go back to the title.
kill -9 "$joiner_pid"
wait "$joiner_pid" 2>/dev/null || true
joiner_pid=""
host_asks() { [ "$(pixel 30 285)" = "16 24 48" ]; }   # inside the dialog's lower left corner
wait_until 20 host_asks
focus "$host"
tap Return
wait_until 10 test -s "$host_dir/gamedata/savedata.vmk"

cmp -s "$host_dir/gamedata/savedata.vmk" "$joiner_dir/gamedata/savedata.vmk" || {
  diff <(tr -d '\r' <"$host_dir/gamedata/savedata.vmk") <(tr -d '\r' <"$joiner_dir/gamedata/savedata.vmk") | head -20 >&2
  fail "the host's save and the joiner's save differ"
}
# Red's units: the count line after the two funds lines, then the units, one a line; the
# infantry (type 0, 10 hit points) bought on the factory at (5,1).
tr -d '\r' <"$host_dir/gamedata/savedata.vmk" | grep -q '^5 1 [01] 0 10 ' ||
  fail "the saves hold no infantry of Red on the factory at (5,1)"
echo "network: both machines saved the same position, Red's new infantry on the factory"

close_game "$host"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing ended the host's game with $status, not 0"
