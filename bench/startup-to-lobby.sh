#!/usr/bin/env bash
# Start-up to the lobby with its first server reply: the whole game process, headless, against a
# local development server. Prints every run's wall time and their median.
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

times=()
for run in $(seq 1 "$RUNS"); do
    start=$(date +%s%N)
    "$BUILD_DIR/src/vantorra" --script "$WORK/script.txt" --storage "$WORK/storage-$run" \
        --settings "$ROOT/config/dev.json" --set "ASSETS_FOLDER=$BUILD_DIR/app" \
        --set "API_DEV_ENDPOINT=$BASE/api/" --set "API_PRODUCTION_ENDPOINT=$BASE/api/" \
        --set "STATIC_ROOT=$BASE/content/ios-tessolin/" --set "GRAPH_ROOT=$BASE/graph/" 2>"$WORK/game.log" || {
        echo "run $run failed:"; cat "$WORK/game.log"; exit 1; }
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    grep -q "lobby loaded" "$WORK/game.log" || { echo "run $run never saw the lobby reply"; exit 1; }
    echo "run $run: ${ms} ms"
    times+=("$ms")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "start-up to lobby (median of $RUNS): ${median} ms"
