// A whole read statement in the form most lines of data take, read by the
// value syntax (value_syntax.h) straight from the stream buffer: every
// target's value on the statement's first line, in the buffer up to the
// line's LF, separated by blanks and tabs, or by one comma or semicolon
// with or without blanks around it. Such a line reads as the targets one by
// one would read it, so it is taken at once; any other line (a null value,
// a slash, a repeat count, a record going on over the line end, a lone CR,
// a doubled delimiter, or anything the syntax refuses) is left to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "line_cache.h"
#include "line_source.h"
#include "number_texts.h"
#include "plain_numbers.h"
#include "plain_texts.h"
#include "value_readers.h"

namespace tolvane {

// A text target whose value the caller never looks at: read by the same
// rules as a TextField, and not stored.
struct UnusedText {};

// How the gaps of a line taken whole are passed: one by one; for values in
// columns, each number's gap from the sixteen bytes that measured it, where
// long runs of blanks cost no more than one; or, where a comma, semicolon
// or tab separates the values, each gap first compared with the line's
// first, byte for byte, which tells both where a number ends and that the
// gap is one; or, where longer gaps mix blanks with a comma or semicolon
// (columns with commas between them), each found by bit searches over the
// blanks among the sixteen bytes that measured the number before it. Every form
// reads every line alike; each line's first gap chooses the form of the
// next (the lines of a file are mostly laid out alike), which next_gap_form
// tells.
enum GapForm : unsigned char { GAPS_SHORT, GAPS_COLUMNS, GAPS_REPEATED, GAPS_MIXED };

namespace detail {

// Where a text value lies in the buffer.
struct PlainText {
  const unsigned char* begin;
  std::size_t length;
};

template <typename Target>
using PlainSlot =
    std::conditional_t<std::is_same_v<Target, TextField> || std::is_same_v<Target, UnusedText>,
                       PlainText, Target>;

// What a line's values are read within.
struct LineScan {
  std::size_t text_limit;  // longer text would first grow the value buffer
  // Where gaps repeat the first: its bytes, and as many low bytes set in
  // gap_mask as it has (one to three).
  uint32_t gap_bytes = 0;
  uint32_t gap_mask = 0;
  uint32_t gap_length = 0;
};

// Sixteen bytes may be loaded from any byte of a line up to its LF: the
// scans of a line pass its bytes in blocks of that size, and its number
// texts are read back the same way (NUMBER_TEXT_ROOM).
inline constexpr std::size_t BLOCK_ROOM = 16;
static_assert(BLOCK_ROOM >= NUMBER_TEXT_ROOM);

// One past the last LF among the bytes of the last fill with BLOCK_ROOM
// bytes of the buffer's memory from it on, or 0. It is looked for once per
// fill, from the fill's end back, usually within a line or two. A line that
// starts before it ends at or before it, and each scan of its values stops
// at its LF: no scan of such a line needs to test for the end of the data
// or of the memory.
inline std::size_t find_last_line_end(UnixStream& s) {
  if (!last_line_end_known(s)) {
    const auto* data = reinterpret_cast<const unsigned char*>(s.buffer.data);
    const std::size_t room_end =
        s.buffer.capacity >= BLOCK_ROOM ? s.buffer.capacity - BLOCK_ROOM + 1 : 0;
    std::size_t at = s.read_end < room_end ? s.read_end : room_end;
    while (at > 0 && data[at - 1] != '\n') --at;
    set_last_line_end(s, at);
    return at;
  }
  return last_line_end(s);
}

// Bit i set where byte i of the sixteen at `at` is an LF.
[[gnu::always_inline]] inline unsigned lf_bits(const unsigned char* at) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('\n'))));
#else
  unsigned bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<unsigned>(at[i] == '\n') << i;
  return bits;
