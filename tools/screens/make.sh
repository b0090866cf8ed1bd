#!/bin/sh
# Rebuilds the screen pictures in resources/graphics/ (title, credits,
# instructions, HUD frames, darkness) from the sources in tools/screens/, the
# font and the sprite sheets, with the maker built as part of the game. Byte for
# byte the same on every run. Run from anywhere.
# Look at tools/screens/build/fontcheck.png and mockframe.png to judge the result.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/tools/screens/build"
# A build folder of the maker's old project of its own is started again.
grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt" 2>/dev/null || rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF -DDUNGEON_TOOLS=ON >/dev/null
cmake --build "$build" --target make-screens -j4 >/dev/null
cd "$root"
"$build/tools/screens/make-screens" tools/screens/build
