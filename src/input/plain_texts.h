// Internal to the reader: the texts most lines hold, a date and time quoted
// or not, measured sixteen bytes at a time. Each returns where the separator
// after such a text lies, with the place of its characters, or null for any
// other text, which the value syntax (value_syntax.h) then reads: what is
// taken here is exactly what it would take. Sixteen bytes may be loaded from
// any byte of the text up to the LF ahead, which stops every search.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <utility>

#include "value_syntax.h"

namespace tolvane::detail {

// The bytes above the blank an unquoted text's search stops at: the
// separators above it, from CHAR_CLASS (a test for the bytes up to the
// blank finds the others), and the asterisk, which may make the text's
// leading digits a repeat count.
inline constexpr std::size_t TEXT_MARK_COUNT = [] {
  std::size_t n = 1;
  for (std::size_t b = ' ' + 1; b < CHAR_CLASS.size(); ++b) n += CHAR_CLASS[b] != CC_VALUE ? 1u : 0u;
  return n;
}();
inline constexpr auto TEXT_MARKS = [] {
  std::array<unsigned char, TEXT_MARK_COUNT> bytes{};
  std::size_t n = 0;
  for (std::size_t b = ' ' + 1; b < CHAR_CLASS.size(); ++b) {
    if (CHAR_CLASS[b] != CC_VALUE) bytes[n++] = static_cast<unsigned char>(b);
  }
  bytes[n] = '*';
  return bytes;
}();

#if defined(__SSE2__)

// Where any of the marks lies: one comparison each.
template <std::size_t... I>
[[gnu::always_inline]] inline __m128i text_marks(__m128i bytes, std::index_sequence<I...>) {
  static_assert(sizeof...(I) > 0);
  return (... | _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(TEXT_MARKS[I]))));
}

// Bit i set where byte i of the sixteen at `p` may end an unquoted text:
// a separator or an asterisk, and every other byte up to the blank, which
// the caller tells from a separator by its class.
[[gnu::always_inline]] inline unsigned unquoted_stop_bits(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
  const __m128i marks = text_marks(bytes, std::make_index_sequence<TEXT_MARK_COUNT>{});
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, marks)));
}

// Bit i set where byte i of the sixteen at `p` is the delimiter or a line
// end.
[[gnu::always_inline]] inline unsigned quoted_stop_bits(const unsigned char* p, int delimiter) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i stops =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(delimiter))),
                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

// The first byte from `p` on whose bit `stop_bits` sets.
template <typename StopBits>
[[gnu::always_inline]] inline const unsigned char* first_stop(const unsigned char* p,
                                                              StopBits stop_bits) {
  for (;;) {
    if (const unsigned bits = stop_bits(p); bits != 0) return p + __builtin_ctz(bits);
    p += 16;
  }
}

// A text from `p`, its first character, which is no separator: quoted with
// no doubled delimiter, no line end and no exclamation mark after it, or
// unquoted with no asterisk (which may make its leading digits a repeat
// count). `begin` and `end` take where its characters lie, `after` the
// class of the separator after it.
[[gnu::always_inline]] inline const unsigned char* plain_text_end(const unsigned char* p,
                                                                  const unsigned char*& begin,
                                                                  const unsigned char*& end,
                                                                  CharClass& after) {
  const int delimiter = *p;
  if (is_quote(delimiter)) {
    const unsigned char* closing = first_stop(
        p + 1, [delimiter](const unsigned char* at)
                   __attribute__((always_inline)) { return quoted_stop_bits(at, delimiter); });
    if (*closing != delimiter) return nullptr;
    after = CHAR_CLASS[closing[1]];
    if (after == CC_VALUE) return nullptr;
    begin = p + 1;
    end = closing;
    return closing + 1;
  }
  // The first byte is no separator: the search starts after it, which
  // finds the end of a text of sixteen bytes in one block.
  if (delimiter < ' ' || delimiter == '*') return nullptr;
  const unsigned char* stop = first_stop(p + 1, unquoted_stop_bits);
  after = CHAR_CLASS[*stop];
  if (after == CC_VALUE) return nullptr;  // an asterisk or a control byte
  begin = p;
  end = stop;
  return stop;
}

#else

inline const unsigned char* plain_text_end(const unsigned char*, const unsigned char*&,
                                           const unsigned char*&, CharClass&) {
  return nullptr;
}

#endif

}  // namespace tolvane::detail