#endif
}
// An LF of the whole line from `line`, sought apart from its values: the
// next line's reading then waits for this search alone, not for the values,
// each of which waits for the one before, and the processor reads on into
// it. Lines of a file are mostly of one length: it is sought first among
// the sixteen bytes around where the last line's length puts it, then from
// the line's start. The LF found may lie beyond the line's first, which the
// line's reader then finds after its values.
[[gnu::always_inline]] inline const unsigned char* likely_line_end(const UnixStream& s,
                                                                   const unsigned char* line) {
  // Sixteen bytes may be read from any byte before the last whole line's LF.
  if (const uint32_t guess = line_end_guess(s); s.read_pos + guess < last_line_end(s)) {
    const unsigned char* at = line + guess;
    if (const unsigned bits = lf_bits(at); bits != 0) return at + __builtin_ctz(bits);
  }
  for (;;) {
    if (const unsigned bits = lf_bits(line); bits != 0) return line + __builtin_ctz(bits);
    line += 16;
  }
}

// Each value of a line from `p`, its first character, by the value syntax.
// Returns the separator after it, its class in `after`, or null where the
// line is left to the targets. The class is handed on to the gap after the
// value, which would otherwise read the byte again.
inline const unsigned char* with_class(const unsigned char* separator, CharClass& after) {
  if (separator != nullptr) after = CHAR_CLASS[*separator];
  return separator;
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan&, int32_t& value,
                                       CharClass& after) {
  LineSource<false> in{p};
  IntegerScan s;
  if (scan_integer(in, s) != SCAN_VALUE || s.digits > INTEGER_LIMIT) return nullptr;
  value = integer_of(s);
  return with_class(in.separator_at(), after);
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan&, double& value,
                                       CharClass& after) {
  char digits[LINE_REAL_DIGITS + EXPONENT_ROOM];
  LineSource<true> in{p, digits};
  RealScan r;
  if (scan_real(in, r) != SCAN_VALUE || r.significant > LINE_REAL_DIGITS) return nullptr;
  value = real_of(r, digits);
  return with_class(in.separator_at(), after);
}
// A text of the plainest forms is measured inline, any other by the value
// syntax out of line.
[[gnu::noinline]] inline const unsigned char* text_by_syntax(const unsigned char* p,
                                                             PlainText& value) {
  LineSource<false> in{p};
  in.blocks = true;
  TextScan t;
  if (scan_text(in, t) != SCAN_VALUE) return nullptr;
  value = {in.text_begin_at, static_cast<std::size_t>(in.text_end_at - in.text_begin_at)};
  return in.separator_at();
}
[[gnu::always_inline]] inline const unsigned char* line_value(const unsigned char* p,
                                                              const LineScan& scan,
                                                              PlainText& value, CharClass& after) {
  const unsigned char* begin;
  const unsigned char* end;
  const unsigned char* separator = plain_text_end(p, begin, end, after);
  if (separator != nullptr) {
    value = {begin, static_cast<std::size_t>(end - begin)};
    return value.length > scan.text_limit ? nullptr : separator;
  }
  separator = with_class(text_by_syntax(p, value), after);
  return separator == nullptr || value.length > scan.text_limit ? nullptr : separator;
}
// A number's text where the number target would read a value; the line
// has the room its texts are promised. The plainest numbers are measured
// inline; any other goes through the value syntax out of line, which keeps
// each value's copy in the line's reader small.
[[gnu::noinline]] inline const unsigned char* integer_text_by_syntax(const unsigned char* p,
                                                                     IntegerText& value) {
  LineSource<false> in{p};
  IntegerScan s;
  if (scan_integer(in, s) != SCAN_VALUE || s.digits > INTEGER_LIMIT) return nullptr;
  value = IntegerText(p, static_cast<uint32_t>(in.separator_at() - p));
  return in.separator_at();
}
[[gnu::noinline]] inline const unsigned char* real_text_by_syntax(const unsigned char* p,
                                                                  RealText& value) {
  LineSource<false> in{p};
  RealScan r;
  if (scan_real(in, r) != SCAN_VALUE || r.significant > LINE_REAL_DIGITS) return nullptr;
  value = RealText(p, static_cast<uint32_t>(in.separator_at() - p), written_in_digits(r));
  return in.separator_at();
}
inline void store_plain(int32_t& target, int32_t value) { target = value; }
inline void store_plain(IntegerText& target, const IntegerText& value) { target = value; }
inline void store_plain(RealText& target, const RealText& value) { target = value; }
inline void store_plain(double& target, double value) { target = value; }
inline void store_plain(TextField& target, const PlainText& value) {
  store_text(target, reinterpret_cast<const char*>(value.begin), value.length);
}
inline void store_plain(UnusedText&, const PlainText&) {}

