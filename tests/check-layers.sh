#!/bin/sh
# Includes point down: each folder of src/ may include itself and the folders its
# line names, nothing else. A new folder gets a line here, or the check fails.
# Argument: the sources' folder. Prints every include a folder may not make.
set -eu
src=$1
allowed() {
    case $1 in
        heroinput) echo "" ;;
        input) echo "heroinput" ;;
        system) echo "heroinput input" ;;
        display) echo "" ;;
        engine) echo "display heroinput input system" ;;
        # The rules: the world and what lives in it. They load their pictures and
        # sounds through the engine's one helper, and draw nothing but themselves;
        # the camera takes the game's size from the display.
        world) echo "display engine heroinput" ;;
        particles) echo "engine world" ;;
        heroes) echo "engine heroinput items monsters particles world" ;;
        items) echo "engine heroes particles world" ;;
        monsters) echo "engine heroes particles world" ;;
        replay) echo "heroinput system" ;;
        match) echo "heroes heroinput items monsters particles replay world" ;;
        rollback) echo "heroinput" ;;
        net) echo "heroinput replay rollback system" ;;
        # Asks the home router to open the host's port; knows nothing of the game.
        router) echo "" ;;
        # The computer's play: it reads the match and gives inputs, as a player does.
        partner) echo "heroes heroinput items match monsters world" ;;
        session) echo "heroes heroinput match net partner replay rollback system world" ;;
        play) echo "display engine heroes heroinput input items match particles replay session system world" ;;
        frontend) echo "display engine heroes heroinput input match net play replay router session system world" ;;
        *) echo "unknown" ;;
    esac
}
status=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    may=$(allowed "$folder")
    if [ "$may" = unknown ]; then echo "src/$folder has no line in tests/check-layers.sh"; status=1; continue; fi
    for included in $(grep -ho '#include "[a-z]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null | sed 's/#include "//; s#/##' | sort -u); do
        [ "$included" = "$folder" ] && continue
        case " $may " in
            *" $included "*) continue ;;
        esac
        grep -l "#include \"$included/" "$dir"*.h "$dir"*.cpp | sed "s#^$src/#src/#; s#\$# includes $included/#"
        status=1
    done
done
exit $status
