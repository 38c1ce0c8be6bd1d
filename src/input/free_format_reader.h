// The free-format reader: every value the tool reads. A read statement is
//
//   ReadStatement st = begin_read(unit, statement_number);
//   read_item(st, target);  // one per target: int32_t, double or TextField
//   end_read(st);
//
// Values are separated by blanks, tabs, commas, semicolons and line ends; a
// slash ends the statement's input; r*value repeats a value; a null value
// leaves its target unchanged; a statement continues over further lines and
// skips the rest of its last line. Any failure (end of file, a value that
// does not suit its target) ends the run with the statement's diagnostic.
//
// That is the whole surface: TextField (TEXT_LENGTH characters, blank padded)
// and blank_text, ReadStatement, begin_read, the three read_item, end_read,
// and read_plain_line, which takes a whole line of values in their common
// form at once where the targets one by one would read the same, with
// read_plain_statement, the same as a whole statement, begun and ended, on
// a connected unit; for them alone, a number may be taken as its text
// (IntegerText, RealText, with integer_value and real_value), for a caller
// that uses the digits as they stand; and read_records, a station's record
// loop over read_plain_statement, one loop per form of the lines' gaps.
// ReadStatement's members and everything in namespace detail belong to the
// reader; the typed targets are inline, with their common case, because a
// data record reads eleven of them and a call apiece costs a tenth of the
// reading.
#pragma once

#include "plain_line.h"
#include "read_statement.h"
#include "record_loop.h"
#include "typed_items.h"
