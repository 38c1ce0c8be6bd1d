// Internal to the reader: the syntax of one value, and of the gap between two
// values, written once. Each scan reads an integer, a real or a text value,
// or a null value, with the repeat prefix in front of it, from a character
// source, and stops at the separator after it; scan_gap reads on from there
// to the next value. Two sources use them:
//
// - the statement's own characters (value_readers.h), through next_char:
//   refills, CR LF pairs, a pending character, the end of the data;
// - a line whose LF is known to be in the stream buffer (plain_line.h),
//   byte by byte from a pointer, with no test for the end of the data.
//
// A source also says what becomes of the things only the general route
// takes (a repeat count, a doubled delimiter, a line end inside quotes, an
// exclamation mark after them): the statement's source takes them, the
// line's declines, and the statement then reads the line by the same scans.
//
// A source offers:
//   int next();                      the next character
//   int digits(int c, uint64_t& v);  v takes c and the digits after it
//                                    (add_digit); returns the character after
//   bool repeat(uint64_t count);     a repeat count: true to read on
//   void significant_digit(int c);   a real's digit from its first nonzero on
//   void text_begin();               a text's characters start at the next one
//   void text_begin_with(int c);     ... or with c, just taken
//   void text_char(int c);           one character of a text
//   int text_run(int c);             c and the characters up to a separator
//                                    belong to the text; returns the separator
//   int quoted_run(int delimiter);   the characters up to the delimiter or a
//                                    line end belong to the text; returns it
//   void text_end();                 the text ended before the character
//                                    just taken (its separator or delimiter)
//   bool doubled_delimiter();        a doubled delimiter stands for one: true
//                                    to read on
//   bool quoted_line_end();          a line end inside quotes: true to read on
//   bool mark_after_quotes(int c);   '!' after the closing delimiter: true
//                                    when left pending for the next value
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "real_conversion.h"
#include "scanner.h"

