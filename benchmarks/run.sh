#!/usr/bin/env bash
# Builds the benchmarks in Release (no sanitizers) and measures everything, each on
# its own private Xvfb where a display is needed. Results go to build-bench/results/;
# the table for BENCHMARKS.md is printed at the end.
#
#   REPS=10 STARTS=15 GAMES=3 bash benchmarks/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

REPS=${REPS:-10}      # repetitions of every in-process benchmark
STARTS=${STARTS:-15}  # start-ups timed (after one to warm the caches)
GAMES=${GAMES:-3}     # real-time games played (about 100 s each)
GROWTH=${GROWTH:-50}  # whole games back to back for memory growth
BUILD=build-bench
OUT=$BUILD/results
BIN=$BUILD/benchmarks

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_BENCHMARKS=ON -DDUNGEON_TESTS=OFF \
      -DDUNGEON_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j2 --target dungeon-bench firstflip start-floor dungeon-keyboard
mkdir -p "$OUT"
export ALSOFT_DRIVERS=null
uptime | tee "$OUT/load-before.txt"

GB=(--benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true --benchmark_out_format=json)

echo "== maze, game start, ticks, memory-bitmap frames"
env -u DISPLAY "$BIN/dungeon-bench" "${GB[@]}" --benchmark_out="$OUT/inprocess.json"

echo "== frames on a 1280 x 720 display under Xvfb"
python3 benchmarks/process.py xrun "$BIN/dungeon-bench" --display "${GB[@]}" --benchmark_out="$OUT/display.json"

echo "== memory over $GROWTH games back to back"
env -u DISPLAY "$BIN/dungeon-bench" --games "$GROWTH" | tee "$OUT/games.txt"

echo "== start-up to the first flipped frame"
python3 benchmarks/process.py startup "$BUILD/dungeon-keyboard" "$BIN/firstflip.so" "$STARTS" | tee "$OUT/startup.json"
python3 benchmarks/process.py startup "$BIN/start-floor" "$BIN/firstflip.so" "$STARTS" | tee "$OUT/startup-floor.json"

echo "== $GAMES real-time games: peak memory and processor share"
python3 benchmarks/process.py game "$BUILD/dungeon-keyboard" "$BIN/firstflip.so" "$GAMES" | tee "$OUT/game.json"

uptime | tee "$OUT/load-after.txt"
python3 benchmarks/report.py "$OUT"
