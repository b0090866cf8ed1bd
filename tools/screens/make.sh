#!/bin/sh
# Rebuilds the screen pictures in resources/graphics/ (title, credits,
# instructions, HUD frames, darkness) from the sources in tools/screens/, the
# font and the sprite sheets. Byte for byte the same on every run. Run from anywhere.
# Look at tools/screens/build/fontcheck.png and mockframe.png to judge the result.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
dir="$root/tools/screens"
cmake -S "$dir" -B "$dir/build" >/dev/null
cmake --build "$dir/build" >/dev/null
cd "$root"
"$dir/build/make-screens" tools/screens/build
