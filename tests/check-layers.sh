#!/bin/sh
# Includes point down: each folder of src/ may include its own folder and the ones
# listed before it, never one listed after. The rules' five folders are one layer.
# Argument: the sources' folder. Prints every include that points up.
set -eu
src=$1
layers="input system display engine rules replay match net play frontend"
rank() {
    case $1 in
        world|heroes|monsters|items|particles) set -- rules ;;
    esac
    n=0
    for layer in $layers; do
        [ "$layer" = "$1" ] && { echo $n; return; }
        n=$((n + 1))
    done
    echo unknown
}
status=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    own=$(rank "$folder")
    if [ "$own" = unknown ]; then echo "src/$folder is in no layer"; status=1; continue; fi
    for included in $(grep -ho '#include "[a-z]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null | sed 's/#include "//; s#/##' | sort -u); do
        other=$(rank "$included")
        if [ "$other" = unknown ] || [ "$other" -gt "$own" ]; then
            grep -l "#include \"$included/" "$dir"*.h "$dir"*.cpp | sed "s#^$src/#src/#; s#\$# includes $included/#"
            status=1
        fi
    done
done
exit $status
