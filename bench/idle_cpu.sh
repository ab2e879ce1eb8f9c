#!/bin/sh
# Idle CPU of the program in a window on a still scene: starts it, lets it settle, then reads its
# processor time from /proc over a few seconds and prints it as a share of one core.
# Usage: bench/idle_cpu.sh PROGRAM [SCENE] [SECONDS]
# Without DISPLAY it uses SDL's dummy video driver; under xvfb-run it uses the X server.
exe=${1:?usage: idle_cpu.sh PROGRAM [SCENE] [SECONDS]}
scene=${2:-Tebo_StartMenu}
seconds=${3:-5}
data=$(mktemp -d)
[ -n "$DISPLAY" ] || export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
"$exe" --scene "$scene" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -rf "$data"
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$hz" -v scene="$scene" \
  'BEGIN { printf "idle CPU on %s: %.1f%% of one core over %d s\n", scene, 100 * (b - a) / hz / s, s }'
