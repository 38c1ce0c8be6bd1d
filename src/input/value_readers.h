// Internal to the reader: the three value readers called by read_item, and
// what they share (repeat counts, integer range checks, failure messages,
// the separator after a value). All of it is in namespace detail.
#pragma once

#include <cstdint>
#include <cstring>

#include "scanner.h"

namespace tolvane::detail {

// Each reader reads one value or one null value, either possibly preceded by a
// repeat count, and ends by eating the separator after it. On return
// value_kind is VALUE_NULL (a null value) or the reader's type, with the value in
// integer_value, real_value or the value buffer.
void read_character(ReadStatement& st);
void read_integer(ReadStatement& st);
void read_real(ReadStatement& st);

// Whether a run of digits is a repeat count or an integer value.
enum IntegerKind { IK_REPEAT_COUNT, IK_VALUE };

// Digits are accumulated as they are scanned; once past every limit the
// accumulator stops growing, so any length of digits is safe.
inline constexpr uint64_t DIGITS_SATURATED = 10'000'000'000ull;
inline uint64_t add_digit(uint64_t v, int c) {
  return v < DIGITS_SATURATED ? v * 10 + static_cast<uint64_t>(c - '0') : v;
}

// Checks the range of accumulated digits and stores them as repeat_count or
// (negated when `negative`) as integer_value; fails the statement when out of range.
void convert_integer(ReadStatement& st, uint64_t digits, IntegerKind kind, bool negative);

// Ends the statement with a value failure; `format` has one %d, the item.
[[noreturn]] void value_failure(const ReadStatement& st, const char* format);

// A separator ends a value or stands for a null value: it goes back to be
// eaten with its blanks.
//
// The common case is done here: blanks after a value, then the first
// character of the next value in the buffer. That character is left in the
// buffer rather than made pending, which no later step can tell apart (it is
// not a line end, so the next value or the skip of end_read takes it next).
// An LF right after a value is the other common case.
inline void take_separator(ReadStatement& st, int c) {
  if (st.last_char == NO_CHAR) {
    if (c == ' ') {
      const BufferView bytes = unread_bytes(st);
      const unsigned char* p = bytes.begin;
      while (p != bytes.end && *p == ' ') ++p;
      if (p != bytes.end && !is_separator(*p)) {
        take_bytes_until(st, p);
        st.after_comma = false;
        st.at_eol = false;
        return;
      }
    } else if (c == '\n') {
      st.after_comma = false;
      st.at_eol = true;
      return;
    }
  }
  unget_char(st, c);
  eat_separator(st);
}

// The same when the value was read straight from the buffer and `p`, within
// it, is the separator after the value: the common cases are settled without
// delivering the separator as a character first, everything else takes it
// through next_char as the character readers do.
inline void take_separator_at(ReadStatement& st, const unsigned char* p, const unsigned char* end) {
  if (*p == ' ') {
    const unsigned char* next = p + 1;
    while (next != end && *next == ' ') ++next;
    if (next != end && !is_separator(*next)) {
      take_bytes_until(st, next);
      st.after_comma = false;
      st.at_eol = false;
      return;
    }
  } else if (*p == '\n') {
    take_bytes_until(st, p + 1);  // the LF too: at_eol tells it was a line end
    st.after_comma = false;
    st.at_eol = true;
    return;
  }
  take_bytes_until(st, p);
  take_separator(st, next_char(st));
}

// Text goes into a target cut to its length or padded with blanks.
inline void store_text(char* target, std::size_t length, const char* text, std::size_t n) {
  if (n > length) n = length;
  if (n > 0) std::memcpy(target, text, n);
  std::memset(target + n, ' ', length - n);
}

// The same into a whole text field: blanks first, all of it in one fill of a
// fixed size (a few wide stores), then the text over them.
inline void store_text(TextField& target, const char* text, std::size_t n) {
  target.fill(' ');
  std::memcpy(target.data(), text, n < target.size() ? n : target.size());
}

// The typed targets' common case: nothing pending, no repeat count or slash
// in force, the last separator not a line end, and the next byte in the
// buffer starts a value. Then a first target and a later one alike have
// nothing to pass over, and read_item's checks can be left out. The common
// forms of numbers (plain_values.h) start with no separator and refuse an
// empty buffer by themselves, so they need only the first half.
inline bool nothing_before_value(const ReadStatement& st) {
  return st.last_char == NO_CHAR && st.repeat_count <= 0 && !st.input_complete && !st.at_eol;
}
inline bool value_at_next_byte(const ReadStatement& st) {
  if (!nothing_before_value(st)) return false;
  const BufferView bytes = unread_bytes(st);
  return bytes.begin != bytes.end && !is_separator(*bytes.begin);
}

// What read_item sets before reading such a target's value...
inline void begin_item_at_value(ReadStatement& st) {
  ++st.item_count;
  st.first_item = false;
  st.value_kind = VALUE_NULL;
  st.repeat_count = 1;
}

// ... and after storing it: one target fewer is owed the value.
inline void end_item(ReadStatement& st) {
  if (--st.repeat_count <= 0) clear_value_buffer(st);
}

// A target given a value of `type` in a common form, which no repeat count
// precedes: the state begin_item_at_value, the store and end_item leave, set
// at once.
inline void plain_item(ReadStatement& st, ValueKind type) {
  ++st.item_count;
  st.first_item = false;
  st.value_kind = type;
  st.repeat_count = 0;
  clear_value_buffer(st);
}

}  // namespace tolvane::detail
