#pragma once

// The rules' arithmetic must round every operation to a double, the same on every
// machine and with every compiler: SSE2 on x86, never the x87's wider registers, and
// no fast math, which reorders and contracts sums as each compiler sees fit. Every
// header of the rules that computes in floating point includes this one.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(__SSE2_MATH__)
#error "the game's rules need SSE2 arithmetic (-msse2 -mfpmath=sse)"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "the game's rules need every double operation rounded to double"
#endif
#ifdef __FAST_MATH__
#error "the game's rules need plain IEEE arithmetic (-fno-fast-math -ffp-contract=off)"
#endif
