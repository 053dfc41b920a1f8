#!/usr/bin/env bash
# What the game costs while nothing happens: the CPU time the real game (build/vortmark) takes in
# 20 seconds on the title, and in 20 seconds of a match in which the person does nothing, in a
# window at twice the picture's size on a virtual display (as on a desktop at 1400 x 1000).
# Prints "title: N ms of CPU in 20 s (P% of a core)" and the same for the match.
# Usage: bench/idle_cost.sh PATH-TO-vortmark PATH-TO-game-folder [SECONDS]
set -euo pipefail
if [ -z "${IDLE_COST_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "idle_cost: $tool is missing (run scripts/install-deps)" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1400x1000x24" env IDLE_COST_DISPLAY=1 "$0" "$@"
fi
binary=$(realpath "$1")
seconds=${3:-20}
work=$(mktemp -d "${TMPDIR:-/tmp}/vortmark-idle-XXXXXX")
cp -r "$(realpath "$2")" "$work/game"
rm -f "$work/game/gamedata/savedata.vmk" "$work/game/gamedata/autosave.vmk" "$work/game/settings.txt"
rm -rf "$work/game/replays"
printf '208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n' >"$work/game/config.txt"
(cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$binary") >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

ticks_per_second=$(getconf CLK_TCK)
# User and system time of the game so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
  local what=$1 before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  local ms=$(((after - before) * 1000 / ticks_per_second))
  echo "$what: $ms ms of CPU in $seconds s ($((ms / (seconds * 10)))% of a core)"
}
key() {
  xdotool key "$1"
  sleep 0.8
}

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Vortmark$' | head -n 1)
# Without a window manager the keys go to the window under the pointer: it rests there.
xdotool mousemove --window "$window" 20 20
sleep 3
measure title
key Return  # ゲームスタート
key Return  # the first map
key Down
key Down    # ゲームスタート of the setup
key Return
sleep 4     # the turn's banner comes and goes
measure "idle match"
