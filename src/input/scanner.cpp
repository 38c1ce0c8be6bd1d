#include "scanner.h"

#include <cerrno>
#include <cstring>

#include "value_syntax.h"

namespace tolvane::detail {

// A CR has just been taken: if the next byte (possibly the first of the next
// refill) is LF, the pair is one line end. A CR last in the data stays a CR.
int pair_cr(ReadStatement& st) {
  UnixStream& s = *st.stream;
  if (s.read_pos == s.read_end && stream_fill(st.ctx, s) == 0) return '\r';
  if (s.buffer.data[s.read_pos] == '\n') {
    ++s.read_pos;
    return '\n';
  }
  return '\r';
}

// The buffer is exhausted. The first time the end of the data is met a line
// end stands in for it, so a last line without LF reads like any other; the
// second time the statement fails.
int next_char_refill(ReadStatement& st) {
  UnixStream& s = *st.stream;
  if (stream_fill(st.ctx, s) == 0) {
    if (st.conn->end_of_data == END_OF_DATA_MET)
      fail_statement(st.ctx, FAILURE_END_OF_FILE, nullptr);
    st.conn->end_of_data = END_OF_DATA_MET;
    return '\n';
  }
  const int c = static_cast<unsigned char>(s.buffer.data[s.read_pos++]);
  return c == '\r' ? pair_cr(st) : c;
}

// The gap's rule (value_syntax.h) as far as one value's separator goes: its
// blanks, and a first comma or semicolon with the blanks after it; what
// ends the gap after that (the next value, a null value's second
// delimiter, a line end after the delimiter) is left to the next item.
void eat_separator(ReadStatement& st) {
  eat_spaces(st);
  st.after_comma = false;
  const int c = next_char(st);
  switch (gap_first_step(c)) {
    case GAP_GOES_ON:  // past the blanks, so the comma or semicolon
      st.after_comma = true;
      eat_spaces(st);
      break;
    case GAP_END:
      if (c == '/') {
        st.input_complete = true;
      } else if (c == '\r') {
        // A lone CR; an LF right after it (from a CR LF pair) is the same line end.
        const int c2 = next_char(st);
        if (c2 != '\n') unget_char(st, c2);
      }
      break;
    default:  // the next value's first character
      unget_char(st, c);
      break;
  }
}

// After a line end the gap goes on by the same rule, a line at a time: its
// blanks and line ends go on, a slash ends the input, a value's first
// character ends the gap. What is the statement's own is the delimiter at a
// line's start: after a line that ended with one it is a second (a null
// value's, left to the next item); otherwise a comma belongs to the line end
// before it and is passed with its blanks, while a semicolon is a separator
// of its own, left to the next item too.
void finish_separator(ReadStatement& st) {
  for (;;) {
    eat_spaces(st);
    const int c = next_char(st);
    int delimiters = st.after_comma ? 1 : 0;
    switch (gap_step_from(c, delimiters)) {
      case GAP_END:
        if (c == '/') {
          st.input_complete = true;
          return;
        }
        continue;  // blank lines and lines of blanks
      case GAP_GOES_ON:  // a first delimiter: blanks were passed
        if (c == ',') {
          if (is_line_end(eat_spaces(st))) continue;
          return;
        }
        break;
      case GAP_NULL:
      case GAP_VALUE:
        break;
    }
    unget_char(st, c);
    return;
  }
}

// Only an LF ends the line here; a lone CR is skipped like any byte. The
// stand-in line end for the end of the data does not count: the skip fails.
void eat_line(ReadStatement& st) {
  const int pending = st.last_char;
  st.last_char = NO_CHAR;
  if (pending == '\n') {
    st.at_eol = true;
    return;
  }
  UnixStream& s = *st.stream;
  for (;;) {
    if (s.read_pos == s.read_end && stream_fill(st.ctx, s) == 0) {
      st.conn->end_of_data = END_OF_DATA_MET;
      fail_statement(st.ctx, FAILURE_END_OF_FILE, nullptr);
    }
    const char* begin = s.buffer.data + s.read_pos;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', s.read_end - s.read_pos));
    if (lf != nullptr) {
      s.read_pos += static_cast<std::size_t>(lf - begin) + 1;
      st.at_eol = true;
      return;
    }
    s.read_pos = s.read_end;
  }
}

void grow_value_buffer(ReadStatement& st, std::size_t extra) {
  st.value_buffer->size = st.value_length;
  if (!buffer_reserve(*st.value_buffer, extra)) {
    fail_statement(st.ctx, FAILURE_SYSTEM, nullptr, ENOMEM);
  }
}

void push_chars(ReadStatement& st, const unsigned char* p, std::size_t n) {
  if (st.value_buffer->capacity - st.value_length < n) grow_value_buffer(st, n);
  std::memcpy(st.value_buffer->data + st.value_length, p, n);
  st.value_length += n;
}

}  // namespace tolvane::detail
