// Internals of a write statement, shared by the free-format items and the
// data lines: room in the record, the item texts and the line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "real_text.h"

namespace tolvane {

// A piece does not fit what is left of the record length: the run ends on a
// file unit; on a console unit the count starts afresh and the line goes on.
void renew_record_length(WriteStatement& st);

// Counts a piece of `length` bytes against the record length.
inline void count_block(WriteStatement& st, std::size_t length) {
  if (static_cast<int64_t>(length) > st.bytes_left) renew_record_length(st);
  st.bytes_left -= static_cast<int64_t>(length);
}

// Reserves `length` bytes at the end of the record, counted as above.
char* write_block(WriteStatement& st, std::size_t length);

// The characters of a text item, unchanged and without delimiters.
void write_character(WriteStatement& st, std::string_view text);
// An integer item, right-aligned in 11 columns.
void write_integer(WriteStatement& st, int32_t value);
// A real item: the 25-column general form.
void write_real(WriteStatement& st, double value);

// Appends carriage return and line feed and hands the line to the unit.
void next_record(WriteStatement& st);

}  // namespace tolvane
