// The free-format line writer: a write statement is begin_write
// (write_statement.h), one write_item per item, end_write. The first item
// gets the line's leading blank and later ones a separating blank, except a
// text right after a text; integers take 11 columns, reals the 25-column
// general form.
#pragma once

#include <cstdint>
#include <string_view>

#include "write_statement.h"

namespace tolvane {

void write_item(WriteStatement& st, std::string_view text);
void write_item(WriteStatement& st, int32_t value);
void write_item(WriteStatement& st, double value);

// Ends the line with CR LF and hands it to the unit.
void end_write(WriteStatement& st);

}  // namespace tolvane
