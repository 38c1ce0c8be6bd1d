// Output formatting: every line the tool writes. Free-format lines (prompt,
// progress, header and station lines) through begin_write, write_item and
// end_write; the fixed-layout data lines through write_data_line (or, a
// record's three at a time, put_record_line, for a caller that reports a
// refused write itself), their fields made straight from a number's text
// where it already is the field's (field_text.h); and the exact text of a
// real number in a field (write_float). Each line is built
// whole in its unit's record buffer and reaches the unit, ending in CR LF,
// when its statement ends. Internals are in namespace detail.
#pragma once

#include "data_line.h"
#include "field_text.h"
#include "line_writer.h"
#include "real_text.h"
#include "write_statement.h"
