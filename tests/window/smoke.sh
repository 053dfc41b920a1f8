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
. "$(dirname "$(realpath "$0")")/window_lib.sh"

# A virtual display of exactly the window's size, so the whole screen is the window and a
# screenshot of the root window is a screenshot of the game.
on_virtual_display 640x480 "$@"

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

on_key_config() { grey 195 28 && black 195 68; }  # row 0 bar beside "決定"
# The bar on none of the ten actions' rows: on キーコンフィグの終了 below them.
on_leave_row() { for y in 28 48 68 88 108 128 148 168 188 208; do black 195 "$y" || return 1; done; }
first_config_line() { head -n 1 "$dir/config.txt" | tr -d '\r'; }
config_has_z() { [ "$(first_config_line)" = "208 203 205 200 44 1 42" ]; }

# --- 3: the road to a match -----------------------------------------------------------------------
dir=$(fresh_copy three)
start_game "$dir"
window=$(game_window)
sleep 0.3
title_to_match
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
line2_plain=$(pixel 195 60)
on_title_key_config() { [ "$(pixel 195 60)" != "$line2_plain" ]; }
press_until Up on_title_key_config   # title: キーコンフィグ
press_until Return on_key_config
press z 0.3                          # Decide on the keyboard becomes Z (taken while held)
PRESSES=12 press_until Down on_leave_row  # キーコンフィグの終了, below the ten actions; the rows stop there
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
