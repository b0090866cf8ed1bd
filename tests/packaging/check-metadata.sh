#!/usr/bin/env bash
# The files an installation adds around the programs: the desktop entries and the
# metainfo pass Debian's validators, the man pages render without warnings and
# describe every option the programs' --help lists.
# Usage: check-metadata.sh PACKAGING_SOURCE_DIR PACKAGING_BUILD_DIR PROGRAM...
set -uo pipefail
source=$1 built=$2
shift 2
status=0
fail() { echo "FAIL: $*"; status=1; }

desktop-file-validate "$source"/*.desktop || fail "desktop entries"
appstreamcli validate --no-net "$built"/*.metainfo.xml || fail "metainfo"

for program in "$@"; do
  name=$(basename "$program")
  page="$built/$name.6.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  text=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null)
  help=$("$program" --help) || fail "$name --help"
  for option in $(grep -oE -- '(^| )--?[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$page does not describe $option"
  done
done
exit $status
