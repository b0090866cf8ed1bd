#!/bin/sh
# Rebuilds every sprite sheet under resources/graphics/ from tools/art/sprites/.
# Run from anywhere; writes a contact sheet for eyeballing into tools/art/build/contact.png.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
art="$root/tools/art"
cmake -S "$art" -B "$art/build" >/dev/null
cmake --build "$art/build" >/dev/null
cd "$root"
"$art/build/make-sprites" tools/art/sprites resources/graphics "$art/build/contact.png"
# The desktop icon that the installed game's menu entries show.
"$art/build/make-icon" tools/art/sprites/game-icon.txt packaging/icons
