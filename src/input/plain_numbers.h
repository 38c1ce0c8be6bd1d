// Internal to the reader: the numbers most lines hold, an optional sign and
// digits with at most one point, measured sixteen bytes at a time. Each
// returns where the separator after such a number lies, or null for any
// other text, which the value syntax (value_syntax.h) then reads: what is
// taken here is exactly what it would take, only found without a byte-by-
// byte walk. Sixteen bytes may be loaded from the number's second byte on.
#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "value_syntax.h"

namespace tolvane::detail {

// The length of a sign at a byte: 1 for a sign, 0 otherwise. A load, where
// the two comparisons cost several instructions on every number.
inline constexpr std::array<uint8_t, 256> SIGN_LENGTH = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = is_sign(c) ? 1 : 0;
  return table;
}();

#if defined(__SSE2__)

// Bit i set where byte i of the sixteen at `p` is no digit, and every bit
// from 16 up, so the first set bit is the count of leading digits.
[[gnu::always_inline]] inline unsigned non_digit_bits(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // '0' to '9' move to the ten lowest signed byte values; nothing else does.
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  const __m128i digit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
  return ~static_cast<unsigned>(_mm_movemask_epi8(digit));
}

// An optional sign and one to nine digits, then a separator: within the
// range of any integer, so nothing else about it needs checking. `after`
// takes the separator's class.
[[gnu::always_inline]] inline const unsigned char* plain_integer_end(const unsigned char* p,
                                                                     CharClass& after) {
  const unsigned char* digits = p + SIGN_LENGTH[*p];
  const auto count = static_cast<unsigned>(__builtin_ctz(non_digit_bits(digits)));
  if (count - 1 >= 9) return nullptr;  // no digit, or ten or more
  after = CHAR_CLASS[digits[count]];
  return after != CC_VALUE ? digits + count : nullptr;
}

// An optional sign, digits with at most one point (a point alone too: a
// real of no digits is zero), then a separator, within sixteen bytes after
// the sign: at most 15 significant digits. `point` takes the place of the
// point from `p`, or of the separator where there is none; `after` the
// separator's class.
[[gnu::always_inline]] inline const unsigned char* plain_real_end(const unsigned char* p,
                                                                  uint32_t& point,
                                                                  CharClass& after) {
  const unsigned char* mantissa = p + SIGN_LENGTH[*p];
  unsigned others = non_digit_bits(mantissa);
  auto end = static_cast<unsigned>(__builtin_ctz(others));
  point = static_cast<uint32_t>(mantissa - p) + end;
  if (end < 16 && mantissa[end] == '.') {
    others &= others - 1;
    end = static_cast<unsigned>(__builtin_ctz(others));
  }
  // A sign alone is no real.
  if (end - 1 >= 15) return nullptr;
  after = CHAR_CLASS[mantissa[end]];
  return after != CC_VALUE ? mantissa + end : nullptr;
}

#else

inline const unsigned char* plain_integer_end(const unsigned char*, CharClass&) { return nullptr; }
inline const unsigned char* plain_real_end(const unsigned char*, uint32_t&, CharClass&) {
  return nullptr;
}

#endif

}  // namespace tolvane::detail
