#!/bin/sh
# The rules' objects, compiled as a packager might (every instruction of a recent x86,
# fused multiply-add and x87 arithmetic asked for), must hold no fused multiply-add,
# no x87 arithmetic and no call to a library function whose last bit may differ
# between machines. Arguments: the object files.
set -eu
status=0
fused=$(objdump -d --no-show-raw-insn "$@" | grep -Ec '\sv?f(n)?m(add|sub)[0-9]{3}' || true)
x87=$(objdump -d --no-show-raw-insn "$@" | grep -Ec '\sf(ld|st|stp|mul|add|sub|div|ild|istp|chs|abs|sqrt|com|ucom)[a-z0-9]*\s' || true)
calls=$(nm -u "$@" | grep -Ew '(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|fma|sincos)f?' || true)
if [ "$fused" -ne 0 ]; then echo "fused multiply-add instructions in the rules: $fused"; status=1; fi
if [ "$x87" -ne 0 ]; then echo "x87 arithmetic in the rules: $x87 instructions"; status=1; fi
if [ -n "$calls" ]; then echo "library functions in the rules whose result may vary by machine:"; echo "$calls"; status=1; fi
exit $status
