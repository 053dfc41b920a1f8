# What the tests of the real window share: a virtual X display, copies of the game folder, the
# game started and ended, keys held long enough for a frame to see them, pixels of the screen.
# A test script sources this file first thing:
#   . "$(dirname "$(realpath "$0")")/window_lib.sh"
#   on_virtual_display 640x480 "$@"     # re-runs the script inside xvfb-run, returns there
# and is called with the game binary and the game folder.

# Starts the calling script again inside a virtual display of the given size (WIDTHxHEIGHT),
# unless it already runs in one; then takes the two arguments.
on_virtual_display() {
  local size=$1
  shift
  if [ $# -ne 2 ]; then
    echo "usage: $0 VORTMARK-BINARY GAME-FOLDER" >&2
    exit 2
  fi
  if [ -z "${VORTMARK_WINDOW_DISPLAY:-}" ]; then
    for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng pamcut pamdepth pamsumm pnmnoraw ppmhist od cc; do
      command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is missing (run scripts/install-deps)" >&2; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 ${size}x24" env VORTMARK_WINDOW_DISPLAY=1 "$0" "$@"
  fi
  window_test_setup "$@"
}

window_test_setup() {
  binary=$(realpath "$1")
  game=$(realpath "$2")
  here=$(dirname "$(realpath "$0")")
  work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-window-XXXXXX")
  game_pid=""
  watch_pid=""
  trap cleanup EXIT
  cc -O1 -o "$work/window_helper" "$here/window_helper.c" -lX11 || fail "cannot build the window helper"
}

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "$(basename "$0" .sh): FAIL: $*" >&2
  exit 1
}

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
  wait_for_still_screen
  echo "$id"
}

# Waits (at most 10 s, then goes on) for the screen to show more than one colour and to stay the
# same for a fifth of a second: the game has drawn its first screen and runs its loop, so the keys
# that follow are seen. A loaded machine, or a sanitized build, can take a while to get there.
wait_for_still_screen() {
  local tries=0 before after
  while [ "$tries" -lt 50 ]; do
    before=$(xwd -root -silent | xwdtopnm 2>/dev/null | tee "$work/still.pnm" | md5sum | cut -d ' ' -f 1)
    sleep 0.2
    after=$(screen_sum)
    if [ "$before" = "$after" ] && [ "$(ppmhist -noheader "$work/still.pnm" | wc -l)" -gt 1 ]; then return 0; fi
    tries=$((tries + 1))
  done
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
# why the tests look at the screen after each step and press again when needed.
press() {
  xdotool keydown "$1"
  sleep "${2:-0.1}"
  xdotool keyup "$1"
  sleep 0.1
}

# "R G B" of one screen pixel, 0-255 each (with a window manager running, xwdtopnm hands out
# 16-bit channels).
pixel() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$1" -top "$2" -width 1 -height 1 | pamdepth 255 | pnmnoraw |
    tr -s ' \n' ' ' | awk '{print $(NF - 2), $(NF - 1), $NF}'
}

# Whether a screen pixel is lit at all (the translucent highlight bars give 128 128 128).
lit() {
  [ "$(pixel "$1" "$2")" != "0 0 0" ]
}

# Waits at most $1 seconds for the condition (a command) to hold.
wait_until() {
  local limit=$1
  shift
  local waited=0
  until "$@"; do
    [ "$waited" -lt $((limit * 10)) ] || fail "not within $limit s: $*"
    sleep 0.1
    waited=$((waited + 1))
  done
}
# Keys go to the window that has the focus; there is no window manager to give it.
focus() {
  xdotool windowfocus "$1"
  sleep 0.3
}
# The visible window of a process, moved to LEFT,0.
window_of() {
  local pid=$1 left=$2 id="" tries=0
  while [ -z "$id" ] && [ "$tries" -lt 150 ]; do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    sleep 0.1
    tries=$((tries + 1))
  done
  [ -n "$id" ] || fail "no window of process $pid appeared"
  xdotool windowmove "$id" "$left" 0
  sleep 0.3
  echo "$id"
}

# A tap of a key: every tap counts once, however short.
tap() {
  xdotool key "$1"
  sleep 0.15
}

# Presses key until the condition (a command) holds, at most 8 times.
# PRESSES=N before it allows more presses than the usual 8 (a long list).
press_until() {
  local key=$1
  shift
  local tries=0 most=${PRESSES:-8}
  until "$@"; do
    [ "$tries" -lt "$most" ] || fail "after $most presses of $key: $*"
    press "$key"
    tries=$((tries + 1))
  done
}

close_game() {
  "$work/window_helper" close "$1" || fail "cannot send the close request"
}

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

# From the title, with its first line highlighted, to a match on the first map with the sides as
# they are set up by default.
title_to_match() {
  press_until Return on_map_list       # title: ゲームスタート
  press_until Return on_setup          # map list: the first map
  # A Return held past the repeat time on the setup screen opens side 0's name entry; leave it.
  if entry_open; then press Escape; fi
  press_until Up on_setup_start        # from side 0's name up to ゲームスタート
  setup_lower_right=$(lower_right_sum)
  press_until Return lower_right_changed  # the match draws the map and the cell panel there
}
lower_right_changed() { [ "$(lower_right_sum)" != "$setup_lower_right" ]; }
