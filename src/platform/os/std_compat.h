#pragma once
// Two standard functions the libc++ of the WebAssembly build (Emscripten 3.1.6) lacks: from_chars
// for floating point and bit_cast. Elsewhere they are the standard's own; there they are made from
// strtof / strtod (the locale is always "C" there), with a fast exact path for plain decimals, and
// memcpy, with the standard's results.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace os {

template <class To, class From>
To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
#endif
}

#if !defined(__cpp_lib_to_chars)
// A whole word of the plain form [-]digits[.digits] whose digits, read as one integer, are exact in T
// and whose fraction has at most as many digits as T holds powers of ten exactly: one division of two
// exact values then rounds correctly, as strtof / strtod would, without the C library's long double
// arithmetic (slow where it is done in software, as in WebAssembly). False for any other word.
template <class T>
bool FromCharsPlainDecimal(const char* first, const char* last, T& value) {
  constexpr std::uint64_t kExactBelow = std::is_same_v<T, float> ? std::uint64_t{1} << 24 : std::uint64_t{1} << 53;
  constexpr int kExactPowers = std::is_same_v<T, float> ? 10 : 22;
  const bool negative = first < last && *first == '-';
  const char* p = negative ? first + 1 : first;
  std::uint64_t digits = 0;
  int fraction = -1, count = 0;  // fraction: digits after the point, -1 before it
  for (; p < last; ++p) {
    if (*p == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (*p < '0' || *p > '9') return false;
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (digits >= kExactBelow) return false;
    ++count;
    if (fraction >= 0 && ++fraction > kExactPowers) return false;
  }
  if (count == 0 || fraction == 0) return false;  // no digits, or a point with none after it
  T scale = 1;
  for (int i = 0; i < fraction; ++i) scale *= 10;
  const T magnitude = static_cast<T>(digits) / scale;
  value = negative ? -magnitude : magnitude;
  return true;
}
#endif

// std::from_chars for float and double in the general format.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  if (FromCharsPlainDecimal(first, last, value)) return {last, std::errc()};
  // strtod would also take blanks and "+" in front and hexadecimal forms, which from_chars does not.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' || *first == '+')
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
    text.resize(digits + 1);
  char* end = nullptr;
  errno = 0;
  const T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end)) : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
#endif
}

}  // namespace os
