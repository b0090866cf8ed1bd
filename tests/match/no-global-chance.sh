#!/bin/sh
# Every chance of a game comes from its own generator: nothing in the game's sources
# may draw from the C library's hidden one. Argument: the sources' folder.
found=$(grep -rnE '\b(std::)?s?rand(_r)?\s*\(|\brandom\(\)|\bdrand48' "$1" --include=*.cpp --include=*.h |
        grep -vE '^[^:]+:[0-9]+:\s*//')
if [ -n "$found" ]; then
    echo "$found"
    echo "the game draws from the C library's generator above"
    exit 1
fi
