#pragma once
// Whether the tests run under the address sanitizer: every block then carries its shadow, freed blocks
// wait in a quarantine and everything runs many times slower, so tests that measure memory and time
// scale their limits and their inputs to it.

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_TEST_ASAN 1
#endif
#endif

namespace test {

#ifdef KORVEL_TEST_ASAN
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace test
