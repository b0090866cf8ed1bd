#!/usr/bin/env bash
# Builds the benchmarks in Release (no sanitizers) and measures everything, each on
# its own private Xvfb where a display is needed. Results go to build-bench/results/;
# the table for BENCHMARKS.md is printed at the end.
#
#   BEFORE=main ROUNDS=8 bash benchmarks/run.sh
#   FRAMES_ONLY=1 bash benchmarks/run.sh      only the display frames, at every screen size
#
# With BEFORE (any git revision) the game's sources of that revision are built beside
# the working tree's, with these same benchmarks, and the two are measured in
# alternating rounds in one run, each program in a folder with its own revision's
# resources; first both must play the very same games. That every frame the loop draws
# is the one it drew before is shown within the working tree's build: its loop against
# the same loop drawing on every pass.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${ROUNDS:-8}     # rounds; each build measured once per round, the order alternating
FRAMES=${FRAMES:-40}    # frames of each kind per display round
STARTS=${STARTS:-2}     # start-ups per build and round (after one to warm the caches)
GAMES=${GAMES:-2}       # real-time games per build (about 100 s each)
SCREENS=${SCREENS:-2}   # runs per build through every screen left alone (about 70 s each)
GROWTH=${GROWTH:-50}    # whole games back to back for memory growth
DIGESTS=${DIGESTS:-24}  # seeded games whose outcomes must match between builds
LOOP=${LOOP:-1}         # 0: leave out the loop's pictures against drawing every pass (minutes each)
SIZES=${SIZES:-"1920x1080 1024x768"}  # other screens the game's frame is measured on, fullscreen
FRAMES_ONLY=${FRAMES_ONLY:-}          # set: the frame rounds alone
BEFORE=${BEFORE:-}
BUILD=$PWD/build-bench
OUT=$BUILD/results
PROCESS=$PWD/benchmarks/process.py
TARGETS=(dungeon-bench firstflip start-floor dungeon-keyboard)

configure() {  # source dir, build dir
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_BENCHMARKS=ON -DDUNGEON_TESTS=OFF \
          -DDUNGEON_SANITIZE=OFF >/dev/null
    cmake --build "$2" -j2 --target "${TARGETS[@]}"
}

builds=(after)
declare -A DIR=([after]=$BUILD) ROOT=([after]=$PWD)
configure . "$BUILD"
# Measured by hand (see BENCHMARKS.md); built here so that they are at hand.
cmake --build "$BUILD" -j2 --target match-bench net-bench rejoin-bench watch-bench
if [[ -n $BEFORE ]]; then
    # The revision's game with today's benchmarks, so both are measured the same way.
    tree=$BUILD/before-tree
    revision=$(git rev-parse "$BEFORE")
    # Extracted again only for another revision: fresh files would all be compiled anew.
    if [[ $(cat "$tree/.revision" 2>/dev/null) != "$revision ${BEFORE_BENCHMARKS:-}" ]]; then
        rm -rf "$tree" && mkdir -p "$tree"
        # The relay its build needs, in revisions that have it: under the tests' support,
        # or in older ones under tools/.
        parts=(src CMakeLists.txt packaging resources tests/play/fixtures)
        for relay in tests/support/relay tools; do
            git cat-file -e "$revision:$relay" 2>/dev/null && parts+=("$relay")
        done
        git archive "$revision" "${parts[@]}" | tar -x -C "$tree"
        # BEFORE_BENCHMARKS=own: the revision's own benchmarks, for a revision whose game
        # today's benchmarks no longer build against (they measure the same figures).
        if [[ ${BEFORE_BENCHMARKS:-} == own ]]; then
            git archive "$revision" benchmarks | tar -x -C "$tree"
        else
            ln -s "$PWD/benchmarks" "$tree/benchmarks"
        fi
        echo "$revision ${BEFORE_BENCHMARKS:-}" >"$tree/.revision"
    fi
    configure "$tree" "$BUILD/before"
    builds=(before after)
    DIR[before]=$BUILD/before
    ROOT[before]=$tree
fi
rm -rf "$OUT"
mkdir -p "$OUT"
for b in "${builds[@]}"; do mkdir -p "$OUT/$b"; done
export ALSOFT_DRIVERS=null
bench() { echo "${DIR[$1]}/benchmarks/dungeon-bench"; }
# A build's programs run in its own tree: its resources, its recorded games.
in_root() { local b=$1; shift; (cd "${ROOT[$b]}" && "$@"); }

