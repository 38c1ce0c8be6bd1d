// Internal to the reader: the common forms of values (plain_values.h) once
// more, for a line whose LF is known to be in the stream buffer. The LF is no
// digit, blank, point or delimiter, so it stops every scan here: none needs a
// test for the end of the data, which is what makes a whole line of them
// cheaper than the same values read one by one. Each returns what its
// counterpart in plain_values.h returns for the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "real_conversion.h"
#include "scanner.h"

namespace tolvane::detail {

// An optional sign and one to nine digits, then a separator.
inline const unsigned char* line_integer(const unsigned char* p, int32_t& value) {
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const unsigned char* const digits = p;
  uint64_t v = 0;  // wraps harmlessly on a run too long, which is refused
  while (is_digit(*p)) v = v * 10 + static_cast<uint64_t>(*p++ - '0');
  const std::ptrdiff_t count = p - digits;
  if (count == 0 || count > 9 || !is_separator(*p)) return nullptr;
  const auto magnitude = static_cast<int32_t>(v);
  value = negative ? -magnitude : magnitude;
  return p;
}

// An optional sign, one to 19 digits with at most one point, then a
// separator; the value as plain_real gives it.
inline const unsigned char* line_real(const unsigned char* p, double& value) {
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const unsigned char* const first = p;
  uint64_t digits = 0;
  while (is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t after_point = 0;
  if (*p == '.') {
    const unsigned char* const fraction = ++p;
    while (is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    after_point = p - fraction;
    count += after_point;
  }
  if (count == 0 || !is_separator(*p)) return nullptr;
  // Up to 15 digits are below 2^53 whatever they are.
  if (count > 15 && (count > 19 || digits > EXACT_LIMIT)) return nullptr;
  // Below 2^53, so the signed conversion is exact and the shorter one.
  const auto whole = static_cast<double>(static_cast<int64_t>(digits));
  const double magnitude = after_point == 0 ? whole : whole / EXACT_POWERS[after_point];
  value = negative ? -magnitude : magnitude;
  return p;
}

// The first LF in [p, end), or null; sixteen bytes at a time where
// `load_end`, the end of the buffer's memory, leaves room. Bytes loaded past
// `end` may be left from an earlier fill: an LF there is no line end.
inline const unsigned char* line_end(const unsigned char* p, const unsigned char* end,
                                     const unsigned char* load_end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  while (load_end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf));
    if (mask != 0) {
      const unsigned char* at = p + __builtin_ctz(static_cast<unsigned>(mask));
      return at < end ? at : nullptr;
    }
    if (end - p <= 16) return nullptr;
    p += 16;
  }
#endif
  return static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

// A quoted value without a line end or a doubled delimiter inside, followed
// by a separator; returns the closing delimiter's place. Sixteen bytes at a
// time where `load_end`, the end of the buffer's memory, leaves room: bytes
// loaded beyond the LF are never looked at, since the LF is met first.
inline const unsigned char* line_quoted(const unsigned char* p, const unsigned char* load_end) {
  const unsigned char delimiter = *p++;
  if (delimiter != '\'' && delimiter != '"') return nullptr;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8(static_cast<char>(delimiter));
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (load_end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stops =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, quote),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    const int mask = _mm_movemask_epi8(stops);
    if (mask != 0) {
      p += __builtin_ctz(static_cast<unsigned>(mask));
      break;
    }
    p += 16;
  }
#endif
  while (*p != delimiter && *p != '\n' && *p != '\r') ++p;
  if (*p != delimiter || !is_separator(p[1])) return nullptr;
  return p;
}

}  // namespace tolvane::detail
