// The state of one read statement and its start and end (begin_read,
// end_read), with the general driver of one target by type in detail. The
// chief header free_format_reader.h adds the typed targets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "../files/connections.h"
#include "../files/diagnostics.h"

namespace tolvane {

// Kind of a value read, or of a target.
enum ValueKind { VALUE_NULL, VALUE_INTEGER, VALUE_REAL, VALUE_TEXT };

// Every text target of the tool holds this many characters, blank padded.
inline constexpr std::size_t TEXT_LENGTH = 120;
using TextField = std::array<char, TEXT_LENGTH>;

// A text field of blanks.
TextField blank_text();

// State of one read statement; nothing of it outlives the statement except
// what the connection keeps (its buffer position and end-of-data state).
struct ReadStatement {
  StatementContext ctx;
  Connection* conn;
  detail::UnixStream* stream;  // the connection's stream, read straight from its buffer
  int last_char;               // the pending character, or -1 when there is none
  bool at_eol;                 // the last character delivered was LF or CR
  bool first_item;             // no target of the statement has been read yet
  bool input_complete;         // a slash ended the statement's input
  bool after_comma;            // the last separator eaten was a comma or semicolon
  int32_t repeat_count;        // targets still owed the saved value, current included
  ValueKind value_kind;        // VALUE_NULL: the saved value is a null value
  int32_t integer_value;
  double real_value;
  int32_t item_count;  // 1-based position of the current target
  // The characters of the value being read (and the saved text while a repeat
  // count lasts) live in the connection's record buffer, which a reading
  // connection does not otherwise use; value_length is their number.
  ByteBuffer* value_buffer;
  std::size_t value_length;
};

ReadStatement begin_read(int32_t unit, int32_t statement_number);

void end_read(ReadStatement& st);

namespace detail {

// One target, by type. `length` is the text target's length (ignored for
// numbers). A target that gets a null value is left unchanged.
void read_item(ReadStatement& st, ValueKind type, void* target, std::size_t length);

}  // namespace detail

}  // namespace tolvane
