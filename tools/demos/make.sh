#!/bin/sh
# Records the title's attract-mode demos into resources/demos/ with a bot playing the
# real game, built as part of the game with the game's own flags. The same game code
# always records the same files.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/tools/demos/build"
# A build folder of the recorder's old project of its own is started again.
grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt" 2>/dev/null || rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF -DDUNGEON_TOOLS=ON >/dev/null
cmake --build "$build" --target make-demos -j4 >/dev/null
mkdir -p "$root/resources/demos"
cd "$root"
ALSOFT_DRIVERS=null "$build/tools/demos/make-demos" resources/demos