#if defined(__SSE2__)
// Bit i set where byte i of `bytes` is of class K: one comparison per byte
// the class has in CHAR_CLASS.
template <CharClass K, std::size_t... I>
[[gnu::always_inline]] inline unsigned class_bits(__m128i bytes, std::index_sequence<I...>) {
  static_assert(sizeof...(I) > 0);
  return static_cast<unsigned>(_mm_movemask_epi8(
      (... | _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(CLASS_BYTES<K>[I]))))));
}
template <CharClass K>
[[gnu::always_inline]] inline unsigned class_bits(__m128i bytes) {
  return class_bits<K>(bytes, std::make_index_sequence<CLASS_BYTES<K>.size()>{});
}
#endif

// Past the blanks and tabs from `p` (the gap's CC_BLANK), sixteen bytes at a
// time: the runs of aligned columns take a step or two. A LF ahead ends the
// run.
[[gnu::always_inline]] inline const unsigned char* skip_blanks(const unsigned char* p) {
#if defined(__SSE2__)
  for (;;) {
    const unsigned blanks =
        class_bits<CC_BLANK>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (blanks != 0xffff) return p + __builtin_ctz(~blanks);
    p += 16;
  }
#else
  while (CHAR_CLASS[*p] == CC_BLANK) ++p;
  return p;
#endif
}

