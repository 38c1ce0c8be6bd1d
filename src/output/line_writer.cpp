#include "line_writer.h"

#include <cstring>

#include "integer_field.h"
#include "real_text.h"

namespace tolvane {
namespace {

constexpr int INTEGER_WIDTH = 11;  // the length of -2147483648

bool is_console(const Connection& conn) {
  return conn.unit_number == UNIT_STDOUT || conn.unit_number == UNIT_STDERR;
}

// Reserves `length` bytes at the end of the record, counted against the
// record length.
char* write_block(WriteStatement& st, std::size_t length) {
  detail::count_block(st, length);
  return record_extend(st.ctx, *st.conn, length);
}

// The first item gets the line's leading blank; later ones a separator,
// except a text item right after another text item.
void start_item(WriteStatement& st, bool text) {
  if (st.first_item) {
    st.first_item = false;
  } else if (text && st.last_was_text) {
    return;
  }
  *write_block(st, 1) = ' ';
}

// The characters of a text item, unchanged and without delimiters.
void write_text(WriteStatement& st, std::string_view text) {
  if (text.empty()) return;
  std::memcpy(write_block(st, text.size()), text.data(), text.size());
}

// An integer item, right-aligned in 11 columns.
void write_integer(WriteStatement& st, int32_t value) {
  detail::write_integer_field(write_block(st, INTEGER_WIDTH), INTEGER_WIDTH, value);
}

// A real item: the 25-column general form.
void write_real(WriteStatement& st, double value) {
  write_float(write_block(st, static_cast<std::size_t>(GENERAL_FIELD.width)), GENERAL_FIELD, value);
}

// Appends carriage return and line feed and hands the line to the unit.
void end_line(WriteStatement& st) {
  std::memcpy(record_extend(st.ctx, *st.conn, 2), "\r\n", 2);
  record_emit(st.ctx, *st.conn);
}

}  // namespace

void detail::renew_record_length(WriteStatement& st) {
  if (!is_console(*st.conn)) fail_statement(st.ctx, FAILURE_RECORD_LIMIT, nullptr);
  st.bytes_left = st.conn->max_record_length;
}

void write_item(WriteStatement& st, std::string_view text) {
  start_item(st, true);
  write_text(st, text);
  st.last_was_text = true;
}

void write_item(WriteStatement& st, int32_t value) {
  start_item(st, false);
  write_integer(st, value);
  st.last_was_text = false;
}

void write_item(WriteStatement& st, double value) {
  start_item(st, false);
  write_real(st, value);
  st.last_was_text = false;
}

void end_write(WriteStatement& st) { end_line(st); }

}  // namespace tolvane
