#!/usr/bin/env bash
# The installed game in a real window, as a player of the machine runs it: installed into a
# temporary prefix, started from an empty folder with HOME and the XDG folders in a temporary one.
#   1. its title is the checkout's, pixel for pixel (the pictures, the font and the texts found,
#      no message about a missing file on a first start);
#   2. a match is played into, its replay and autosave written, and it is saved: every file lands in
#      the player's folders ($XDG_DATA_HOME/vortmark, the settings in $XDG_CONFIG_HOME/vortmark);
#   3. started again, it loads that save: the match it records starts from the saved position;
#   4. without the XDG variables the player's files go under ~/.config and ~/.local/share;
#   5. nothing was written under the prefix, nor into the folder it was started from.
# Usage: installed.sh PATH-TO-BUILT-vortmark PATH-TO-game-folder (the build folder is the one the
# program was built in)
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 640x480 "$@"
build=$(dirname "$binary")

# --- 1: the checkout's title, then the installed game's first start ---------------------------------
dir=$(fresh_copy checkout)
start_game "$dir"
window=$(game_window)
checkout_title=$(screen_sum)
close_game "$window"
wait_for_exit 10

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
listing() { (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort); }
listing "$prefix" >"$work/prefix-before.txt"

started_from=$work/elsewhere
mkdir -p "$started_from"
config=$work/xdg/config/vortmark
data=$work/xdg/data/vortmark
start_installed() {
  (cd "$started_from" &&
    exec env HOME="$work/home" XDG_CONFIG_HOME="$work/xdg/config" XDG_DATA_HOME="$work/xdg/data" "$prefix/bin/vortmark") &
  game_pid=$!
}
start_installed
window=$(game_window)
[ "$(screen_sum)" = "$checkout_title" ] || fail "the installed game's first screen is not the checkout's title"
[ -s "$config/settings.txt" ] || fail "no settings.txt in \$XDG_CONFIG_HOME/vortmark"
[ "$(head -n 1 "$config/config.txt" | tr -d '\r')" = "208 203 205 200 28 1 42" ] ||
  fail "config.txt in \$XDG_CONFIG_HOME/vortmark does not hold the default bindings"
echo "installed: the title as the checkout shows it; settings.txt and config.txt in \$XDG_CONFIG_HOME/vortmark"

# --- 2: a match, its replay and autosave, saved ------------------------------------------------------
replays() { find "$data/replays" -name '*.vmr' 2>/dev/null | wc -l; }
one_replay() { [ "$(replays)" = 1 ]; }
two_replays() { [ "$(replays)" = 2 ]; }
title_to_match
wait_until 10 one_replay
wait_until 10 test -s "$data/autosave.vmk"
tap Escape      # the system menu
sleep 0.3
tap Down
tap Down        # セーブ, its third line
tap Return
wait_until 10 test -s "$data/savedata.vmk"
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the installed game ended it with $status, not 0"
first_replay=$(find "$data/replays" -name '*.vmr')
grep -q '^map 01_valley' "$first_replay" || fail "the replay is not of the match played: $(head -n 3 "$first_replay")"
echo "installed: a match recorded in \$XDG_DATA_HOME/vortmark/replays, its autosave and save beside them"

# --- 3: the save loaded ------------------------------------------------------------------------------
start_installed
window=$(game_window)
sleep 0.3
load_plain=$(pixel 195 40)
on_title_load() { [ "$(pixel 195 40)" != "$load_plain" ]; }
press_until Down on_title_load  # セーブデータのロード, now that there is a save
title_sum=$(screen_sum)
left_title() { [ "$(screen_sum)" != "$title_sum" ]; }
press_until Return left_title   # the choice between the save (the newer, highlighted) and the autosave
press_until Return two_replays
close_game "$window"
wait_for_exit 10
second_replay=$(find "$data/replays" -name '*.vmr' ! -path "$first_replay")
# The save keeps the name of the map its match began on, and the loaded match's replay is named by it.
grep -q '^map 01_valley' "$second_replay" || fail "the loaded match's replay does not name its map: $(head -n 3 "$second_replay")"
# The replay's start position is the save, line for line.
sed -n '/^start/,/^end/p' "$second_replay" | sed '1d;$d' | tr -d '\r' >"$work/started.txt"
tr -d '\r' <"$data/savedata.vmk" >"$work/saved.txt"
cmp -s "$work/started.txt" "$work/saved.txt" || fail "the loaded match did not start from the saved position"
echo "installed: started again, it loaded the save from \$XDG_DATA_HOME/vortmark"

# --- 4: the fallbacks under HOME -----------------------------------------------------------------
(cd "$started_from" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home2" "$prefix/bin/vortmark") &
game_pid=$!
window=$(game_window)
close_game "$window"
wait_for_exit 10
[ -s "$work/home2/.config/vortmark/settings.txt" ] || fail "without XDG_CONFIG_HOME, no settings.txt in ~/.config/vortmark"
[ -d "$work/home2/.local/share/vortmark/replays" ] || fail "without XDG_DATA_HOME, no ~/.local/share/vortmark/replays"
echo "installed: without the XDG variables, the player's folders are ~/.config/vortmark and ~/.local/share/vortmark"

# --- 5: the prefix and the starting folder untouched ---------------------------------------------
listing "$prefix" >"$work/prefix-after.txt"
diff "$work/prefix-before.txt" "$work/prefix-after.txt" >&2 || fail "the game wrote under the prefix"
[ -z "$(ls -A "$started_from")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$started_from")"
[ ! -e "$work/home/.config" ] && [ ! -e "$work/home/.local" ] || fail "with the XDG variables set, the game wrote under HOME"
echo "installed: nothing written under the prefix, nor where it was started"
