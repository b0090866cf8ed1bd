#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing for building and playing
# ("play"), for building the Debian package ("package") or for building and running
# every test ("test").
set -euo pipefail

build=(cmake g++ make pkg-config liballegro5-dev liballegro-audio5-dev liballegro-acodec5-dev
       liballegro-image5-dev liballegro-ttf5-dev libx11-dev libenet-dev libsodium-dev
       libminiupnpc-dev libnatpmp-dev)
test=(libgtest-dev libgmock-dev xvfb xdotool libgl1-mesa-dri libglx-mesa0 libopenal1
      clang libclang-rt-14-dev g++-multilib desktop-file-utils appstream lintian man-db ninja-build
      iproute2 nftables miniupnpd-nftables)
packaging=(dpkg-dev file)

wanted=("${build[@]}")
case "${1:-play}" in
  package) wanted+=("${packaging[@]}") ;;
  test) wanted+=("${test[@]}" "${packaging[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