// The gap rule (gap_of_classes) for gaps of two and three bytes before a
// value, as sums of the classes' numbers: a blank counts 1, a comma or
// semicolon 2, a line end or slash 3, so blanks with at most one delimiter
// add up to at most one more than their count, and a second delimiter or
// an end to more. Proven below for every class of every byte.
constexpr bool short_gap_passes(CharClass first, CharClass second) { return first + second <= 3; }
constexpr bool short_gap_passes(CharClass first, CharClass second, CharClass third) {
  return first + second + third <= 4;
}
constexpr bool short_gaps_follow_the_rule() {
  constexpr CharClass GAP_CLASSES[] = {CC_BLANK, CC_DELIMITER, CC_END};
  for (const CharClass a : GAP_CLASSES) {
    if ((a != CC_END) != (gap_of_classes({a, CC_VALUE}) == GAP_VALUE)) return false;
    for (const CharClass b : GAP_CLASSES) {
      if (short_gap_passes(a, b) != (gap_of_classes({a, b, CC_VALUE}) == GAP_VALUE)) return false;
      for (const CharClass c : GAP_CLASSES) {
        if (short_gap_passes(a, b, c) != (gap_of_classes({a, b, c, CC_VALUE}) == GAP_VALUE)) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(short_gaps_follow_the_rule());

// From the separator after a value to the first character of the next one
// on the same line, as eat_separator passes over it: blanks and tabs, with
// at most one comma or semicolon among them. Null when something else lies
// between them (a null value, a slash, a line end).
// `first` is the class of the separator.
[[gnu::always_inline]] inline const unsigned char* next_value(const unsigned char* separator,
                                                              const CharClass first) {
  // Most gaps are one to three bytes: they are told by the classes of the
  // bytes (short_gap_passes), as the longer ones below would read them.
  const CharClass second = CHAR_CLASS[separator[1]];
  if (second == CC_VALUE) return first != CC_END ? separator + 1 : nullptr;
  const CharClass third = CHAR_CLASS[separator[2]];
  if (third == CC_VALUE) return short_gap_passes(first, second) ? separator + 2 : nullptr;
  if (CHAR_CLASS[separator[3]] == CC_VALUE) {
    return short_gap_passes(first, second, third) ? separator + 3 : nullptr;
  }
  // A longer gap by the rule itself, each run of blanks passed sixteen
  // bytes at a time: blanks, and after a first comma or semicolon blanks
  // again, up to what ends the gap.
  int delimiters = 0;
  const unsigned char* p = skip_blanks(separator);
  const GapOutcome after_blanks = gap_step(CHAR_CLASS[*p], delimiters);
  if (after_blanks != GAP_GOES_ON) return after_blanks == GAP_VALUE ? p : nullptr;
  ++p;
  if (CHAR_CLASS[*p] == CC_BLANK) p = skip_blanks(p);
  return gap_step(CHAR_CLASS[*p], delimiters) == GAP_VALUE ? p : nullptr;
}

// The next value after the blanks that end a number in columns: `stop` is
// the first byte after them among the number's sixteen, or the one after
// those sixteen. A gap of blanks alone ends there; any other gap (a tab,
// comma or semicolon after the blanks, blanks past the sixteen) is told by
// next_value from its last blank, as from its first.
[[gnu::always_inline]] inline const unsigned char* past_blanks(const unsigned char* stop) {
  return CHAR_CLASS[*stop] == CC_VALUE ? stop : next_value(stop - 1, CC_BLANK);
}

// Whether the gap at `end` repeats the line's first.
[[gnu::always_inline]] inline bool is_repeated_gap(const unsigned char* end, const LineScan& scan) {
  uint32_t word;
  std::memcpy(&word, end, sizeof word);
  return (word & scan.gap_mask) == scan.gap_bytes;
}

// A number of the plainest form from `p`: its text into `value`, the
// separator after it, and that separator's class in `after`; else null.
[[gnu::always_inline]] inline const unsigned char* plain_number(const unsigned char* p,
                                                                IntegerText& value,
                                                                CharClass& after) {
  const unsigned char* end = plain_integer_end(p, after);
  if (end != nullptr) value = IntegerText(p, static_cast<uint32_t>(end - p));
  return end;
}
// The plainest reals are written in digits, and their measure
// (is_plain_real_length) allows a sign and PLAIN_REAL_PLACES digits and
// point: digits only, always.
static_assert(is_digits_only(true, 1 + PLAIN_REAL_PLACES));
[[gnu::always_inline]] inline const unsigned char* plain_number(const unsigned char* p,
                                                                RealText& value, CharClass& after) {
  uint32_t point;
  const unsigned char* end = plain_real_end(p, point, after);
  if (end != nullptr) value = RealText(p, static_cast<uint32_t>(end - p), point);
  return end;
}
[[gnu::always_inline]] inline const unsigned char* number_by_syntax(const unsigned char* p,
                                                                    IntegerText& value) {
  return integer_text_by_syntax(p, value);
}
[[gnu::always_inline]] inline const unsigned char* number_by_syntax(const unsigned char* p,
                                                                    RealText& value) {
  return real_text_by_syntax(p, value);
}

// A number at `p` that is not of the plainest form, or no number: its text
// into `value` and the separator after it, or null. Out of line, as rare.
//
// Where a line's form passes a gap (the run of blanks, or of blanks and a
// delimiter, among the sixteen bytes before a number, or the line's first
// gap again) without a look at the byte after it, that byte is left to the
// number that follows, which looks only here: a byte no value starts with,
// which no plain number does either, means the gap goes on or is none. It
// is then passed as next_value passes it: in columns from the gap's byte
// before, else from the gap's start. Null where it is no gap.
template <GapForm FORM, typename Text>
[[gnu::noinline]] const unsigned char* number_not_plain(const unsigned char* p,
                                                        const LineScan& scan, Text& value) {
  if constexpr (FORM != GAPS_SHORT) {
    if (CHAR_CLASS[*p] != CC_VALUE) {
      const unsigned char* gap = FORM == GAPS_REPEATED ? p - scan.gap_length : p - 1;
      // A mixed gap is passed again from its start, after the value before
      // it: a delimiter may lie anywhere in it.
      if (FORM == GAPS_MIXED) {
        while (CHAR_CLASS[gap[-1]] == CC_BLANK || CHAR_CLASS[gap[-1]] == CC_DELIMITER) --gap;
      }
      p = next_value(gap, CHAR_CLASS[*gap]);
      if (p == nullptr) return nullptr;
      CharClass after;
      if (const unsigned char* end = plain_number(p, value, after)) return end;
    }
  }
  return number_by_syntax(p, value);
}

// A number, the gap before it passed in FORM.
template <GapForm FORM, typename Text>
[[gnu::always_inline]] inline const unsigned char* number_value(const unsigned char* p,
                                                                const LineScan& scan, Text& value,
                                                                CharClass& after) {
  if (const unsigned char* end = plain_number(p, value, after)) return end;
  return with_class(number_not_plain<FORM>(p, scan, value), after);
}
[[gnu::always_inline]] inline const unsigned char* line_value(const unsigned char* p,
                                                              const LineScan& scan,
                                                              IntegerText& value,
                                                              CharClass& after) {
  return number_value<GAPS_SHORT>(p, scan, value, after);
}
[[gnu::always_inline]] inline const unsigned char* line_value(const unsigned char* p,
                                                              const LineScan& scan, RealText& value,
                                                              CharClass& after) {
  return number_value<GAPS_SHORT>(p, scan, value, after);
}
// The slots read as number texts.
template <typename Slot>
inline constexpr bool IS_NUMBER_TEXT =
    std::is_same_v<Slot, IntegerText> || std::is_same_v<Slot, RealText>;

#if defined(__SSE2__)
// The gap after a number of `length` bytes from `block.at`, where its bytes
// are blanks with at most one comma or semicolon among them: the run of blanks after the number,
// the delimiter and the run after it, each found by one bit search. The first byte after them,
// unlooked at, which may lie just past the sixteen bytes (byte 16 is no further than the line's LF
// when the bytes before it are the number's and blanks, nor byte 17 when byte 16 is a delimiter);
// null where there is no blank or delimiter after the number.
[[gnu::always_inline]] inline const unsigned char* spaced_gap(const NumberBlock& block,
                                                              std::size_t length) {
  const uint64_t others = non_space_bits(block);
  std::size_t at = length + static_cast<std::size_t>(__builtin_ctzll(others >> length));
  if (CHAR_CLASS[block.at[at]] == CC_DELIMITER) {
    at += 1 + static_cast<std::size_t>(__builtin_ctzll(others >> (at + 1)));
  }
  return at != length ? block.at + at : nullptr;
}

// The two kinds of number text a line's numbers are taken as: the number
// from `block` measured by its plainest form (with the place of a real's
// point from `block.at`), and its text.
struct PlainMeasure {
  std::size_t length;
  uint32_t point;
};
[[gnu::always_inline]] inline bool measure_plain(const NumberBlock& block, uint64_t sign,
                                                 const IntegerText&, PlainMeasure& m) {
  m.length = plain_integer_length(block, sign);
  return is_plain_integer_length(sign, m.length);
}
[[gnu::always_inline]] inline bool measure_plain(const NumberBlock& block, uint64_t sign,
                                                 const RealText&, PlainMeasure& m) {
  m.length = plain_real_length(block, sign, m.point);
  return is_plain_real_length(sign, m.length);
}
[[gnu::always_inline]] inline void set_text(IntegerText& value, const unsigned char* p,
                                            const unsigned char* end, uint32_t) {
  value = IntegerText(p, static_cast<uint32_t>(end - p));
}
[[gnu::always_inline]] inline void set_text(RealText& value, const unsigned char* p,
                                            const unsigned char* end, uint32_t point) {
  value = RealText(p, static_cast<uint32_t>(end - p), point);
}

// A number and the gap after it, where the line's form passes gaps other
// than one by one: the number's text into `value` and the next value's
// first byte, as line_value and next_value give them. In columns the run
// of spaces after the number is found among the sixteen bytes that
// measured it; where gaps repeat, the gap's first byte is a separator, so
// where it repeats, the number ends before it; where gaps mix, its blanks,
// a delimiter and its blanks again are found among those sixteen bytes.
// Any other gap goes to next_value. Where NUMBER_FOLLOWS, the next value is a number read with
// number_not_plain, and the byte after a gap so passed is left to it.
template <GapForm FORM, bool NUMBER_FOLLOWS, typename Text>
[[gnu::always_inline]] inline const unsigned char* number_and_gap(const unsigned char* p,
                                                                  const LineScan& scan,
                                                                  Text& value) {
  const NumberBlock block = number_block(p);
  PlainMeasure m;
  if (measure_plain(block, SIGN_LENGTH[*p], value, m)) {
    const std::size_t length = m.length;
    const unsigned char* end = p + length;
    const uint32_t point = std::is_same_v<Text, RealText> ? m.point : 0;
    if constexpr (FORM == GAPS_COLUMNS) {
      if (const uint64_t gap = non_space_bits(block) >> length; (gap & 1) == 0) {
        set_text(value, p, end, point);
        const unsigned char* stop = end + __builtin_ctzll(gap);
        return NUMBER_FOLLOWS ? stop : past_blanks(stop);
      }
    } else if constexpr (FORM == GAPS_MIXED) {
      if (const unsigned char* next = spaced_gap(block, length)) {
        if (NUMBER_FOLLOWS || CHAR_CLASS[*next] == CC_VALUE) {
          set_text(value, p, end, point);
          return next;
        }
      }
    } else {
      if (is_repeated_gap(end, scan)) {
        const unsigned char* next = end + scan.gap_length;
        if (NUMBER_FOLLOWS || CHAR_CLASS[*next] == CC_VALUE) {
          set_text(value, p, end, point);
          return next;
        }
      }
    }
    if (const CharClass after = CHAR_CLASS[*end]; after != CC_VALUE) {
      set_text(value, p, end, point);
      return next_value(end, after);
    }
  }
  CharClass after;
  const unsigned char* separator = with_class(number_not_plain<FORM>(p, scan, value), after);
  return separator != nullptr ? next_value(separator, after) : nullptr;
}
#endif
// Whether a slot's value and the gap after it are read by number_and_gap.
template <typename Slot>
inline constexpr bool NUMBER_AND_GAP =
#if defined(__SSE2__)
    IS_NUMBER_TEXT<Slot>;
#else
    false;
#endif

// The gap after a line's first value, as the line's form passes it: in
// columns straight over the run of blanks that usually lies there.
template <GapForm FORM, bool NUMBER_FOLLOWS>
[[gnu::always_inline]] inline const unsigned char* first_gap(const unsigned char* separator,
                                                             const CharClass first) {
  if constexpr (FORM == GAPS_COLUMNS) {
    if (first == CC_BLANK) {
      const unsigned char* stop = skip_blanks(separator);
      return NUMBER_FOLLOWS ? stop : past_blanks(stop);
    }
  }
  return next_value(separator, first);
}

// The form a line's first gap, from `separator` to `next`, takes the next
// line's for: up to two blanks, gaps one by one; up to three bytes that
// hold a comma, semicolon or tab, gaps that repeat; a run of three blanks
// or more, values in columns; a longer gap with anything else in it (whose
// first sixteen bytes are read), gaps that mix.
inline constexpr uint32_t LOW_GAP_BYTES[4] = {0, 0xff, 0xffff, 0xffffff};
[[gnu::always_inline]] inline GapForm gap_form(const unsigned char* separator,
                                               const unsigned char* next) {
  const auto length = static_cast<std::size_t>(next - separator);
  if (length > 3) {
#if defined(__SSE2__)
    const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(separator)), _mm_set1_epi8(' '))));
    const unsigned gap = length < 16 ? (1u << length) - 1 : 0xffff;
    return (blanks & gap) == gap ? GAPS_COLUMNS : GAPS_MIXED;
#else
    return GAPS_SHORT;
#endif
  }
  uint32_t word;
  std::memcpy(&word, separator, sizeof word);
  const uint32_t mask = LOW_GAP_BYTES[length];
  if ((word & mask) != (0x20202020u & mask)) return GAPS_REPEATED;
  return length >= 2 ? GAPS_COLUMNS : GAPS_SHORT;
}

}  // namespace detail

