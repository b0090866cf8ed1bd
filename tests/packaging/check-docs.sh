#!/usr/bin/env bash
# The package ships the README, settings keys included, where its man pages send the
# reader, as the source tree has it.
# Usage: check-docs.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
package=$(ls "$1"/*.deb) source=$2
readme=/usr/share/doc/deep-dungeon-loot/README.md
dpkg-deb --fsys-tarfile "$package" | tar -xO ".$readme" | cmp - "$source/README.md"
for page in "$source"/packaging/*.6.in; do
  grep -qF "$readme" "$page" || { echo "FAIL: $page does not name $readme"; exit 1; }
done
