#!/usr/bin/env bash
# The project configures and builds with Ninja as with Make: a target named as a file
# of its folder is a cycle (or a second rule) to Ninja alone. The installed files'
# folder is built whole; loading the manifest checks every other folder's rules.
# Usage: check-ninja.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
cmake -G Ninja -S "$source" -B "$build" >/dev/null
ninja -C "$build" -w phonycycle=err -w dupbuild=err packaging/all
