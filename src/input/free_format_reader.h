// The free-format reader: every value the tool reads. A read statement is
// begin_read, one read_item per target, end_read. Values are separated by
// blanks, tabs, commas, semicolons and line ends; a slash ends the statement's
// input; r*value repeats a value; a statement continues over further lines and
// skips the rest of its last line. Any failure (end of file, a value that does
// not suit its target) ends the run with the statement's diagnostic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "../files/connections.h"
#include "../files/diagnostics.h"

namespace tolvane {

// Kind of a value read, or of a target.
enum BasicType { BT_NULL, BT_INTEGER, BT_REAL, BT_CHARACTER };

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
  UnixStream* stream;      // the connection's stream, read straight from its buffer
  int last_char;           // the pending character, or -1 when there is none
  bool at_eol;             // the last character delivered was LF or CR
  bool first_item;         // no target of the statement has been read yet
  bool input_complete;     // a slash ended the statement's input
  bool comma_flag;         // the last separator eaten was a comma or semicolon
  int32_t repeat_count;    // targets still owed the saved value, current included
  BasicType saved_type;    // BT_NULL: the saved value is a null value
  int32_t int_value;
  double real_value;
  int32_t item_count;      // 1-based position of the current target
  // The characters of the value being read (and the saved text while a repeat
  // count lasts) live in the connection's record buffer, which a reading
  // connection does not otherwise use; saved_used is their number.
  ByteBuffer* saved_string;
  std::size_t saved_used;
};

ReadStatement begin_read(int32_t unit, int32_t statement_number);

// One target, by type. `length` is the text target's length (ignored for
// numbers). A target that gets a null value is left unchanged.
void read_item(ReadStatement& st, BasicType type, void* target, std::size_t length);

// The same for the three kinds of target the tool has. Each takes the common
// case (the value starts at the next byte of the buffer, with no repeat count
// or slash in force) straight to its value reader, and leaves every other
// case to the general read_item.
void read_item(ReadStatement& st, int32_t& target);
void read_item(ReadStatement& st, double& target);
void read_item(ReadStatement& st, TextField& target);

void end_read(ReadStatement& st);

}  // namespace tolvane
