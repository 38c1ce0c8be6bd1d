#include "line_writer.h"

#include <cstring>

#include "integer_field.h"

namespace tolvane {
namespace {

constexpr int INTEGER_WIDTH = 11;  // the length of -2147483648

bool is_console(const Connection& conn) {
  return conn.unit_number == UNIT_STDOUT || conn.unit_number == UNIT_STDERR;
}

// The first item gets the line's leading blank; later ones a separator,
// except a text item right after another text item.
void start_item(WriteStatement& st, bool text) {
  if (st.first_item) {
    st.first_item = false;
  } else if (text && st.char_flag) {
    return;
  }
  *write_block(st, 1) = ' ';
}

}  // namespace

void renew_record_length(WriteStatement& st) {
  if (!is_console(*st.conn)) generate_error(st.ctx, LIBERROR_OS, "End of record");
  st.bytes_left = st.conn->recl;
}

char* write_block(WriteStatement& st, std::size_t length) {
  count_block(st, length);
  return record_extend(st.ctx, *st.conn, length);
}

void write_character(WriteStatement& st, std::string_view text) {
  if (text.empty()) return;
  std::memcpy(write_block(st, text.size()), text.data(), text.size());
}

void write_integer(WriteStatement& st, int32_t value) {
  write_decimal(write_block(st, INTEGER_WIDTH), INTEGER_WIDTH, value);
}

void write_real(WriteStatement& st, double value) {
  write_float(write_block(st, static_cast<std::size_t>(GENERAL_FIELD.width)), GENERAL_FIELD, value);
}

void next_record(WriteStatement& st) {
  std::memcpy(record_extend(st.ctx, *st.conn, 2), "\r\n", 2);
  record_emit(st.ctx, *st.conn);
}

void write_item(WriteStatement& st, std::string_view text) {
  start_item(st, true);
  write_character(st, text);
  st.char_flag = true;
}

void write_item(WriteStatement& st, int32_t value) {
  start_item(st, false);
  write_integer(st, value);
  st.char_flag = false;
}

void write_item(WriteStatement& st, double value) {
  start_item(st, false);
  write_real(st, value);
  st.char_flag = false;
}

void end_write(WriteStatement& st) { next_record(st); }

}  // namespace tolvane
