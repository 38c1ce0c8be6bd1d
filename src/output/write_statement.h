// The state of one write statement, shared by the free-format lines and the
// data lines: its start on a unit and the count of its pieces against the
// unit's record length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../files/connections.h"
#include "../files/diagnostics.h"

namespace tolvane {

// State of one write statement.
struct WriteStatement {
  StatementContext ctx;
  Connection* conn;
  bool first_item;
  bool last_was_text;  // the item before was a text item
  int64_t bytes_left;  // of the record length, before the line is too long
};

// Starts a line on a unit connected for writing. The statement is built in
// place: a copy of its context just after storing it would make the processor
// wait for the stores, three times per record.
inline WriteStatement begin_write(int32_t unit, int32_t statement_number) {
  WriteStatement st{statement(statement_number, unit), nullptr, true, false, 0};
  st.conn = &connection_for(st.ctx);
  record_begin(*st.conn);
  st.bytes_left = st.conn->max_record_length;
  return st;
}

namespace detail {

// A piece does not fit what is left of the record length: the run ends on a
// file unit; on a console unit the count starts afresh and the line goes on.
void renew_record_length(WriteStatement& st);

// Counts a piece of `length` bytes against the record length.
inline void count_block(WriteStatement& st, std::size_t length) {
  if (static_cast<int64_t>(length) > st.bytes_left) renew_record_length(st);
  st.bytes_left -= static_cast<int64_t>(length);
}

}  // namespace detail
}  // namespace tolvane
