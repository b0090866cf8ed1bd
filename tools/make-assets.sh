#!/usr/bin/env bash
# Regenerates every picture, sound, the music and the font under resources/ from the
# sources in tools/. The PNG, WAV, Ogg and TTF files come out byte-identical.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/deps.sh" play
missing=()
for package in libvorbis-dev fontforge python3-fontforge; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi

sh "$root/tools/art/make.sh"        # sprites, tiles, icons, particles
sh "$root/tools/font/make.sh"       # the font, before the pictures that use it
sh "$root/tools/screens/make.sh"    # title, credits, instructions, HUD frames, darkness
sh "$root/tools/audio/make.sh"      # sound effects and music
sh "$root/tools/demos/make.sh"      # attract-mode demos, played by a bot on the real rules