// Reads the targets of a statement that has read nothing yet when its line
// has that form, and ends at the line's LF, so end_read has nothing left to
// skip. Returns false, having taken nothing and set no target, otherwise.
//
// After the last value whatever follows its separator up to the LF is the
// rest of the line, which the statement skips anyway.
//
// An IntegerText or RealText target takes the text an int32_t or double
// target would read its value from, unconverted. Whatever the targets, a
// line whose LF lies within BLOCK_ROOM bytes of the end of the buffer's
// memory is left to them, as is one whose LF is not in the buffer yet.
namespace detail {

// The values of a line from `p`, the first character of value I, each into
// its slot; returns the separator after the last one, or null. One copy per
// target, inline, where `p` stays in a register: a call per value would
// cost more than most values take to read.
template <std::size_t I, GapForm FORM, typename Slots>
[[gnu::always_inline]] inline const unsigned char* line_values(const unsigned char* p,
                                                               const LineScan& scan, Slots& slots) {
  using Slot = std::tuple_element_t<I, Slots>;
  if constexpr (I + 1 == std::tuple_size_v<Slots>) {
    CharClass after;
    if constexpr (IS_NUMBER_TEXT<Slot>) {
      return number_value<FORM>(p, scan, std::get<I>(slots), after);
    } else {
      return line_value(p, scan, std::get<I>(slots), after);
    }
  } else {
    if constexpr (FORM != GAPS_SHORT && NUMBER_AND_GAP<Slot>) {
      using Next = std::tuple_element_t<I + 1, Slots>;
      p = number_and_gap<FORM, IS_NUMBER_TEXT<Next>>(p, scan, std::get<I>(slots));
    } else {
      CharClass after;
      p = line_value(p, scan, std::get<I>(slots), after);
      if (p == nullptr) return nullptr;
      p = next_value(p, after);
    }
    if (p == nullptr) return nullptr;
    return line_values<I + 1, FORM>(p, scan, slots);
  }
}

// The line from the stream's first unread byte, when it has the form above:
// hands `take` its values, one slot per target (the target's own type for a
// number, a PlainText for a text), and returns its LF; otherwise returns
// null, having handed nothing. Its gaps are passed as FORM says, and the
// gap after its first value chooses the form of the next line's: the lines
// of a file are mostly laid out alike.
// `take` called with the slots, inline as the rest of the line's reading.
template <typename Take, typename Slots, std::size_t... I>
[[gnu::always_inline]] inline void hand_slots(Take& take, const Slots& slots,
                                              std::index_sequence<I...>) {
  take(std::get<I>(slots)...);
}

template <GapForm FORM, typename... Targets, typename Take>
[[gnu::always_inline]] inline const unsigned char* plain_line_of_form(
    UnixStream& stream, const unsigned char* line, const unsigned char* p, const unsigned char* lf,
    const LineScan& scan, Take&& take) {
  std::tuple<PlainSlot<Targets>...> slots;
  if constexpr (sizeof...(Targets) == 1) {
    p = line_values<0, FORM>(p, scan, slots);
  } else {
    CharClass after;
    p = line_value(p, scan, std::get<0>(slots), after);
    if (p == nullptr) return nullptr;
    const unsigned char* next =
        first_gap<FORM, IS_NUMBER_TEXT<std::tuple_element_t<1, decltype(slots)>>>(p, after);
    if (next == nullptr) return nullptr;
    // Lines in columns stay in columns while their first gap is a run of
    // three blanks or more, which first_gap finds: only another asks which
    // form to leave for.
    if (FORM == GAPS_COLUMNS ? next - p < 3 || *p != ' ' || CHAR_CLASS[*next] != CC_VALUE
                             : gap_form(p, next) != FORM) {
      set_gap_form_code(stream, gap_form(p, next));
    }
    if constexpr (FORM == GAPS_REPEATED) {
      // Of a longer gap its first three bytes, blanks with at most one comma
      // like the whole: a gap too wherever a value follows them.
      LineScan repeated = scan;
      const auto length = static_cast<uint32_t>(next - p);
      repeated.gap_length = length < 3 ? length : 3;
      repeated.gap_mask = LOW_GAP_BYTES[repeated.gap_length];
      std::memcpy(&repeated.gap_bytes, p, sizeof repeated.gap_bytes);
      repeated.gap_bytes &= repeated.gap_mask;
      p = line_values<1, FORM>(next, repeated, slots);
    } else {
      p = line_values<1, FORM>(next, scan, slots);
    }
  }
  // No scan passes a line end, so the values end at or before the line's
  // first LF, and so at or before the LF sought.
  if (p == nullptr) return nullptr;
  // After the last value only a line end can matter: a lone CR there may end
  // the record before the LF, so a line with one is left to the targets.
  // An LF before the one sought is the line's.
  for (; p != lf; ++p) {
    if (*p == '\n') {
      lf = p;
      break;
    }
    if (*p == '\r' && p[1] != '\n') return nullptr;
  }
  // A line of fewer than eight bytes gives a guess past any buffer.
  set_line_end_guess(stream, static_cast<uint32_t>(lf + 1 - line) - 8);
  hand_slots(take, slots, std::index_sequence_for<Targets...>{});
  return lf;
}
template <GapForm FORM, typename... Targets, typename Take>
[[gnu::always_inline]] inline const unsigned char* plain_line(UnixStream& stream,
                                                              std::size_t text_limit, Take&& take) {
  // Until it is sought, the offset is 0: only a line that seems not to be
  // whole asks whether it has been.
  if (stream.read_pos >= last_line_end(stream) && stream.read_pos >= find_last_line_end(stream)) {
    return nullptr;
  }
  const LineScan scan{text_limit};
  // Blanks before the first value are passed over as the first target does.
  const unsigned char* const line =
      reinterpret_cast<const unsigned char*>(stream.buffer.data) + stream.read_pos;
  const unsigned char* const lf = likely_line_end(stream, line);
  const unsigned char* p = line;
  if (const CharClass first = CHAR_CLASS[*p]; first != CC_VALUE) {
    if (first != CC_BLANK) return nullptr;
    p = skip_blanks(p);
    if (is_separator(*p)) return nullptr;
  }
  return plain_line_of_form<FORM, Targets...>(stream, line, p, lf, scan, take);
}
// The one step from a gap form known at run time to the code compiled for
// it: `run` is called with the form as a constant
// (std::integral_constant<GapForm, FORM>).
template <typename Run>
[[gnu::always_inline]] inline decltype(auto) in_gap_form(GapForm form, Run&& run) {
  switch (form) {
    case GAPS_COLUMNS:
      return run(std::integral_constant<GapForm, GAPS_COLUMNS>{});
    case GAPS_REPEATED:
      return run(std::integral_constant<GapForm, GAPS_REPEATED>{});
    case GAPS_MIXED:
      return run(std::integral_constant<GapForm, GAPS_MIXED>{});
    default:
      return run(std::integral_constant<GapForm, GAPS_SHORT>{});
  }
}

template <typename... Targets, typename Take>
const unsigned char* plain_line(UnixStream& stream, std::size_t text_limit, Take&& take) {
  return in_gap_form(static_cast<GapForm>(gap_form_code(stream)), [&](auto form) {
    return plain_line<decltype(form)::value, Targets...>(stream, text_limit, take);
  });
}

}  // namespace detail

