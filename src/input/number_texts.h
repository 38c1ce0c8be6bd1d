// Numbers taken as their text, unconverted, for a caller that can often use
// the digits as they stand (IntegerText, RealText and the values they read
// as), and, internal to the reader, how a line of them is read. After the
// line's first value such a line is read from bit masks of 64 bytes (blank,
// digit, point, minus): where each value lies and whether it has a common
// form are a few bit operations per value, with no pass over its bytes one
// by one and no value depending on where the one before it ended.
//
// Only the plainest lines are taken this way: blanks alone between the
// values, every value within the 64 bytes, no plus sign. Any other line is
// left to the byte-by-byte readers (line_values.h): this path never refuses
// a line, it only declines one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "line_values.h"
#include "scanner.h"

namespace tolvane {

// Read-only texts of numbers in the stream buffer, in a common form (an
// optional sign, then digits; a real's with at most one point among them).
// They stay valid until the unit is read again; NUMBER_TEXT_ROOM bytes from
// `text` on may be loaded.
inline constexpr std::ptrdiff_t NUMBER_TEXT_ROOM = 16;
// Like a number target, such a target is left unset until a value is read
// into it.
struct IntegerText {
  const unsigned char* text;
  uint32_t length;  // sign included

  IntegerText() {}
  IntegerText(const unsigned char* t, uint32_t n) : text(t), length(n) {}
};
struct RealText {
  const unsigned char* text;
  uint32_t length;  // sign and point included

  RealText() {}
  RealText(const unsigned char* t, uint32_t n) : text(t), length(n) {}
};

// The values the texts read as: what an int32_t or a double target takes
// from the same bytes.
inline int32_t integer_value(const IntegerText& t) {
  int32_t value = 0;
  detail::line_integer(t.text, value);
  return value;
}
inline double real_value(const RealText& t) {
  double value = 0.0;
  detail::line_real(t.text, value);
  return value;
}

namespace detail {

inline constexpr std::ptrdiff_t TEXT_WINDOW = 64;
// A window and a value's room from its last possible start.
inline constexpr std::ptrdiff_t TEXT_WINDOW_ROOM = TEXT_WINDOW + NUMBER_TEXT_ROOM;

// Bit i tells what window[i] is. A plus sign is none of them: the rare
// line with one is left to the byte-by-byte readers.
struct NumberMasks {
  uint64_t blank;   // ' ' only: a tab is left to the full syntax
  uint64_t number;  // digit, point or minus: what a value is made of
  uint64_t point;
  uint64_t sign;  // '-'
};

inline NumberMasks number_masks(const unsigned char* window) {
  uint64_t blank = 0, digit = 0, point = 0, minus = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  for (int k = 0; k < TEXT_WINDOW / 16; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * k));
    const __m128i value = _mm_sub_epi8(bytes, zero);  // a digit's value, below 10 unsigned
    const auto bits = [k](__m128i mask) {
      return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))) << (16 * k);
    };
    blank |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
    digit |= bits(_mm_cmpeq_epi8(_mm_min_epu8(value, nine), value));
    point |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
    minus |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
  }
#else
  for (int i = 0; i < TEXT_WINDOW; ++i) {
    const unsigned char c = window[i];
    const uint64_t bit = uint64_t{1} << i;
    if (c == ' ') blank |= bit;
    if (is_digit(c)) digit |= bit;
    if (c == '.') point |= bit;
    if (c == '-') minus |= bit;
  }
#endif
  return {blank, digit | point | minus, point, minus};
}

// Reads the texts of `targets` from `window`, the separator after the line's
// first value. Returns where the last value ends, or null when the line is
// not of the plainest form: the byte-by-byte readers then read it from
// `window` again. TEXT_WINDOW_ROOM bytes from `window` on must be within the
// buffer's memory; the LF that ends the line, wherever it is, ends every
// value, so bytes loaded beyond it decide nothing.
//
// The values are found one by one, each from the masks alone; whether
// they all have a common form is then settled for the whole line at once.
template <typename... Targets>
const unsigned char* read_masked_texts(const unsigned char* window, Targets&... targets) {
  const NumberMasks m = number_masks(window);
  uint64_t starts = m.number & ~(m.number << 1);
  uint64_t ends = ~m.number & (m.number << 1);  // the byte after each value
  const uint64_t value_starts = starts;
  unsigned end = 0;
  unsigned integers_end = 0;  // where the last integer ends
  auto one = [&](auto& target) __attribute__((always_inline)) {
    // A value that reaches the window's end has no end bit, so the last
    // value's end is missing where the line goes on past the window.
    if (ends == 0) return false;
    const auto start = static_cast<unsigned>(__builtin_ctzll(starts));
    end = static_cast<unsigned>(__builtin_ctzll(ends));
    starts &= starts - 1;
    ends &= ends - 1;
    target = {window + start, end - start};
    if constexpr (std::is_same_v<std::decay_t<decltype(target)>, IntegerText>) integers_end = end;
    return true;
  };
  if (!(one(targets) && ...)) return nullptr;

  const uint64_t line = (uint64_t{1} << end) - 1;  // up to the last value's end
  const uint64_t digits = m.number & ~(m.point | m.sign);
  // Nothing but blanks between the values, a sign only first in a value.
  uint64_t wrong = (~(m.blank | m.number) | (m.sign & ~value_starts)) & line;
  // A value of no digit: from its start, its signs and points run into
  // whatever ends it (at the last value's end at the latest); adding one at
  // the start carries to there.
  const uint64_t signs_points = m.point | m.sign;
  const uint64_t after_signs_points =
      (signs_points + (value_starts & signs_points)) & ~signs_points;
  wrong |= after_signs_points & ~digits & (line | (line + 1));
  // Two points in a value: the digits after a point run into the next.
  const uint64_t after_point = (m.point << 1) & digits;
  wrong |= (((digits + after_point) & ~digits & m.point) | (m.point & (m.point << 1))) & line;
  // Ten bytes or more: more digits than a value here may have.
  const uint64_t two = m.number & (m.number >> 1);
  const uint64_t four = two & (two >> 2);
  const uint64_t eight = four & (four >> 4);
  wrong |= eight & (two >> 8) & line;
  // No point in an integer: none before the last integer's end. (A line
  // with a real before an integer, which no usual line has, is declined.)
  wrong |= m.point & ((uint64_t{1} << integers_end) - 1);
  if (wrong != 0 || !is_separator(window[end])) return nullptr;
  return window + end;
}

template <typename T>
inline constexpr bool is_number_text =
    std::is_same_v<T, IntegerText> || std::is_same_v<T, RealText>;

}  // namespace detail
}  // namespace tolvane