# The loop through the front end and a game: what the picture shows after every pass is
# the same as when a frame is drawn on every pass, whichever frames were skipped.
if ((LOOP)); then
    env -u DISPLAY "$(bench after)" --loop >"$OUT/after/loop.txt" 2>/dev/null
    env -u DISPLAY "$(bench after)" --loop --every-pass >"$OUT/after/loop-every-pass.txt" 2>/dev/null
    if cmp -s <(grep '^pass' "$OUT/after/loop.txt") <(grep '^pass' "$OUT/after/loop-every-pass.txt"); then
        echo "loop: the same picture after each of $(grep -c '^pass' "$OUT/after/loop.txt") passes;" \
             "frames drawn: on every pass $(awk '$1 == "frames" {print $2}' "$OUT/after/loop-every-pass.txt")," \
             "when changed $(awk '$1 == "frames" {print $2}' "$OUT/after/loop.txt")" | tee -a "$OUT/identical.txt"
    else
        echo "loop: DIFFERENT" | tee -a "$OUT/identical.txt"
    fi
fi
if [[ -n $BEFORE ]]; then
    echo "== the same games over $DIGESTS seeded games"
    for b in "${builds[@]}"; do
        # game number, ticks, score, classes, next draw
        in_root "$b" env -u DISPLAY "$(bench "$b")" --games "$DIGESTS" |
            awk '$1 ~ /^[0-9]+$/ {print $1, $6, $7, $8, $9}' >"$OUT/$b/outcomes.txt"
    done
    if cmp -s "$OUT/before/outcomes.txt" "$OUT/after/outcomes.txt"; then
        echo "outcomes: identical ($(grep -c . "$OUT/after/outcomes.txt") games)" | tee -a "$OUT/identical.txt"
    else
        echo "outcomes: DIFFERENT" | tee -a "$OUT/identical.txt"
    fi
fi

uptime | tee "$OUT/load-before.txt"
for ((r = 1; r <= ROUNDS; r++)); do
    order=("${builds[@]}")
    if ((r % 2 == 0)) && [[ ${#builds[@]} -eq 2 ]]; then order=(after before); fi
    echo "== round $r of $ROUNDS: ${order[*]}"
    for b in "${order[@]}"; do
        # The game's own window on a 1280x720 screen, then fullscreen on each other screen,
        # every one against the floors at the same size.
        in_root "$b" python3 "$PROCESS" xrun "$(bench "$b")" --display --round "$FRAMES" \
            2>/dev/null | tail -1 >"$OUT/$b/frames-$r.json"
        for size in $SIZES; do
            in_root "$b" python3 "$PROCESS" xrun --screen "$size" "$(bench "$b")" --display --fullscreen \
                --round "$FRAMES" 2>/dev/null | tail -1 >"$OUT/$b/frames$size-$r.json"
        done
        [[ -n $FRAMES_ONLY ]] && continue
        in_root "$b" env -u DISPLAY "$(bench "$b")" --benchmark_repetitions=1 --benchmark_format=json \
            >"$OUT/$b/inprocess-$r.json" 2>/dev/null
        in_root "$b" python3 "$PROCESS" startup "${DIR[$b]}/dungeon-keyboard" "${DIR[$b]}/benchmarks/firstflip.so" \
            "$STARTS" >"$OUT/$b/startup-$r.json"
    done
    if [[ -z $FRAMES_ONLY ]]; then
        python3 "$PROCESS" startup "$BUILD/benchmarks/start-floor" "$BUILD/benchmarks/firstflip.so" \
            "$STARTS" >"$OUT/startup-floor-$r.json"
    fi
    uptime >>"$OUT/load-rounds.txt"
done

if [[ -n $FRAMES_ONLY ]]; then
    uptime | tee "$OUT/load-after.txt"
    python3 benchmarks/report.py "$OUT"
    exit 0
fi

echo "== memory over $GROWTH games back to back"
for b in "${builds[@]}"; do in_root "$b" env -u DISPLAY "$(bench "$b")" --games "$GROWTH" >"$OUT/$b/games.txt"; done

echo "== $SCREENS runs per build through every screen left alone: processor time per second"
for ((i = 1; i <= SCREENS; i++)); do
    order=("${builds[@]}")
    if ((i % 2 == 0)) && [[ ${#builds[@]} -eq 2 ]]; then order=(after before); fi
    for b in "${order[@]}"; do
        in_root "$b" python3 "$PROCESS" screens "${DIR[$b]}/dungeon-keyboard" "${DIR[$b]}/benchmarks/firstflip.so" 1 \
            >"$OUT/$b/screens-$i.json"
    done
done

echo "== $GAMES real-time games per build: peak memory and processor share"
for ((g = 1; g <= GAMES; g++)); do
    for b in "${builds[@]}"; do
        in_root "$b" python3 "$PROCESS" game "${DIR[$b]}/dungeon-keyboard" "${DIR[$b]}/benchmarks/firstflip.so" 1 \
            >"$OUT/$b/game-$g.json"
    done
done

uptime | tee "$OUT/load-after.txt"
python3 benchmarks/report.py "$OUT"
