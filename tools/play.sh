#!/usr/bin/env bash
# Builds the game and starts it from the project root, which holds resources/ and
# the high-score table. "bash tools/play.sh cabinet" starts the cabinet build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
layout=${1:-keyboard}
case "$layout" in keyboard|cabinet) ;; *) echo "usage: $0 [keyboard|cabinet]" >&2; exit 2 ;; esac

bash "$root/tools/deps.sh" play
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" --target "dungeon-$layout"

cd "$root"
# A fresh installation starts with a modest table; a player's table is never replaced.
[ -e highscores ] || cp tools/default-highscores highscores
exec "$root/build-release/dungeon-$layout"
