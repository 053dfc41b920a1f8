#!/usr/bin/env bash
# The real game in a real window on a virtual X display, driven with real key events:
#   1. it opens a window titled "Vortmark" and ends with 0 when the window is closed;
#   2. with a rule table missing it ends with -1 (status 255) and never shows a window;
#   3. title -> map list -> player setup -> match, with a screenshot of the match;
#   4. a key rebound on the key configuration screen lands in config.txt;
#   5. the title's 終了 ends the game with 0.
# Usage: smoke.sh PATH-TO-vortmark PATH-TO-game-folder
# Every run works in copies of the game folder under a temporary directory; the folder given is
# only read.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VORTMARK-BINARY GAME-FOLDER" >&2
  exit 2
fi

# Start over inside a virtual display of exactly the window's size, so the whole screen is the
# window and a screenshot of the root window is a screenshot of the game.
if [ -z "${VORTMARK_SMOKE_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng pamcut pamsumm pnmnoraw ppmhist cc; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is missing (run scripts/install-deps)" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 640x480x24" env VORTMARK_SMOKE_DISPLAY=1 "$0" "$@"
fi

binary=$(realpath "$1")
game=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-smoke-XXXXXX")
game_pid=""
watch_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "smoke: FAIL: $*" >&2
  exit 1
}

cc -O1 -o "$work/window_helper" "$here/window_helper.c" -lX11 || fail "cannot build the window helper"

# A fresh copy of the game folder with the default bindings, so no first-start message box.
fresh_copy() {
  local dir="$work/$1"
  cp -r "$game" "$dir"
  rm -f "$dir/gamedata/savedata.vmk" "$dir/gamedata/savedata.vmk.tmp"
  printf '208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n' >"$dir/config.txt"
  echo "$dir"
}

start_game() {
  (cd "$1" && exec "$binary") &
  game_pid=$!
}

# The id of the game's visible window, waiting for it to appear.
game_window() {
  local id
  id=$(timeout 15 xdotool search --sync --onlyvisible --name '^Vortmark$' | head -n 1) || true
  [ -n "$id" ] || fail "no window titled Vortmark appeared"
  echo "$id"
}

# Waits at most $1 seconds for the game to end and puts its exit status in $status.
wait_for_exit() {
  local waited=0
  while kill -0 "$game_pid" 2>/dev/null; do
    [ "$waited" -lt $(($1 * 10)) ] || fail "the game did not end within $1 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}

# The game samples key states once per frame: a key must stay down across several frames, and a
# key released too soon is never seen. 0.1 s is six frames, and short enough that no screen's
# 150 ms auto-repeat fires -- unless the machine is so busy that the game misses frames, which is
# why the roads below look at the screen after each step and press again when needed.
press() {
  xdotool keydown "$1"
  sleep "${2:-0.1}"
  xdotool keyup "$1"
  sleep 0.1
}

# "R G B" of one screen pixel.
pixel() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$1" -top "$2" -width 1 -height 1 | pnmnoraw |
    tr -s ' \n' ' ' | awk '{print $(NF - 2), $(NF - 1), $NF}'
}

# Whether a screen pixel is lit at all (the translucent highlight bars give 128 128 128).
lit() {
  [ "$(pixel "$1" "$2")" != "0 0 0" ]
}

# Presses key until the condition (a command) holds, at most 8 times.
press_until() {
  local key=$1
  shift
  local tries=0
  until "$@"; do
    [ "$tries" -lt 8 ] || fail "after 8 presses of $key: $*"
    press "$key"
    tries=$((tries + 1))
  done
}

close_game() {
  "$work/window_helper" close "$1" || fail "cannot send the close request"
}

# --- 1: window title, closing ---------------------------------------------------------------------
"$work/window_helper" watch >"$work/maps-1.log" &
watch_pid=$!
sleep 0.2
dir=$(fresh_copy one)
start_game "$dir"
window=$(game_window)
[ "$(xdotool getwindowname "$window")" = "Vortmark" ] || fail "window title is not Vortmark"
sleep 0.3
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the window ended the game with $status, not 0"
kill "$watch_pid"; watch_pid=""
# The watcher saw that window appear; so it would see one in the next run too.
grep -q '^mapped' "$work/maps-1.log" || fail "the window watcher saw no window appear"
echo "smoke: window opened and closed with exit status 0"

# --- 2: missing table -----------------------------------------------------------------------------
"$work/window_helper" watch >"$work/maps-2.log" &
watch_pid=$!
sleep 0.2
dir=$(fresh_copy two)
rm "$dir/gamedata/landdata.vmk"
start_game "$dir"
wait_for_exit 10
[ "$status" = 255 ] || fail "with landdata.vmk missing the game ended with $status, not 255 (-1)"
sleep 0.2
kill "$watch_pid"; watch_pid=""
grep -q '^watching' "$work/maps-2.log" || fail "the window watcher did not start"
if grep -q '^mapped' "$work/maps-2.log"; then fail "a window was shown although a table is missing"; fi
echo "smoke: missing table ended with 255 and showed no window"

