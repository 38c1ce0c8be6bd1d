#include "value_readers.h"

namespace tolvane::detail {
namespace {

// Unquoted text from `c` on: every character up to the separator that ends it.
void unquoted_value(ReadStatement& st, int c) {
  for (;;) {
    if (is_separator(c)) break;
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
  take_separator(st, c);
  st.value_kind = VALUE_TEXT;
}

// Quoted text after its opening `delimiter`. A doubled delimiter stands for
// one; line ends inside are dropped, so the text goes on with the next line.
void quoted_value(ReadStatement& st, int delimiter) {
  for (;;) {
    if (st.last_char == NO_CHAR) {
      const BufferView bytes = unread_bytes(st);
      const unsigned char* p = bytes.begin;
      while (p != bytes.end && *p != delimiter && !is_line_end(*p)) ++p;
      push_chars(st, bytes.begin, static_cast<std::size_t>(p - bytes.begin));
      take_bytes_until(st, p);
    }
    const int c = next_char(st);
    if (c == delimiter) {
      const int after = next_char(st);
      if (after == delimiter) {
        push_char(st, delimiter);
        continue;
      }
      // An exclamation mark may follow the closing delimiter; it is left for
      // whatever the statement reads next.
      if (after == '!') {
        unget_char(st, after);
      } else if (is_separator(after)) {
        take_separator(st, after);
      } else {
        value_failure(st, "Invalid string input in item %d");
      }
      st.value_kind = VALUE_TEXT;
      return;
    }
    if (!is_line_end(c)) push_char(st, c);
  }
}

}  // namespace

void read_character(ReadStatement& st) {
  clear_value_buffer(st);
  int c = next_char(st);
  if (is_separator(c)) {
    take_separator(st, c);  // a null value
    return;
  }
  if (c == '\'' || c == '"') {
    quoted_value(st, c);
    return;
  }
  if (!is_digit(c)) {
    unquoted_value(st, c);
    return;
  }
  // Leading digits: the text itself, or a repeat count when an asterisk
  // follows them.
  uint64_t count = 0;
  do {
    count = add_digit(count, c);
    push_char(st, c);
    c = next_char(st);
  } while (is_digit(c));
  if (c != '*') {
    unquoted_value(st, c);
    return;
  }
  convert_integer(st, count, IK_REPEAT_COUNT, false);
  clear_value_buffer(st);
  c = next_char(st);
  if (is_separator(c)) {
    take_separator(st, c);
  } else if (c == '\'' || c == '"') {
    quoted_value(st, c);
  } else {
    unquoted_value(st, c);
  }
}

}  // namespace tolvane::detail
