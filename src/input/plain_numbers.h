// Internal to the reader: the numbers most lines hold, an optional sign and
// digits with at most one point, measured sixteen bytes at a time. Each
// finds where the separator after such a number lies, and declines any
// other text, which the value syntax (value_syntax.h) then reads: what is
// taken here is exactly what it would take, only found without a byte-by-
// byte walk. Sixteen bytes may be loaded from the number's first byte on.
#pragma once

#include <array>
#include <cstddef>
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

// The most bytes the digits and point of a plain real take, after a sign.
inline constexpr std::size_t PLAIN_REAL_PLACES = 15;

#if defined(__SSE2__)

// A number's sixteen bytes from its first: one load measures the number,
// and for values in columns the blanks after it too. The load does not
// wait for the sign to be told, which only clears its bit from the mask of
// other bytes: one number's measure follows the last's, so their waits add
// up.
struct NumberBlock {
  const unsigned char* at;
  __m128i bytes;
};
[[gnu::always_inline]] inline NumberBlock number_block(const unsigned char* p) {
  return {p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}

// Bit i set where byte i of the block is no digit, and every bit from 16
// up, so the first set bit is the count of leading digits. Counts and
// places are full words: they are added to pointers as they are.
[[gnu::always_inline]] inline uint64_t non_digit_bits(const NumberBlock& block) {
  // '0' to '9' move to the ten lowest signed byte values; nothing else does.
  const __m128i moved = _mm_add_epi8(block.bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  const __m128i digit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
  return ~static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(digit)));
}

// Bit i set where byte i of the block is no blank, and every bit from 16
// up. Tabs, which columns seldom hold, count as other bytes here: the
// blank alone is one of the gap's blanks, a run of them part of a gap, and
// what stops it is left to the gap's own test.
static_assert(CHAR_CLASS[' '] == CC_BLANK);
[[gnu::always_inline]] inline uint64_t non_space_bits(const NumberBlock& block) {
  const __m128i spaces = _mm_cmpeq_epi8(block.bytes, _mm_set1_epi8(' '));
  return ~static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(spaces)));
}

// The length from `block.at` of a sign and an integer of one to nine
// digits: within the range of any integer, so nothing else about it needs
// checking. Any other count says the number is no such integer.
[[gnu::always_inline]] inline std::size_t plain_integer_length(const NumberBlock& block,
                                                               uint64_t sign) {
  // A sign is no digit: its bit is set, and cleared.
  return static_cast<std::size_t>(__builtin_ctzll(non_digit_bits(block) ^ sign));
}
inline bool is_plain_integer_length(uint64_t sign, std::size_t length) {
  return length - sign - 1 < 9;
}

// The length from `block.at` of a sign and digits with at most one point
// (a point alone too: a real of no digits is zero), at most 15 significant
// digits. `point` takes the place of the point from `block.at`, or the
// length where there is none.
[[gnu::always_inline]] inline std::size_t plain_real_length(const NumberBlock& block, uint64_t sign,
                                                            uint32_t& point) {
  uint64_t others = non_digit_bits(block) ^ sign;
  auto end = static_cast<std::size_t>(__builtin_ctzll(others));
  point = static_cast<uint32_t>(end);
  // Byte 16 is no further than the line's LF when the sixteen before it are
  // a sign and digits: it may be read, and a point there makes a length of
  // 17.
  if (block.at[end] == '.') {
    others &= others - 1;
    end = static_cast<std::size_t>(__builtin_ctzll(others));
  }
  return end;
}
// A sign alone is no real.
inline bool is_plain_real_length(uint64_t sign, std::size_t length) {
  return length - sign - 1 < PLAIN_REAL_PLACES;
}

// An optional sign and a plain integer, then a separator. `after` takes the
// separator's class.
[[gnu::always_inline]] inline const unsigned char* plain_integer_end(const unsigned char* p,
                                                                     CharClass& after) {
  const NumberBlock block = number_block(p);
  const uint64_t sign = SIGN_LENGTH[*p];
  const std::size_t length = plain_integer_length(block, sign);
  if (!is_plain_integer_length(sign, length)) return nullptr;
  after = CHAR_CLASS[p[length]];
  return after != CC_VALUE ? p + length : nullptr;
}

// An optional sign and a plain real, then a separator. `point` takes the
// place of the point from `p`, or of the separator where there is none;
// `after` the separator's class.
[[gnu::always_inline]] inline const unsigned char* plain_real_end(const unsigned char* p,
                                                                  uint32_t& point,
                                                                  CharClass& after) {
  const NumberBlock block = number_block(p);
  const uint64_t sign = SIGN_LENGTH[*p];
  const std::size_t length = plain_real_length(block, sign, point);
  if (!is_plain_real_length(sign, length)) return nullptr;
  after = CHAR_CLASS[p[length]];
  return after != CC_VALUE ? p + length : nullptr;
}

#else

inline const unsigned char* plain_integer_end(const unsigned char*, CharClass&) { return nullptr; }
inline const unsigned char* plain_real_end(const unsigned char*, uint32_t&, CharClass&) {
  return nullptr;
}

#endif

}  // namespace tolvane::detail
