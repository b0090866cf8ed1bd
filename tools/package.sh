#!/usr/bin/env bash
# Builds the Debian package: a Release build with Debian's usual hardening flags,
# installed into a staging tree and packed by CPack. The package lands in the build
# folder (build-package/ unless one is given) and its path is the last line printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}")

bash "$root/tools/deps.sh" package
# Every hardening Debian offers, bind-now included. The flags map the source folder
# away, so they are asked for from there whoever calls, and rebuild nothing needlessly.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$root"
cflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF -DDUNGEON_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
