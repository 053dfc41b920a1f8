#!/usr/bin/env bash
# The map editor in the real window, driven with real key events:
#   title -> マップエディタ -> 新しいマップ, 20 x 15 typed in -> the palette's Red headquarters
#   painted -> 保存 under a typed name: the file is in mapdata/, cell for cell;
#   検査 names the missing Blue headquarters (the line on the screen is compared with the same
#   text drawn in the game's font by the headless kit);
#   back in the title, the new map is the last of the map list, and starting it is refused with
#   the game's message box.
# Usage: map_editor.sh PATH-TO-vortmark PATH-TO-game-folder, with VORTMARK_TEXT_PICTURE naming
# the text_picture helper.
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 640x480 "$@"
[ -x "${VORTMARK_TEXT_PICTURE:-}" ] || fail "VORTMARK_TEXT_PICTURE does not name the text_picture helper"


box() { [ "$(pixel "$1" "$2")" = "16 24 48" ]; }
white_at() { [ "$(pixel "$1" "$2")" = "255 255 255" ]; }
black_at() { [ "$(pixel "$1" "$2")" = "0 0 0" ]; }
width_entry_open() { box 330 470 && white_at 300 458; }
height_entry_open() { black_at 255 458 && white_at 300 458; }
editing() { box 630 470 && ! white_at 2 470; }      # the panel; no line input in the strip
name_entry_open() { white_at 2 470; }             # the left edge of the input in the strip
problems_open() { white_at 16 50; }               # the left edge of the problem list
dialog_open() { box 125 170; }                    # inside the top left corner of the message

dir=$(fresh_copy editor)
start_game "$dir"
window=$(game_window)
sleep 0.3

tap Up   # from ゲームスタート round to 終了, then up to マップエディタ
tap Up
tap Return
wait_until 10 on_map_list   # the editor's list has the map list's layout; its first line is 新しいマップ
tap Return
wait_until 10 width_entry_open
xdotool type 20
tap Return
wait_until 10 height_entry_open
xdotool type 15
tap Return
wait_until 10 editing
echo "map_editor: a new map of 20 x 15"

tap shift   # the palette; eleven to the right of the plains lies the Red headquarters
for _ in $(seq 11); do tap Right; done
tap Return
tap Return  # painted at the cursor, the top left cell
tap Escape  # the menu, on 保存
tap Return
wait_until 10 name_entry_open
xdotool type mymap
tap Return
saved="$dir/mapdata/mymap.vmk"
wait_until 10 test -s "$saved"
expected=$(awk 'BEGIN { print "20 15"; for (y = 0; y < 15; y++) { line = ""; for (x = 0; x < 20; x++) line = line (x ? " " : "") sprintf("%2d", x + y == 0 ? 7 : 0); print line } }')
[ "$(cat "$saved")" = "$expected" ] || fail "mapdata/mymap.vmk is not the map painted: $(head -c 200 "$saved")"
echo "map_editor: saved as mapdata/mymap.vmk with the Red headquarters in the top left cell"

tap Escape  # 検査, the seventh line of the menu
for _ in $(seq 6); do tap Down; done
tap Return
wait_until 10 problems_open
tap Down    # the highlight to the second line, so the first stands on the plain box
sleep 0.3
text="青軍の司令部がありません"
"$VORTMARK_TEXT_PICTURE" "$work/reference.png" 32 64 "$text" || fail "the text helper failed"
xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left 32 -top 64 -width 192 -height 16 >"$work/shown.pnm"
pngtopnm "$work/reference.png" | pamcut -left 32 -top 64 -width 192 -height 16 >"$work/reference.pnm"
cmp -s "$work/shown.pnm" "$work/reference.pnm" || {
  cp "$work/shown.pnm" "${TMPDIR:-/tmp}/map_editor_shown.pnm" 2>/dev/null || true
  fail "the first problem of 検査 is not \"$text\""
}
echo "map_editor: 検査 names the missing Blue headquarters"

tap Escape  # the problems, the map
tap Escape  # the menu: エディタの終了 is its last line; the map is saved, so no question
tap Up
tap Return
wait_until 10 on_map_list
tap Escape  # the title, on ゲームスタート
sleep 0.3
tap Return
wait_until 10 on_map_list
tap Up      # ランダムマップ, then round to the last map
tap Up
wait_until 10 grey 195 168   # the seventh name: the six shipped maps come first
tap Return
wait_until 10 dialog_open
tap Return
sleep 0.3
grey 195 168 || fail "refusing the map left the map list"
echo "map_editor: mymap is the last of the map list, and starting it is refused"

close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing ended the game with $status, not 0"
