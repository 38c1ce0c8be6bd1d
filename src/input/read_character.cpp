#include <cstring>

#include "value_readers.h"

namespace tolvane {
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
  st.saved_type = BT_CHARACTER;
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
      st.saved_type = BT_CHARACTER;
      return;
    }
    if (!is_line_end(c)) push_char(st, c);
  }
}

// The common text, whole in the buffer from `p` on: a quoted value on one
// line with no doubled delimiter, followed by a separator. Returns the
// closing delimiter's position, or null for anything else, which is left to
// the full syntax.
const unsigned char* plain_quoted(const unsigned char* p, const unsigned char* end) {
  const unsigned char delimiter = *p++;
  if (delimiter != '\'' && delimiter != '"') return nullptr;
  const auto* close = static_cast<const unsigned char*>(
      std::memchr(p, delimiter, static_cast<std::size_t>(end - p)));
  if (close == nullptr || close + 1 == end || !is_separator(close[1])) return nullptr;
  // A line end inside is dropped by the full syntax.
  const auto length = static_cast<std::size_t>(close - p);
  if (std::memchr(p, '\n', length) != nullptr || std::memchr(p, '\r', length) != nullptr) {
    return nullptr;
  }
  return close;
}

// A plain quoted value goes from the buffer straight into the target, without
// the value buffer. Returns false, having taken nothing, for any other value.
bool read_plain_quoted(ReadStatement& st, TextField& target) {
  const BufferView bytes = unread_bytes(st);
  const unsigned char* close = plain_quoted(bytes.begin, bytes.end);
  if (close == nullptr) return false;
  // Longer text would first grow the value buffer, and that can fail.
  const auto length = static_cast<std::size_t>(close - bytes.begin - 1);
  if (length > st.saved_string->capacity) return false;
  // Stored first: taking the separator may refill the buffer that holds it.
  store_text(target, reinterpret_cast<const char*>(bytes.begin + 1), length);
  take_separator_at(st, close + 1, bytes.end);
  st.saved_type = BT_CHARACTER;
  return true;
}

}  // namespace

void read_character(ReadStatement& st) {
  free_saved(st);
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
  free_saved(st);
  c = next_char(st);
  if (is_separator(c)) {
    take_separator(st, c);
  } else if (c == '\'' || c == '"') {
    quoted_value(st, c);
  } else {
    unquoted_value(st, c);
  }
}

void read_item(ReadStatement& st, TextField& target) {
  if (!value_at_next_byte(st)) {
    read_item(st, BT_CHARACTER, target.data(), target.size());
    return;
  }
  begin_item_at_value(st);
  if (!read_plain_quoted(st, target)) {
    read_character(st);
    if (st.saved_type == BT_CHARACTER) {
      store_text(target, st.saved_string->data, st.saved_used);
    }
  }
  end_item(st);
}

}  // namespace tolvane
