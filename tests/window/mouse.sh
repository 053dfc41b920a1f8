#!/usr/bin/env bash
# The mouse in the real window, with real pointer events (xdotool), at window scale 1, at window
# scale 2, on the whole screen with black bars around the picture, and in a window dragged larger
# than the picture (a window manager running, as on a player's desktop). Each time:
#   1. clicks lead from the title through the map list and the player setup into a match on the
#      first map; on the map list, the pointer left resting where the title was clicked, Down still
#      moves the highlight (a resting pointer never takes it back from the keys);
#   2. a click on Red's factory opens the production list, and Return buys its first row;
#   3. a right click on the factory opens the system menu beside it, and a click on セーブ saves:
#      the save holds the new unit on the factory's cell.
# Usage: mouse.sh PATH-TO-vortmark PATH-TO-game-folder
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 1400x1000 "$@"

command -v openbox >/dev/null || fail "openbox is missing (run scripts/install-deps)"
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"


# Where the game's picture lies on the screen: its top left corner and its scale, from the
# window's place and size (the picture is centred at the largest whole multiple that fits).
measure_picture() {
  local info w h x y
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  scale=$((w / 640 < h / 480 ? w / 640 : h / 480))
  [ "$scale" -ge 1 ] || scale=1
  inner_x=$(((w - 640 * scale) / 2))
  inner_y=$(((h - 480 * scale) / 2))
  origin_x=$((x + inner_x))
  origin_y=$((y + inner_y))
  window_size="${w}x${h}"
}

# Screen pixels of the middle of game pixel (gx, gy), in the window's coordinates and the screen's.
in_window() { echo "$((inner_x + scale * $1 + scale / 2)) $((inner_y + scale * $2 + scale / 2))"; }
gpixel() { pixel $((origin_x + scale * $1 + scale / 2)) $((origin_y + scale * $2 + scale / 2)); }
ggrey() { channels_within $((origin_x + scale * $1)) $((origin_y + scale * $2)) 128 170; }
gblack() { channels_within $((origin_x + scale * $1)) $((origin_y + scale * $2)) 0 79; }
brightness() { gpixel "$1" "$2" | awk '{print $1 + $2 + $3}'; }

# A click of button (1 left, 3 right) on game pixel (gx, gy).
click_at() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(in_window "$1" "$2")
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.3
}

on_map_list_here() { ggrey 195 48 && gblack 195 28; }
on_second_map_here() { ggrey 195 68 && gblack 195 48; }
on_setup_here() { ggrey 140 28 && gblack 195 48; }
# The production list veils the map between x 160 and 480 below y 32 (clear of the cell panel
# in the lower right corner, which comes and goes with the cursor).
list_open() { [ "$(brightness 300 400)" -lt "$((map_brightness * 6 / 10))" ]; }
list_closed() { [ "$(brightness 300 400)" -gt "$((map_brightness * 8 / 10))" ]; }
# The system menu opened by a right click on cell (6, 1) stands beside it, a cell between: from x
# 256, its rows 32 high from y 32.
menu_shown() { [ "$(gpixel 288 48)" != "$menu_spot" ]; }
saved() { [ -s "$dir/gamedata/savedata.vmk" ]; }

# Waits until the window has the size (WIDTHxHEIGHT) and stays where it is, then measures it.
settle_window() {
  local size=$1 before=""
  for _ in $(seq 50); do
    measure_picture
    [ "$window_size" = "$size" ] && [ "$before" = "$origin_x $origin_y" ] && break
    before="$origin_x $origin_y"
    sleep 0.2
  done
  [ "$window_size" = "$size" ] || fail "$what: the window is $window_size, not $size"
  sleep 0.5
  measure_picture
}

# Plays with the settings, the window of the size; when resized (WIDTHxHEIGHT) is given, the
# window is first dragged to that size by hand, as a player would.
play() {
  local what=$1 settings=$2 size=$3 resized=${4:-}
  dir=$(fresh_copy "$what")
  printf '%s' "$settings" >"$dir/settings.txt"
  start_game "$dir"
  window=$(game_window)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  # The window manager places the window after it appears.
  settle_window "$size"
  if [ -n "$resized" ]; then
    xdotool windowsize "$window" "${resized%x*}" "${resized#*x}"
    settle_window "$resized"
  fi

  click_at 100 28                     # title: ゲームスタート
  wait_until 5 on_map_list_here
  sleep 0.5
  press Down                          # the pointer rests over ランダムマップ
  wait_until 5 on_second_map_here
  sleep 0.5
  on_second_map_here || fail "$what: the resting pointer took the highlight back from the keys"
  click_at 100 48                     # the first map
  wait_until 5 on_setup_here
  click_at 50 68                      # ゲームスタート
  sleep 1.5                           # the turn's banner comes and goes
  map_brightness=$(brightness 300 400)

  click_at 208 48                     # Red's factory on cell (6, 1)
  wait_until 5 list_open
  press Return                        # the first row
  wait_until 5 list_closed
  menu_spot=$(gpixel 288 48)
  click_at 208 48 3                   # right click: the system menu, beside the cell
  wait_until 5 menu_shown
  [ ! -e "$dir/gamedata/savedata.vmk" ] || fail "$what: saved before セーブ was clicked"
  click_at 288 112                    # セーブ, the third row
  wait_until 5 saved
  # Red's one unit, bought this turn, stands on the factory: "6 1 1 0 hp fuel ammo".
  tr -d '\r' <"$dir/gamedata/savedata.vmk" | grep -Eq '^6 1 1 0 [0-9]+ [0-9]+ [0-9]+$' ||
    fail "$what: the save holds no new unit on the factory's cell"
  close_game "$window"
  wait_for_exit 10
  [ "$status" = 0 ] || fail "$what: closing the game ended it with $status, not 0"
  echo "mouse: $what ($window_size, picture at scale $scale): clicked into a match, bought at the factory, saved"
}

play scale1 $'display 0\r\nwindow_scale 1\r\n' 640x480
play scale2 $'display 0\r\nwindow_scale 2\r\n' 1280x960
play whole $'display 1\r\nwindow_scale 0\r\n' 1400x1000
# Dragged larger, but not to twice the picture: once the picture, black around it.
play resized $'display 0\r\nwindow_scale 1\r\n' 640x480 1000x700
