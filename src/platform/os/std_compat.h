#pragma once
// Two standard functions the libc++ of the WebAssembly build (Emscripten 3.1.6) lacks: from_chars
// for floating point and bit_cast. Elsewhere they are the standard's own; there they are made from
// strtof / strtod (the locale is always "C" there) and memcpy, with the standard's results.
#include <bit>
#include <cerrno>
#include <charconv>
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

// std::from_chars for float and double in the general format.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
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
