#!/bin/sh
# Rebuilds resources/fonts/acttfpc/ATARCC__.ttf from tools/font/glyphs.txt.
# Needs FontForge's Python module (Debian: python3-fontforge) only to regenerate;
# the game uses the committed font. Run from anywhere.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# FontForge stamps dates from this; a fixed value keeps the file byte-identical.
SOURCE_DATE_EPOCH=0 /usr/bin/python3 tools/font/build_font.py tools/font/glyphs.txt \
    resources/fonts/acttfpc/ATARCC__.ttf
