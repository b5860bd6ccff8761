#!/usr/bin/env bash
# An unchanged lobby in a window: how many frames the game draws and how much of a core it uses
# while it sits on the lobby with nothing moving, against the floor of a window that only wakes
# 60 times a second (idle-window-floor). Runs under Xvfb when there is no display.
# Usage: bench/idle-lobby.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "idle-lobby: no display and no xvfb-run (scripts/install-deps)"; exit 1; }
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
BUILD_DIR="$(cd "${1:-build}" && pwd)"
SECONDS_IDLE="${2:-10}"
SETTLE=3
WORK="$(mktemp -d)"
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
    kill "$(cat "$WORK/devserver.pid" 2>/dev/null)" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Processor ticks (user + system) a process has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

PORT="$("$ROOT/scripts/start-devserver" "$BUILD_DIR" "$WORK")"
BASE="http://127.0.0.1:$PORT"
SDL_AUDIODRIVER=dummy "$BUILD_DIR/src/vantorra" --storage "$WORK/storage" \
    --settings "$ROOT/config/dev.json" --set "ASSETS_FOLDER=$BUILD_DIR/app" \
    --set "API_DEV_ENDPOINT=$BASE/api/" --set "API_PRODUCTION_ENDPOINT=$BASE/api/" \
    --set "STATIC_ROOT=$BASE/content/ios-tessolin/" --set "GRAPH_ROOT=$BASE/graph/" 2>"$WORK/game.log" &
GAME_PID=$!
for _ in $(seq 1 300); do
    grep -q "lobby loaded" "$WORK/game.log" && break
    kill -0 "$GAME_PID" 2>/dev/null || { echo "idle-lobby: the game stopped:"; cat "$WORK/game.log"; exit 1; }
    sleep 0.1
done
grep -q "lobby loaded" "$WORK/game.log" || { echo "idle-lobby: the lobby never loaded"; exit 1; }
sleep "$SETTLE"  # the lobby's entrance animations end

HZ="$(getconf CLK_TCK)"
before="$(ticks "$GAME_PID")"
sleep "$SECONDS_IDLE"
after="$(ticks "$GAME_PID")"
kill -TERM "$GAME_PID"
wait "$GAME_PID" || true
GAME_PID=""
ours="$(awk -v t=$((after - before)) -v hz="$HZ" -v s="$SECONDS_IDLE" 'BEGIN {printf "%.2f", 100 * t / hz / s}')"
summary="$(grep "frames presented" "$WORK/game.log" | tail -n 1)"
idle_ms="$(sed -n 's/.*none in the last \([0-9]*\) ms.*/\1/p' <<<"$summary")"
if [ -n "$idle_ms" ] && [ "$idle_ms" -ge $((SECONDS_IDLE * 1000)) ]; then
    redraws=0
    redraws_met=met
else
    redraws="1 or more (the last ${idle_ms:-?} ms before leaving)"
    redraws_met="NOT MET"
fi
floor="$("$BUILD_DIR/bench/idle-window-floor" "$SECONDS_IDLE")"
ratio="$(awk -v o="$ours" -v f="$floor" 'BEGIN {if (f > 0) printf "%.3f", o / f; else print "-"}')"
cpu_met="$(awk -v o="$ours" 'BEGIN {print (o < 5) ? "met" : "NOT MET"}')"
# The goal is absolute: no redraw, and under 5 % of a core whatever the floor costs.
echo "RATIO | idle lobby in a window, redraws in ${SECONDS_IDLE} s | ours ${redraws} | floor 0 | ratio - | goal 0 | ${redraws_met}"
echo "RATIO | idle lobby in a window, processor | ours ${ours} % of a core | floor ${floor} % of a core | ratio ${ratio} | goal < 5 % of a core | ${cpu_met}"
echo "game: ${summary#*\] }"
