// Fields of a data line straight from the text a number was read from,
// where that text already is the field's text, give or take blanks and
// zeros: no conversion to a value and back. Each returns false for any
// other text, which then goes through its value.
//
// The texts are those a number is read from (an optional sign, then digits;
// a real's with at most one point), and 16 bytes from `text` on are readable.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data_line.h"

namespace tolvane {

// Room a real field written from text may use: the field and what may
// spill after it, which the caller overwrites or ignores.
inline constexpr int DATA_FIELD_TEXT_ROOM = 24;

namespace detail {

// The low n bytes of a word, n from 0 to 8: a load, where a shift by a
// variable amount costs several instructions.
inline constexpr uint64_t LOW_BYTES[9] = {0,
                                          0xff,
                                          0xffff,
                                          0xffffff,
                                          0xffffffff,
                                          0xffffffffff,
                                          0xffffffffffff,
                                          0xffffffffffffff,
                                          0xffffffffffffffff};

}  // namespace detail

// The first `length` (1 to 8) bytes of a text as one number, the others
// zero: equal texts give equal numbers, and no text gives 0 (no byte of a
// number's text is 0).
inline uint64_t text_word(const unsigned char* text, uint32_t length) {
  uint64_t word = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(&word, text, sizeof word);
  word &= detail::LOW_BYTES[length];
#else
  std::memcpy(&word, text, length);
#endif
  return word;
}

// The 6-column integer field, for an optional minus and digits without a
// leading zero (a lone zero without the minus) in six columns at most: the
// value's own text, right-aligned.
inline bool put_integer_field_text(char* out, const unsigned char* text, uint32_t length) {
  constexpr uint32_t WIDTH = DATA_INTEGER_FIELD_WIDTH;
  static_assert(WIDTH <= 8, "the field is made in one word");
  const bool negative = text[0] == '-';
  const uint32_t digits = length - (negative ? 1 : 0);
  if (length > WIDTH || text[0] == '+' || (text[negative] == '0' && (digits > 1 || negative))) {
    return false;
  }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The text in the field's top bytes, blanks below it.
  const uint32_t blanks = WIDTH - length;
  const uint64_t field =
      (text_word(text, length) << (8 * blanks)) | (0x2020202020202020u & detail::LOW_BYTES[blanks]);
  std::memcpy(out, &field, WIDTH);
#else
  std::memset(out, ' ', WIDTH);
  std::memcpy(out + WIDTH - length, text, length);
#endif
  return true;
}

namespace detail {

// The place of the point among the first `length` (at most 16) bytes of
// `text`, or -1.
inline int32_t point_place(const unsigned char* text, uint32_t length) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const auto points =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')))) &
      ((1u << length) - 1);
  return points != 0 ? static_cast<int32_t>(__builtin_ctz(points)) : -1;
#else
  const void* point = std::memchr(text, '.', length);
  return point != nullptr ? static_cast<int32_t>(static_cast<const unsigned char*>(point) - text)
                          : -1;
#endif
}

}  // namespace detail

// The 14-column field with 4 decimals, for an optional minus, one to eight
// digits before the point without a leading zero (a lone zero), and at most
// four after it: the value is that text, so its field is the text with the
// point in place and zeros after the last decimal. `point` is the place of
// the text's point, `length` where it has none. Writes DATA_FIELD_TEXT_ROOM
// bytes at `out`.
inline bool put_data_field_text(char* out, const unsigned char* text, uint32_t length,
                                uint32_t point) {
  constexpr uint32_t POINT_COLUMN = DATA_FIELD_POINT;  // 9
  constexpr uint32_t DECIMALS = imeds::VALUE_DECIMALS;
  // The point and the zeros after a text's last decimal come from one
  // eight-byte store.
  static_assert(DECIMALS + 1 <= 8);
  const bool negative = text[0] == '-';
  const uint32_t before_point = point - (negative ? 1 : 0);
  // More than four decimals (length - point is 0 without a point, 1 for a
  // point alone): no text of that form.
  if (length - point > DECIMALS + 1) return false;
  // Up to POINT_COLUMN - 1 digits before the point, so that a minus sign
  // fits in front of them.
  if (text[0] == '+' || before_point - 1 >= POINT_COLUMN - 1 ||
      (text[negative] == '0' && before_point > 1)) {
    return false;
  }
  // Blanks, then the text with its point in the point's column (where a
  // text without one ends), then the point if it had none and zeros: each
  // store covers what the one before left past the field's text.
  const uint32_t first = POINT_COLUMN - before_point - (negative ? 1 : 0);
  std::memset(out, ' ', 16);
  std::memcpy(out + first, text, 16);
  std::memcpy(out + first + length, point != length ? "00000000" : ".0000000", 8);
  return true;
}
// The same where the point's place is not known yet.
inline bool put_data_field_text(char* out, const unsigned char* text, uint32_t length) {
  if (length > DATA_FIELD_WIDTH) return false;
  const int32_t point = detail::point_place(text, length);
  return put_data_field_text(out, text, length, point >= 0 ? static_cast<uint32_t>(point) : length);
}

// The same fields from a value, for a text the above decline.
inline void put_integer_field(char* out, int32_t value) {
  detail::write_integer_field(out, DATA_INTEGER_FIELD_WIDTH, value);
}
inline void put_data_field(char* out, double value) { detail::write_data_field(out, value); }

}  // namespace tolvane
