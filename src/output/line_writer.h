// Internals of a free-format write statement: room in the record, the item
// texts and the line end.
#pragma once

#include <cstddef>
#include <string_view>

#include "real_text.h"

namespace tolvane {

// Reserves `length` bytes at the end of the record, counted against the
// record length (count_block).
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
