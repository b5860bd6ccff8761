#!/usr/bin/env bash
# Start-up of the whole game process, headless, warm cache, against a local development server:
# to the lobby reply being handled (the wall time on the "lobby loaded" line) and to the process
# exit, each against the floor of decoding the packaged HD pictures with SDL_image on one thread
# (hd-set-decode-floor). Game and floor run in turn, run after run, so both see the same load.
# Usage: bench/startup-to-lobby.sh [BUILD_DIR] [RUNS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "${1:-build}" && pwd)"
RUNS="${2:-7}"
WORK="$(mktemp -d)"
trap 'kill "$(cat "$WORK/devserver.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$WORK"' EXIT

PORT="$("$ROOT/scripts/start-devserver" "$BUILD_DIR" "$WORK")"
BASE="http://127.0.0.1:$PORT"
# Virtual time stands still while the assets load and the lobby reply is on its way, so one
# virtual second after start the lobby has its reply.
printf 'wait 1\nexpect-state 1\nquit\n' > "$WORK/script.txt"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
run_game() {
    "$BUILD_DIR/src/vantorra" --script "$WORK/script.txt" --storage "$WORK/storage-$1" \
        --settings "$ROOT/config/dev.json" --set "ASSETS_FOLDER=$BUILD_DIR/app" \
        --set "API_DEV_ENDPOINT=$BASE/api/" --set "API_PRODUCTION_ENDPOINT=$BASE/api/" \
        --set "STATIC_ROOT=$BASE/content/ios-tessolin/" --set "GRAPH_ROOT=$BASE/graph/" 2>"$WORK/game.log"
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Every run is a first start with a storage folder of its own. The first one only warms the
# file cache and is not counted.
run_game warm-up || { echo "warm-up run failed:"; cat "$WORK/game.log"; exit 1; }
"$BUILD_DIR/bench/hd-set-decode-floor" "$BUILD_DIR/app/spritesheets/hd" >/dev/null

lobby=(); exits=(); floors=()
for run in $(seq 1 "$RUNS"); do
    start=$(now_ms)
    run_game "$run" || { echo "run $run failed:"; cat "$WORK/game.log"; exit 1; }
    end=$(now_ms)
    at=$(sed -n 's/.*lobby loaded: .* at wall time \([0-9]*\) ms.*/\1/p' "$WORK/game.log" | head -n 1)
    [ -n "$at" ] || { echo "run $run never saw the lobby reply"; exit 1; }
    floor_start=$(now_ms)
    "$BUILD_DIR/bench/hd-set-decode-floor" "$BUILD_DIR/app/spritesheets/hd" >/dev/null
    floor_end=$(now_ms)
    lobby+=($((at - start))); exits+=($((end - start))); floors+=($((floor_end - floor_start)))
    echo "run $run: lobby ${lobby[-1]} ms, exit ${exits[-1]} ms, floor ${floors[-1]} ms"
done
report() {  # figure ours floor goal
    awk -v fig="$1" -v o="$2" -v f="$3" -v g="$4" 'BEGIN {
        r = f > 0 ? o / f : 0
        printf "RATIO | %s | ours %.1f ms | floor %.1f ms | ratio %.3f | goal <= %.2f | %s\n",
            fig, o, f, r, g, (r <= g) ? "met" : "NOT MET" }'
}
floor="$(median "${floors[@]}")"
report "start-up to the lobby reply handled, headless, warm cache (median of $RUNS)" "$(median "${lobby[@]}")" "$floor" 1.1
report "start-up to process exit, headless, warm cache (median of $RUNS)" "$(median "${exits[@]}")" "$floor" 1.2
