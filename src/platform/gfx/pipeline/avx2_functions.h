#pragma once
// Code built for AVX2 in a program built for plain x86-64, run only where the processor has it (asked
// at run time). KORVEL_X86_AVX2 is defined where such code can be built; every function between
// KORVEL_AVX2_BEGIN and KORVEL_AVX2_END is built for AVX2 (not FMA: each product is rounded as on the
// other paths). Those functions should all have internal linkage, so that no shared inline function
// built for AVX2 can end up being called on a processor without it.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define KORVEL_X86_AVX2 1
#if defined(__clang__)
#define KORVEL_AVX2_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define KORVEL_AVX2_END _Pragma("clang attribute pop")
#else
#define KORVEL_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define KORVEL_AVX2_END _Pragma("GCC pop_options")
#endif
#endif
