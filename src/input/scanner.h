// Internal to the reader: the character operations every value reader uses.
// Bytes come straight from the connection's stream buffer; the common case of
// next_char (no pending character, a byte left in the buffer, not CR) is
// inline, everything else (refills, CR LF across a refill, the end of the data)
// is out of line.
#pragma once

#include <array>
#include <cstddef>

#include "read_statement.h"

namespace tolvane::detail {

inline constexpr int NO_CHAR = -1;

// The characters that end a value.
inline constexpr char SEPARATORS[] = {' ', '\t', '\n', '\r', ',', '/', ';'};

inline constexpr bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10u; }
inline constexpr bool is_blank(int c) { return c == ' ' || c == '\t'; }

// Character classes, indexed by the byte as an unsigned value: what a byte
// may be in the gap between two values.
enum CharClass : unsigned char {
  CC_VALUE = 0,      // no separator: the first character of the next value
  CC_BLANK = 1,      // blank, tab
  CC_DELIMITER = 2,  // comma, semicolon
  CC_END = 3,        // LF, CR, slash: no value on the same line follows
};

inline constexpr std::array<CharClass, 256> CHAR_CLASS = [] {
  std::array<CharClass, 256> table{};
  for (const char c : SEPARATORS) {
    table[static_cast<unsigned char>(c)] = is_blank(c)            ? CC_BLANK
                                           : c == ',' || c == ';' ? CC_DELIMITER
                                                                  : CC_END;
  }
  return table;
}();

// Every character handed around is a byte value 0..255, never NO_CHAR.
inline constexpr bool is_separator(int c) {
  return CHAR_CLASS[static_cast<unsigned char>(c)] != CC_VALUE;
}
inline constexpr bool is_line_end(int c) { return c == '\n' || c == '\r'; }

// Out-of-line halves of next_char: the byte after a CR decides whether the
// pair is one line end; an empty buffer is refilled or the end of the data met.
int pair_cr(ReadStatement& st);
int next_char_refill(ReadStatement& st);

// Delivers one character: the pending one first, then the stream's bytes, CR LF
// as one LF, and one LF in place of the end of the data the first time it is
// met (the second time ends the run with "End of file").
inline int next_char(ReadStatement& st) {
  int c;
  if (st.last_char != NO_CHAR) {
    c = st.last_char;
    st.last_char = NO_CHAR;
  } else {
    UnixStream& s = *st.stream;
    if (s.read_pos < s.read_end) {
      c = static_cast<unsigned char>(s.buffer.data[s.read_pos++]);
      if (c == '\r') c = pair_cr(st);
    } else {
      c = next_char_refill(st);
    }
  }
  st.at_eol = is_line_end(c);
  return c;
}

// At most one character is pending; it is dropped when the statement ends.
inline void unget_char(ReadStatement& st, int c) { st.last_char = c; }

// Passes over blanks and tabs; the first other character is left pending.
inline int eat_spaces(ReadStatement& st) {
  int c;
  do {
    c = next_char(st);
  } while (is_blank(c));
  unget_char(st, c);
  return c;
}

// The unread bytes of the stream buffer, for the value readers' scans of whole
// runs of characters; only valid while no character is pending.
struct BufferView {
  const unsigned char* begin;
  const unsigned char* end;
};
inline BufferView unread_bytes(const UnixStream& stream) {
  const auto* data = reinterpret_cast<const unsigned char*>(stream.buffer.data);
  return {data + stream.read_pos, data + stream.read_end};
}
inline BufferView unread_bytes(const ReadStatement& st) { return unread_bytes(*st.stream); }
// Marks the bytes before `p` as taken (none of them a line end).
inline void take_bytes_until(UnixStream& stream, const unsigned char* p) {
  stream.read_pos =
      static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(stream.buffer.data));
}
inline void take_bytes_until(ReadStatement& st, const unsigned char* p) {
  take_bytes_until(*st.stream, p);
}

// Consumes the separator after a value, or the one that stands for a null
// value, with the blanks around it (and after a comma); sets after_comma,
// input_complete and at_eol to describe it.
void eat_separator(ReadStatement& st);

// After a line end: passes over blank lines and a comma that belongs to the
// line end before it, up to the first character of the next value.
void finish_separator(ReadStatement& st);

// Skips the rest of the line, the pending character first, up to and
// including its LF. Meeting the end of the data here ends the run.
void eat_line(ReadStatement& st);

// The value buffer. push_char appends one character; clear_value_buffer drops them.
void grow_value_buffer(ReadStatement& st, std::size_t extra);
inline void push_char(ReadStatement& st, int c) {
  if (st.value_length == st.value_buffer->capacity) grow_value_buffer(st, 1);
  st.value_buffer->data[st.value_length++] = static_cast<char>(c);
}
// Appends a run of bytes in one piece.
void push_chars(ReadStatement& st, const unsigned char* p, std::size_t n);
inline void clear_value_buffer(ReadStatement& st) { st.value_length = 0; }

}  // namespace tolvane::detail