# Where the highlight bars lie tells the screens apart. A bar is translucent white: over the dark
# navy top of the backdrop of the screens after the title (or over black, when it is missing) it
# leaves a light grey, every channel between 128 and 170, where the backdrop alone keeps every
# channel below 80; the points looked at lie beside the texts. The title has a picture behind it,
# so there only changes are looked for.
channels_within() {
  local r g b
  read -r r g b <<<"$(pixel "$1" "$2")"
  [ "$r" -ge "$3" ] && [ "$r" -le "$4" ] && [ "$g" -ge "$3" ] && [ "$g" -le "$4" ] && [ "$b" -ge "$3" ] && [ "$b" -le "$4" ]
}
grey() { channels_within "$1" "$2" 128 170; }
black() { channels_within "$1" "$2" 0 79; }
screen_sum() { xwd -root -silent | xwdtopnm 2>/dev/null | md5sum | cut -d ' ' -f 1; }
on_map_list() { grey 195 48 && black 195 28; }  # bar over the first map name
entry_open() { [ "$(pixel 300 108)" = "16 24 48" ]; }
on_setup() { (grey 140 28 && black 195 48) || entry_open; }  # bar under side 0's name
on_setup_start() { grey 140 68 && black 140 28; }             # bar under ゲームスタート
lower_right_sum() { xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left 320 -top 240 | md5sum | cut -d ' ' -f 1; }
on_key_config() { grey 195 28 && black 195 68; }  # row 0 bar beside "決定"
on_leave_row() { black 195 28 && black 195 48 && black 195 68; }
first_config_line() { head -n 1 "$dir/config.txt" | tr -d '\r'; }
config_has_z() { [ "$(first_config_line)" = "208 203 205 200 44 1 42" ]; }

# --- 3: the road to a match -----------------------------------------------------------------------
dir=$(fresh_copy three)
start_game "$dir"
window=$(game_window)
sleep 0.3
press_until Return on_map_list       # title: ゲームスタート
press_until Return on_setup          # map list: the first map
# A Return held past the repeat time on the setup screen opens side 0's name entry; leave it.
if entry_open; then press Escape; fi
press_until Up on_setup_start        # from side 0's name up to ゲームスタート
setup_lower_right=$(lower_right_sum)
lower_right_changed() { [ "$(lower_right_sum)" != "$setup_lower_right" ]; }
press_until Return lower_right_changed  # the match draws the map and the cell panel there
sleep 0.3
shot="$work/match.png"
xwd -root -silent | xwdtopnm 2>/dev/null | tee "$work/match.pnm" | pnmtopng >"$shot" 2>/dev/null
[ -s "$shot" ] || fail "no screenshot"
colours=$(ppmhist -noheader "$work/match.pnm" | wc -l)
[ "$colours" -gt 1 ] || fail "the match screenshot is blank"
if [ -n "${VORTMARK_SMOKE_KEEP:-}" ]; then cp "$shot" "$VORTMARK_SMOKE_KEEP"; fi
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the match ended the game with $status, not 0"
echo "smoke: title, map list, player setup and match reached; match screenshot shows $colours colours"

# --- 4: rebinding Decide on the key configuration screen ------------------------------------------
dir=$(fresh_copy four)
start_game "$dir"
window=$(game_window)
sleep 0.3
# Line 2 of the title is highlighted once the point beside it differs from how it looked with
# the highlight on line 0.
line2_plain=$(pixel 195 68)
on_title_key_config() { [ "$(pixel 195 68)" != "$line2_plain" ]; }
press_until Up on_title_key_config   # title: キーコンフィグ
press_until Return on_key_config
press z 0.3                          # Decide on the keyboard becomes Z (taken while held)
press_until Down on_leave_row        # キーコンフィグの終了; the rows stop there
[ "$(first_config_line)" = "208 203 205 200 28 1 42" ] || fail "config.txt was written before leaving"
press_until z config_has_z           # the new Decide leaves and writes config.txt
# Back in the title, Return no longer chooses and Z does.
sleep 0.2
title_sum=$(screen_sum)
press Return
sleep 0.2
[ "$(screen_sum)" = "$title_sum" ] || fail "Return still chooses in the title"
press_until z on_map_list
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing after the key configuration ended the game with $status, not 0"
echo "smoke: Decide rebound to Z, written to config.txt and in force in the title"

# --- 5: 終了 in the title ends the game with 0 --------------------------------------------------------
dir=$(fresh_copy five)
start_game "$dir"
window=$(game_window)
sleep 0.3
xdotool key Up      # from the first line round to the last, 終了 (a tap is enough: every press counts)
sleep 0.3
xdotool key Return
wait_for_exit 10
[ "$status" = 0 ] || fail "終了 ended the game with $status, not 0"
echo "smoke: 終了 in the title ended the game with exit status 0"
