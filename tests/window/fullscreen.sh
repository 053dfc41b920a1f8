#!/usr/bin/env bash
# F11 in the real window on a desktop larger than the window, with a window manager running as on
# a player's desktop (the whole-screen request is the window manager's to carry out):
#   1. the window opens at the largest whole multiple of 640 x 480 that fits, 1280 x 960;
#   2. F11 makes it cover the whole screen, with the picture centred at twice its size and black
#      bars around it, and settings.txt keeps the choice;
#   3. F11 again gives the window back its size, and settings.txt says so;
#   4. a game started with the whole screen in settings.txt starts on the whole screen;
#   5. a window scale in settings.txt too large for the screen (3 times is 1920 x 1440) opens the
#      window at the largest that fits instead, without a word.
# Usage: fullscreen.sh PATH-TO-vortmark PATH-TO-game-folder
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 1400x1000 "$@"

command -v openbox >/dev/null || fail "openbox is missing (run scripts/install-deps)"
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
# The window manager is up once it has claimed the screen.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

# "WIDTHxHEIGHT+X+Y" of the window, as the X server has it.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h "+" x "+" y}'
}
size_is() { geometry "$1" | grep -q "^$2+"; }
display_setting() { tr -d '\r' <"$dir/settings.txt" | awk '$1 == "display" {print $2}'; }
setting_is() { [ "$(display_setting)" = "$1" ]; }

dir=$(fresh_copy whole)
start_game "$dir"
window=$(game_window)
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_until 5 size_is "$window" 1280x960
echo "fullscreen: the window opened at 1280x960 on a 1400x1000 screen"

xdotool key F11
wait_until 5 size_is "$window" 1400x1000
wait_until 5 setting_is 1
[ "$(geometry "$window")" = "1400x1000+0+0" ] || fail "the whole-screen window lies at $(geometry "$window")"
sleep 0.3
# The picture is doubled and centred: 60 px of black at the sides, 20 px above and below.
[ "$(pixel 30 500)" = "0 0 0" ] || fail "no black bar at the left of the whole screen"
[ "$(pixel 1370 500)" = "0 0 0" ] || fail "no black bar at the right of the whole screen"
[ "$(pixel 700 10)" = "0 0 0" ] || fail "no black bar above the picture"
lit 700 500 || fail "nothing drawn in the middle of the whole screen"
echo "fullscreen: F11 covered the screen, picture centred with black bars, kept in settings.txt"

xdotool key F11
wait_until 5 size_is "$window" 1280x960
wait_until 5 setting_is 0
echo "fullscreen: F11 again gave back the 1280x960 window"
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the window ended the game with $status, not 0"

printf 'display 1\r\nwindow_scale 0\r\n' >"$dir/settings.txt"
start_game "$dir"
window=$(game_window)
wait_until 5 size_is "$window" 1400x1000
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the whole screen ended the game with $status, not 0"
echo "fullscreen: a game started with display 1 in settings.txt opened on the whole screen"

printf 'display 0\r\nwindow_scale 3\r\n' >"$dir/settings.txt"
start_game "$dir"
window=$(game_window)
wait_until 5 size_is "$window" 1280x960
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the window ended the game with $status, not 0"
echo "fullscreen: window_scale 3, too large for the 1400x1000 screen, opened the 1280x960 window"
