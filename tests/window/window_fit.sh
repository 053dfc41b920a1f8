#!/usr/bin/env bash
# The window fits the screen with its frame. On a 1280 x 960 screen with a window manager (whose
# title bar and borders go round the window), twice 640 x 480 would put the frame's bottom off the
# screen: the window opens once the size instead, its title bar, borders and picture wholly on the
# screen, with the automatic scale and with a scale of 2 chosen in settings.txt (taken as the
# largest that fits, as on any smaller desktop).
# Usage: window_fit.sh PATH-TO-vortmark PATH-TO-game-folder
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 1280x960 "$@"

command -v openbox >/dev/null || fail "openbox is missing (run scripts/install-deps)"
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

# "X Y WIDTH HEIGHT" of the window's inside, as the X server has it.
inside() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
# "LEFT RIGHT TOP BOTTOM" of the frame the window manager put round it.
frame() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','; }
framed() { [ -n "$(frame "$1")" ] && [ "$(frame "$1")" != "0 0 0 0" ]; }

check() {
  local what=$1 settings=$2 before="" now
  dir=$(fresh_copy "$what")
  printf '%s' "$settings" >"$dir/settings.txt"
  start_game "$dir"
  window=$(game_window)
  wait_until 5 framed "$window"
  # The window is sized and placed again once its frame is known: wait until it stays.
  for _ in $(seq 30); do
    now="$(inside "$window") $(frame "$window")"
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.3
  done
  read -r x y w h <<<"$(inside "$window")"
  read -r left right top bottom <<<"$(frame "$window")"
  [ "$top" -gt 0 ] || fail "$what: the window manager gave the window no title bar"
  [ "${w}x${h}" = "640x480" ] || fail "$what: the window is ${w}x${h} on a 1280x960 screen, not 640x480"
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] ||
    fail "$what: the frame begins at $((x - left)),$((y - top)), off the screen"
  [ $((x + w + right)) -le 1280 ] && [ $((y + h + bottom)) -le 960 ] ||
    fail "$what: the frame ends at $((x + w + right)),$((y + h + bottom)), off the 1280x960 screen"
  close_game "$window"
  wait_for_exit 10
  echo "window_fit: $what: ${w}x${h} at $x,$y with a frame of $left $right $top $bottom, wholly on the screen"
}

check automatic $'display 0\r\nwindow_scale 0\r\n'
check chosen_two $'display 0\r\nwindow_scale 2\r\n'
