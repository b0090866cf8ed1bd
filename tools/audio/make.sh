#!/bin/sh
# Builds the audio tool and regenerates resources/sound/*.wav and the music from the project root.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$root/tools/audio" -B "$root/tools/audio/build" >/dev/null
cmake --build "$root/tools/audio/build" -j2
cd "$root"
ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} "$root/tools/audio/build/make-audio" \
  tools/audio/music/deep_buried_treasure.score tools/audio/music/the_dungeon_gate.score
