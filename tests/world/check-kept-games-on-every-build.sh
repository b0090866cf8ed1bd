#!/bin/sh
# The game built as a packager might (another compiler, no optimisation, fast math,
# every instruction of this machine, x87 arithmetic asked for) must play every kept
# game as it was recorded: every step's digest the same as in its kept transcript.
# Arguments: the build (a line of the table below), the game's source folder, a
# folder for the build, the kept transcripts' folder, then the recorded games.
# Exits 77 (skipped) when the build's compiler is missing.
set -eu
build=$1 source=$2 folder=$3 kept=$4
shift 4

# compiler, build type and the packager's flags; "None" is what Debian's packaging asks for.
case $build in
    gcc-O0) compiler=g++ type=Debug packager= ;;
    gcc-fast-math) compiler=g++ type=None packager="-Ofast -march=native -mfpmath=387 -ffp-contract=fast" ;;
    clang-fast-math) compiler=clang++ type=None packager="-O3 -march=native -ffast-math -ffp-contract=fast" ;;
    *) echo "no such build: $build"; exit 2 ;;
esac
if ! command -v "$compiler" >/dev/null; then
    echo "skipped: $compiler is not installed"
    exit 77
fi

mkdir -p "$(dirname "$folder")"
if ! cmake -S "$source" -B "$folder" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=$type \
        -DCMAKE_CXX_FLAGS="$packager" -DDUNGEON_TOOLS=OFF >"$folder.log" 2>&1 ||
    ! cmake --build "$folder" --target replay-digest -j4 >>"$folder.log" 2>&1; then
    cat "$folder.log"
    exit 1
fi

status=0
cd "$source"
for game in "$@"; do
    name=$(basename "$game")
    # The kept transcripts hold the digests only, without each step's positions.
    ALSOFT_DRIVERS=null "$folder/tests/replay-digest" "$game" 2>/dev/null | sed 's/ | .*//' >"$folder/$name.digest"
    if ! cmp -s "$folder/$name.digest" "$kept/$name.digest"; then
        echo "$name plays differently; the first line that differs, in this build and as kept:"
        diff "$folder/$name.digest" "$kept/$name.digest" >"$folder/$name.diff" || true
        grep '^<' "$folder/$name.diff" | head -1
        grep '^>' "$folder/$name.diff" | head -1
        status=1
    fi
done
exit $status
