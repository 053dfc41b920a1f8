#!/usr/bin/env bash
# What the real game plays, recorded by SDL's disk audio driver (the samples that would go to the
# sound card, 32-bit floats as the game mixes them, written to a file as they are mixed; the file
# grows in real time, so its size is a clock):
#   1. the title's music is heard; M mutes it and M again brings it back;
#   2. the match has sound (the turn jingle and the side's music), and nothing reaches full scale;
#   3. with the music turned down to 0 in settings.txt the title is silent, and a cursor step in
#      its menu is heard.
# Usage: audio.sh PATH-TO-vortmark PATH-TO-game-folder
set -euo pipefail
. "$(dirname "$(realpath "$0")")/window_lib.sh"

on_virtual_display 640x480 "$@"

raw="$work/audio.raw"
recorded() { stat -c %s "$raw" 2>/dev/null || echo 0; }
# The loudest sample recorded between two byte offsets, in sixteen-bit steps (32767 is full scale).
loudest() {
  local from=$(($1 / 4 * 4))
  od -An -tf4 -v -j "$from" -N "$((($2 - from) / 4 * 4))" "$raw" |
    awk '{for (i = 1; i <= NF; i++) {v = $i < 0 ? -$i : $i; if (v > m) m = v}} END {printf "%d\n", m * 32767}'
}
# Records for $1 seconds and puts the loudest sample of that stretch in $level.
listen() {
  local from
  from=$(recorded)
  sleep "$1"
  level=$(loudest "$from" "$(recorded)")
}
# Anything quieter than this is not a sound a player hears (the quietest effect peaks far above).
audible=500

start_recorded_game() {
  rm -f "$raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" start_game "$1" 2>"$work/stderr.log"
  window=$(game_window)
  sleep 0.5
  [ "$(recorded)" -gt 0 ] || fail "nothing was recorded: the game opened no sound output ($(tail -n 1 "$work/stderr.log"))"
}

# --- 1: title music and M -------------------------------------------------------------------------
dir=$(fresh_copy music)
start_recorded_game "$dir"
listen 1.5
[ "$level" -ge "$audible" ] || fail "the title is silent (loudest sample $level)"
echo "audio: the title's music is heard (loudest sample $level)"
press m
sleep 0.3
listen 1
[ "$level" = 0 ] || fail "M did not mute (loudest sample $level)"
press m
sleep 0.3
listen 1
[ "$level" -ge "$audible" ] || fail "M again did not bring the sound back (loudest sample $level)"
echo "audio: M muted the music and M again brought it back"

# --- 2: the match ----------------------------------------------------------------------------------
title_to_match
listen 1.5
[ "$level" -ge "$audible" ] || fail "the match is silent (loudest sample $level)"
[ "$level" -lt 32767 ] || fail "the match's sound clipped (loudest sample $level)"
echo "audio: the match is heard (loudest sample $level)"
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the window ended the game with $status, not 0"

# --- 3: a cursor step, with the music at 0 ---------------------------------------------------------
dir=$(fresh_copy step)
printf 'music_volume 0\r\n' >"$dir/settings.txt"
start_recorded_game "$dir"
listen 1
[ "$level" = 0 ] || fail "with music_volume 0 the title is not silent (loudest sample $level)"
from=$(recorded)
press Down
sleep 0.4
level=$(loudest "$from" "$(recorded)")
[ "$level" -ge "$audible" ] || fail "a step in the title's menu is not heard (loudest sample $level)"
echo "audio: with the music at 0 the title is silent and a menu step is heard (loudest sample $level)"
close_game "$window"
wait_for_exit 10
[ "$status" = 0 ] || fail "closing the window ended the game with $status, not 0"
