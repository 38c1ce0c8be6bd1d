// Internal to the reader: the bytes of one line as the source of the value
// syntax (value_syntax.h), for a line whose LF is known to lie ahead. The LF
// is a separator and a line end, so it stops every scan: no test for the
// end of the data is needed, which is what makes a whole line of values
// cheaper than the same values read one by one. It declines everything only
// the statement's own characters take (repeat counts, doubled delimiters,
// line ends inside quotes, an exclamation mark after them); a text's place
// is kept as where it begins and ends in the line.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "real_conversion.h"
#include "value_syntax.h"

namespace tolvane::detail {

// Room for the significant digits a line's real may have: more are left to
// the statement's own characters.
inline constexpr std::size_t LINE_REAL_DIGITS = 19;

// KEEP_DIGITS: a real's significant digits are kept in `digit_room`
// (LINE_REAL_DIGITS + EXPONENT_ROOM bytes) for its conversion.
template <bool KEEP_DIGITS>
struct LineSource {
  const unsigned char* p;
  char* digit_room = nullptr;
  std::size_t digits_kept = 0;
  const unsigned char* text_begin_at = nullptr;
  const unsigned char* text_end_at = nullptr;
  // Sixteen bytes may be loaded from any byte up to the LF ahead: the
  // bytes lie in a buffer with that room after the LF.
  bool blocks = false;

  int next() { return *p++; }
  int digits(int c, uint64_t& v) {
    v = add_digit(v, c);
    while (is_digit(*p)) v = add_digit(v, *p++);
    return *p++;
  }
  bool repeat(uint64_t) { return false; }
  void significant_digit(int c) {
    if constexpr (KEEP_DIGITS) {
      if (digits_kept < LINE_REAL_DIGITS) digit_room[digits_kept++] = static_cast<char>(c);
    }
  }
  void text_begin() { text_begin_at = p; }
  void text_begin_with(int) { text_begin_at = p - 1; }
  void text_char(int) {}
  int text_run(int) {
#if defined(__SSE2__)
    // An unquoted text (a date and time) is often longer than a number: its
    // end is looked for sixteen bytes at a time. The LF ahead stops the search.
    while (blocks) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i separators = _mm_setzero_si128();
      for (const char c : SEPARATORS) {
        separators = _mm_or_si128(separators, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
      }
      if (const int mask = _mm_movemask_epi8(separators); mask != 0) {
        p += __builtin_ctz(static_cast<unsigned>(mask));
        return *p++;
      }
      p += 16;
    }
#endif
    while (!is_separator(*p)) ++p;
    return *p++;
  }
  int quoted_run(int delimiter) {
#if defined(__SSE2__)
    // A quoted text is often longer than a number: its end is looked for
    // sixteen bytes at a time. The LF ahead stops the search.
    const __m128i quote = _mm_set1_epi8(static_cast<char>(delimiter));
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (blocks) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i stops =
          _mm_or_si128(_mm_cmpeq_epi8(bytes, quote),
                       _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
      if (const int mask = _mm_movemask_epi8(stops); mask != 0) {
        p += __builtin_ctz(static_cast<unsigned>(mask));
        return *p++;
      }
      p += 16;
    }
#endif
    while (*p != delimiter && !is_line_end(*p)) ++p;
    return *p++;
  }
  void text_end() { text_end_at = p - 1; }
  bool doubled_delimiter() { return false; }
  bool quoted_line_end() { return false; }
  bool mark_after_quotes(int) { return false; }

  // Where the separator after the value just scanned lies.
  const unsigned char* separator_at() const { return p - 1; }
};

}  // namespace tolvane::detail