template <typename... Targets>
bool read_plain_line(ReadStatement& st, Targets&... targets) {
  if (!st.first_item || !detail::nothing_before_value(st)) return false;
  const unsigned char* lf = detail::plain_line<Targets...>(
      *st.stream, st.value_buffer->capacity,
      [&](const auto&... slot) { (detail::store_plain(targets, slot), ...); });
  if (lf == nullptr) return false;
  detail::take_bytes_until(st, lf + 1);
  st.first_item = false;
  st.item_count = static_cast<int32_t>(sizeof...(Targets));
  st.at_eol = true;  // the LF is taken: end_read skips nothing more
  return true;
}

// The same as a whole statement on a connected unit, begun, read by
// read_plain_line and ended: a statement's begin and end change nothing
// but the statement, so where the line is taken they are left out. Where it
// is, `take` is called with each value where read_plain_line would have
// stored it: an IntegerText or RealText target's as one, a text's as a
// PlainText. Returns false, having taken nothing, where the statement is
// to be read as usual. The gaps are passed in FORM.
template <GapForm FORM, typename... Targets, typename Take>
[[gnu::always_inline]] inline bool read_plain_statement(Connection& unit, Take&& take) {
  detail::UnixStream& stream = *unit.s;
  const unsigned char* lf =
      detail::plain_line<FORM, Targets...>(stream, unit.record.capacity, std::forward<Take>(take));
  if (lf == nullptr) return false;
  detail::take_bytes_until(stream, lf + 1);
  return true;
}

// The form the next line taken whole from a connected unit is best read
// in. A caller that reads many lines in a row reads them by read_records
// (record_loop.h), one loop per form.
inline GapForm next_gap_form(const Connection& unit) {
  return static_cast<GapForm>(detail::gap_form_code(*unit.s));
}

}  // namespace tolvane
