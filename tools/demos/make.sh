#!/bin/sh
# Records the title's attract-mode demos into resources/demos/ with a bot playing the
# real game. The same game code always records the same files.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
demos="$root/tools/demos"
cmake -S "$demos" -B "$demos/build" >/dev/null
cmake --build "$demos/build" -j2 >/dev/null
mkdir -p "$root/resources/demos"
cd "$root"
ALSOFT_DRIVERS=null "$demos/build/make-demos" resources/demos
