#!/bin/sh
# The rules compiled by one compiler as a packager might, with flags that would make two
# machines compute different games (every instruction of a recent x86, fused
# multiply-add, x87 arithmetic, fast math), and the game's own flags after them: the
# objects must hold no fused multiply-add, no x87 arithmetic and no call to a library
# function whose last bit may differ between machines. Fast math asked for after the
# game's flags must make every rules source refuse to build.
# Arguments: the build (a line of the table below), a scratch folder, the game's flags,
# "--", the include folders, "--", the rules' sources.
# Exits 77 (skipped) when the build's compiler or its 32-bit libraries are missing.
set -eu
build=$1 scratch=$2
shift 2
flags=
while [ "$1" != -- ]; do flags="$flags $1"; shift; done
shift
includes=
while [ "$1" != -- ]; do [ -z "$1" ] || includes="$includes -I$1"; shift; done
shift

# compiler, its word size and the packager's flags.
case $build in
    gcc) compiler=g++ bits=64 packager="-O3 -march=x86-64-v3 -ffp-contract=fast -mfpmath=387" ;;
    gcc-fast-math) compiler=g++ bits=64 packager="-Ofast -march=x86-64-v3" ;;
    clang-fast-math) compiler=clang++ bits=64 packager="-O3 -march=x86-64-v3 -ffast-math -ffp-contract=fast" ;;
    gcc-32bit) compiler=g++ bits=32 packager="-O3 -march=haswell -ffast-math -mfpmath=387" ;;
    clang-32bit) compiler=clang++ bits=32 packager="-O3 -march=haswell -ffast-math -ffp-contract=fast" ;;
    *) echo "no such build: $build"; exit 2 ;;
esac
if ! command -v "$compiler" >/dev/null; then
    echo "skipped: $compiler is not installed"
    exit 77
fi
compiler="$compiler -m$bits"
rm -rf "$scratch"
mkdir -p "$scratch"
if ! echo 'int main() {}' | $compiler -x c++ - -o "$scratch/probe" 2>/dev/null; then
    echo "skipped: $compiler cannot build $bits-bit programs here (g++-multilib)"
    exit 77
fi

status=0
objects=
for source in "$@"; do
    object="$scratch/$(basename "$(dirname "$source")")-$(basename "$source" .cpp).o"
    # shellcheck disable=SC2086
    if ! $compiler -std=c++17 $packager $flags $includes -c "$source" -o "$object" 2>"$scratch/errors"; then
        cat "$scratch/errors"
        exit 1
    fi
    objects="$objects $object"
    # shellcheck disable=SC2086
    if $compiler -std=c++17 $flags -ffast-math $includes -E "$source" -o /dev/null 2>"$scratch/refusal"; then
        echo "$source builds with fast math"
        status=1
    elif ! grep -q "plain IEEE arithmetic" "$scratch/refusal"; then
        echo "$source fails with fast math, but not for it:"
        cat "$scratch/refusal"
        status=1
    fi
done

# A 32-bit x86 returns a double in an x87 register; loading and storing it is exact,
# so there only the x87's arithmetic counts.
if [ "$bits" = 32 ]; then
    x87='\sf(add|sub|mul|div|sqrt|prem|scale|sin|cos|sincos|tan|patan|2xm1|yl2x|rndint)[a-z0-9]*\s'
else
    x87='\sf(ld|st|stp|mul|add|sub|div|ild|istp|chs|abs|sqrt|com|ucom)[a-z0-9]*\s'
fi
# shellcheck disable=SC2086
listing=$(objdump -d --no-show-raw-insn $objects)
fused=$(echo "$listing" | grep -Ec '\sv?f(n)?m(add|sub)[0-9]{3}' || true)
x87count=$(echo "$listing" | grep -Ec "$x87" || true)
# shellcheck disable=SC2086
calls=$(nm -u $objects | grep -Ew '(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|fma|sincos)f?' || true)
if [ "$fused" -ne 0 ]; then echo "fused multiply-add instructions in the rules: $fused"; status=1; fi
if [ "$x87count" -ne 0 ]; then echo "x87 arithmetic in the rules: $x87count instructions"; status=1; fi
if [ -n "$calls" ]; then echo "library functions in the rules whose result may vary by machine:"; echo "$calls"; status=1; fi
exit $status
