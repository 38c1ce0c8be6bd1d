#include <cstdio>
#include <cstring>

#include "value_readers.h"

namespace tolvane {

// The statement driver is built from the reader's internals.
using namespace detail;
namespace {

const char* type_name(ValueKind type) {
  switch (type) {
    case VALUE_INTEGER:
      return "INTEGER";
    case VALUE_REAL:
      return "REAL";
    case VALUE_TEXT:
      return "CHARACTER";
    case VALUE_NULL:
      break;
  }
  return "NULL";
}

[[noreturn]] void type_mismatch(const ReadStatement& st, ValueKind expected) {
  char message[128];
  std::snprintf(message, sizeof message, "Read type %s where %s was expected for item %d",
                type_name(st.value_kind), type_name(expected), st.item_count);
  fail_statement(st.ctx, FAILURE_BAD_VALUE, message);
}

void read_value(ReadStatement& st, ValueKind type) {
  switch (type) {
    case VALUE_INTEGER:
      detail::read_integer(st);
      break;
    case VALUE_REAL:
      detail::read_real(st);
      break;
    case VALUE_TEXT:
      read_character(st);
      break;
    case VALUE_NULL:
      break;
  }
}

// The saved value goes into the target; a null value leaves it unchanged.
void store(const ReadStatement& st, void* target, std::size_t length) {
  switch (st.value_kind) {
    case VALUE_NULL:
      break;
    case VALUE_INTEGER:
      std::memcpy(target, &st.integer_value, sizeof st.integer_value);
      break;
    case VALUE_REAL:
      std::memcpy(target, &st.real_value, sizeof st.real_value);
      break;
    case VALUE_TEXT:
      detail::store_text(static_cast<char*>(target), length, st.value_buffer->data,
                         st.value_length);
      break;
  }
}

// The next byte in the buffer when no character is pending, else NO_CHAR.
// When it is neither of the gap's blanks nor a line end, passing over blanks would only hand it back, so the scan can be
// left out.
int peek_byte(const ReadStatement& st) {
  if (st.last_char != NO_CHAR) return NO_CHAR;
  const BufferView bytes = unread_bytes(st);
  return bytes.begin != bytes.end ? *bytes.begin : NO_CHAR;
}

bool next_byte_starts_value(const ReadStatement& st) {
  const int c = peek_byte(st);
  return c != NO_CHAR && CHAR_CLASS[static_cast<unsigned char>(c)] != CC_BLANK && !is_line_end(c);
}

// Before the first value of a statement: separators met here are null values
// or a slash, except a line end, after which the value is looked for on the
// following lines. Returns false when the target gets nothing.
bool start_first_item(ReadStatement& st) {
  st.first_item = false;
  st.input_complete = false;
  st.at_eol = false;
  st.repeat_count = 1;
  const int c = peek_byte(st);
  if (c != NO_CHAR && gap_first_step(c) == GAP_VALUE) return true;
  if (gap_first_step(eat_spaces(st)) == GAP_VALUE) return true;
  eat_separator(st);
  if (!st.after_comma && st.at_eol) {
    finish_separator(st);
    if (!st.input_complete) return true;
  }
  st.repeat_count = 0;
  return false;
}

// Before a later value: the separator before it has been eaten; pass over
// line ends to the next value unless a slash completed the input.
bool start_later_item(ReadStatement& st) {
  if (st.input_complete) return false;
  if (st.at_eol) {
    finish_separator(st);
  } else if (!next_byte_starts_value(st)) {
    eat_spaces(st);
    if (st.at_eol) finish_separator(st);
  }
  if (st.input_complete) return false;
  st.value_kind = VALUE_NULL;
  st.repeat_count = 1;
  return true;
}

}  // namespace

TextField blank_text() {
  TextField text;
  text.fill(' ');
  return text;
}

ReadStatement begin_read(int32_t unit, int32_t statement_number) {
  ReadStatement st{};
  st.ctx = statement(statement_number, unit);
  st.conn = &connection_for(st.ctx);
  st.stream = st.conn->s.get();
  st.last_char = NO_CHAR;
  st.first_item = true;
  st.value_kind = VALUE_NULL;
  st.value_buffer = &st.conn->record;
  return st;
}

void detail::read_item(ReadStatement& st, ValueKind type, void* target, std::size_t length) {
  ++st.item_count;
  if (st.first_item) {
    if (!start_first_item(st)) return;
  } else if (st.repeat_count > 0) {
    // A repeated value (or null value) still owed by a repeat count.
    if (st.value_kind != VALUE_NULL && st.value_kind != type) type_mismatch(st, type);
    store(st, target, length);
    end_item(st);
    return;
  } else if (!start_later_item(st)) {
    return;
  }
  read_value(st, type);
  store(st, target, length);
  end_item(st);
}

void end_read(ReadStatement& st) {
  st.repeat_count = 0;
  st.value_kind = VALUE_NULL;
  clear_value_buffer(st);
  if (st.at_eol) {
    st.at_eol = false;
    return;
  }
  eat_line(st);
}

}  // namespace tolvane