namespace tolvane::detail {

// How a scan ended. SCAN_VALUE and SCAN_NULL leave the separator after the
// value (or null value) taken, in the scan's `separator`; SCAN_BAD stops at
// the first character outside the syntax; SCAN_DECLINED stops where the
// source declined.
enum ScanOutcome { SCAN_VALUE, SCAN_NULL, SCAN_BAD, SCAN_DECLINED };

// Every scan is inlined into its caller: there its state stays in registers
// and what the caller does not use of it (a real's digits when only its
// text is wanted) is left out.
#define TOLVANE_SCAN [[gnu::always_inline]] inline

// Digits are accumulated as they are scanned; once past every limit the
// accumulator stops growing, so any length of digits is safe.
inline constexpr uint64_t DIGITS_SATURATED = 10'000'000'000ull;
inline uint64_t add_digit(uint64_t v, int c) {
  return v < DIGITS_SATURATED ? v * 10 + static_cast<uint64_t>(c - '0') : v;
}

inline constexpr bool is_sign(int c) { return c == '+' || c == '-'; }
inline bool is_quote(int c) { return c == '\'' || c == '"'; }

// The rules every value shares. A separator as the value's first character
// is a null value: true, with it kept as the separator.
template <typename Scan>
TOLVANE_SCAN bool null_value(int c, Scan& s) {
  if (!is_separator(c)) return false;
  s.separator = c;
  return true;
}

// The repeat prefix: `count` digits have been read, then an asterisk. The
// value, or a null value, follows at once: SCAN_VALUE with `c` its first
// character, or SCAN_NULL; SCAN_DECLINED where the source takes no count.
template <typename Source, typename Scan>
TOLVANE_SCAN ScanOutcome after_repeat_count(Source& in, uint64_t count, Scan& s, int& c) {
  if (!in.repeat(count)) return SCAN_DECLINED;
  c = in.next();
  return null_value(c, s) ? SCAN_NULL : SCAN_VALUE;
}

// ---- The gap between values ---------------------------------------------

// After a value, from the separator that ends it: blanks and tabs with at
// most one comma or semicolon among them, up to the first character of the
// next value on the line. A second comma or semicolon there stands for a
// null value; a line end or a slash ends the line's values.
enum GapOutcome { GAP_VALUE, GAP_NULL, GAP_END, GAP_GOES_ON };

// The rule, one byte's class at a time: `delimiters` counts the commas and
// semicolons of the gap so far. GAP_GOES_ON while the gap goes on.
constexpr GapOutcome gap_step(CharClass k, int& delimiters) {
  switch (k) {
    case CC_VALUE:
      return GAP_VALUE;
    case CC_BLANK:
      return GAP_GOES_ON;
    case CC_DELIMITER:
      return ++delimiters > 1 ? GAP_NULL : GAP_GOES_ON;
    case CC_END:
      break;
  }
  return GAP_END;
}

// The rule's first step from a character handed around (a byte value), before
// any delimiter: GAP_VALUE where the gap ends at a value's first character,
// GAP_END at a line end or slash, GAP_GOES_ON at a blank or delimiter.
constexpr GapOutcome gap_step_from(int c, int& delimiters) {
  return gap_step(CHAR_CLASS[static_cast<unsigned char>(c)], delimiters);
}
constexpr GapOutcome gap_first_step(int c) {
  int delimiters = 0;
  return gap_step_from(c, delimiters);
}

// The gap from `c` (the separator after a value, taken) over a source: how
// it ends, with `c` the character it ends at, taken too.
template <typename Source>
TOLVANE_SCAN GapOutcome scan_gap(Source& in, int& c) {
  int delimiters = 0;
  for (;;) {
    const GapOutcome o = gap_step(CHAR_CLASS[static_cast<unsigned char>(c)], delimiters);
    if (o != GAP_GOES_ON) return o;
    c = in.next();
  }
}

// The rule over the classes of a gap's bytes, the first its separator's:
// what the fast routes' own tests of a gap are proven equal to.
constexpr GapOutcome gap_of_classes(std::initializer_list<CharClass> classes) {
  int delimiters = 0;
  for (const CharClass k : classes) {
    if (const GapOutcome o = gap_step(k, delimiters); o != GAP_GOES_ON) return o;
  }
  return GAP_GOES_ON;
}

// The bytes of one class, from CHAR_CLASS, for tests that look at many
// bytes at once (sixteen at a time: one comparison per byte listed).
constexpr std::size_t class_size(CharClass k) {
  std::size_t n = 0;
  for (const CharClass c : CHAR_CLASS) n += c == k ? 1 : 0;
  return n;
}
template <CharClass K>
inline constexpr auto CLASS_BYTES = [] {
  std::array<unsigned char, class_size(K)> bytes{};
  std::size_t n = 0;
  for (std::size_t b = 0; b < CHAR_CLASS.size(); ++b) {
    if (CHAR_CLASS[b] == K) bytes[n++] = static_cast<unsigned char>(b);
  }
  return bytes;
}();

// ---- Integers -------------------------------------------------------------

struct IntegerScan {
  uint64_t digits = 0;  // saturated, see add_digit
  bool negative = false;
  int separator = 0;
};

// An optional sign and digits, or r* in front of them or of a null value.
// The classes of the first character are tested most common first.
template <typename Source>
TOLVANE_SCAN ScanOutcome scan_integer(Source& in, IntegerScan& s) {
  int c = in.next();
  if (is_digit(c)) {
    c = in.digits(c, s.digits);
    if (is_separator(c)) {
      s.separator = c;
      return SCAN_VALUE;
    }
    if (c != '*') return SCAN_BAD;
    // A repeat count: no sign may stand before it.
    const uint64_t count = s.digits;
    s.digits = 0;
    if (const ScanOutcome o = after_repeat_count(in, count, s, c); o != SCAN_VALUE) return o;
    if (is_sign(c)) {
      s.negative = c == '-';
      c = in.next();
    }
    if (!is_digit(c)) return SCAN_BAD;
  } else if (is_sign(c)) {
    s.negative = c == '-';
    c = in.next();
    if (!is_digit(c)) return SCAN_BAD;
  } else {
    return null_value(c, s) ? SCAN_NULL : SCAN_BAD;
  }
  c = in.digits(c, s.digits);
  if (!is_separator(c)) return SCAN_BAD;
  s.separator = c;
  return SCAN_VALUE;
}

// The range of an integer value: symmetric, so -2147483648 is refused like
// 2147483648.
inline constexpr uint64_t INTEGER_LIMIT = 2'147'483'647;
inline constexpr uint64_t REPEAT_LIMIT = 200'000'000;

inline int32_t integer_of(const IntegerScan& s) {
  const auto magnitude = static_cast<int32_t>(s.digits);
  return s.negative ? -magnitude : magnitude;
}

// ---- Reals ----------------------------------------------------------------

// What a real's scan has found. The significant digits (from the first
// nonzero one on) go to the source; the first 19 are also accumulated here
// for the exact case of the conversion.
struct RealScan {
  uint64_t leading = 0;
  std::size_t significant = 0;
  int64_t after_point = 0;  // digits after the point, leading zeros included
  int64_t exponent = 0;     // saturated at EXPONENT_SATURATED
  bool point = false;
  bool negative = false;
  bool exponent_given = false;  // a letter or sign of an exponent was read
  double special = 0.0;         // infinity or NaN, when `is_special`
  bool is_special = false;
  int separator = 0;
};

inline constexpr int64_t EXPONENT_SATURATED = 1'000'000'000'000;

// A real written with digits alone: an optional sign, digits and at most one
// point, no exponent, not infinity or NaN.
inline bool written_in_digits(const RealScan& r) { return !r.exponent_given && !r.is_special; }

inline int lower(int c) { return c | 0x20; }  // for comparing letters only

namespace real_syntax {

// Digits from `c` (a digit) on; returns the character after them. Zeros
// before the first significant digit only count as places.
template <typename Source>
TOLVANE_SCAN int mantissa_digits(Source& in, RealScan& r, int c) {
  int64_t places = 0;
  if (r.significant == 0) {
    while (c == '0') {
      ++places;
      c = in.next();
    }
  }
  while (is_digit(c)) {
    ++places;
    if (r.significant < 19) r.leading = r.leading * 10 + static_cast<uint64_t>(c - '0');
    ++r.significant;
    in.significant_digit(c);
    c = in.next();
  }
  if (r.point) r.after_point += places;
  return c;
}

// Exponent digits from `c` on, up to the separator that ends the value.
template <typename Source>
TOLVANE_SCAN ScanOutcome exponent_digits(Source& in, RealScan& r, bool negative, int c) {
  r.exponent_given = true;
  if (!is_digit(c)) return SCAN_BAD;
  int64_t exponent = 0;
  do {
    if (exponent < EXPONENT_SATURATED) exponent = exponent * 10 + (c - '0');
    c = in.next();
  } while (is_digit(c));
  if (!is_separator(c)) return SCAN_BAD;
  r.exponent = negative ? -exponent : exponent;
  r.separator = c;
  return SCAN_VALUE;
}

// After the mantissa: an exponent letter, an exponent sign written without a
// letter (1.5-3), or the separator that ends the value.
template <typename Source>
TOLVANE_SCAN ScanOutcome after_mantissa(Source& in, RealScan& r, int c) {
  if (is_separator(c)) {
    r.separator = c;
    return SCAN_VALUE;
  }
  switch (c) {
    case 'e':
    case 'E':
    case 'd':
    case 'D': {
      c = in.next();
      bool negative = false;
      if (is_sign(c)) {
        negative = c == '-';
        c = in.next();
      }
      return exponent_digits(in, r, negative, c);
    }
    case '+':
    case '-':
      return exponent_digits(in, r, c == '-', in.next());
    default:
      return SCAN_BAD;
  }
}

// The mantissa from `c` on: digits and at most one point.
template <typename Source>
TOLVANE_SCAN ScanOutcome mantissa_rest(Source& in, RealScan& r, int c) {
  for (;;) {
    if (is_digit(c)) c = mantissa_digits(in, r, c);
    if (c != '.') break;
    if (r.point) return SCAN_BAD;
    r.point = true;
    c = in.next();
  }
  return after_mantissa(in, r, c);
}

// Spelled-out letters in any case, each checked as it comes.
template <typename Source>
TOLVANE_SCAN bool expect_letters(Source& in, const char* letters) {
  for (; *letters != '\0'; ++letters) {
    if (lower(in.next()) != *letters) return false;
  }
  return true;
}

inline bool starts_infinity_or_nan(int c) { return lower(c) == 'i' || lower(c) == 'n'; }

// inf, infinity or nan (the first letter already taken), then a separator.
template <typename Source>
TOLVANE_SCAN ScanOutcome infinity_or_nan(Source& in, RealScan& r, int c) {
  if (lower(c) == 'i') {
    if (!expect_letters(in, "nf")) return SCAN_BAD;
    c = in.next();
    if (lower(c) == 'i') {
      if (!expect_letters(in, "nity")) return SCAN_BAD;
      c = in.next();
    }
    r.special = std::numeric_limits<double>::infinity();
  } else {
    if (!expect_letters(in, "an")) return SCAN_BAD;
    c = in.next();
    r.special = std::numeric_limits<double>::quiet_NaN();
  }
  if (!is_separator(c)) return SCAN_BAD;
  r.is_special = true;
  r.separator = c;
  return SCAN_VALUE;
}

// After a sign, or after a repeat count: a digit, a point, or inf/nan.
template <typename Source>
TOLVANE_SCAN ScanOutcome after_sign(Source& in, RealScan& r, int c) {
  if (is_digit(c) || c == '.') return mantissa_rest(in, r, c);
  if (starts_infinity_or_nan(c)) return infinity_or_nan(in, r, c);
  return SCAN_BAD;
}

}  // namespace real_syntax

// A real: an optional sign, digits with at most one point, an exponent
// (e, E, d or D, or a sign alone), or inf, infinity, nan; or r* in front of
// it or of a null value.
template <typename Source>
TOLVANE_SCAN ScanOutcome scan_real(Source& in, RealScan& r) {
  using namespace real_syntax;
  int c = in.next();
  if (!is_digit(c)) {
    if (is_sign(c)) {
      r.negative = c == '-';
      return after_sign(in, r, in.next());
    }
    if (c == '.') return mantissa_rest(in, r, c);
    if (starts_infinity_or_nan(c)) return infinity_or_nan(in, r, c);
    return null_value(c, r) ? SCAN_NULL : SCAN_BAD;
  }
  c = mantissa_digits(in, r, c);
  if (c != '*') return mantissa_rest(in, r, c);
  // The digits were a repeat count. Their value is `leading`: exact up to
  // 19 digits, and beyond every limit of a count with more.
  const uint64_t count = r.leading;
  r = RealScan{};
  if (const ScanOutcome o = after_repeat_count(in, count, r, c); o != SCAN_VALUE) return o;
  if (is_sign(c)) {
    r.negative = c == '-';
    c = in.next();
  }
  return after_sign(in, r, c);
}

// The value of a real's scan; `digits` holds its significant digits with
// EXPONENT_ROOM writable bytes after them.
inline double real_of(const RealScan& r, char* digits) {
  double magnitude = r.special;  // zero too for a mantissa without any nonzero digit
  if (!r.is_special && r.significant > 0) {
    magnitude = decimal_magnitude(
        DecimalDigits{r.leading, r.significant, r.exponent - r.after_point}, digits);
  }
  return r.negative ? -magnitude : magnitude;
}

// ---- Texts ----------------------------------------------------------------

struct TextScan {
  int separator = 0;  // after the value; '!' when left pending
};

namespace text_syntax {

// Unquoted text from `c` on: every character up to the separator that ends it.
template <typename Source>
TOLVANE_SCAN ScanOutcome unquoted(Source& in, TextScan& t, int c) {
  t.separator = in.text_run(c);
  in.text_end();
  return SCAN_VALUE;
}

// Quoted text after its opening `delimiter`. A doubled delimiter stands for
// one; line ends inside are dropped, so the text goes on with the next line.
template <typename Source>
TOLVANE_SCAN ScanOutcome quoted(Source& in, TextScan& t, int delimiter) {
  in.text_begin();
  for (;;) {
    const int c = in.quoted_run(delimiter);
    if (c != delimiter) {
      if (!in.quoted_line_end()) return SCAN_DECLINED;
      continue;
    }
    in.text_end();
    const int after = in.next();
    if (after == delimiter) {
      if (!in.doubled_delimiter()) return SCAN_DECLINED;
      in.text_char(delimiter);
      continue;
    }
    // An exclamation mark may follow the closing delimiter; it is left for
    // whatever the statement reads next.
    if (after == '!') {
      if (!in.mark_after_quotes(after)) return SCAN_DECLINED;
    } else if (!is_separator(after)) {
      return SCAN_BAD;
    }
    t.separator = after;
    return SCAN_VALUE;
  }
}

}  // namespace text_syntax

// A text: quoted by ' or ", or unquoted up to a separator; or r* in front of
// it or of a null value, where r is digits right before the asterisk.
template <typename Source>
TOLVANE_SCAN ScanOutcome scan_text(Source& in, TextScan& t) {
  using namespace text_syntax;
  int c = in.next();
  if (null_value(c, t)) return SCAN_NULL;
  if (is_quote(c)) return quoted(in, t, c);
  in.text_begin_with(c);
  if (!is_digit(c)) return unquoted(in, t, c);
  // Leading digits: the text itself, or a repeat count when an asterisk
  // follows them.
  uint64_t count = 0;
  do {
    count = add_digit(count, c);
    in.text_char(c);
    c = in.next();
  } while (is_digit(c));
  if (c != '*') {
    if (is_separator(c)) {
      t.separator = c;
      in.text_end();
      return SCAN_VALUE;
    }
    return unquoted(in, t, c);
  }
  if (const ScanOutcome o = after_repeat_count(in, count, t, c); o != SCAN_VALUE) return o;
  if (is_quote(c)) return quoted(in, t, c);
  in.text_begin_with(c);
  return unquoted(in, t, c);
}

}  // namespace tolvane::detail
