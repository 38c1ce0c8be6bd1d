// Internal to the reader: the three value readers called by read_item, and
// what they share (the statement's characters as the source of the value
// syntax, range checks of counts and integers, failure messages, the
// separator after a value). All of it is in namespace detail.
#pragma once

#include <cstdint>
#include <cstring>

#include "scanner.h"
#include "value_syntax.h"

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

// Checks the range of accumulated digits and stores them as repeat_count or
// (negated when `negative`) as integer_value; fails the statement when out of range.
void convert_integer(ReadStatement& st, uint64_t digits, IntegerKind kind, bool negative);

// Ends the statement with a value failure; `format` has one %d, the item.
[[noreturn]] void value_failure(const ReadStatement& st, const char* format);

// A separator ends a value or stands for a null value: it goes back to be
// eaten with its blanks.
//
// The common case is done here, by the gap's rule: blanks after a value,
// then the first character of the next value in the buffer. That character
// is left in the buffer rather than made pending, which no later step can
// tell apart (it is not a line end, so the next value or the skip of
// end_read takes it next). An LF right after a value is the other common
// case.
inline void take_separator(ReadStatement& st, int c) {
  if (st.last_char == NO_CHAR) {
    int delimiters = 0;
    if (c == '\n') {
      st.after_comma = false;
      st.at_eol = true;
      return;
    }
    if (gap_step_from(c, delimiters) == GAP_GOES_ON && delimiters == 0) {
      const BufferView bytes = unread_bytes(st);
      const unsigned char* p = bytes.begin;
      while (p != bytes.end && gap_step_from(*p, delimiters) == GAP_GOES_ON && delimiters == 0) ++p;
      if (p != bytes.end && gap_first_step(*p) == GAP_VALUE) {
        take_bytes_until(st, p);
        st.after_comma = false;
        st.at_eol = false;
        return;
      }
    }
  }
  unget_char(st, c);
  eat_separator(st);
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
// nothing to pass over, and read_item's checks can be left out. The
// whole-line route finds its first value itself, so it needs only the
// first half.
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

// The statement's own characters as the source of the value syntax
// (value_syntax.h): it takes every construct the syntax has.
struct StatementSource {
  ReadStatement& st;

  int next() { return next_char(st); }
  // Digits within the stream buffer are taken in one scan.
  int digits(int c, uint64_t& v) {
    v = add_digit(v, c);
    for (;;) {
      if (st.last_char == NO_CHAR) {
        const BufferView bytes = unread_bytes(st);
        const unsigned char* p = bytes.begin;
        while (p != bytes.end && is_digit(*p)) v = add_digit(v, *p++);
        take_bytes_until(st, p);
      }
      c = next_char(st);
      if (!is_digit(c)) return c;
      v = add_digit(v, c);
    }
  }
  bool repeat(uint64_t count) {
    convert_integer(st, count, IK_REPEAT_COUNT, false);
    clear_value_buffer(st);
    return true;
  }
  void significant_digit(int c) { push_char(st, c); }
  void text_begin() { clear_value_buffer(st); }
  void text_begin_with(int) { clear_value_buffer(st); }
  void text_char(int c) { push_char(st, c); }
  // Characters within the stream buffer are taken in one scan.
  int text_run(int c) {
    for (;;) {
      if (is_separator(c)) return c;
      push_char(st, c);
      if (st.last_char == NO_CHAR) {
        const BufferView bytes = unread_bytes(st);
        const unsigned char* p = bytes.begin;
        while (p != bytes.end && !is_separator(*p)) ++p;
        push_chars(st, bytes.begin, static_cast<std::size_t>(p - bytes.begin));
        take_bytes_until(st, p);
      }
      c = next_char(st);
    }
  }
  int quoted_run(int delimiter) {
    for (;;) {
      if (st.last_char == NO_CHAR) {
        const BufferView bytes = unread_bytes(st);
        const unsigned char* p = bytes.begin;
        while (p != bytes.end && *p != delimiter && !is_line_end(*p)) ++p;
        push_chars(st, bytes.begin, static_cast<std::size_t>(p - bytes.begin));
        take_bytes_until(st, p);
      }
      const int c = next_char(st);
      if (c == delimiter || is_line_end(c)) return c;
      push_char(st, c);
    }
  }
  void text_end() {}
  bool doubled_delimiter() { return true; }
  bool quoted_line_end() { return true; }  // dropped: the text goes on
  bool mark_after_quotes(int c) {
    unget_char(st, c);
    return true;
  }
};

}  // namespace tolvane::detail
