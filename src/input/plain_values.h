// Internal to the reader: the common forms of values, whole in the stream
// buffer. Each looks at the bytes from `p` on and returns the position of the
// separator (or closing delimiter) after the value, or null for anything
// else, which the full syntax then reads. None takes a byte or changes the
// statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "real_conversion.h"
#include "scanner.h"

namespace tolvane::detail {

// An optional sign and up to nine digits (no overflow possible) followed by
// a separator.
inline const unsigned char* plain_integer(const unsigned char* p, const unsigned char* end,
                                          int32_t& value) {
  if (p == end) return nullptr;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const unsigned char* digits = p;
  const unsigned char* limit = end - digits > 9 ? digits + 9 : end;
  int32_t v = 0;
  while (p != limit && is_digit(*p)) v = v * 10 + (*p++ - '0');
  if (p == digits || p == end || !is_separator(*p)) return nullptr;
  value = negative ? -v : v;
  return p;
}

// An optional sign, at most 19 digits with at most one point, no exponent,
// then a separator. When the digits are exact in binary64 one division gives
// the correctly rounded value, as the full conversion would.
inline const unsigned char* plain_real(const unsigned char* p, const unsigned char* end,
                                       double& value) {
  if (p == end) return nullptr;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  // Digits before and after the point in two runs; a run too long for the
  // accumulator is refused below by its count, whatever it added up to.
  const unsigned char* first = p;
  uint64_t digits = 0;
  while (p != end && is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t after_point = 0;
  if (p != end && *p == '.') {
    const unsigned char* fraction = ++p;
    while (p != end && is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    after_point = p - fraction;
    count += after_point;
  }
  if (count == 0 || count > 19 || p == end || !is_separator(*p) || digits > EXACT_LIMIT) {
    return nullptr;
  }
  const double magnitude = after_point == 0
                               ? static_cast<double>(digits)
                               : static_cast<double>(digits) / EXACT_POWERS[after_point];
  value = negative ? -magnitude : magnitude;
  return p;
}

// A quoted value on one line with no doubled delimiter, followed by a
// separator; the closing delimiter's position is returned. Such values are
// short, so one pass byte by byte beats a search per question.
inline const unsigned char* plain_quoted(const unsigned char* p, const unsigned char* end) {
  const unsigned char delimiter = *p++;
  if (delimiter != '\'' && delimiter != '"') return nullptr;
  for (; p != end; ++p) {
    const unsigned char c = *p;
    if (c == delimiter) break;
    if (c == '\n' || c == '\r') return nullptr;  // a line end inside is dropped by the full syntax
  }
  if (p == end || p + 1 == end || !is_separator(p[1])) return nullptr;
  return p;
}

}  // namespace tolvane::detail
